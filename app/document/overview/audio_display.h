#pragma once
// The waveform overview of one audio file: one 16-bit value per channel for
// every 147 sample frames, the negated largest magnitude of the block
// (-32768 full scale, 0 silence). The values are computed by a background
// read, kept in memory and stored in the overview cache, so that opening an
// unchanged file again needs no scan. The wave view draws from them at every
// zoom of 147 frames per pixel or more; peak questions are answered from
// them.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include "app/document/files/audio_file.h"
#include "app/document/overview/audio_resampler.h"

class SvAudioDisplayReader;
class SvDiskFile;

class SvAudioDisplay final : public SvPeakSource {
public:
    static constexpr int32_t kBaseMagnification = 147;
    static constexpr int kMaxChannels = 6;

    // Nothing for no file, for audio shorter than 294 frames, and when the
    // buffers cannot be had. Reads the stored overview and queues the
    // background read of whatever is missing.
    static std::unique_ptr<SvAudioDisplay> initWithAudioFile(SvAudioFile* file);
    ~SvAudioDisplay();
    SvAudioDisplay(const SvAudioDisplay&) = delete;
    SvAudioDisplay& operator=(const SvAudioDisplay&) = delete;

    // Stores what is computed beyond the stored copy, forgets the file and
    // stops the background read (waiting for it when it runs).
    void audioFileWillBeDeleted();

    int32_t baseMagnification() const { return kBaseMagnification; }
    SvAudioFile* audioFile() const { return m_audioFile; }
    int32_t numOfChannels() const { return m_numOfChannels; }
    int64_t bufferLength() const { return m_bufferLength; }
    int64_t validBlocks() const { return m_validBlocks.load(std::memory_order_acquire); }
    int64_t blocksInResource() const { return m_blocksInResource; }
    // Read it between startReadingBuffer and stopReadingBuffer while a read runs.
    const SvRangePeak& rangePeak() const { return m_rangePeak; }
    SvAudioDisplayReader* audioDisplayReader() const { return m_audioDisplayReader; }

    // The buffer of a channel 0 to 5 (a one-channel overview answers its one
    // buffer for each); null otherwise.
    int16_t* audioDisplayBuffer(int32_t channel) const;
    // The raw buffer slot 0 to 5; null otherwise.
    int16_t* audioDisplay(int32_t index) const;
    bool audioDisplayIsValid() const { return validBlocks() >= m_bufferLength; }

    bool searchForPeakValue(int32_t* value, int64_t* offset, int64_t start, int64_t stop) const;
    bool getRangePeakValue(int32_t* value, int64_t* offset, int64_t start, int64_t stop) const override;

    // The valid length of the stored overview that was read; 0 when none.
    int64_t readAudioDisplayDataFromResource();
    // Read mode 1: channels of an interleaved file; 2: channel 0 of a mono
    // file or the left file; 3: channel 1 from the right file.
    int64_t readResourcesFromFile(const SvDiskFile& diskFile, int16_t readMode);
    void writeAudioDisplayDataToResource();

    // The buffer lock of the background read (no effect without one).
    void startReadingBuffer();
    void stopReadingBuffer();
    int64_t startWritingBuffer();
    void stopWritingBuffer(int64_t validBlocks);
    bool readThreadMustBeCanceled() const;
    void audioDisplayReaderDidFinish() { m_audioDisplayReader = nullptr; }
    void setMaxBufferPeak(float level);

    int32_t resampleInit_srcSampleRate1(int32_t rate, int16_t sampleSize, bool isBigEndian, bool isStereo,
                                        int32_t bufferSizeBytes, bool twoFiles);
    int32_t resampleBuffer1(void* buffer, int32_t srcFrames, int32_t fileId, float* level);
    SvAudioResampler* audioResampler() const { return m_audioResampler.get(); }

    // Display magnitudes (0 and up) of `count` pixels at `framesPerPixel`
    // (147 or more; all 0 below) from the start frame on.
    void fillAudioDisplayBuffer(int16_t* out, int64_t count, int32_t channel, int64_t startFrame,
                                double framesPerPixel) const;
    // A test pattern in channels 0 and 1: random values or two ramps; the
    // overview then counts as complete.
    void makeTestWaveform(bool random);

    // Feeding from the background read, between startWritingBuffer and
    // stopWritingBuffer. Frames are 16-bit values at 44100 Hz that the feed
    // turns into magnitudes; `advanceValid` says whether the valid length may move
    // past the blocks fed (not for the left half of a split pair).
    void feedChannel(int16_t* frames, int64_t frameCount, int64_t startFrame, int32_t channel, bool advanceValid);
    void feedInterleaved(int16_t* frames, int64_t frameCount, int64_t startFrame);
    // The whole file has been read: the values past the audio are silence
    // and the overview is complete.
    void markReadToTheEnd();

    // The clipping gain the reader passes on when its read ends.
    void setUserRgnsGainToAvoidClipping(float factor);

private:
    SvAudioDisplay() = default;
    void queueBackgroundRead();
    void importSequencerOverview();
    void notePeakOfBlock(const int16_t* block, int64_t frameCount, int channels, int channel, int16_t smallest,
                         int64_t blockStart);

    int32_t m_numOfChannels = 0;
    std::array<std::unique_ptr<int16_t[]>, kMaxChannels> m_data;
    int64_t m_bufferLength = 0;
    std::atomic<int64_t> m_validBlocks{0};
    int64_t m_blocksInResource = 0;
    SvAudioFile* m_audioFile = nullptr;
    SvRangePeak m_rangePeak;
    SvAudioDisplayReader* m_audioDisplayReader = nullptr;
    std::unique_ptr<SvAudioResampler> m_audioResampler;
};

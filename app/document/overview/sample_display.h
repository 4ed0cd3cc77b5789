#pragma once
// The sample display of one audio file: at zooms finer than the overview's,
// the values of a run of pixels computed on demand straight from the file, on
// the caller's thread. Each value is the signed sample of largest magnitude
// within its pixel (the negative one on a tie), so that the drawing shows the
// waveform's shape. The last run is kept until a different one is asked for.

#include <array>
#include <cstdint>
#include <memory>

#include "app/document/overview/audio_resampler.h"

class SvAudioFile;

class SvAudio1Display {
public:
    static constexpr int kMaxChannels = 6;

    // Nothing for no file.
    static std::unique_ptr<SvAudio1Display> initWithAudioFile(SvAudioFile* file);
    ~SvAudio1Display();
    SvAudio1Display(const SvAudio1Display&) = delete;
    SvAudio1Display& operator=(const SvAudio1Display&) = delete;

    void cleanupReading();
    void audioFileWillBeDeleted() { m_audioFile = nullptr; }

    // The values of `count` pixels (4 or more) of the channel, from the start
    // frame on at `framesPerPixel` (1.0 at least); null when the run cannot
    // be read. An unchanged run is answered without reading.
    const int16_t* fillAudio1Display(int64_t count, int32_t channel, int64_t startFrame, double framesPerPixel);

    int16_t* audio1DisplayBuffer(int32_t channel) const;
    int16_t* audioDisplay(int32_t index) const;
    double audioFramesPerPixel() const { return m_audioFramesPerPixel; }
    SvAudioFile* audioFile() const { return m_audioFile; }
    int64_t bufferLength() const { return m_bufferLength; }
    int32_t numOfChannels() const { return m_numOfChannels; }
    int64_t startBlock() const { return m_startBlock; }
    int64_t stopBlock() const { return m_startBlock + m_bufferLength; }
    int64_t numberOfValidBlocks() const { return m_currValidBlocks; }
    int64_t blockToStartReading() const { return m_currValidBlocks; }
    void setNumberOfValidBlocks(int64_t count) { m_currValidBlocks = count; }
    bool audioDisplayIsValid() const { return m_currValidBlocks >= m_bufferLength; }
    // How many runs were read from the file.
    int64_t runsRead() const { return m_runsRead; }

    int32_t resampleInit_srcSampleRate1(int32_t rate, int16_t sampleSize, bool isBigEndian, bool isStereo,
                                        int32_t bufferSizeBytes, bool twoFiles);
    int32_t resampleBuffer1(void* buffer, int32_t srcFrames, int32_t fileId, float* level);

private:
    SvAudio1Display() = default;
    int readRun(int64_t startFrame);

    int64_t m_bufferLength = 0;
    int64_t m_currValidBlocks = 0;
    int64_t m_startBlock = 0;
    double m_audioFramesPerPixel = 1.0;
    SvAudioFile* m_audioFile = nullptr;
    int32_t m_numOfChannels = 0;
    std::array<std::unique_ptr<int16_t[]>, kMaxChannels> m_data;
    std::unique_ptr<SvAudioResampler> m_audioResampler;
    int64_t m_runsRead = 0;
};

#pragma once
// The engine's sample-rate converter as the overview and the sample display
// use it: source frames of a file not at 44100 Hz converted, in place, into
// signed 16-bit frames at 44100 Hz with the source's channel layout.

#include <cstdint>

struct SKestinResampler;

class SvAudioResampler {
public:
    SvAudioResampler() = default;
    ~SvAudioResampler();
    SvAudioResampler(const SvAudioResampler&) = delete;
    SvAudioResampler& operator=(const SvAudioResampler&) = delete;

    // The converter's format type: 8-bit little-endian (unsigned) 0/1, 8-bit
    // big-endian (signed) 2/3, 16-bit big-endian 4/5, 24-bit big-endian 6/7,
    // 16-bit little-endian 8/9, 24-bit little-endian 10/11 (mono/stereo);
    // -1 for any other sample size.
    static int32_t formatType(int16_t sampleSize, bool isBigEndian, bool isStereo);

    // Sets the converter up for a source; answers how many source frames one
    // read of `bufferSizeBytes` may hold so that the converted frames fit the
    // same buffer; 0 when no converter could be made.
    int32_t resampleInit(int32_t srcSampleRate, int16_t sampleSize, bool isBigEndian, bool isStereo,
                         int32_t bufferSizeBytes, bool twoFiles);
    // Converts the source frames in the buffer in place; the frames produced.
    // `level` receives the largest output level (1.0 full scale).
    int32_t resampleBuffer(void* buffer, int32_t srcFrames, int32_t fileId, float* level);

private:
    SKestinResampler* m_kestinResampler = nullptr;
};

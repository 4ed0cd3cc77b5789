#include "app/document/overview/audio_resampler.h"

#include "engine/engine_interface.h"

SvAudioResampler::~SvAudioResampler() {
    if (m_kestinResampler != nullptr) KestinDeleteResampler(m_kestinResampler);
}

int32_t SvAudioResampler::formatType(int16_t sampleSize, bool isBigEndian, bool isStereo) {
    int32_t base = -1;
    switch (sampleSize) {
        case 1: base = isBigEndian ? 2 : 0; break;
        case 2: base = isBigEndian ? 4 : 8; break;
        case 3: base = isBigEndian ? 6 : 10; break;
        default: return -1;
    }
    return base + (isStereo ? 1 : 0);
}

int32_t SvAudioResampler::resampleInit(int32_t srcSampleRate, int16_t sampleSize, bool isBigEndian, bool isStereo,
                                       int32_t bufferSizeBytes, bool twoFiles) {
    const int32_t type = formatType(sampleSize, isBigEndian, isStereo);
    if (type < 0) return 0;
    const int32_t frames = isStereo ? bufferSizeBytes / (2 * sampleSize) : bufferSizeBytes / sampleSize;
    if (m_kestinResampler != nullptr) KestinDeleteResampler(m_kestinResampler);
    m_kestinResampler = KestinNewResampler(static_cast<float>(srcSampleRate), type, twoFiles ? 2 : 1);
    if (m_kestinResampler == nullptr || frames <= 0) return 0;
    return static_cast<int32_t>(KestinResamplerInputFrames(m_kestinResampler, frames, 0));
}

int32_t SvAudioResampler::resampleBuffer(void* buffer, int32_t srcFrames, int32_t fileId, float* level) {
    if (m_kestinResampler == nullptr) return 0;
    return static_cast<int32_t>(
        KestinResample(m_kestinResampler, static_cast<int16_t*>(buffer), srcFrames, fileId, level));
}

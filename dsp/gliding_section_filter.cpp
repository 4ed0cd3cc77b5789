#include "dsp/gliding_section_filter.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kDenormalGuard = 1e-10f;
}

CGlidingSectionFilter::CGlidingSectionFilter(Kind kind, float sampleRate, long channels, long maxBlock)
    : CDSPObject(static_cast<long>(sampleRate), channels, channels, nullptr, maxBlock),
      kind_(kind),
      states_(std::make_unique<float[]>(static_cast<size_t>(std::max(1L, channels)) * kMaxOrder)),
      channels_(std::max(1L, channels)) {}

CGlidingSectionFilter::~CGlidingSectionFilter() = default;

void CGlidingSectionFilter::Design(Kind kind, double fc, double fs, float* c, float* b) {
    const double K = std::tan(M_PI * fc / fs);
    *c = static_cast<float>(kind == kLowPass ? K / (1.0 + K) : 1.0 / (1.0 + K));
    *b = static_cast<float>((K - 1.0) / (K + 1.0));
}

void CGlidingSectionFilter::SetLive(float c, float b) {
    live_.c = c;
    live_.b = b;
    live_.glide = 0;
}

void CGlidingSectionFilter::SetTargets(float c, float b, long length, float factor) {
    targetC_ = c;
    targetB_ = b;
    live_.glide = static_cast<int32_t>(length);
    glideFactor_ = factor;
}

long CGlidingSectionFilter::ProcessList(TBufferList& list) {
    ProcessChannels(list);
    return list.frameCount;
}

float CGlidingSectionFilter::Section(float v, float& s, float c, float b) const {
    if (kind_ == kLowPass) {
        const float t = c * v - b * s;
        const float out = s + t;
        s = t;
        return out;
    }
    const float t = c * v - b * s + kDenormalGuard;
    const float out = t - s;
    s = t;
    return out;
}

long CGlidingSectionFilter::ProcessChannel(const float* in, float* out, long frames, long channel) {
    if (channel == 0) snapshot_ = live_;
    else live_ = snapshot_;
    float* s = states_.get() + static_cast<size_t>(channel) * kMaxOrder;
    float c = live_.c, b = live_.b;
    const int32_t g = live_.glide;
    auto plain = [&](long i) {
        float v = in[i] + kDenormalGuard;
        for (int32_t k = order_ - 1; k >= 0; --k) v = Section(v, s[k], c, b);
        out[i] = v;
    };
    if (g <= 0) {
        for (long i = 0; i < frames; ++i) plain(i);
        return frames;
    }
    const float f = glideFactor_;
    const long gliding = std::min<long>(frames, g);
    live_.glide = frames < g ? static_cast<int32_t>(g - frames) : 0;
    for (long i = 0; i < gliding; ++i) {
        float v = in[i] + kDenormalGuard;
        for (int32_t k = order_ - 1; k >= 0; --k) {
            c = c + (targetC_ - c) * f;
            b = b + (targetB_ - b) * f;
            v = Section(v, s[k], c, b);
        }
        out[i] = v;
    }
    if (frames > g) {
        c = targetC_;
        b = targetB_;
        for (long i = gliding; i < frames; ++i) plain(i);
    }
    live_.c = c;
    live_.b = b;
    return frames;
}

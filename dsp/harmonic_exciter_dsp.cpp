#include "dsp/harmonic_exciter_dsp.h"

#include <algorithm>
#include <cmath>

#include "dsp/denormal_guard.h"
#include "dsp/parameter_guards.h"
#include "toolkit/foundation/exceptions.h"

namespace {
constexpr float kOffset = 1e-10f;
constexpr int kOversampling = 8;
constexpr double kPi = 3.14159265359;
// 2 pi x 5000: the harmonic low-pass sits at 10 kHz whatever the rate.
constexpr double kLowPassAngle = 31415.9265359;
// The second-order low-pass prototype's coefficients.
constexpr float kSquareTerm = 0.4142f;
constexpr float kLinearTerm = 1.2872f;

float Cotangent(double angle) {
    const float w = static_cast<float>(angle);
    return std::cos(w) / std::sin(w);
}

bool ChannelsFit(long in, long out) { return in >= 1 && in <= CHarmonicExciterDSP::kMaxChannels && in == out; }
}  // namespace

CHarmonicExciterDSP::CHarmonicExciterDSP(float sampleRate, long inputChannels, long outputChannels)
    : CDSPObject(CDSPObject::RateWord(sampleRate), inputChannels, outputChannels, nullptr, 0),
      sampleRate_(sampleRate) {
    if (!ChannelsFit(inputChannels, outputChannels) || !(sampleRate > 0.0f)) GCheckAlloc(nullptr);
    state_.resize(static_cast<size_t>(inputChannels));
    SetParameters(1000.0f, 0.0f, 20.0f, 1.0f);
}

int16_t CHarmonicExciterDSP::SetParameters(float frequencyHz, float color, float harmonicsPercent, float input) {
    TClampReport clamp;
    const float frequency = clamp(frequencyHz, 20.0f, 20000.0f);
    const float shape = clamp(color, 0.0f, 1.0f);
    const float harmonics = clamp(harmonicsPercent, 0.0f, 1000.0f);
    const float dry = clamp(input, 0.0f, 1.0f);

    const float cotSplit = Cotangent(frequency * kPi / sampleRate_);
    hA_ = 1.0f / (cotSplit + 1.0f);
    hB_ = 2.0f * hA_ - 1.0f;

    const float k = Cotangent(kLowPassAngle / (kOversampling * static_cast<double>(sampleRate_)));
    const float r = kSquareTerm * k * k;
    k0_ = 1.0f / (kLinearTerm * k + 1.0f + r);
    f1_ = 2.0f * (1.0f - r) * k0_;
    f2_ = (r + 1.0f - kLinearTerm * k) * k0_;
    kH_ = k0_ * 4.0f * harmonics * 0.01f;

    shape_ = -shape;
    cIn_ = dry > 0.0f ? 1.0f : 0.0f;
    return clamp.Any() ? kClamped : 0;
}

long CHarmonicExciterDSP::Reset() {
    std::fill(state_.begin(), state_.end(), TChannelState{});
    return 0;
}

float CHarmonicExciterDSP::GetResponse(float sinW, float cosW) const {
    const float re = hA_ * cosW + hA_;
    const float im = hA_ * sinW;
    const float denRe = cosW + hB_;
    const float lowPart = std::sqrt((re * re + im * im) / (denRe * denRe + sinW * sinW));
    return static_cast<float>(20.0 * std::log10(static_cast<double>(1.0f - lowPart)));
}

long CHarmonicExciterDSP::ProcessList(TBufferList& list) {
    if (state_.empty()) return 0;
    CDenormalGuard flushDenormals;
    ProcessChannels(list);
    return list.frameCount;
}

float CHarmonicExciterDSP::Bend(float g) const {
    if (shape_ == 0.0f) return std::min(1.0f, (g + 1.0f) * (g + 1.0f) - 1.0f);
    return (1.5f - 0.5f * g * g) * g;
}

long CHarmonicExciterDSP::ProcessChannel(const float* in, float* out, long frames, long channel) {
    if (!out || channel < 0 || channel >= static_cast<long>(state_.size())) return frames;
    if (!in) in = out;
    TChannelState s = state_[static_cast<size_t>(channel)];
    for (long i = 0; i < frames; ++i) {
        const float a = FiniteOrSilence(in[i]) + kOffset;
        // The split: c is what lies above the split frequency.
        const float b = a - hB_ * s.h1;
        const float c = a - ((s.h1 + b) * hA_ + kOffset);
        s.h1 = b;
        const float d = std::clamp(c, -1.0f, 1.0f);
        const float step = 0.125f * (d - s.p);
        float m = s.p;
        float harmonic = 0.0f;
        for (int k = 0; k < kOversampling; ++k) {
            const float f = k0_ * m + kOffset - f1_ * s.u1 - f2_ * s.u2;
            const float g = f + 2.0f * s.u1 + s.u2;
            const float h = kH_ * Bend(g) + kOffset - f1_ * s.q1 - f2_ * s.q2;
            harmonic = h + 2.0f * s.q1 + s.q2;
            m += step;
            s.u2 = s.u1;
            s.u1 = f;
            s.q2 = s.q1;
            s.q1 = h;
        }
        const float p = harmonic - hB_ * s.h2;
        out[i] = harmonic - (hA_ * (s.h2 + p) + kOffset) + a * cIn_;
        s.h2 = p;
        s.p = d;
    }
    state_[static_cast<size_t>(channel)] = s;
    return frames;
}

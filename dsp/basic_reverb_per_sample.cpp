#include "dsp/basic_reverb_dsp.h"
// The reverb sample by sample, as plainly as it can be written: the form
// the stretch-wise loops are checked against.

#include <cmath>

#include "dsp/parameter_guards.h"

template <bool kModulated>
[[gnu::always_inline]] inline float CBasicReverbDSP::Step(Voice& v, float x) {
    ChannelState& s = v.s;
    float* line = v.line;
    const uint32_t mask = v.mask;
    const uint32_t t = v.t;
    const float u = x + kAntiDenormal;
    const float head = s.feedback + u;
    line[t & mask] = head;

    s.phase += lfoIncrement_;
    if (s.phase >= 1.0f) s.phase -= 2.0f;
    if constexpr (kModulated) {
        const float d = std::fabs(s.phase) * s.depth;
        const int32_t whole = static_cast<int32_t>(d);
        const float fraction = d - static_cast<float>(whole);
        line[(t - kCopyOffset) & mask] =
            (1.0f - fraction) * line[(t - whole) & mask] + fraction * line[(t - whole - 1) & mask];
    } else {
        line[(t - kCopyOffset) & mask] = head;
    }
    s.depth += (depthTarget_ - s.depth + kAntiDenormal) * depthSmoothing_;

    const float g = allPassGain_;
    for (int k = 3; k >= 0; --k) {
        float& a = line[(t - v.start[k]) & mask];
        float& b = line[(t - v.end[k]) & mask];
        b = b - g * a;
        a = a + g * b;
    }
    const float w = line[(t - v.end[0]) & mask];
    s.lowPass += (w - s.lowPass) * highCutCoefficient_;
    const float h = s.lowPass - s.highPassReference;
    s.highPassReference += lowCutCoefficient_ * h;
    s.feedback = feedbackGain_ * h;
    v.t = t + 1;
    const float y = (1.0f - dryScale_ * s.mix) * u + h * s.mix;
    s.mix += (mixTarget_ - s.mix + kAntiDenormal) * kMixGlide;
    return y;
}

template <bool kModulated>
void CBasicReverbDSP::RunPairPerSample(const float* inL, const float* inR, float* outL, float* outR, long frames) {
    Voice left = MakeVoice(0), right = MakeVoice(1);
    for (long i = 0; i < frames; ++i) {
        // Read both inputs before writing: the outputs may share them.
        const float xl = inL ? FiniteOrSilence(inL[i]) : 0.0f;
        const float xr = inR ? FiniteOrSilence(inR[i]) : 0.0f;
        const float yl = Step<kModulated>(left, xl);
        const float yr = Step<kModulated>(right, xr);
        outL[i] = yl;
        outR[i] = yr;
    }
    Store(left, 0);
    Store(right, 1);
}

void CBasicReverbDSP::RunChannelPerSample(Voice& voice, const float* in, float* out, long frames) {
    if (IsModulated()) {
        for (long i = 0; i < frames; ++i) out[i] = Step<true>(voice, in ? FiniteOrSilence(in[i]) : 0.0f);
    } else {
        for (long i = 0; i < frames; ++i) out[i] = Step<false>(voice, in ? FiniteOrSilence(in[i]) : 0.0f);
    }
}

template void CBasicReverbDSP::RunPairPerSample<true>(const float*, const float*, float*, float*, long);
template void CBasicReverbDSP::RunPairPerSample<false>(const float*, const float*, float*, float*, long);

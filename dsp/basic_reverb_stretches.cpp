#include "dsp/basic_reverb_dsp.h"
// The reverb's working loops. They do the per-sample arithmetic of the
// plain form in the same order, but in stretches where no tap of the line
// wraps around its end, so every tap is a pointer that simply advances,
// and with the glides left out once they have come to rest.

#include <algorithm>
#include <cmath>

#include "dsp/parameter_guards.h"

namespace {

// Input is staged in chunks of this many frames: the outputs may share the
// inputs' buffers, and both channels need their input before either writes.
constexpr long kChunk = 64;

void Stage(const float* in, float* x, long n) {
    for (long i = 0; i < n; ++i) x[i] = in ? FiniteOrSilence(in[i]) : 0.0f;
}

}  // namespace

void CBasicReverbDSP::RunPairInChunks(const float* inL, const float* inR, float* outL, float* outR, long frames) {
    const bool modulated = IsModulated();
    const Settings settings = CurrentSettings();
    Voice left = MakeVoice(0), right = MakeVoice(1);
    float xl[kChunk], xr[kChunk];
    for (long at = 0; at < frames; at += kChunk) {
        const long n = std::min(kChunk, frames - at);
        Stage(inL ? inL + at : nullptr, xl, n);
        Stage(inR ? inR + at : nullptr, xr, n);
        RunVoice(left, settings, modulated, xl, outL + at, n);
        RunVoice(right, settings, modulated, xr, outR + at, n);
    }
    Store(left, 0);
    Store(right, 1);
}

void CBasicReverbDSP::RunChannelInChunks(Voice& voice, const float* in, float* out, long frames) {
    const bool modulated = IsModulated();
    const Settings settings = CurrentSettings();
    float x[kChunk];
    for (long at = 0; at < frames; at += kChunk) {
        const long n = std::min(kChunk, frames - at);
        Stage(in ? in + at : nullptr, x, n);
        RunVoice(voice, settings, modulated, x, out + at, n);
    }
}

namespace {

// How many of `wanted` samples run before some tap reaches the line's end.
template <class Voice>
long FramesBeforeAWrap(const Voice& v, long wanted, uint32_t copyOffset) {
    const uint32_t size = v.mask + 1;
    uint32_t room = std::min(size - (v.t & v.mask), size - ((v.t - copyOffset) & v.mask));
    for (int k = 0; k < 4; ++k) {
        room = std::min(room, size - ((v.t - v.start[k]) & v.mask));
        room = std::min(room, size - ((v.t - v.end[k]) & v.mask));
    }
    return std::min(wanted, static_cast<long>(room));
}

}  // namespace

void CBasicReverbDSP::RunVoice(Voice& voice, const Settings& settings, bool modulated, const float* x, float* y,
                               long n) {
    for (long done = 0; done < n;) {
        const long run = FramesBeforeAWrap(voice, n - done, static_cast<uint32_t>(kCopyOffset));
        // A glide at rest stays there: the next step would give the same value.
        const ChannelState& s = voice.s;
        const bool steady = s.mix + (settings.mixTarget - s.mix + kAntiDenormal) * kMixGlide == s.mix &&
                            s.depth + (settings.depthTarget - s.depth + kAntiDenormal) * settings.depthSmoothing ==
                                s.depth;
        if (modulated) {
            if (steady) RunStretch<true, true>(voice, settings, x + done, y + done, run);
            else RunStretch<true, false>(voice, settings, x + done, y + done, run);
        } else {
            if (steady) RunStretch<false, true>(voice, settings, x + done, y + done, run);
            else RunStretch<false, false>(voice, settings, x + done, y + done, run);
        }
        done += run;
    }
}

template <bool kModulated, bool kSteady>
void CBasicReverbDSP::RunStretch(Voice& v, const Settings& settings, const float* x, float* y, long n) {
    ChannelState s = v.s;
    const Settings k = settings;
    float* const line = v.line;
    const uint32_t mask = v.mask;
    const uint32_t t = v.t;
    float* const head = line + (t & mask);
    float* const copy = line + ((t - kCopyOffset) & mask);
    float* a[4];
    float* b[4];
    for (int j = 0; j < 4; ++j) {
        a[j] = line + ((t - v.start[j]) & mask);
        b[j] = line + ((t - v.end[j]) & mask);
    }
    // Only read when the mix is at rest, and then the same every sample.
    const float dryGain = 1.0f - k.dryScale * s.mix;
    for (long i = 0; i < n; ++i) {
        const float u = x[i] + kAntiDenormal;
        const float h0 = s.feedback + u;
        head[i] = h0;

        s.phase += k.lfoIncrement;
        if (s.phase >= 1.0f) s.phase -= 2.0f;
        if constexpr (kModulated) {
            const uint32_t now = t + static_cast<uint32_t>(i);
            const float d = std::fabs(s.phase) * s.depth;
            const int32_t whole = static_cast<int32_t>(d);
            const float fraction = d - static_cast<float>(whole);
            copy[i] = (1.0f - fraction) * line[(now - whole) & mask] + fraction * line[(now - whole - 1) & mask];
        } else {
            copy[i] = h0;
        }
        if constexpr (!kSteady) s.depth += (k.depthTarget - s.depth + kAntiDenormal) * k.depthSmoothing;

        for (int j = 3; j >= 0; --j) {
            float& ra = a[j][i];
            float& rb = b[j][i];
            rb = rb - k.allPassGain * ra;
            ra = ra + k.allPassGain * rb;
        }
        const float w = b[0][i];
        s.lowPass += (w - s.lowPass) * k.highCut;
        const float h = s.lowPass - s.highPassReference;
        s.highPassReference += k.lowCut * h;
        s.feedback = k.feedbackGain * h;
        if constexpr (kSteady) {
            y[i] = dryGain * u + h * s.mix;
        } else {
            y[i] = (1.0f - k.dryScale * s.mix) * u + h * s.mix;
            s.mix += (k.mixTarget - s.mix + kAntiDenormal) * kMixGlide;
        }
    }
    v.s = s;
    v.t = t + static_cast<uint32_t>(n);
}

#include "dsp/pitch_shift.h"
#include "dsp/pitch_shift_steps.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "dsp/denormal_guard.h"
#include "dsp/time_constant.h"
#include "toolkit/foundation/exceptions.h"
#include "dsp/parameter_guards.h"

namespace {

constexpr double kPi = 3.14159265359;
constexpr float kAntiDenormal = 1.0e-10f;

}  // namespace

CPitchShiftDSP::CPitchShiftDSP(float sampleRate, long inputs, long outputs)
    : CDSPObject(long(std::bit_cast<int32_t>(sampleRate)), inputs, outputs, nullptr, 0),
      sampleRate_(sampleRate > 0.0f ? sampleRate : 44100.0f),
      ringLength_(static_cast<long>(std::bit_ceil(static_cast<unsigned long>(std::max(2.0f, 0.2f * sampleRate_))))),
      mask_(static_cast<uint32_t>(ringLength_ - 1)),
      inverseLength_(1.0 / static_cast<double>(ringLength_)) {
    if (inputs < 1 || outputs < 1 || inputs > kMaxChannels || outputs > kMaxChannels) throw GSysMemoryException();
    // LocateDriftingTap is exact while a tap plus a ring position fits a
    // double's mantissa; no real rate comes near this ring.
    if (ringLength_ > kLongestRing) throw GSysMemoryException();
    rings_.assign(static_cast<size_t>(outputs * ringLength_), 0.0f);
    states_.assign(static_cast<size_t>(std::max(inputs, outputs)), ChannelState{});
    SetParameters(100.0f, 0.0f, 40.0f, 50.0f, 0.0f, 0.0f);
}

CPitchShiftDSP::Section CPitchShiftDSP::LowPass(double cutoff, double rate) {
    // Held below Nyquist so that the section stays stable.
    cutoff = std::clamp(cutoff, 1.0, 0.45 * rate);
    const double c = 1.0 / std::tan(kPi * cutoff / rate);
    const double k = 0.4142 * c * c;
    const double b0 = 1.0 / (1.0 + 1.2872 * c + k);
    Section s;
    s.b0 = static_cast<float>(b0);
    s.a1 = static_cast<float>(2.0 * (1.0 - k) * b0);
    s.a2 = static_cast<float>((k + 1.0 - 1.2872 * c) * b0);
    return s;
}

long CPitchShiftDSP::SetParameters(float mixPercent, float semitones, float windowMs, float crossfadePercent,
                                   float spliceMode, float mirror) {
    TClampReport clamp;
    wet_ = clamp(mixPercent, 0.0f, 100.0f) * 0.01f;
    dry_ = 1.0f - wet_;
    const float s = clamp(semitones, -12.5f, 12.5f) / 12.0f;
    drift_ = std::exp2(s) - 1.0f;
    mirrorDrift_ = 1.0f / (1.0f + drift_) - 1.0f;
    const float ms = clamp(windowMs, 4.5f, 80.0f);
    window_ = sampleRate_ * ms * 0.001f;
    const float crossfade = clamp(crossfadePercent, 0.0f, 100.0f);
    fraction_ = 0.01f * crossfade;
    const float crossfadeLength = crossfade * sampleRate_ * 0.01f * ms * 0.001f;
    // Crossfade 0 swaps at once: an infinite step clamps the fade to its end.
    increment_ = crossfadeLength > 0.0f ? 1.0f / crossfadeLength : INFINITY;
    mode_ = static_cast<int32_t>(clamp(spliceMode, 0.0f, 2.0f));
    mirror_ = clamp(mirror, 0.0f, 1.0f) == 1.0f;
    maxDelay_ = crossfadeLength + window_ + 10.0f;

    const double nyquist = sampleRate_ / 2.0;
    preFilter_ = drift_ >= 0.0f;
    postFilter_ = !preFilter_;
    antiAlias_ = LowPass(preFilter_ ? 0.5 * nyquist / (1.0 + drift_) : (1.0 + drift_) * nyquist, sampleRate_);
    detector_ = LowPass(50.0, sampleRate_);
    detectorTc_ = TimeConstant(40.0f, sampleRate_);
    latency_ = static_cast<long>(sampleRate_ / 2.0f);
    return clamp.Any() ? kClampedResult : 0;
}

long CPitchShiftDSP::Reset() {
    std::fill(rings_.begin(), rings_.end(), 0.0f);
    std::fill(states_.begin(), states_.end(), ChannelState{});
    rightU1_ = rightU2_ = 0.0f;
    return 0;
}

CPitchShiftDSP::Snapshot CPitchShiftDSP::TakeSnapshot(bool mirrored) const {
    Snapshot s{wet_, dry_, mirrored ? mirrorDrift_ : drift_, increment_, window_, maxDelay_, fraction_,
               mirrored ? postFilter_ : preFilter_, mirrored ? preFilter_ : postFilter_, mode_};
    return s;
}

long CPitchShiftDSP::ProcessList(TBufferList& list) {
    CDenormalGuard flushDenormals;
    if (GetInputChannels() == 2 && GetOutputChannels() == 2 && !mirror_)
        ProcessLinkedStereo(list.inputs[0], list.inputs[1], list.outputs[0], list.outputs[1], list.frameCount);
    else
        ProcessChannels(list);
    return list.frameCount;
}

long CPitchShiftDSP::ProcessChannel(const float* in, float* out, long frames, long channel) {
    if (channel < 0 || channel >= GetOutputChannels() || frames <= 0) return std::max(0L, frames);
    const Snapshot p = TakeSnapshot(mirror_ && channel > 0);
    ChannelState s = states_[static_cast<size_t>(channel)];
    float* ring = rings_.data() + channel * ringLength_;
    const uint32_t ahead = static_cast<uint32_t>(p.maxDelay);
    float increment = p.mode == 1 && s.runIncrement > 0.0f ? s.runIncrement : p.increment;
    for (long j = 0; j < frames; ++j) {
        float v = (in ? FiniteOrSilence(in[j]) : 0.0f) + kAntiDenormal;
        if (p.pre) v = antiAlias_.Run(v, s.u1, s.u2);
        ring[(s.counter + ahead) & mask_] = v;
        int32_t period = 0;
        if (DetectCrossing(s, v, &period)) {
            if (p.mode == 1) {
                s.splice = p.drift <= 0.0f ? static_cast<float>(period) : std::min(p.maxDelay, static_cast<float>(period));
                increment = 1.0f / (s.splice * p.fraction + 1e-5f);
                s.runIncrement = increment;
                // The fade goes on towards the tap it was heading for.
                s.fadeStep = s.gAudible ? increment : -increment;
                s.lastCrossing = s.samples;
            } else {
                const int32_t total = period + s.periods;
                if (total <= static_cast<int32_t>(p.window)) {
                    s.periods = total;
                } else if (s.periods != 0) {
                    s.splice = static_cast<float>(s.periods);
                    s.periods = 0;
                }
                s.lastCrossing = s.samples;
            }
        }
        s.tapF += p.drift;
        s.tapG += p.drift;
        Swap(s, increment);
        const float a = Read(ring, LocateDriftingTap(s.counter, s.tapF));
        const float b = Read(ring, LocateDriftingTap(s.counter, s.tapG));
        float y = p.dry * v + (a * (1.0f - s.fade) + b * s.fade) * p.wet;
        if (p.post) y = antiAlias_.Run(y, s.u1, s.u2);
        if (out) out[j] = y;
        ++s.counter;
        s.previousPolarity = s.polarity;
    }
    states_[static_cast<size_t>(channel)] = s;
    return frames;
}

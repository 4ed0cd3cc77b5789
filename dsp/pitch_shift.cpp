#include "dsp/pitch_shift.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "dsp/denormal_guard.h"
#include "dsp/time_constant.h"
#include "plugin-framework/sample_rate.h"
#include "toolkit/foundation/exceptions.h"
#include "dsp/parameter_guards.h"

namespace {

constexpr double kPi = 3.14159265359;

}  // namespace

CPitchShiftDSP::CPitchShiftDSP(float sampleRate, long inputs, long outputs)
    : CDSPObject(long(std::bit_cast<int32_t>(sampleRate)), inputs, outputs, nullptr, 0),
      sampleRate_(RateOrFallback(sampleRate)),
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
    if (!ringsClear_) std::fill(rings_.begin(), rings_.end(), 0.0f);
    ringsClear_ = true;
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
    ringsClear_ = false;
    if (GetInputChannels() == 2 && GetOutputChannels() == 2 && !mirror_)
        ProcessLinkedStereo(list.inputs[0], list.inputs[1], list.outputs[0], list.outputs[1], list.frameCount);
    else
        ProcessChannels(list);
    return list.frameCount;
}

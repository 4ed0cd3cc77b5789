#include "plugins/modulation-pitch/multi_voice_chorus_dsp.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

#include "dsp/denormal_guard.h"
#include "dsp/parameter_guards.h"
#include "dsp/surround_panner.h"
#include "plugin-framework/sample_rate.h"
#include "toolkit/foundation/exceptions.h"

namespace {

long BlockLimit(long maxBlock) {
    return maxBlock > 0 && maxBlock <= CMultiVoiceChorusDSP::kLargestBlock ? maxBlock
                                                                           : CMultiVoiceChorusDSP::kLargestBlock;
}

long LineLength(float sampleRate) {
    const long wanted = static_cast<long>(sampleRate * 0.1f);
    long length = 1;
    while (length < wanted) length <<= 1;
    return length;
}

}  // namespace

CMultiVoiceChorusDSP::CMultiVoiceChorusDSP(float sampleRate, long inputs, long outputs, long maxBlock,
                                           const float* angles)
    : CDSPObject(long(std::bit_cast<int32_t>(sampleRate)), inputs, outputs, nullptr, BlockLimit(maxBlock)),
      sampleRate_(FiniteRateOrFallback(sampleRate)),
      inputs_(inputs),
      outputs_(outputs),
      blockLimit_(BlockLimit(maxBlock)),
      length_(LineLength(sampleRate_)) {
    const bool layoutPossible = (inputs == 1 || inputs == 2) && outputs >= inputs && outputs <= kMaxOutputs &&
                                (outputs <= 2 || angles != nullptr);
    if (!layoutPossible) throw GSysMemoryException();
    line_.assign(static_cast<size_t>(length_), 0.0f);
    if (inputs_ == 2) mono_.assign(static_cast<size_t>(blockLimit_), 0.0f);
    clean_.assign(static_cast<size_t>(inputs_ * blockLimit_), 0.0f);
    if (outputs_ > 2) {
        std::copy_n(angles, outputs_, angle_.begin());
        panner_.reset(GCheckAlloc(new (std::nothrow) CSurroundPanner(angle_.data(), nullptr, outputs_, false, true)));
        panner_->SetSpread(0.0f);
    }
    // Dry sources: in stereo each side its own input; in surround the sides
    // by angle, the centres the mono sum and the LFE nothing.
    kernel_.outputCount = static_cast<int32_t>(outputs_);
    for (long j = 0; j < outputs_; ++j) {
        int32_t source = 0;
        if (outputs_ == 2) source = inputs_ == 2 ? static_cast<int32_t>(j) : 0;
        else if (outputs_ > 2 && inputs_ == 2) {
            const float a = angle_[j];
            if (a > 360.0f) source = -2;
            else if (a == 0.0f || std::fabs(a) == 180.0f) source = -1;
            else source = a < 0.0f ? 0 : 1;
        }
        kernel_.drySource[j] = source;
    }
    if (inputs_ == 2 && outputs_ > 2) silence_.assign(static_cast<size_t>(blockLimit_), 0.0f);
    kernel_.ring = line_.data();
    kernel_.ringLength = static_cast<int32_t>(length_);
    SetParameters(Values{});
    Reset();
}

CMultiVoiceChorusDSP::~CMultiVoiceChorusDSP() = default;

void CMultiVoiceChorusDSP::SetVoiceGains(Snapshot& s, long n, float spread) {
    const float S = spread * 0.01f;
    for (long i = 0; i < n; ++i) {
        // A single voice sits in the middle.
        const float place = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) - 0.5f : 0.0f;
        if (outputs_ == 1) {
            s.gain[i][0] = 1.0f;
        } else if (outputs_ == 2) {
            const float k = place * (S + 1.0f) + 0.5f;
            s.gain[i][0] = k;
            s.gain[i][1] = 1.0f - k;
        } else {
            panner_->panAngle = place * 2.0f * S * 90.0f;
            panner_->changeFlags |= CSurroundPanner::kGainsChanged;
            panner_->CalculateGains(1.0f, s.gain[i]);
        }
    }
}

long CMultiVoiceChorusDSP::SetParameters(const Values& in) {
    bool clamped = false;
    const float mix = ClampInto(in.mix, 0.0f, 100.0f, clamped);
    const float volume = ClampInto(in.effectVolume, -20.0f, 20.0f, clamped);
    const long n = static_cast<long>(ClampInto(in.voices, 1.0f, 8.0f, clamped));
    const float rate1 = ClampInto(in.rate1, 0.1f, 10.0f, clamped);
    const float intensity1 = ClampInto(in.intensity1, 0.0f, 100.0f, clamped);
    const float rate2 = ClampInto(in.rate2, 0.1f, 10.0f, clamped);
    const float intensity2 = ClampInto(in.intensity2, 0.0f, 100.0f, clamped);
    const float randomRate = ClampInto(in.randomRate, 1.0f, 10.0f, clamped);
    const float randomIntensity = ClampInto(in.randomIntensity, 0.0f, 100.0f, clamped);
    const float phase = ClampInto(in.phase, -100.0f, 100.0f, clamped);
    const float spread = ClampInto(in.spread, 0.0f, 200.0f, clamped);

    Snapshot s;
    s.dry = 1.0f - mix * 0.01f;
    s.wet = mix * 0.01f * std::pow(10.0f, volume / 20.0f) / std::sqrt(static_cast<float>(n));
    s.voices = n;
    s.amplitude[0] = intensity1 * 5.0f;
    s.step[0] = 2.0f * s.amplitude[0] / sampleRate_ * rate1;
    s.amplitude[1] = intensity2 * 2.0f;
    s.step[1] = 2.0f * s.amplitude[1] / sampleRate_ * rate2;
    // The random motion: a band-pass at the random rate (Q 7.51) over the
    // voice's own generator.
    const double k = 1.0 / std::tan(std::numbers::pi * randomRate / sampleRate_);
    const double G = k / 7.51, H = 1.0 + G + k * k;
    s.randomOn = randomIntensity != 0.0f;
    s.randomFilter[0] = randomIntensity * (1.0 / randomRate) * std::ldexp(1.0, -31) * 200.0 * G / H;
    s.randomFilter[1] = 1.0 - 2.0 * G / H;            // c2, on the older state
    s.randomFilter[2] = 2.0 * (1.0 - k * k) / H;      // c1, on the newer state
    s.randomFilter[3] = static_cast<double>(randomRate) * randomIntensity;
    if (n > 1) {
        float p = phase * 3.6f * (1.0f - 1.0f / static_cast<float>(n));
        if (p < 0.0f) p += 360.0f;
        p /= static_cast<float>(n - 1) * 180.0f;
        for (long i = 0; i < n; ++i) {
            const float f = i < n - 1 ? static_cast<float>(i + 1) * p : 0.0f;
            s.lfo1Offset[i] = f * s.amplitude[0];
            s.lfo2Offset[i] = f * s.amplitude[1];
        }
    }
    SetVoiceGains(s, n, spread);
    staged_ = s;
    shared_.Back() = s;
    shared_.Publish();
    return clamped ? kClampedStatus : 0;
}

void CMultiVoiceChorusDSP::TakeSnapshot(const Snapshot& s) {
    ChorusKernelState& k = kernel_;
    k.dryGain = s.dry;
    k.wetGain = s.wet;
    k.voiceCount = static_cast<uint32_t>(s.voices);
    for (int l = 0; l < 2; ++l) {
        k.lfoHalfRange[l] = s.amplitude[l];
        k.lfoIncrement[l] = s.step[l];
    }
    // An LFO without depth parks at its start.
    if (s.amplitude[0] == 0.0f) k.lfo1Phase = 0.0f;
    if (s.amplitude[1] == 0.0f) k.lfo2Phase = 0.0f;
    k.randomOn = s.randomOn;
    std::copy_n(s.randomFilter, 4, k.randomFilter);
    std::copy_n(s.lfo1Offset, kMaxVoices, k.lfo1Offset);
    std::copy_n(s.lfo2Offset, kMaxVoices, k.lfo2Offset);
    for (long v = 0; v < kMaxVoices; ++v) std::copy_n(s.gain[v], kMaxOutputs, k.outputGain[v]);
}

long CMultiVoiceChorusDSP::Reset() {
    TakeSnapshot(shared_.Front());
    ChorusKernelState& k = kernel_;
    for (long v = 0; v < kMaxVoices; ++v) {
        k.smoothedDelay[v] = k.lastTap[v] = k.tapBefore[v] = 0.0f;
        k.randomY1[v] = k.randomY2[v] = 0.0;
        k.randomState[v] = static_cast<int32_t>(v);
    }
    k.lfo1Phase = k.lfo2Phase = 0.0f;
    k.writeCounter = 0;
    std::fill(line_.begin(), line_.end(), 0.0f);
    return 0;
}

long CMultiVoiceChorusDSP::ProcessList(TBufferList& list) {
    CDenormalGuard flushDenormals;
    const long n = std::min(std::max(0L, static_cast<long>(list.frameCount)), blockLimit_);
    if (!list.inputs || !list.outputs || n == 0) return n;
    for (long j = 0; j < outputs_; ++j)
        if (!list.outputs[j]) return n;
    TakeSnapshot(shared_.Front());
    // The voices and the dry paths read clean copies: a bad sample or a
    // missing buffer is silence, and an output written in place cannot
    // change what is still to be read.
    const float* inputs[2] = {nullptr, nullptr};
    for (long i = 0; i < inputs_; ++i) {
        float* copy = clean_.data() + i * blockLimit_;
        const float* in = list.inputs[i];
        for (long f = 0; f < n; ++f) copy[f] = in && std::isfinite(in[f]) ? in[f] : 0.0f;
        inputs[i] = copy;
    }
    kernel_.monoInput = nullptr;
    if (inputs_ == 2) {
        for (long f = 0; f < n; ++f) mono_[f] = 0.5f * (inputs[0][f] + inputs[1][f]);
        kernel_.monoInput = mono_.data();
    }
    ProcessChorusBlock(kernel_, inputs, silence_.empty() ? nullptr : silence_.data(), list.outputs, n);
    return n;
}

#include "plugins/modulation-pitch/phaser_dsp.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

#include "dsp/denormal_guard.h"
#include "dsp/parameter_guards.h"
#include "plugin-framework/sample_rate.h"
#include "plugins/modulation-pitch/finite_copy.h"
#include "plugins/modulation-pitch/routed_channels.h"
#include "plugins/modulation-pitch/surround_phase.h"
#include "toolkit/foundation/exceptions.h"

namespace {

constexpr float kGlide = 0.001f;
constexpr float kHalfCycle = 255.0f;  // LFO phases run from -255 to 255

// One step past an end wraps by a cycle; the follower can push the phase
// much further, which the remainder folds back in one go.
float WrapPhase(float phase) {
    if (phase > kHalfCycle) phase -= 2.0f * kHalfCycle;
    else if (phase < -kHalfCycle) phase += 2.0f * kHalfCycle;
    if (phase > kHalfCycle || phase < -kHalfCycle) phase = std::remainder(phase, 2.0f * kHalfCycle);
    return phase;
}

long BlockLimit(long maxBlock) { return maxBlock > 0 && maxBlock <= CPhaserDSP::kLargestBlock ? maxBlock : CPhaserDSP::kLargestBlock; }

}  // namespace

CPhaserDSP::CPhaserDSP(float sampleRate, long inputs, long channels, long maxBlock, const float* angles)
    : CSpatialDSPObject(long(std::bit_cast<int32_t>(sampleRate)), inputs, channels, nullptr, BlockLimit(maxBlock), angles),
      sampleRate_(FiniteRateOrFallback(sampleRate)),
      inputs_(inputs),
      channels_(channels),
      blockLimit_(BlockLimit(maxBlock)) {
    const bool layoutPossible = channels >= 1 && channels <= kMaxChannels && inputs >= 1 && inputs <= channels &&
                                (inputs == channels || inputs == 1 || inputs == 2) &&
                                (channels <= 2 || angles != nullptr);
    if (!layoutPossible) throw GSysMemoryException();
    if (inputs_ != channels_) inputCopy_.assign(static_cast<size_t>(inputs_ * blockLimit_), 0.0f);
    if (channels_ > 2 && angles) {
        hasAngles_ = true;
        std::copy_n(angles, channels_, angle_.begin());
    }
    SetParameters(Values{});
    Reset();
}

// The feedback filter's one-pole coefficient 1 / (cot(pi f / rate) + 1), for
// a cutoff (which has no range of its own) kept within 1 Hz .. 0.45 x rate.
float CPhaserDSP::CotangentCoefficient(float hz) const {
    const float f = std::clamp(hz, 1.0f, 0.45f * sampleRate_);
    const double cot = 1.0 / std::tan(std::numbers::pi * f / sampleRate_);
    return static_cast<float>(1.0 / (cot + 1.0));
}

// The all-pass coefficient 1 - 1 / (cot(pi f / rate) + 1) over the whole
// sweep range, 20 kHz included: a lower cap would move the top notches away
// from where the sweep puts them. Only a frequency past half the rate (a
// low rate) is held there, short of the cotangent's pole at 0.75 x rate.
float CPhaserDSP::AllPassCoefficient(float hz) const {
    const double f = std::min(static_cast<double>(hz), 0.5 * sampleRate_);
    const double cot = 1.0 / std::tan(std::numbers::pi * f / sampleRate_);
    return static_cast<float>(1.0 - 1.0 / (cot + 1.0));
}

// Entries crowd towards the floor (square law), where the ear hears the
// notches move most.
void CPhaserDSP::BuildTable(float floor, float ceiling) {
    for (long i = 0; i < kTableSize; ++i) {
        const float x = static_cast<float>(i) / 255.0f;
        staged_.table[i] = AllPassCoefficient(floor + (ceiling - floor) * x * x);
    }
    tableFloor_ = floor;
    tableCeiling_ = ceiling;
}

void CPhaserDSP::SetOffsets(const Values& v) {
    Snapshot& s = staged_;
    if (channels_ == 1) {
        s.phaseOffset[0] = 0.0f;
    } else if (channels_ == 2) {
        const float p = v.phase < 0.0f ? v.phase + 360.0f : v.phase;
        s.phaseOffset[0] = 0.0f;
        s.phaseOffset[1] = p / 180.0f * kHalfCycle;
    } else {
        if (static_cast<long>(v.randomSeed) != lastSeed_) {
            lastSeed_ = static_cast<long>(v.randomSeed);
            SeededChannelValues(static_cast<uint32_t>(lastSeed_), channels_, random_.data());
        }
        SurroundPhaseOffsets(std::lround(v.phaseMode), v.phase, angle_.data(), random_.data(), channels_, kHalfCycle,
                             s.phaseOffset.data());
    }
}

long CPhaserDSP::SetParameters(const Values& in) {
    bool clamped = false;
    Values v = in;
    v.rate1 = ClampInto(v.rate1, 0.0f, 10.0f, clamped);
    v.rate2 = ClampInto(v.rate2, 0.0f, 10.0f, clamped);
    v.lfoMix = ClampInto(v.lfoMix, 0.0f, 100.0f, clamped);
    v.feedback = ClampInto(v.feedback, 0.0f, 100.0f, clamped);
    v.sweepFloor = ClampInto(v.sweepFloor, 20.0f, 20000.0f, clamped);
    v.sweepCeiling = ClampInto(v.sweepCeiling, 20.0f, 20000.0f, clamped);
    v.order = ClampInto(v.order, 4.0f, 12.0f, clamped);
    v.lfoFollow = ClampInto(v.lfoFollow, -100.0f, 100.0f, clamped);
    v.phase = ClampInto(v.phase, -180.0f, 360.0f, clamped);
    v.outputMix = ClampInto(v.outputMix, -100.0f, 100.0f, clamped);
    v.follow = ClampInto(v.follow, -100.0f, 100.0f, clamped);
    v.warmth = ClampInto(v.warmth, 0.0f, 1.0f, clamped);
    // Whole numbers without a range of their own: held where they still
    // convert to an integer.
    v.phaseMode = std::clamp(FiniteInto(v.phaseMode, clamped), -1.0e6f, 1.0e6f);
    v.randomSeed = std::clamp(FiniteInto(v.randomSeed, clamped), -2.0e9f, 2.0e9f);
    for (float* unranged : {&v.feedbackFilter, &v.lowPass, &v.highPass})
        *unranged = FiniteInto(*unranged, clamped);

    Snapshot& s = staged_;
    s.increment1 = v.rate1 * 512.0f / sampleRate_;
    s.increment2 = v.rate2 * 512.0f / sampleRate_;
    s.weight2 = v.lfoMix / 100.0f;
    s.weight1 = 1.0f - s.weight2;
    s.softClip = v.warmth == 1.0f;
    s.feedback = v.feedback * (s.softClip ? 0.007425f : 0.0099f);
    s.stages = static_cast<long>(v.order);
    s.followerToRate = v.lfoFollow * s.increment1 * (v.lfoFollow <= 0.0f ? 0.01f : 0.05f);
    s.followerToSweep = v.follow * 2.56f;
    s.followerOff = v.follow == 0.0f && v.lfoFollow == 0.0f;
    s.dry = 1.0f - std::fabs(v.outputMix / 100.0f);
    // An odd chain turns the signal over; the wet path turns it back.
    s.wet = (s.stages % 2 ? -1.0f : 1.0f) * v.outputMix / 100.0f;
    SetOffsets(v);
    if (v.sweepFloor != tableFloor_ || v.sweepCeiling != tableCeiling_) BuildTable(v.sweepFloor, v.sweepCeiling);
    s.feedbackFilter = v.feedbackFilter == 1.0f;
    s.lowPass = CotangentCoefficient(v.lowPass);
    s.highPass = CotangentCoefficient(std::min(v.highPass, 0.04535f * sampleRate_));

    shared_.Back() = s;
    shared_.Publish();
    return clamped ? kClampedStatus : 0;
}

long CPhaserDSP::Reset() {
    block_ = &shared_.Front();
    for (ChannelState& state : state_) {
        state = ChannelState{};
        state.wet = block_->wet;
        state.dry = block_->dry;
    }
    return 0;
}

long CPhaserDSP::ProcessList(TBufferList& list) {
    CDenormalGuard flushDenormals;
    const long n = std::max(0L, static_cast<long>(list.frameCount));
    if (!list.inputs || !list.outputs || n == 0) return n;
    block_ = &shared_.Front();
    for (long c = 1; c < channels_; ++c) {
        state_[c].phase1 = state_[0].phase1;
        state_[c].phase2 = state_[0].phase2;
    }
    return ProcessRoutedChannels(*this, list, n, {inputs_, channels_, blockLimit_, inputCopy_.data(), hasAngles_});
}

long CPhaserDSP::ProcessChannel(const float* in, float* out, long frames, long channel) {
    if (!out || channel < 0 || channel >= channels_ || !block_) return frames;
    const Snapshot& s = *block_;
    ChannelState& st = state_[channel];
    if (s.wet == 0.0f && std::fabs(st.wet) < 0.00001f) {
        CopyFinite(in, out, frames);
        return frames;
    }
    const float offset = s.phaseOffset[channel];
    float phase1 = WrapPhase(st.phase1 + offset), phase2 = WrapPhase(st.phase2 + offset);
    float k = st.follower, last = st.lastOutput, wet = st.wet, dry = st.dry, fb = st.feedback;
    float lp = st.lowPassState, hp = st.highPassState;
    float* stage = st.stage.data();
    const long stages = std::clamp(s.stages, 4L, kMaxStages);
    for (long j = 0; j < frames; ++j) {
        float x = in ? in[j] : 0.0f;
        if (!std::isfinite(x)) x = 0.0f;  // one bad sample must not poison the feedback loop
        const float sIn = x + 1e-10f;
        if (s.followerOff) {
            phase1 += s.increment1;
        } else {
            const float level = std::fabs(sIn);
            k += (level - k + 1e-10f) * (level > k ? 0.01f : 0.001f);
            phase1 += k * s.followerToRate + s.increment1;
        }
        phase1 = WrapPhase(phase1);
        phase2 = WrapPhase(phase2 + s.increment2);
        const float position = std::clamp(s.weight1 * std::fabs(phase1) + s.weight2 * std::fabs(phase2) +
                                               k * s.followerToSweep, 0.0f, 254.0f);
        const long whole = static_cast<long>(position);
        const float a = s.table[whole] + (s.table[whole + 1] - s.table[whole]) * (position - static_cast<float>(whole));

        fb += (s.feedback - fb + 1e-10f) * kGlide;
        float p = fb * last + sIn;
        for (long i = 0; i < stages; ++i) {
            const float o = a * p - stage[i];
            stage[i] = p - a * o;
            p = o;
        }
        float o = p;
        if (s.softClip) {
            o = std::clamp(o, -1.0f, 1.0f);
            o *= 1.5f - 0.5f * o * o;
        }
        dry += (s.dry - dry + 1e-10f) * kGlide;
        wet += (s.wet - wet + 1e-10f) * kGlide;
        out[j] = sIn * dry + wet * o;
        if (s.feedbackFilter) {
            lp += (o - lp + 1e-10f) * s.lowPass;
            o = lp - hp;
            hp += s.highPass * o;
        }
        last = o;
    }
    st.phase1 = WrapPhase(phase1 - offset);
    st.phase2 = WrapPhase(phase2 - offset);
    st.follower = k;
    st.lastOutput = last;
    st.wet = wet, st.dry = dry, st.feedback = fb;
    st.lowPassState = lp, st.highPassState = hp;
    return frames;
}

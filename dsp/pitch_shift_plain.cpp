// The pitch shifter's plain per-sample forms, each tap placed by the double
// wrap of LocateTap: the reference the processing forms must match to the
// bit.
#include "dsp/pitch_shift.h"
#include "dsp/pitch_shift_steps.h"

#include <algorithm>
#include <cmath>

#include "dsp/denormal_guard.h"
#include "dsp/parameter_guards.h"

namespace {

constexpr float kAntiDenormal = 1.0e-10f;

}  // namespace

long CPitchShiftDSP::ProcessListPlain(TBufferList& list) {
    CDenormalGuard flushDenormals;
    ringsClear_ = false;
    if (GetInputChannels() == 2 && GetOutputChannels() == 2 && !mirror_) {
        ProcessLinkedStereoPlain(list.inputs[0], list.inputs[1], list.outputs[0], list.outputs[1], list.frameCount);
    } else {
        for (long i = 0; i < GetOutputChannels(); ++i) {
            const float* in = i < GetInputChannels() ? list.inputs[i] : nullptr;
            ProcessChannelPlain(in, list.outputs[i], list.frameCount, i);
        }
    }
    return list.frameCount;
}

long CPitchShiftDSP::ProcessChannelPlain(const float* in, float* out, long frames, long channel) {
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
                s.splice = pitch_shift_steps::PeriodSpliceWithOwnFade(period, p.drift, p.maxDelay, p.fraction);
                increment = 1.0f / (s.splice * p.fraction + 1e-5f);
                s.runIncrement = increment;
                // The fade goes on towards the tap it was heading for.
                s.fadeStep = s.gAudible ? increment : -increment;
                s.lastCrossing = s.samples;
            } else {
                pitch_shift_steps::CountPeriods(period, p.window, s.periods, s.splice);
                s.lastCrossing = s.samples;
            }
        }
        s.tapF += p.drift;
        s.tapG += p.drift;
        Swap(p, s, increment);
        const float a = ReadTap(ring, s.counter, s.tapF);
        const float b = ReadTap(ring, s.counter, s.tapG);
        float y = p.dry * v + (a * (1.0f - s.fade) + b * s.fade) * p.wet;
        if (p.post) y = antiAlias_.Run(y, s.u1, s.u2);
        if (out) out[j] = y;
        ++s.counter;
        s.previousPolarity = s.polarity;
    }
    states_[static_cast<size_t>(channel)] = s;
    return frames;
}

long CPitchShiftDSP::ProcessLinkedStereoPlain(const float* inL, const float* inR, float* outL, float* outR, long frames) {
    if (frames <= 0) return 0;
    const Snapshot p = TakeSnapshot(false);
    ChannelState s = states_[0];
    float* ringL = rings_.data();
    float* ringR = rings_.data() + ringLength_;
    const uint32_t ahead = static_cast<uint32_t>(p.maxDelay);
    float u1 = rightU1_, u2 = rightU2_;
    for (long j = 0; j < frames; ++j) {
        s.tapF += p.drift;
        s.tapG += p.drift;
        Swap(p, s, p.increment);
        float l = (inL ? FiniteOrSilence(inL[j]) : 0.0f) + kAntiDenormal;
        float r = (inR ? FiniteOrSilence(inR[j]) : 0.0f) + kAntiDenormal;
        if (p.pre) {
            l = antiAlias_.Run(l, s.u1, s.u2);
            r = antiAlias_.Run(r, u1, u2);
        }
        ringL[(s.counter + ahead) & mask_] = l;
        ringR[(s.counter + ahead) & mask_] = r;
        int32_t period = 0;
        if (DetectCrossing(s, l + r, &period)) {
            if (p.mode == 1) {
                s.splice = pitch_shift_steps::PeriodSplice(period, p.drift, p.maxDelay, 1.0f / p.increment);
            } else {
                pitch_shift_steps::CountPeriods(period, p.window, s.periods, s.splice);
            }
            s.lastCrossing = s.samples;
        }
        // Both rings are read at the same two points.
        const TapPoint f = LocateTap(s.counter, s.tapF), g = LocateTap(s.counter, s.tapG);
        const float fl = Read(ringL, f), gl = Read(ringL, g);
        const float fr = Read(ringR, f), gr = Read(ringR, g);
        float yl = p.dry * l + (fl * (1.0f - s.fade) + gl * s.fade) * p.wet;
        float yr = p.dry * r + (fr * (1.0f - s.fade) + gr * s.fade) * p.wet;
        if (p.post) {
            yl = antiAlias_.Run(yl, s.u1, s.u2);
            yr = antiAlias_.Run(yr, u1, u2);
        }
        if (outL) outL[j] = yl;
        if (outR) outR[j] = yr;
        ++s.counter;
        s.previousPolarity = s.polarity;
    }
    states_[0] = s;
    rightU1_ = u1;
    rightU2_ = u2;
    return frames;
}

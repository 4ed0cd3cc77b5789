// One channel on its own (mono, mirrored stereo, more channels), a chunk
// at a time: the input filter, the period detector, the taps and the fade
// sample by sample with their state in registers, then the mix four
// samples at once (pitch_shift_linked_mix.cpp), then a filter after the
// mix. The order within a sample is the per-sample form's: a crossing
// reaches the splice and the fade step before that sample's swap.
#include "dsp/pitch_shift.h"

#include <algorithm>
#include <cmath>

#include "dsp/keep_as_branch.h"
#include "dsp/pitch_shift_steps.h"

template <bool kPreFilter>
void CPitchShiftDSP::AdvanceChannel(const Snapshot& p, ChannelState& state, float& increment, LaneChunk& c,
                                    long n) const {
    ChannelState s = state;
    const Section aa = antiAlias_, detector = detector_;
    const float tc = detectorTc_, drift = p.drift;
    float u1 = s.u1, u2 = s.u2, w1 = s.w1, w2 = s.w2, mean = s.mean, envelope = s.envelope, polarity = s.polarity;
    int32_t samples = s.samples;
    float splice = SpliceInUse(p, s.splice, increment);
    float tapF = s.tapF, tapG = s.tapG, fade = s.fade, fadeStep = s.fadeStep, step = increment;
    int32_t gAudible = s.gAudible;
    for (long j = 0; j < n; ++j) {
        float v = c.l[j];
        if constexpr (kPreFilter) v = c.l[j] = aa.Run(v, u1, u2);

        // DetectCrossing.
        const bool crossing =
            pitch_shift_steps::FlipsToPositive(detector.Run(v, w1, w2), tc, mean, envelope, polarity);
        ++samples;
        if (crossing) [[unlikely]] {
            KeepAsBranch();
            const int32_t period = samples - s.lastCrossing;
            if (p.mode == 1) {
                s.splice = pitch_shift_steps::PeriodSpliceWithOwnFade(period, p.drift, p.maxDelay, p.fraction);
                step = 1.0f / (s.splice * p.fraction + 1e-5f);
                s.runIncrement = step;
                // The fade goes on towards the tap it was heading for.
                fadeStep = gAudible ? step : -step;
            } else {
                pitch_shift_steps::CountPeriods(period, p.window, s.periods, s.splice);
            }
            s.lastCrossing = samples;
            splice = SpliceInUse(p, s.splice, step);
        }

        pitch_shift_steps::DriftAndSwap(drift, splice, step, tapF, tapG, fade, fadeStep, gAudible);
        c.tapF[j] = tapF;
        c.tapG[j] = tapG;
        c.fade[j] = fade;
    }
    if constexpr (kPreFilter) {
        s.u1 = u1;
        s.u2 = u2;
    }
    s.w1 = w1;
    s.w2 = w2;
    s.mean = mean;
    s.envelope = envelope;
    s.polarity = polarity;
    s.previousPolarity = polarity;
    s.samples = samples;
    s.tapF = tapF;
    s.tapG = tapG;
    s.fade = fade;
    s.fadeStep = fadeStep;
    s.gAudible = gAudible;
    state = s;
    increment = step;
}

long CPitchShiftDSP::ProcessChannel(const float* in, float* out, long frames, long channel) {
    if (channel < 0 || channel >= GetOutputChannels() || frames <= 0) return std::max(0L, frames);
    const Snapshot p = TakeSnapshot(mirror_ && channel > 0);
    ChannelState s = states_[static_cast<size_t>(channel)];
    float increment = p.mode == 1 && s.runIncrement > 0.0f ? s.runIncrement : p.increment;
    LaneChunk c;
    c.ringL = rings_.data() + channel * ringLength_;
    c.ringR = nullptr;
    c.toR = nullptr;
    for (long at = 0; at < frames; at += kChunk) {
        const long n = std::min(kChunk, frames - at);
        // The chunk's input is taken before its output lands: in place is safe.
        TakeInput(in ? in + at : nullptr, n, c.l);
        c.toL = !p.post && out ? out + at : c.yl;
        if (p.pre)
            AdvanceChannel<true>(p, s, increment, c, n);
        else
            AdvanceChannel<false>(p, s, increment, c, n);
        MixInLanes<1>(p, s.counter, c, n);
        s.counter += static_cast<uint32_t>(n);
        if (p.post) {
            for (long j = 0; j < n; ++j) c.yl[j] = antiAlias_.Run(c.yl[j], s.u1, s.u2);
            if (out) std::copy_n(c.yl, n, out + at);
        }
    }
    states_[static_cast<size_t>(channel)] = s;
    return frames;
}

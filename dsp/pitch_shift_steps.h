#pragma once
// The pitch shifter's per-sample steps that its processing forms and their
// plain reference share: the period detector, the window mode's count of
// periods and the tap swap. The chunked forms keep their state in locals
// that stay in registers and take the forced-inline forms below.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "dsp/keep_as_branch.h"
#include "dsp/pitch_shift.h"

namespace pitch_shift_steps {

// In the window mode periods add up until the next would pass the window;
// then their sum becomes the splice and the count starts again.
[[gnu::always_inline]] inline void CountPeriods(int32_t period, float window, int32_t& periods, float& splice) {
    const int32_t total = period + periods;
    if (total <= static_cast<int32_t>(window)) {
        periods = total;
    } else if (periods != 0) {
        splice = static_cast<float>(periods);
        periods = 0;
    }
}

// In the period mode a crossing makes the period the splice. Shifting up,
// a tap drifts towards the newest sample: by the splice length while it is
// heard alone, and on by drift x fadeFrames while it fades out. Both
// together are held to the longest delay, or the fading tap would pass the
// write point and read what the ring held a whole ring length ago.
[[gnu::always_inline]] inline float PeriodSplice(int32_t period, float drift, float longestDelay, float fadeFrames) {
    const float length = static_cast<float>(period);
    return drift <= 0.0f ? length : std::min(longestDelay - drift * fadeFrames, length);
}

// The same for a fade that lasts `fadeShare` of the splice itself (the one
// channel form): splice x (1 + drift x share) stays within the longest delay.
[[gnu::always_inline]] inline float PeriodSpliceWithOwnFade(int32_t period, float drift, float longestDelay,
                                                            float fadeShare) {
    const float length = static_cast<float>(period);
    return drift <= 0.0f ? length : std::min(longestDelay / (1.0f + drift * fadeShare), length);
}

// The splice a tap hands over at, held behind the newest sample. Shifting
// up, a tap drifts towards the newest sample: by the splice while it is
// heard alone, then on while it fades out, for the fade's length
// (drift / step) or until the other tap reaches the splice and it starts
// again, whichever comes first. Its last heard offset stays below
// splice + min(drift / step, splice + drift); held below `ahead`, the
// whole samples by which the write leads the read counter, it never
// reads a slot not written this time round the ring. In the window modes
// every shift up to an octave keeps its splice, as the longest delay
// exceeds window plus fade.
[[gnu::always_inline]] inline float SpliceHeldBehindNewest(float splice, float drift, float ahead, float step) {
    if (drift <= 0.0f) return splice;
    const float held = std::max(ahead - drift / step, 0.5f * (ahead - drift));
    return std::min(splice, held);
}

// The detector's step on its filtered input: the mean and envelope follow,
// and the polarity flips when the input passes half the envelope against it.
// The previous polarity is this one until it flips, so a flip to positive is
// the crossing.
[[gnu::always_inline]] inline bool FlipsToPositive(float detected, float tc, float& mean, float& envelope,
                                                   float& polarity) {
    const float y = detected - mean;
    mean += tc * y;
    float a = std::fabs(y);
    if (a <= envelope) a = envelope + (a - envelope) * tc;
    envelope = a;
    if (y * polarity + 0.5f * envelope < 0.0f) [[unlikely]] {
        polarity = -polarity;
        return polarity > 0.0f;
    }
    return false;
}

// Both taps drift; the audible one passing the splice hands over to the
// other, which starts again at 0, and the fade turns towards it. The rare
// swap stays a branch: as selects, the comparison would lengthen both taps'
// chains from one sample to the next.
[[gnu::always_inline]] inline void DriftAndSwap(float drift, float splice, float step, float& tapF, float& tapG,
                                                float& fade, float& fadeStep, int32_t& gAudible) {
    tapF += drift;
    tapG += drift;
    if (std::fabs(gAudible ? tapG : tapF) >= splice) [[unlikely]] {
        KeepAsBranch();
        if (gAudible) {
            fadeStep = -step;
            tapF = 0.0f;
            gAudible = 0;
        } else {
            fadeStep = step;
            tapG = 0.0f;
            gAudible = 1;
        }
    }
    fade = std::clamp(fade + fadeStep, 0.0f, 1.0f);
}

}  // namespace pitch_shift_steps

inline bool CPitchShiftDSP::DetectCrossing(ChannelState& s, float v, int32_t* period) const {
    const float y = detector_.Run(v, s.w1, s.w2) - s.mean;
    s.mean += detectorTc_ * y;
    float a = std::fabs(y);
    if (a <= s.envelope) a = s.envelope + (a - s.envelope) * detectorTc_;
    s.envelope = a;
    if (y * s.polarity + 0.5f * s.envelope < 0.0f) s.polarity = -s.polarity;
    ++s.samples;
    const bool crossing = s.previousPolarity * s.polarity < 0.0f && s.polarity > 0.0f;
    if (crossing) *period = s.samples - s.lastCrossing;
    return crossing;
}

inline float CPitchShiftDSP::SpliceInUse(const Snapshot& p, float splice, float step) {
    return pitch_shift_steps::SpliceHeldBehindNewest(splice > 0.0f ? splice : p.window, p.drift,
                                                     static_cast<float>(static_cast<uint32_t>(p.maxDelay)), step);
}

inline void CPitchShiftDSP::Swap(const Snapshot& p, ChannelState& s, float increment) const {
    const float splice = SpliceInUse(p, s.splice, increment);
    if (s.gAudible) {
        if (std::fabs(s.tapG) >= splice) {
            s.fadeStep = -increment;
            s.tapF = 0.0f;
            s.gAudible = 0;
        }
    } else if (std::fabs(s.tapF) >= splice) {
        s.fadeStep = increment;
        s.tapG = 0.0f;
        s.gAudible = 1;
    }
    s.fade = std::clamp(s.fade + s.fadeStep, 0.0f, 1.0f);
}

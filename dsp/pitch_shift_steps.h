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

inline void CPitchShiftDSP::Swap(ChannelState& s, float increment) const {
    const float splice = s.splice > 0.0f ? s.splice : window_;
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

#pragma once
// The pitch shifter's per-sample steps that its processing forms and their
// plain reference share: the period detector and the tap swap.

#include <algorithm>
#include <cmath>

#include "dsp/pitch_shift.h"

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

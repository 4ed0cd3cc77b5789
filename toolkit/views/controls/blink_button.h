#pragma once
// An image button that blinks: it alternates the tile rows 0 and 1 of its
// image, showing row 0 for the off time and row 1 for the on time, in
// milliseconds of the toolkit clock. It blinks on the control's timer; a
// wheel edit that needs the timer meanwhile pauses the blink until the
// edit ends.

#include "toolkit/views/controls/image_button.h"

class GBlinkButton : public GImageButton {
public:
    // 0 not blinking, 1 showing row 0, 2 showing row 1.
    enum GBlinkPhase : long { kNotBlinking = 0, kShowingFirst = 1, kShowingSecond = 2 };

    using GImageButton::GImageButton;

    // True when the blinking started or stopped.
    bool SetBlinking(bool on);
    bool IsBlinking() const { return phase_ != kNotBlinking; }
    long GetBlinkPhase() const { return phase_; }
    // True when either time changed; takes effect at the next tick.
    bool SetBlinkTimes(long offTime, long onTime);

    void RunDeferredUpdate() override;

private:
    // The control's own deferred states are 1 and 2.
    static constexpr long kDeferredBlink = 3;

    void Tick();
    long PhaseTime() const { return phase_ == kShowingSecond ? onTime_ : offTime_; }

    long phase_ = kNotBlinking;
    long offTime_ = 500;
    long onTime_ = 500;
};

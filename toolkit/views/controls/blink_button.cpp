#include "toolkit/views/controls/blink_button.h"

bool GBlinkButton::SetBlinking(bool on) {
    if (on == IsBlinking()) return false;
    if (on) {
        phase_ = kShowingFirst;
        // An edit waiting for its end keeps the timer; the blink starts after it.
        const long pending = GetDeferredUpdate();
        if (pending == kDeferredNone || pending == kDeferredBlink)
            StartDeferredUpdate(kDeferredBlink, static_cast<int32_t>(offTime_));
    } else {
        phase_ = kNotBlinking;
        if (GetDeferredUpdate() == kDeferredBlink) CancelDeferredUpdate();
    }
    SetFrameIndex(0);
    Invalidate();
    return true;
}

bool GBlinkButton::SetBlinkTimes(long offTime, long onTime) {
    if (offTime == offTime_ && onTime == onTime_) return false;
    offTime_ = offTime;
    onTime_ = onTime;
    return true;
}

void GBlinkButton::RunDeferredUpdate() {
    if (GetDeferredUpdate() == kDeferredBlink) {
        Tick();
        return;
    }
    // The control's own update had the timer: then the blink goes on.
    GImageButton::RunDeferredUpdate();
    if (IsBlinking() && GetDeferredUpdate() == kDeferredNone)
        StartDeferredUpdate(kDeferredBlink, static_cast<int32_t>(PhaseTime()));
}

void GBlinkButton::Tick() {
    if (!IsBlinking()) return;
    phase_ = phase_ == kShowingFirst ? kShowingSecond : kShowingFirst;
    SetFrameIndex(phase_ == kShowingSecond ? 1 : 0);
    Invalidate();
    StartDeferredUpdate(kDeferredBlink, static_cast<int32_t>(PhaseTime()));
}

#pragma once
// An image button that adds a step to its value at each press (one press,
// one step: no repeat while held). With wrap a step past one end of the
// range lands on the other end; without, the value stops at the end.

#include "toolkit/views/controls/image_button.h"

class GStepButton : public GImageButton {
public:
    GStepButton(GView* parent, const TInfo& info, long tag) : GImageButton(parent, info, tag, kMomentary) {}

    long GetStep() const { return step_; }
    // Each setter answers whether the setting changed.
    bool SetStep(long step);
    bool GetWrap() const { return wrap_; }
    bool SetWrap(bool wrap);

    // A step of 0 takes no press.
    GHotSpot HitTestHotSpot(const Point& point) override;

protected:
    void TrackMouseBegin(const GHotSpot& hotSpot) override;
    void TrackMouse(const GHotSpot&, bool, bool) override { RedrawNow(); }
    void ResetHotSpotIfMouseOutside(const GHotSpot& hotSpot, bool inside) override;
    // The look follows the press, not the value.
    void UpdateValuePos(bool, bool, bool, long) override {}

private:
    long step_ = 1;
    bool wrap_ = false;
};

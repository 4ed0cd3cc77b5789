#include "toolkit/views/controls/step_button.h"

bool GStepButton::SetStep(long step) {
    if (step_ == step) return false;
    step_ = step;
    return true;
}

bool GStepButton::SetWrap(bool wrap) {
    if (wrap_ == wrap) return false;
    wrap_ = wrap;
    return true;
}

GControl::GHotSpot GStepButton::HitTestHotSpot(const Point& point) {
    if (step_ == 0) return {0, -1};
    return GImageButton::HitTestHotSpot(point);
}

void GStepButton::TrackMouseBegin(const GHotSpot& hotSpot) {
    SetButtonState(kStateOn, false);
    const long id = hotSpot.subPart;
    long value = GetValue(id) + step_;
    if (wrap_) {
        if (value < GetMinValue(0)) value = GetMaxValue(0);
        else if (value > GetMaxValue(0)) value = GetMinValue(0);
    }
    SetValue(value, false, true, true, id, kMouseEdit);
}

void GStepButton::ResetHotSpotIfMouseOutside(const GHotSpot& hotSpot, bool inside) {
    GControl::ResetHotSpotIfMouseOutside(hotSpot, inside);
    SetButtonState(kStateOff, false);
    RedrawNow();
}

#include "toolkit/views/controls/frame_stepper.h"

#include "toolkit/views/controls/text_control.h"

GFrameStepper::GFrameStepper(GView* parent, const TInfo& info, long senderId, bool momentary)
    : GControl(parent, info, senderId, GTextControl::kUnboundValue, 0, GTextControl::kUnboundMax, 1) {
    SetMomentary(momentary);
}

void GFrameStepper::SetMomentary(bool momentary) { mode_ = momentary ? (mode_ | kMomentary) : (mode_ & ~kMomentary); }

long GFrameStepper::ColumnCount() const {
    const GRP<GImage> image = GetImage(0);
    return image && image->GetTilingKind() == kTilingTiled ? image->GetTileColumns() : 0;
}

// A momentary stepper never lands on its last column: that one is its
// pressed look.
void GFrameStepper::Advance() {
    const long columns = ColumnCount();
    if (columns <= 0) return;
    const long last = IsMomentary() ? columns - 2 : columns - 1;
    frameIndex_ = frameIndex_ < last ? frameIndex_ + 1 : 0;
    SetValue(GetMinValue(0) + frameIndex_, true, true, true, 0, kMouseEdit);
}

void GFrameStepper::UpdateValuePos(bool, bool, bool, long id) {
    if (id != 0) return;
    const long columns = ColumnCount();
    const long index = GetValue(0) - GetMinValue(0);
    if (index >= 0 && index < columns) frameIndex_ = index;
    Invalidate();
}

GControl::GHotSpot GFrameStepper::HitTestHotSpot(const Point& point) { return GReadoutHitTest(GetBounds(), point); }

// The step is taken at the press, not in the hit test, so that the mouse
// passing over a stepper never changes it.
void GFrameStepper::TrackMouseBegin(const GHotSpot&) {
    pressed_ = 1;
    if (!IsMomentary()) Advance();
    Invalidate();
}

void GFrameStepper::ResetHotSpotIfMouseOutside(const GHotSpot& hotSpot, bool inside) {
    GControl::ResetHotSpotIfMouseOutside(hotSpot, inside);
    pressed_ = 0;
    if (IsMomentary()) Advance();
    Invalidate();
}

void GFrameStepper::Draw(GPort* port) {
    const GRP<GImage> image = GetImage(0);
    if (port == nullptr || !image) return;
    const long columns = ColumnCount();
    const long column = IsMomentary() && pressed_ != 0 && columns > 0 ? columns - 1 : frameIndex_;
    const Point at = GetImageOffset(0);
    if (columns > 0) DrawImageFrameInPort(port, at, 0, column, GImageArrayMixin::GetImageFrame(0));
    else DrawImageInPort(port, at, column);
}

#include "toolkit/views/controls/image_button.h"

namespace {

// Tiled images with these columns carry the highlighted state images.
constexpr long kColumnsWithHighlight = 7;

}  // namespace

GImageButton::GImageButton(GView* parent, const TInfo& info, long tag, long kind)
    : GButton(parent, info, tag, kind) {}

// ---- Settings ----

bool GImageButton::SetHighlightMode(long mode, bool redraw) {
    if (highlightMode_ == mode) return false;
    highlightMode_ = mode;
    if (redraw) Invalidate();
    return true;
}

bool GImageButton::SetHoverFlag(bool on) {
    if (hoverFlag_ == on) return false;
    hoverFlag_ = on;
    return true;
}

bool GImageButton::UsesHighlightImages() {
    const bool hovered = GetHoverHotSpot().part > 0 && hoverFlag_;
    if (!(highlightMode_ & kHighlightAlways) && !((highlightMode_ & kHighlightOnHover) && hovered)) return false;
    const GRP<GImage> image = GetImage(0);
    return image && image->GetTilingKind() == kTilingTiled && image->GetTileColumns() >= kColumnsWithHighlight;
}

// ---- Hover and press ----

bool GImageButton::HandleMouseMoved(const Point& point, long kind) {
    const GHotSpot before = GetHoverHotSpot();
    const bool handled = GButton::HandleMouseMoved(point, kind);
    if (handled && !(GetHoverHotSpot() == before)) {
        hoverFlag_ = true;
        Invalidate();
    }
    return handled;
}

void GImageButton::TrackMouseBegin(const GHotSpot&) {
    if (!hoverFlag_) return;
    hoverFlag_ = false;
    RedrawNow();
}

// A radio press turns the button on and never off.
void GImageButton::TrackRadioPress() {
    if (!IsToggle()) {
        SetButtonState(kStateOn, false);
        SetValue(GetMaxValue(0), true, true, true, 0, kMouseEdit);
    } else if (GetButtonState() != kStatePressed) {
        SetButtonState(kStatePressed, false);
        SetValue(GetMaxValue(0), true, true, false, 0, kMouseEdit);
    }
    RedrawNow();
}

void GImageButton::ReleaseRadioPress(const GHotSpot& hotSpot, bool inside) {
    GControl::ResetHotSpotIfMouseOutside(hotSpot, inside);
    if (IsToggle()) {
        if (ChangeState(StateForValue())) Invalidate();
        return;
    }
    SetButtonState(kStateOff, false);
    SetValue(GetMinValue(0), true, false, false, 0, kMouseEdit);
}

// ---- Clicks through transparent pixels ----

bool GImageButton::TakesClickAt(const Point& point) {
    if (!GetImage(0)) return true;
    const GGeoPoint<float> offset = GetImageOffset(0);
    const GGeoPoint<float> inImage{point.x - offset.x, point.y - offset.y};
    if (HitTest(inImage, 0, GetButtonState(), frameIndex_ < 0 ? 0 : frameIndex_)) return true;
    // A hit rectangle larger than the picture takes every click in it.
    return !(GetHitRect() == GetFrame());
}

bool GImageButton::IsPointInside(const Point& point, const GHotSpot& hotSpot) {
    return GButton::IsPointInside(point, hotSpot) && TakesClickAt(point);
}

bool GImageButton::ContainsPoint(const Point& point) {
    Point local = point;
    RootToLocal(local);
    return TakesClickAt(local);
}

// ---- Drawing ----

long GImageButton::DimmedImage() const {
    return GetButtonState() == kStateOn ? kImageDimmedOn : kImageDimmedOff;
}

long GImageButton::ChooseStateImage() {
    if (GetEnableState() != 2) return DimmedImage();
    long image = GetButtonState();
    // A slide shows each member's value, not the press.
    if (HasSlideActivations() && image == kStatePressed) image = IsOn() ? kImageOn : kImageOff;
    const bool atMinimum = GetValue(0) == GetMinValue(0);
    if (GetActiveState() != 2) {
        if (image == kImagePressed) return atMinimum ? kImageDimmedOff : kImageDimmedOn;
        return image == kImageOn ? kImageDimmedOn : kImageDimmedOff;
    }
    if (UsesHighlightImages()) {
        if (image == kImagePressed) return atMinimum ? kImageHighlightedOff : kImageHighlightedOn;
        return image == kImageOn ? kImageHighlightedOn : kImageHighlightedOff;
    }
    return image;
}

void GImageButton::DrawStateImage(GPort* port, long image) {
    if (frameIndex_ < 0) {
        DrawImageInPort(port, GetImageOffset(image), image);
        return;
    }
    DrawImageFrameInPort(port, GetImageOffset(0), 0, image, frameIndex_);
}

void GImageButton::DrawDimmed(GPort* port) {
    const long image = DimmedImage();
    if (frameIndex_ < 0 && GetImage(image)) DrawImageInPort(port, GetImageOffset(image), image);
    else DrawImageFrameInPort(port, GetImageOffset(0), 0, image, frameIndex_ < 0 ? 0 : frameIndex_);
}

void GImageButton::Draw(GPort* port) {
    if (GetEnableState() != 2) DrawDimmed(port);
    else DrawStateImage(port, ChooseStateImage());
}

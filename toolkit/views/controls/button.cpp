#include "toolkit/views/controls/button.h"

namespace {

bool InsideHalfOpen(const GView::Rect& r, const GView::Point& p) {
    return r.left <= p.x && p.x < r.right && r.top <= p.y && p.y < r.bottom;
}

}  // namespace

GButton::GButton(GView* parent, const TInfo& info, long tag, long kind)
    : GControl(parent, info, tag, 0, 0, 1, 1), kind_(kind) {}

GButton::~GButton() { RemoveAllSlideActivations(); }

GControl::GHotSpot GButton::HitTestHotSpot(const Point& point) {
    if (!IsPointInside(point, kFace)) return {0, -1};
    stateAtPress_ = StateForValue();
    valueAtPress_ = GetValue(0);
    return kFace;
}

bool GButton::IsPointInside(const Point& point, const GHotSpot&) {
    Point root = point;
    LocalToRoot(root);
    return InsideHalfOpen(GetHitRect(), root);
}

// ---- Slide groups ----

bool GButton::AddSlideActivation(const GRP<GSlideActivation>& activation) {
    if (!activation || slideActivations_.count(activation) != 0) return false;
    activation->AddButton(this);
    return slideActivations_.insert(activation).second;
}

bool GButton::RemoveSlideActivation(const GRP<GSlideActivation>& activation) {
    if (!activation) return false;
    activation->RemoveButton(this);
    return slideActivations_.erase(activation) != 0;
}

bool GButton::RemoveAllSlideActivations() {
    if (slideActivations_.empty()) return false;
    for (const GRP<GSlideActivation>& activation : ActivationList()) activation->RemoveButton(this);
    slideActivations_.clear();
    return true;
}

std::vector<GRP<GSlideActivation>> GButton::ActivationList() const {
    return {slideActivations_.begin(), slideActivations_.end()};
}

void GButton::BeginSlides() {
    for (const GRP<GSlideActivation>& activation : ActivationList()) activation->BeginSlide(this);
}

void GButton::SlideTo(const Point& rootPoint) {
    for (const GRP<GSlideActivation>& activation : ActivationList()) activation->Slide(rootPoint);
}

void GButton::EndSlides() {
    for (const GRP<GSlideActivation>& activation : ActivationList()) activation->EndSlide();
}

GView::Point GButton::PointerInRoot() const {
    const Point& mouse = GetCurrentMousePoint();
    return {mouse.x - GetDragOffset().x + GetFrame().left, mouse.y - GetDragOffset().y + GetFrame().top};
}

// ---- State ----

void GButton::SetButtonState(long state, bool redraw) {
    state_ = state;
    if (redraw) Invalidate();
}

bool GButton::ChangeState(long state) {
    if (state_ == state) return false;
    state_ = state;
    return true;
}

void GButton::UpdateValuePos(bool, bool, bool, long) {
    if (state_ != kStatePressed) state_ = StateForValue();
}

// ---- Press, drag and release ----

// A momentary button is on while the mouse button is held, inside or not.
// A toggle button flips at the press; its drags spread the new value.
void GButton::TrackMouse(const GHotSpot&, bool, bool) {
    if (!IsToggle()) {
        state_ = kStateOn;
        if (pressSent_) return;
        pressSent_ = true;
        SetValue(GetMaxValue(0), true, true, true, 0, kMouseEdit);
        return;
    }
    if (state_ != kStatePressed) {
        state_ = kStatePressed;
        SetValue(IsOn() ? GetMinValue(0) : GetMaxValue(0), true, true, false, 0, kMouseEdit);
        BeginSlides();
        return;
    }
    SlideTo(PointerInRoot());
}

// The release sends no value of its own: the end of the mouse edit that
// follows broadcasts the final one.
void GButton::ResetHotSpotIfMouseOutside(const GHotSpot& hotSpot, bool inside) {
    if (!IsToggle()) {
        state_ = kStateOff;
        pressSent_ = false;
        SetValue(GetMinValue(0), true, false, false, 0, kMouseEdit);
    } else {
        if (ChangeState(StateForValue())) Invalidate();
        EndSlides();
    }
    GControl::ResetHotSpotIfMouseOutside(hotSpot, inside);
}

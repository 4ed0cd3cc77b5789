// The disc's faces and turns. Drawing is in disc_view_drawing.cpp.

#include "toolkit/views/special/disc_view.h"

#include <cmath>

#include "toolkit/views/controls/slider_radial.h"
#include "toolkit/views/core/view_image_port.h"

namespace {

constexpr float kQuarterTurn = 90;
constexpr float kRadiansPerDegree = 0.017453292519943295f;

void SetShown(GView* view, bool shown) {
    if (view != nullptr) view->SetVisibility(shown ? 2 : 0, true);
}

}  // namespace

GKV7Disc::GKV7Disc(GView* parent, const TInfo& info) : GView(parent, info) {}

void GKV7Disc::SetFaceViews(GView* front1, GView* back1, GView* front2, GView* back2) {
    front1_ = front1;
    back1_ = back1;
    front2_ = front2;
    back2_ = back2;
}

GSliderRadial* GKV7Disc::ThumbKnob() const { return dynamic_cast<GSliderRadial*>(front1_); }

bool GKV7Disc::IsPairView(const GView* view) const {
    return view == front1_ || view == back1_ || view == front2_ || view == back2_;
}

void GKV7Disc::ShowPair(bool back) {
    SetShown(front1_, !back);
    SetShown(front2_, !back);
    SetShown(back1_, back);
    SetShown(back2_, back);
}

// A new side while a turn is under way ends that turn at once and turns
// back over the whole quarter in the shorter time.
void GKV7Disc::SetSide(long side) {
    if (side == side_) return;
    side_ = side;
    long duration = kTurnMs;
    if (animator_.IsRunning()) {
        animator_.Finish();
        duration = kReplacingTurnMs;
    }
    if (!IsShown()) duration = kUnseenTurnMs;
    animator_.Start(duration, side);
}

void GKV7Disc::HandleOpened() {
    childFrames_.clear();
    for (GView* child : GetChildren())
        if (child != nullptr) childFrames_.push_back({child, child->GetFrame()});
    ShowPair(false);
}

void GKV7Disc::HandleVisibilityChanged(bool shown) {
    if (!shown) return;
    if (angle_ == 0) ShowPair(false);
    else if (angle_ == kQuarterTurn) ShowPair(true);
}

// ---- The turn ----

bool GKV7Disc::OnTurnBegin() {
    if (childFrames_.size() < 2) return false;
    thumbPoint_ = Point(0, 0);
    thumbImage_.Reset();
    if (front1_ != nullptr) {
        SetShown(front1_, false);
        GSliderRadial* knob = ThumbKnob();
        auto* images = dynamic_cast<GImageArrayMixin*>(front1_);
        if (knob != nullptr && images != nullptr) {
            thumbImage_ = images->GetImage(0);
            const Point thumb = knob->GetThumbPos(0);
            thumbPoint_ = {front1_->GetFrame().left + thumb.x - GetFrame().left,
                           front1_->GetFrame().top + thumb.y - GetFrame().top};
        }
    }
    SetShown(back1_, false);
    SetShown(front2_, false);
    SetShown(back2_, false);
    return true;
}

void GKV7Disc::OnTurnStep() {
    const float p = animator_.GetProgress();
    angle_ = animator_.GetValue() != 0 ? kQuarterTurn * p : kQuarterTurn - kQuarterTurn * p;
    GRP<GImage> image = GetImage(0);
    if (!image || !EnsureFace()) {
        Invalidate();
        return;
    }
    face_->Copy(*image);
    GViewImagePort facePort(face_, {GetFrame().left, GetFrame().top});
    // The second front view turns with the face: drawn into it, then hidden.
    if (front1_ != nullptr && back1_ != nullptr && front2_ != nullptr && back2_ != nullptr) {
        SetShown(back1_, false);
        SetShown(back2_, false);
        front2_->SetVisibility(2, false);
        front2_->DrawTree(&facePort);
        front2_->SetVisibility(0, false);
    }
    face_->RotateAboutCentre(angle_ * kRadiansPerDegree, true);
    MoveChildren(angle_, &facePort);
    Invalidate();
}

// The turn always ends on its side's angle, also when it was cut short,
// with the pair of that side shown and the children in their places.
void GKV7Disc::OnTurnEnd() {
    const bool back = animator_.GetValue() == 1;
    angle_ = back ? kQuarterTurn : 0;
    if (childFrames_.size() > 2) ShowPair(back);
    MoveChildren(angle_, nullptr);
    BuildFace(angle_);
    Invalidate();
}

void GKV7Disc::BuildFace(float degrees) {
    GRP<GImage> image = GetImage(0);
    if (!image || !EnsureFace()) return;
    face_->Copy(*image);
    face_->RotateAboutCentre(degrees * kRadiansPerDegree, true);
}

GView::Point GKV7Disc::Turned(const Point& local, float degrees) const {
    const GGeoPoint<float> centre = face_ ? GGeoPoint<float>(face_->GetWidth() * 0.5f, face_->GetHeight() * 0.5f)
                                          : GGeoPoint<float>(GetFrame().Width() * 0.5f, GetFrame().Height() * 0.5f);
    GMatrix3 turn;
    turn.SetRotation(degrees * kRadiansPerDegree, centre);
    return turn.Transform(local);
}

void GKV7Disc::MoveChildren(float degrees, GPort* facePort) {
    const Rect& disc = GetFrame();
    for (const TViewInfo& info : childFrames_) {
        if (IsPairView(info.view)) continue;
        const Rect& r = info.frame;
        const float halfWidth = r.Width() * 0.5f, halfHeight = r.Height() * 0.5f;
        const Point centre = Turned({r.left - disc.left + halfWidth, r.top - disc.top + halfHeight}, degrees);
        info.view->MoveTo({std::round(centre.x - halfWidth) + disc.left, std::round(centre.y - halfHeight) + disc.top},
                          false);
        if (facePort != nullptr) info.view->DrawTree(facePort);
    }
}

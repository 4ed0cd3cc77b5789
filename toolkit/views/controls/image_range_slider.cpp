#include "toolkit/views/controls/image_range_slider.h"

#include <algorithm>

#include "toolkit/views/controls/control_look.h"

namespace {

using Point = GGeoPoint<float>;

constexpr long kMinimum = 0, kMaximum = 127, kUnset = -1;
// The lowest rows of the upper thumb's image belong to what lies under it.
constexpr float kUpperThumbRowsLeftOut = 4;
const Point kToolTipAt{15, -15};

bool Inside(const GGeoRect<float>& r, const Point& p) {
    return r.left <= p.x && p.x < r.right && r.top <= p.y && p.y < r.bottom;
}

GGeoRect<long> WholePixels(float left, float top, float right, float bottom) {
    return {static_cast<long>(left), static_cast<long>(top), static_cast<long>(right), static_cast<long>(bottom)};
}

}  // namespace

GSliderRange2::GSliderRange2(GView* parent, const TInfo& info, long tag, const Point& top0, const Point& bottom0,
                             const Point& top1, const Point& bottom1, const Point& referencePoint)
    : GControl(parent, info, tag, kUnset, kMinimum, kMaximum, 2),
      tracks_{top0, bottom0, top1, bottom1},
      referencePoint_(referencePoint) {}

GSliderRange2::~GSliderRange2() = default;

void GSliderRange2::SetThumbOffset(const Point& offset, long index) {
    (index == 0 ? thumbOffset0_ : thumbOffset1_) = offset;
}

void GSliderRange2::SetBandHalfWidth(long halfWidth) { bandHalfWidth_ = halfWidth; }

void GSliderRange2::PlaceThumbs() {
    GRangeThumbPlace(*this, tracks_, 0, fraction0_, thumbPos0_);
    GRangeThumbPlace(*this, tracks_, 1, fraction1_, thumbPos1_);
}

GGeoPoint<float> GSliderRange2::ImagePos(long id) const {
    const Point& thumb = GetThumbPos(id);
    const Point& offset = id == 0 ? thumbOffset0_ : thumbOffset1_;
    return {thumb.x - offset.x, thumb.y - offset.y};
}

// ---- Presses ----

bool GSliderRange2::HitsThumb(long id, const Point& p, float rowsLeftOut) const {
    const Point at = ImagePos(id);
    const GImage& image = *images_[id];
    return Inside({at.x, at.y, at.x + static_cast<float>(image.GetWidth()),
                   at.y + static_cast<float>(image.GetHeight()) - rowsLeftOut},
                  p);
}

GControl::GHotSpot GSliderRange2::HitTestHotSpot(const Point& p) {
    if (!images_[0] || !images_[1]) return {0, -1};
    MoveToolTip(kToolTipAt);
    for (long id : {0L, 1L}) {
        if (!HitsThumb(id, p, id == 0 ? kUpperThumbRowsLeftOut : 0)) continue;
        const Point at = ImagePos(id);
        const Point& offset = id == 0 ? thumbOffset0_ : thumbOffset1_;
        SetDragOffset({p.x - at.x - offset.x, p.y - at.y - offset.y});
        MoveToolTip(GetThumbPos(id));
        return {id == 0 ? kUpperThumb : kLowerThumb, id};
    }
    if (!Inside(GetBounds(), p)) return {0, -1};
    const float x = (tracks_.top0.x + tracks_.bottom0.x) / 2, y = (thumbPos0_.y + thumbPos1_.y) / 2;
    SetDragOffset({p.x - x, p.y - y});
    return {kBand, 0};
}

void GSliderRange2::TrackMouse(const GHotSpot& hotSpot, bool, bool) {
    GetTrackingPort();
    const float y = GetCurrentMousePoint().y - GetDragOffset().y;
    if (hotSpot.part == kBand) {
        // The coupling may act between the two settings: the band ends
        // where it was asked to all the same.
        bool pushing = false;
        GRangeTrackBand(*this, tracks_, y, pushing);
        RedrawNow();
        return;
    }
    if (hotSpot.part != kUpperThumb && hotSpot.part != kLowerThumb) return;
    if (GRangeDragThumb(*this, tracks_, hotSpot.part == kUpperThumb ? 0 : 1, y)) RedrawNow();
}

// ---- Values ----

void GSliderRange2::UpdateValuePos(bool, bool notify, bool force, long id) {
    GRangeCouple(*this, id, false, notify, force);
    MoveToolTip(GetThumbPos(id == 0 ? 0 : 1));
}

std::string GSliderRange2::GetToolTipText(long id) const {
    if (GetClickHotSpot().part != kBand) return GControl::GetToolTipText(id);
    return GControl::GetToolTipText(1) + "\n" + GControl::GetToolTipText(0);
}

// ---- Drawing ----

void GSliderRange2::Draw(GPort* port) {
    GRP<GImage> canvas = CreateBackgroundImage();
    if (!canvas) return;
    PlaceThumbs();
    DrawBand(canvas);
    canvas->ClipToImage({0, 0, canvas->GetWidth(), canvas->GetHeight()});
    for (long id : {0L, 1L}) {
        if (!images_[id]) continue;
        images_[id]->SetPosition(ImagePos(id));
        images_[id]->DrawInto(canvas);
    }
    GControlDrawCanvas(port, canvas);
}

// The column round the upper thumb between the two thumbs; beside it the
// span from the reference line out to the thumbs, on both sides.
void GSliderRange2::DrawBand(const GRP<GImage>& canvas) {
    const GRP<GImage>& band = images_[2];
    if (!band) return;
    band->SetPosition(Point{0, 0});
    const float half = static_cast<float>(bandHalfWidth_);
    const float left = thumbPos0_.x - half, right = thumbPos0_.x + half;
    canvas->ClipToImage(WholePixels(left, thumbPos0_.y, right, thumbPos1_.y));
    band->DrawInto(canvas);
    const float top = std::min(referencePoint_.y, thumbPos0_.y);
    const float bottom = std::max(referencePoint_.y, thumbPos1_.y) + 1;
    canvas->ClipToImage(WholePixels(0, top, left, bottom));
    band->DrawInto(canvas);
    canvas->ClipToImage(WholePixels(right, top, static_cast<float>(canvas->GetWidth()), bottom));
    band->DrawInto(canvas);
}

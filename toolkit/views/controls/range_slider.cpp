#include "toolkit/views/controls/range_slider.h"

#include <cmath>

namespace {

using Point = GGeoPoint<float>;

constexpr long kMinimum = 0, kMaximum = 127, kUnset = -1;
constexpr float kTriangleSquare = 9;
const Point kImageToolTipAt{15, -15}, kTriangleToolTipAt{10, -15};

bool Inside(const GGeoRect<float>& r, const Point& p) {
    return r.left <= p.x && p.x < r.right && r.top <= p.y && p.y < r.bottom;
}

}  // namespace

GSliderRange::GSliderRange(GView* parent, const TInfo& info, long senderId, const Point& top0, const Point& bottom0,
                           const Point& top1, const Point& bottom1)
    : GControl(parent, info, senderId, kUnset, kMinimum, kMaximum, 2), tracks_{top0, bottom0, top1, bottom1} {}

GSliderRange::~GSliderRange() = default;

void GSliderRange::SetThumbOffset(const Point& offset, bool second) {
    (second ? thumbOffset1_ : thumbOffset0_) = offset;
}

void GSliderRange::SetThumbColour(const GRGB& colour, bool second) {
    (second ? thumbColour1_ : thumbColour0_) = colour;
}

void GSliderRange::PlaceThumbs() {
    GRangeThumbPlace(*this, tracks_, 0, fraction0_, thumbPos0_);
    GRangeThumbPlace(*this, tracks_, 1, fraction1_, thumbPos1_);
}

// ---- Presses ----

GControl::GHotSpot GSliderRange::HitTestHotSpot(const Point& p) {
    return HasThumbImages() ? HitTestImages(p) : HitTestTriangles(p);
}

GControl::GHotSpot GSliderRange::HitTestImages(const Point& p) {
    MoveToolTip(kImageToolTipAt);
    for (long id : {0L, 1L}) {
        const Point& thumb = GetThumbPos(id);
        const Point& offset = id == 0 ? thumbOffset0_ : thumbOffset1_;
        const Point at{thumb.x - offset.x, thumb.y - offset.y};
        const GRP<GImage>& image = images_[id];
        const GGeoRect<float> bounds(at.x, at.y, at.x + static_cast<float>(image->GetWidth()),
                                     at.y + static_cast<float>(image->GetHeight()));
        if (!Inside(bounds, p)) continue;
        SetDragOffset({p.x - at.x - offset.x, p.y - at.y - offset.y});
        MoveToolTip(thumb);
        return {id == 0 ? kUpperThumb : kLowerThumb, id};
    }
    return HitBand(p);
}

// Without images each thumb is a square beside its point: the upper one
// above it, the lower one below.
GControl::GHotSpot GSliderRange::HitTestTriangles(const Point& p) {
    MoveToolTip(kTriangleToolTipAt);
    for (long id : {0L, 1L}) {
        const Point& thumb = GetThumbPos(id);
        const Point& offset = id == 0 ? thumbOffset0_ : thumbOffset1_;
        const Point t{thumb.x - offset.x, thumb.y - offset.y};
        const float top = id == 0 ? t.y - kTriangleSquare : t.y;
        if (!Inside({t.x - kTriangleSquare, top, t.x, top + kTriangleSquare}, p)) continue;
        SetDragOffset({p.x - t.x, p.y - t.y});
        MoveToolTip(thumb);
        return {id == 0 ? kUpperThumb : kLowerThumb, id};
    }
    return HitBand(p);
}

GControl::GHotSpot GSliderRange::HitBand(const Point& p) {
    if (!Inside(GetBounds(), p)) return {0, -1};
    const float x = (tracks_.top0.x + tracks_.bottom0.x) / 2, y = (thumbPos0_.y + thumbPos1_.y) / 2;
    SetDragOffset({p.x - x, p.y - y});
    return {kBand, 0};
}

void GSliderRange::TrackMouse(const GHotSpot& hotSpot, bool, bool) {
    const float y = GetCurrentMousePoint().y - GetDragOffset().y;
    if (hotSpot.part == kBand) {
        GRangeTrackBand(*this, tracks_, y, pushing_);
        RedrawNow();
        return;
    }
    if (hotSpot.part != kUpperThumb && hotSpot.part != kLowerThumb) return;
    if (GRangeDragThumb(*this, tracks_, hotSpot.part == kUpperThumb ? 0 : 1, y)) RedrawNow();
}

// ---- Values ----

void GSliderRange::ValueChanged(bool invalidate, bool notify, bool force, long id) {
    if (pushing_) return;
    GRangeCouple(*this, id, invalidate, notify, force);
    MoveToolTip(GetThumbPos(id == 1 ? 1 : 0));
}

float GSliderRange::GetMouseScale(long id, long mode) {
    if (mode == -1) return GControl::GetMouseScale(id, mode);
    if (mode == 1) return 0.5f;
    if (mode == 2) {
        const long range = GetValueRange(id);
        if (range == 0 || (id != 0 && id != 1)) return 1.0f;
        const Point& top = tracks_.Top(id);
        const Point& bottom = tracks_.Bottom(id);
        const float length = std::hypot(bottom.x - top.x, bottom.y - top.y);
        return length / static_cast<float>(range) / 3.0f;
    }
    return 1.0f;
}

std::string GSliderRange::GetToolTipText(long id) const {
    if (GetClickHotSpot().part != kBand) return GControl::GetToolTipText(id);
    return GControl::GetToolTipText(1) + "\n" + GControl::GetToolTipText(0);
}

#include "toolkit/views/controls/three_thumb_slider.h"

#include <cmath>

#include "toolkit/views/controls/lerp.h"

namespace {

using Point = GGeoPoint<float>;

constexpr float kThumbSquare = 15;
constexpr float kBandStart = 12;  // the range band starts this far right of the low value
constexpr float kMiddleFromLow = 4;
constexpr float kMiddleFromHigh = 8;
const Point kToolTipAt{70, -19};

bool InSquare(const Point& corner, const Point& p) {
    return corner.x <= p.x && p.x < corner.x + kThumbSquare && corner.y <= p.y && p.y < corner.y + kThumbSquare;
}

float Whole(float v) { return static_cast<float>(static_cast<long>(v)); }

}  // namespace

GTKQ4SliderLinear3::GTKQ4SliderLinear3(GView* parent, const TInfo& info, unsigned long tag)
    : GSliderLinear(parent, info, static_cast<long>(tag), 3) {}

GTKQ4SliderLinear3::~GTKQ4SliderLinear3() = default;

GGeoPoint<float> GTKQ4SliderLinear3::ImagePos(long id) const {
    const Point value = GetValuePos(id), offset = GetThumbOffset(id);
    return {value.x - offset.x, value.y - offset.y};
}

void GTKQ4SliderLinear3::LayOutMiddleTrack() {
    const Point low = ImagePos(0), high = ImagePos(1);
    AddGeometrie({Whole(low.x + kMiddleFromLow), Whole(low.y)}, {Whole(high.x - kMiddleFromHigh), Whole(high.y)},
                 GetThumbOffset(2), 2);
    GSliderLinear::UpdateValuePos(false, false, false, 2);
}

bool GTKQ4SliderLinear3::CanOpen() {
    LayOutMiddleTrack();
    return true;
}

// ---- Presses ----

GControl::GHotSpot GTKQ4SliderLinear3::HitTestHotSpot(const Point& p) {
    if (!GetImage(kLowImage) || !GetImage(kMiddleImage)) return {0, -1};
    const Point middle = ImagePos(2);
    if (HitTest({std::floor(p.x - middle.x), std::floor(p.y - middle.y)}, kMiddleImage, 0, 0)) {
        const Point value = GetValuePos(2);
        SetDragOffset({p.x - value.x, p.y - value.y});
        return {kMiddleThumb, 2};
    }
    for (long id : {0L, 1L}) {
        if (!InSquare(ImagePos(id), p)) continue;
        const Point value = GetValuePos(id);
        SetDragOffset({p.x - value.x, p.y - value.y});
        return {id == 0 ? kLowThumb : kHighThumb, id};
    }
    const Point low = GetValuePos(0);
    if (0 <= p.y && p.y < GetBounds().bottom && low.x + kBandStart <= p.x && p.x < GetValuePos(1).x) {
        SetDragOffset({p.x - low.x, p.y - low.y});
        SetStartValue(GetValue(1), 1);
        return {kBand, 0};
    }
    return {0, -1};
}

bool GTKQ4SliderLinear3::ValueAtX(float x, long id, long& value) const {
    const Point start = GetTrackStart(id), end = GetTrackEnd(id);
    const float length = end.x - start.x;
    if (length == 0) return false;
    const float f = (x - start.x) / length;
    const float min = static_cast<float>(GetMinValue(id)), max = static_cast<float>(GetMaxValue(id));
    value = GFloorToLong(min + (max - min) * f + 0.5f);
    return true;
}

void GTKQ4SliderLinear3::TrackMouse(const GHotSpot& hotSpot, bool, bool) {
    const float x = GetCurrentMousePoint().x - GetDragOffset().x;
    if (hotSpot.part == kBand) {
        TrackBand(x);
        return;
    }
    const long id = hotSpot.subPart;
    if (id < 0 || id > 2) return;
    long value = 0;
    if (ValueAtX(x, id, value) && SetValue(value, false, true, false, id, kMouseEdit)) RedrawNow();
}

// Both ends move by the steps the low end moved from the press; each stops
// at its own end of the range, so the range narrows against a limit.
void GTKQ4SliderLinear3::TrackBand(float x) {
    long n = 0;
    if (!ValueAtX(x, 0, n)) return;
    const long d = GetStartValue(0) - n;
    SetValue(GetStartValue(0) - d, false, true, false, 0, kMouseEdit);
    SetValue(GetStartValue(1) - d, false, true, false, 1, kMouseEdit);
    RedrawNow();
}

void GTKQ4SliderLinear3::ResetHotSpotIfMouseOutside(const GHotSpot& hotSpot, bool inside) {
    GSliderLinear::ResetHotSpotIfMouseOutside(hotSpot, inside);
    RedrawNow();
}

// ---- Values ----

void GTKQ4SliderLinear3::ValueChanged(bool invalidate, bool notify, bool force, long id) {
    GSliderLinear::UpdateValuePos(invalidate, notify, force, id);
    if (id == 0 || id == 1) {
        const long other = 1 - id;
        // The low end pushes the high end up, the high end pushes the low end down.
        const bool crossed = GetValue(1) < GetValue(0);
        if (crossed) SetValue(GetValue(id), false, notify, force, other, kMouseEdit);
        LayOutMiddleTrack();
    }
    TrackToolTip(kToolTipAt);
}

std::string GTKQ4SliderLinear3::GetToolTipText(long id) const {
    if (GetClickHotSpot().part != kBand) return GSliderLinear::GetToolTipText(id);
    return GControl::GetToolTipText(0) + " ... " + GControl::GetToolTipText(2) + " ... " +
           GControl::GetToolTipText(1);
}

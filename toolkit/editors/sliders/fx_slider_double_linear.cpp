#include "toolkit/editors/sliders/fx_slider_double_linear.h"

#include <cmath>

#include "toolkit/editors/sliders/fx_value_order.h"
#include "toolkit/views/controls/lerp.h"
#include "toolkit/views/special/recolour_images.h"

namespace {

using Point = GGeoPoint<float>;

constexpr long kLastSchemeImage = 8;

// Toward zero, without an undefined conversion for values beyond a long.
long TruncToLong(float x) { return x < 0 ? -GFloorToLong(-x) : GFloorToLong(x); }

}  // namespace

GFXSliderDoubleLinear::GFXSliderDoubleLinear(GView* parent, const TInfo& info, unsigned long id)
    : GSliderLinear(parent, info, static_cast<long>(id), 2) {}

GRP<GFXSliderDoubleLinear> GFXSliderDoubleLinear::Create(GView* parent, const TInfo& info, unsigned long id) {
    return GRP<GFXSliderDoubleLinear>(new GFXSliderDoubleLinear(parent, info, id));
}

GFXSliderDoubleLinear::~GFXSliderDoubleLinear() = default;

bool GFXSliderDoubleLinear::SetLineInfo(const GILine& line, long state) {
    lines_.Set(line, state);
    return true;
}

// Column 0 of a thumb is its face, column 1 the layer drawn under both
// faces; either grabs the thumb.
bool GFXSliderDoubleLinear::HitsThumb(const Point& point, long id) const {
    if (!GetImage(id)) return false;
    const Point value = GetValuePos(id), offset = GetThumbOffset(id);
    const Point inImage{point.x - (value.x - offset.x), point.y - (value.y - offset.y)};
    const long row = GetImageFrame(id);
    return HitTest(inImage, id, 0, row) || HitTest(inImage, id, 1, row);
}

// Thumb 1 lies over thumb 0 where they overlap, so it is tried first.
GControl::GHotSpot GFXSliderDoubleLinear::HitTestHotSpot(const Point& point) {
    for (const GHotSpot thumb : {GHotSpot{kHighThumbPart, 1}, GHotSpot{kLowThumbPart, 0}}) {
        if (!HitsThumb(point, thumb.subPart)) continue;
        const Point value = GetValuePos(thumb.subPart);
        SetDragOffset({point.x - value.x, point.y - value.y});
        return thumb;
    }
    return HitBesideThumbs(point);
}

// Below thumb 0 grabs thumb 0, above thumb 1 grabs thumb 1 and between
// them grabs the span at its middle. Vertical sliders grow upward, so
// "below" is a larger y there.
GControl::GHotSpot GFXSliderDoubleLinear::HitBesideThumbs(const Point& point) {
    const Point low = GetValuePos(0), high = GetValuePos(1);
    const bool horizontal = IsHorizontal();
    const float p = horizontal ? point.x : point.y;
    const float a = horizontal ? low.x : low.y, b = horizontal ? high.x : high.y;
    GHotSpot hit;
    if (!spanDrag_)
        hit = std::fabs(p - a) <= std::fabs(p - b) ? GHotSpot{kLowThumbPart, 0} : GHotSpot{kHighThumbPart, 1};
    else if (horizontal ? p < a : p > a)
        hit = {kLowThumbPart, 0};
    else if (horizontal ? p > b : p < b)
        hit = {kHighThumbPart, 1};
    else
        hit = {kSpanPart, 0};
    const Point grabbed = hit.part == kSpanPart ? GLerp(0.5f, low, high) : GetValuePos(hit.subPart);
    SetDragOffset({point.x - grabbed.x, point.y - grabbed.y});
    return hit;
}

void GFXSliderDoubleLinear::TrackMouse(const GHotSpot& hotSpot, bool inside, bool wasInside) {
    if (hotSpot.part == kSpanPart)
        TrackSpan();
    else
        GSliderLinear::TrackMouse(hotSpot, inside, wasInside);
}

// The span's middle follows the mouse along the track of value 0; the span
// keeps its width and stops at both ends of the range.
void GFXSliderDoubleLinear::TrackSpan() {
    const Point start = GetTrackStart(0), end = GetTrackEnd(0);
    const bool horizontal = IsHorizontal();
    const float extent = horizontal ? end.x - start.x : end.y - start.y;
    // A track of no length has no place under the pointer.
    if (extent == 0) return;
    const Point mouse = GetCurrentMousePoint();
    const Point at{mouse.x - GetDragOffset().x, mouse.y - GetDragOffset().y};
    const float t = ((horizontal ? at.x : at.y) - (horizontal ? start.x : start.y)) / extent;
    const long min0 = GetMinValue(0), max0 = GetMaxValue(0), min1 = GetMinValue(1), max1 = GetMaxValue(1);
    const float centre = static_cast<float>(min0) + static_cast<float>(max0 - min0) * t;
    const long width = GetValue(1) - GetValue(0);
    const float half = static_cast<float>(width) * 0.5f;
    long low = 0, high = 0;
    if (centre + half >= static_cast<float>(max1)) {
        low = max0 - width;
        high = max1;
    } else if (centre - half <= static_cast<float>(min0)) {
        low = min0;
        high = min1 + width;
    } else {
        low = TruncToLong(centre - half);
        high = TruncToLong(centre + half);
    }
    // The leading end moves first, so that neither end pushes the other on
    // the way.
    const long leading = low > GetValue(0) ? 1 : 0;
    bool changed = false;
    for (long id : {leading, 1 - leading})
        changed |= SetValue(id == 0 ? low : high, false, true, false, id, kMouseEdit);
    if (changed) RedrawNow();
}

std::string GFXSliderDoubleLinear::GetToolTipText(long id) const {
    if (GetClickHotSpot().part != kSpanPart) return GSliderLinear::GetToolTipText(id);
    return GSliderLinear::GetToolTipText(1) + "\n" + GSliderLinear::GetToolTipText(0);
}

void GFXSliderDoubleLinear::ValueChanged(bool invalidate, bool notify, bool force, long id) {
    GFXKeepValuesOrdered(*this, id, GFXValueOrder::kAscending, notify, force);
    GSliderLinear::UpdateValuePos(invalidate, notify, force, id);
}

void GFXSliderDoubleLinear::ApplyScale(float factor) {
    GSliderLinear::ApplyScale(factor);
    ScaleImages(factor);
}

void GFXSliderDoubleLinear::ResetHotSpotIfMouseOutside(const GHotSpot& hotSpot, bool inside) {
    GSliderLinear::ResetHotSpotIfMouseOutside(hotSpot, inside);
    RedrawNow();
}

void GFXSliderDoubleLinear::HandleStyleChanged(long style, long tag) {
    RecolourImages(*this, kLowThumbImage, kLastSchemeImage, style, tag);
}

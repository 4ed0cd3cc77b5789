#include "toolkit/views/controls/slider_linear.h"

#include <cmath>
#include <new>

#include "toolkit/foundation/exceptions.h"
#include "toolkit/views/controls/lerp.h"

namespace {

using Point = GGeoPoint<float>;

constexpr float kFineStepsPerPixel = 0.33333334f;
constexpr float kCoarseStepsPerPixel = 5.0f;

Point Scaled(const Point& p, float factor) { return {p.x * factor, p.y * factor}; }
Point Unscaled(const Point& p, float factor) { return {p.x / factor, p.y / factor}; }

float Length(const Point& a, const Point& b) { return std::hypot(b.x - a.x, b.y - a.y); }

}  // namespace

GSliderLinear::GSliderLinear(GView* parent, const TInfo& info, long senderId, long valueCount)
    : GControl(parent, info, senderId, 0, 0, 0, valueCount) {}

GSliderLinear::GSliderLinear(GView* parent, long id, const Rect& frame, long senderId, long valueCount)
    : GControl(parent, id, frame, senderId, 0, 0, 0, valueCount) {}

GSliderLinear::~GSliderLinear() = default;

GSliderLinear::GGeometrie* GSliderLinear::Find(long id) {
    auto found = geometries_.find(id);
    return found == geometries_.end() ? nullptr : &found->second;
}

const GSliderLinear::GGeometrie* GSliderLinear::Find(long id) const {
    auto found = geometries_.find(id);
    return found == geometries_.end() ? nullptr : &found->second;
}

// ---- Tracks ----

void GSliderLinear::AddGeometrie(const Point& start, const Point& end, const Point& thumbOffset, long id) {
    GGeometrie geometrie;
    geometrie.start = start;
    geometrie.end = end;
    geometrie.origin = start;
    geometrie.valuePos = start;
    geometrie.thumbOffset = thumbOffset;
    geometrie.horizontal = start.y == end.y;
    geometries_[id] = geometrie;
    RememberUnscaled(id);
}

void GSliderLinear::SetOriginPos(const Point& p, long id) {
    if (GGeometrie* geometrie = Find(id)) {
        geometrie->origin = p;
        RememberUnscaled(id);
    }
}

void GSliderLinear::SetThumbOffset(const Point& p, long id) {
    if (GGeometrie* geometrie = Find(id)) {
        geometrie->thumbOffset = p;
        RememberUnscaled(id);
    }
}

GGeoPoint<float> GSliderLinear::GetOriginPos(long id) const {
    const GGeometrie* geometrie = Find(id);
    return geometrie ? geometrie->origin : gZeroPointF;
}

GGeoPoint<float> GSliderLinear::GetThumbOffset(long id) const {
    const GGeometrie* geometrie = Find(id);
    return geometrie ? geometrie->thumbOffset : gZeroPointF;
}

GGeoPoint<float> GSliderLinear::GetValuePos(long id) const {
    const GGeometrie* geometrie = Find(id);
    return geometrie ? geometrie->valuePos : gZeroPointF;
}

GGeoPoint<float> GSliderLinear::GetTrackStart(long id) const {
    const GGeometrie* geometrie = Find(id);
    return geometrie ? geometrie->start : gZeroPointF;
}

GGeoPoint<float> GSliderLinear::GetTrackEnd(long id) const {
    const GGeometrie* geometrie = Find(id);
    return geometrie ? geometrie->end : gZeroPointF;
}

bool GSliderLinear::IsHorizontalAt(long id) const {
    const GGeometrie* geometrie = Find(id);
    return geometrie && geometrie->horizontal;
}

bool GSliderLinear::IsHorizontal() const {
    for (const auto& entry : geometries_)
        if (!entry.second.horizontal) return false;
    return true;
}

// ---- Scaling ----

// Points set after a scaling are in the scaled coordinates; their twin in
// the unscaled copy is divided back, so that the next scaling keeps them.
void GSliderLinear::RememberUnscaled(long id) {
    if (!unscaled_) return;
    const GGeometrie& scaled = geometries_.at(id);
    GGeometrie twin = scaled;
    twin.start = Unscaled(scaled.start, scale_);
    twin.end = Unscaled(scaled.end, scale_);
    twin.origin = Unscaled(scaled.origin, scale_);
    twin.valuePos = Unscaled(scaled.valuePos, scale_);
    twin.thumbOffset = Unscaled(scaled.thumbOffset, scale_);
    (*unscaled_)[id] = twin;
}

void GSliderLinear::ApplyScale(float factor) {
    if (!unscaled_) unscaled_.reset(GCheckAlloc(new (std::nothrow) GGeometrieTable(geometries_)));
    scale_ = factor;
    for (const auto& [id, original] : *unscaled_) {
        GGeometrie& geometrie = geometries_[id];
        geometrie.start = Scaled(original.start, factor);
        geometrie.end = Scaled(original.end, factor);
        geometrie.origin = Scaled(original.origin, factor);
        geometrie.thumbOffset = Scaled(original.thumbOffset, factor);
        // The copy's value position is that of the value at the first
        // scaling: the thumb goes where the value is now.
        geometrie.valuePos = GLerp(GetNormValue(id), geometrie.start, geometrie.end);
    }
}

// ---- Value and position ----

void GSliderLinear::UpdateValuePos(bool, bool, bool, long id) {
    GGeometrie* geometrie = Find(id);
    if (!geometrie) return;
    geometrie->valuePos = GLerp(GetNormValue(id), geometrie->start, geometrie->end);
    const Point& v = geometrie->valuePos;
    TrackToolTip(geometrie->horizontal ? Point{v.x, v.y - geometrie->start.y} : Point{v.x + geometrie->start.x, v.y});
}

long GSliderLinear::ValueAt(const GGeometrie& geometrie, const Point& point, long id) const {
    const Point& s = geometrie.start;
    const Point& e = geometrie.end;
    const float f = geometrie.horizontal ? (point.x - s.x) / (e.x - s.x) : (point.y - s.y) / (e.y - s.y);
    const float min = static_cast<float>(GetMinValue(id));
    const float max = static_cast<float>(GetMaxValue(id));
    return GFloorToLong(min + (max - min) * f + 0.5f);
}

void GSliderLinear::TrackMouse(const GHotSpot& hotSpot, bool, bool) {
    if (hotSpot.part != 1 && hotSpot.part != 2) return;
    long id = hotSpot.subPart;
    if (id >= GetGeometrieCount()) id -= GetGeometrieCount();
    const GGeometrie* geometrie = Find(id);
    if (!geometrie) return;
    Point point = GetCurrentMousePoint();
    if (GetCurrentModifiers().GetBits() & GModifier::kCommand)
        SetDragOffset({0, 0});
    else
        point = {point.x - GetDragOffset().x, point.y - GetDragOffset().y};
    // A track of no length has no value under the pointer.
    const float length = geometrie->horizontal ? geometrie->end.x - geometrie->start.x
                                               : geometrie->end.y - geometrie->start.y;
    if (length == 0) return;
    if (SetValue(ValueAt(*geometrie, point, id), false, true, false, id, kMouseEdit)) RedrawNow();
}

float GSliderLinear::GetMouseScale(long id, long mode) {
    if (mode == -1) return GControl::GetMouseScale(id, mode);
    const GGeometrie* geometrie = Find(id);
    if (!geometrie) return 1.0f;
    const float range = static_cast<float>(GetMaxValue(id) - GetMinValue(id));
    const float length = Length(geometrie->start, geometrie->end);
    if (range <= length) return 1.0f;
    const bool coarse = mode == 1 && (GetState() & kCoarseDrag) != 0;
    return length / range * (coarse ? kCoarseStepsPerPixel : kFineStepsPerPixel);
}

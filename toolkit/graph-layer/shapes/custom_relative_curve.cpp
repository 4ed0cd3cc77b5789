#include "toolkit/graph-layer/shapes/custom_relative_curve.h"

#include <cmath>
#include <limits>

#include "toolkit/graph-layer/core/graph_layer.h"
#include "toolkit/graph-layer/core/layer_view.h"
#include "toolkit/graph-layer/values/vs_point.h"
#include "toolkit/views/drawing/path.h"

namespace {

constexpr double kFloatMax = std::numeric_limits<float>::max();

bool PositionOf(const GAGValueShape* point, GGeoPoint<double>& at) {
    if (!point || !point->IsKind(GAGShape::kValuePointKind)) return false;
    at = static_cast<const GAGVsPoint*>(point)->GetValueXY();
    return true;
}

}  // namespace

GAGAsCustomRelativ* GAGAsCustomRelativ::Create(GAGLayer* layer, long id) {
    if (!layer) return nullptr;
    auto* curve = new GAGAsCustomRelativ(layer, id);
    layer->AddShape(curve);
    return curve;
}

long GAGAsCustomRelativ::AddSegment(GAGValueShape* start, GAGValueShape* end) {
    for (GAGValueShape* point : {start, end})
        if (point && !HasPoint(point)) AppendPoint(point);
    segments_.push_back(TSegment{start, end, 0, {}});
    return GetSegmentCount();
}

void GAGAsCustomRelativ::ForgetPoint(GAGValueShape* point) {
    GAGAsFillable::ForgetPoint(point);
    for (TSegment& segment : segments_) {
        if (segment.start == point) segment.start = nullptr;
        if (segment.end == point) segment.end = nullptr;
    }
}

const GAGAsCustomRelativ::TSegment* GAGAsCustomRelativ::GetSegment(unsigned long index) const {
    return index < segments_.size() ? &segments_[index] : nullptr;
}

long GAGAsCustomRelativ::RemoveSegment(unsigned long index) {
    if (index < segments_.size()) segments_.erase(segments_.begin() + long(index));
    return GetSegmentCount();
}

void GAGAsCustomRelativ::RemoveAllSegments() {
    while (!segments_.empty()) RemoveSegment(segments_.size() - 1);
}

void GAGAsCustomRelativ::PlaceOnBaseline(TSegment& segment) const {
    GGeoPoint<double> a, b;
    const bool ends = PositionOf(segment.start, a) && PositionOf(segment.end, b);
    for (size_t c = 0; c < segment.points.size(); ++c) {
        TPointRA& p = segment.points[c];
        p.absX = ends ? double(c) * ((b.x - a.x) * segment.step) + a.x : 0.0;
        p.absY = ends ? double(c) * ((b.y - a.y) * segment.step) + a.y : 0.0;
    }
}

bool GAGAsCustomRelativ::UpdateSegment(unsigned long index) {
    if (!IsAttached() || index >= segments_.size()) return false;
    TSegment& segment = segments_[index];
    if (segment.step == 0 || segment.points.empty()) return true;
    PlaceOnBaseline(segment);
    for (TPointRA& p : segment.points) {
        p.absX += p.relX;
        p.absY += p.relY;
    }
    return true;
}

bool GAGAsCustomRelativ::UpdateAllSegments() {
    for (size_t i = 0; i < segments_.size(); ++i) UpdateSegment(i);
    return true;
}

bool GAGAsCustomRelativ::SetSegmentShape(unsigned long index, const float* relXs, const float* relYs,
                                         unsigned long count) {
    if (!IsAttached() || index >= segments_.size() || count == 0) return false;
    TSegment& segment = segments_[index];
    segment.points.clear();
    if (count == 1) {
        segment.step = 1.0;
        segment.points.assign(2, TPointRA{});
    } else {
        segment.step = 1.0 / double(count - 1);
        for (unsigned long i = 0; i < count; ++i)
            segment.points.push_back({relXs ? double(relXs[i]) : 0.0, relYs ? double(relYs[i]) : 0.0, 0, 0});
    }
    UpdateSegment(index);
    return true;
}

std::set<GAGValueShape*> GAGAsCustomRelativ::GetPointsAt(NmPoint p, double tolerance) const {
    if (!IsAttached() || !GetLayer()) return {};
    const float qx = float(p.x), qy = float(p.y);
    for (const TSegment& segment : segments_)
        for (const TPointRA& inner : segment.points) {
            const float dx = float(inner.absX) - qx, dy = float(inner.absY) - qy;
            if (std::sqrt(dx * dx + dy * dy) <= tolerance) return {segment.start, segment.end};
        }
    return {};
}

double GAGAsCustomRelativ::GetDistance(NmPoint p) {
    const GAGLayer* layer = GetLayer();
    if (!layer) return kFloatMax;
    const GAGXYNormer::Mapping mapping = layer->GetMapping();
    auto whole = [](GGeoPoint<float> q) { return GGeoPoint<float>(GAGWholePixel(q.x), GAGWholePixel(q.y)); };
    const GGeoPoint<float> query = whole(mapping.XYNmToPxF(p));
    float nearest = std::numeric_limits<float>::max();
    for (const TSegment& segment : segments_)
        for (const TPointRA& inner : segment.points) {
            const GGeoPoint<float> v = whole(mapping.XYNmToPxF({inner.absX, inner.absY}));
            const float dx = v.x - query.x, dy = v.y - query.y;
            nearest = std::min(nearest, std::sqrt(dx * dx + dy * dy));
        }
    return nearest;
}

long GAGAsCustomRelativ::HitTest(NmPoint p, float tolerance, bool ignoreState) {
    if (!IsAttached() || !(ignoreState || (IsVisible() && IsEditable()))) return kMiss;
    return double(tolerance) >= GetDistance(p) ? kHitOutline : kMiss;
}

GAGShape::HotSpot GAGAsCustomRelativ::TakeMouse(NmPoint p) {
    if (!IsAttached() || !IsVisible()) return {0, 0};
    const float pressTolerance = GetView()->GetPressTolerance();
    const long code = HitTest(p, pressTolerance, false);
    if (code != kHitArea && code != kHitOutline) return {0, 0};
    const std::set<GAGValueShape*> pair = GetPointsAt(p, GetLayer()->DXYPxToNm(pressTolerance));
    if (pair.size() < 2) return {0, 0};
    GAGValueShape* a = *pair.begin();
    GAGValueShape* b = *std::next(pair.begin());
    GAGValueShape* anchor =
        static_cast<unsigned long>(IndexOfPoint(a)) < static_cast<unsigned long>(IndexOfPoint(b)) ? a : b;
    GGeoPoint<double> at;
    if (!PositionOf(anchor, at)) return {0, 0};
    SetGrabOffset(p.x - at.x, p.y - at.y);
    dragPointIndex_ = IndexOfPoint(anchor);
    return {1, GetId()};
}

void GAGAsCustomRelativ::Draw(GPort& port) {
    const GAGLayer* layer = GetLayer();
    if (!IsAttached() || !IsVisible()) return;
    const GAGXYNormer::Mapping mapping = layer->GetMapping();
    GPath path;
    StylePath(path);
    bool started = false;
    GGeoPoint<float> first, last;
    for (const TSegment& segment : segments_)
        for (const TPointRA& inner : segment.points) {
            last = mapping.XYNmToPxF({inner.absX, inner.absY});
            if (!started) {
                first = last;
                path.AddMoveTo(first);
                started = true;
            } else {
                path.AddLineTo(last);
            }
        }
    if (!started) return;
    CloseFillArea(path, first, last);
    DrawPath(port, path);
}

bool GAGAsCustomRelativ::SetDragPointIndex(long index) {
    if (index == dragPointIndex_) return false;
    dragPointIndex_ = index;
    return true;
}

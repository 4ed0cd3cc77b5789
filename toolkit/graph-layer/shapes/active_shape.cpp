#include "toolkit/graph-layer/shapes/active_shape.h"

#include <cmath>
#include <limits>
#include <vector>

#include "toolkit/graph-layer/core/graph_layer.h"
#include "toolkit/graph-layer/core/layer_view.h"
#include "toolkit/graph-layer/values/vs_point.h"
#include "toolkit/views/drawing/path.h"

GAGActiveShape::~GAGActiveShape() { ClearPoints(); }

GAGActiveShape* GAGActiveShape::Create(GAGLayer* layer, long id) {
    if (!layer) return nullptr;
    auto* shape = new GAGActiveShape(layer, id, kActiveFamily);
    layer->AddShape(shape);
    return shape;
}

long GAGActiveShape::SetPoint(uint32_t key, GAGValueShape* point) {
    if (!point) return GetPointCount();
    if (!point->HasDependant(this)) point->AddDependant(this);
    GAGValueShape*& slot = points_[key];
    GAGValueShape* replaced = slot;
    slot = point;
    if (replaced && replaced != point) ReleaseIfUnbound(replaced);
    return GetPointCount();
}

long GAGActiveShape::BindPoint(uint32_t key, GAGValueShape* point) {
    if (HasIndex(key)) return GetPointCount();
    return SetPoint(key, point);
}

long GAGActiveShape::AppendPoint(GAGValueShape* point) {
    uint32_t key = uint32_t(GetPointCount());
    while (HasIndex(key)) ++key;
    return BindPoint(key, point);
}

long GAGActiveShape::ResetPoints(GAGValueShape* point) {
    ClearPoints();
    return AppendPoint(point);
}

void GAGActiveShape::ClearPoints() {
    PointMap old;
    old.swap(points_);
    for (const auto& entry : old)
        if (entry.second) entry.second->RemoveDependant(this);
}

void GAGActiveShape::ReleaseIfUnbound(GAGValueShape* point) {
    if (!HasPoint(point)) point->RemoveDependant(this);
}

void GAGActiveShape::ForgetPoint(GAGValueShape* point) {
    for (auto it = points_.begin(); it != points_.end();)
        it = it->second == point ? points_.erase(it) : std::next(it);
}

GAGValueShape* GAGActiveShape::GetPoint(uint32_t key) const {
    const auto found = points_.find(key);
    return found == points_.end() ? nullptr : found->second;
}

GAGVsPoint* GAGActiveShape::GetVsPoint(uint32_t key) const {
    GAGValueShape* point = GetPoint(key);
    return point && point->IsKind(kValuePointKind) ? static_cast<GAGVsPoint*>(point) : nullptr;
}

GAGShape::NmPoint GAGActiveShape::GetPointPosition(uint32_t key) const {
    const GAGVsPoint* point = GetVsPoint(key);
    return point ? point->GetValueXY() : NmPoint();
}

long GAGActiveShape::IndexOfPoint(const GAGValueShape* point) const {
    for (const auto& entry : points_)
        if (entry.second == point) return long(entry.first);
    return -1;
}

GAGValueShape* GAGActiveShape::GetPreviousPoint(const GAGValueShape* point) const {
    GAGValueShape* previous = nullptr;
    for (const auto& entry : points_) {
        if (entry.second == point) return previous;
        previous = entry.second;
    }
    return previous;
}

GAGValueShape* GAGActiveShape::GetNextPoint(const GAGValueShape* point) const {
    for (auto it = points_.begin(); it != points_.end(); ++it)
        if (it->second == point) return std::next(it) == points_.end() ? nullptr : std::next(it)->second;
    return nullptr;
}

bool GAGActiveShape::SetPoint1(GAGValueShape* point) {
    if (point == GetPoint(1)) return false;
    SetPoint(1, point);
    return true;
}

bool GAGActiveShape::SetPoint2(GAGValueShape* point) { return IsAttached() && SetPoint(2, point) != 0; }

bool GAGActiveShape::SetPoints12(GAGValueShape* a, GAGValueShape* b) {
    if (!IsAttached()) return false;
    const bool first = SetPoint(1, a) != 0;
    return (SetPoint(2, b) != 0) || first;
}

bool GAGActiveShape::SetPoint1InRange(GAGValueShape* point) {
    const GAGLayer* layer = GetLayer();
    if (!layer || !point || !point->IsKind(kValuePointKind)) return false;
    if (!layer->IsInRangeXY(static_cast<GAGVsPoint*>(point)->GetValueXY())) return false;
    SetPoint(1, point);
    return true;
}

bool GAGActiveShape::SetPoints123(GAGValueShape* a, GAGValueShape* b, GAGValueShape* c) {
    bool any = SetPoint1InRange(a);
    any = (SetPoint(2, b) != 0) || any;
    return (SetPoint(3, c) != 0) || any;
}

void GAGActiveShape::InsertPointAfter(const GAGValueShape* point, GAGValueShape* added) {
    if (!added) return;
    std::vector<uint32_t> keys;
    for (const auto& entry : points_)
        if (entry.second == point) keys.push_back(entry.first);
    for (size_t i = 0; i < keys.size(); ++i) {
        uint32_t key = uint32_t(points_.size());
        while (HasIndex(key)) ++key;
        SetPoint(key, added);
    }
}

double GAGActiveShape::DistanceToPoint1(NmPoint p) const {
    const NmPoint at = GetPoint1Position();
    const float dx = float(at.x - p.x), dy = float(at.y - p.y);
    return double(std::sqrt(dx * dx + dy * dy));
}

bool GAGActiveShape::MovePoint(uint32_t key, NmPoint p) {
    GAGVsPoint* point = GetVsPoint(key);
    return point && point->SetValueXY(p, false);
}

bool GAGActiveShape::SetPoint1Position(NmPoint p) {
    if (p == GetPoint1Position()) return false;
    MovePoint(1, p);
    return true;
}

bool GAGActiveShape::MovePoints12(NmPoint p1, NmPoint p2) {
    if (!IsAttached()) return false;
    const bool first = MovePoint(1, p1);
    return MovePoint(2, p2) || first;
}

bool GAGActiveShape::MoveWithPoint1(NmPoint p) {
    const NmPoint from = GetPoint1Position();
    const NmPoint delta{p.x - from.x, p.y - from.y};
    bool moved = MovePoint(1, p);
    for (uint32_t key : {2u, 3u}) {
        const NmPoint at = GetPointPosition(key);
        moved = MovePoint(key, {at.x + delta.x, at.y + delta.y}) || moved;
    }
    return moved;
}

bool GAGActiveShape::IsPointSyncOn() const {
    GAGLayerView* view = GetView();
    return view && view->GetPointSyncAllowed() && pointSync_;
}

bool GAGActiveShape::SetPointSync(bool on) {
    if (on == pointSync_) return false;
    GAGLayerView* view = GetView();
    pointSync_ = view ? on && view->GetPointSyncAllowed() : on;
    return true;
}

double GAGActiveShape::GetDistance(NmPoint) { return std::numeric_limits<double>::max(); }

bool GAGActiveShape::IsAttached() const {
    if (!GAGShape::IsAttached()) return false;
    for (const auto& entry : points_)
        if (!entry.second || !entry.second->IsAttached()) return false;
    return true;
}

// ---- Fillable ----

bool GAGAsFillable::SetFillMode(long mode) {
    if (mode == fillMode_ || static_cast<unsigned long>(mode) > 4) return false;
    fillMode_ = mode;
    return true;
}

void GAGAsFillable::CloseFillArea(GPath& path, GGeoPoint<float> first, GGeoPoint<float> last) const {
    CloseArea(path, GetLayer(), fillMode_, first, last);
}

void GAGAsFillable::CloseArea(GPath& path, const GAGLayer* layer, long mode, GGeoPoint<float> first,
                              GGeoPoint<float> last) {
    if (!layer) return;
    const GGeoRect<float> r = layer->GetPxRect();
    // Modes 2 and 3 close to the pixel rectangle's own bottom and top edges.
    switch (mode) {
        case 1: {
            const float zero = layer->YNmToPx(0.0);
            path.AddLineTo(last.x, zero);
            path.AddLineTo(first.x, zero);
            break;
        }
        case 2:
            path.AddLineTo(last.x, r.bottom);
            path.AddLineTo(first.x, r.bottom);
            path.AddLineTo(first);
            break;
        case 3:
            path.AddLineTo(last.x, r.top);
            path.AddLineTo(first.x, r.top);
            break;
        case 4:
            path.AddLineTo(first);
            break;
        default:
            // An open outline encloses nothing: it is not filled either.
            path.SetNoFill();
            return;
    }
    path.ClosePath();
}

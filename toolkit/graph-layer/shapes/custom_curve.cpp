#include "toolkit/graph-layer/shapes/custom_curve.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "toolkit/graph-layer/core/graph_layer.h"
#include "toolkit/views/drawing/path.h"

namespace {

constexpr double kFloatMax = std::numeric_limits<float>::max();

}  // namespace

GAGAsCustom* GAGAsCustom::Create(GAGLayer* layer, long id) {
    if (!layer) return nullptr;
    auto* curve = new GAGAsCustom(layer, id);
    layer->AddShape(curve);
    return curve;
}

template <typename XOf>
bool GAGAsCustom::Rebuild(XOf xOf, std::span<const float> ys) {
    std::vector<NmPoint> next;
    next.reserve(ys.size());
    for (size_t i = 0; i < ys.size(); ++i) {
        const float x = xOf(i), y = ys[i];
        if (std::isfinite(x) && std::isfinite(y)) next.push_back({double(x), double(y)});
    }
    if (next == points_) return false;
    points_.swap(next);
    bounds_ = {kFloatMax, kFloatMax, -kFloatMax, -kFloatMax};
    for (const NmPoint& p : points_) {
        if (p.x < bounds_.left) bounds_.left = p.x;
        if (p.y < bounds_.top) bounds_.top = p.y;
        if (p.x > bounds_.right) bounds_.right = p.x;
        if (p.y > bounds_.bottom) bounds_.bottom = p.y;
    }
    if (points_.empty()) bounds_ = {0, 0, 0, 0};
    return true;
}

bool GAGAsCustom::SetPoints(std::span<const float> xs, std::span<const float> ys) {
    const size_t count = std::min(xs.size(), ys.size());
    if (!IsAttached() || count == 0 || !GetLayer()) return false;
    return Rebuild([xs](size_t i) { return xs[i]; }, ys.first(count));
}

bool GAGAsCustom::SetValues(float xStep, std::span<const float> ys) {
    if (!IsAttached() || ys.empty() || xStep == 0.0f || !GetLayer()) return false;
    return Rebuild([xStep](size_t i) { return float(i) * xStep; }, ys);
}

bool GAGAsCustom::SetPoints(const float* xs, const float* ys, unsigned long count) {
    if (!xs || !ys) return false;
    return SetPoints(std::span<const float>(xs, count), std::span<const float>(ys, count));
}

bool GAGAsCustom::SetValues(float xStep, const float* ys, unsigned long count) {
    if (!ys) return false;
    return SetValues(xStep, std::span<const float>(ys, count));
}

bool GAGAsCustom::Clear() {
    if (points_.empty()) return false;
    points_.clear();
    bounds_ = {0, 0, 0, 0};
    return true;
}

double GAGAsCustom::GetDistance(NmPoint p) {
    const GAGLayer* layer = GetLayer();
    if (!layer) return kFloatMax;
    auto whole = [](GGeoPoint<float> q) { return GGeoPoint<float>(GAGWholePixel(q.x), GAGWholePixel(q.y)); };
    const GAGXYNormer::Mapping mapping = layer->GetMapping();
    const GGeoPoint<float> query = whole(mapping.XYNmToPxF(p));
    float nearest = std::numeric_limits<float>::max();
    for (const NmPoint& vertex : points_) {
        const GGeoPoint<float> v = whole(mapping.XYNmToPxF(vertex));
        const float dx = v.x - query.x, dy = v.y - query.y;
        nearest = std::min(nearest, std::sqrt(dx * dx + dy * dy));
    }
    return nearest;
}

long GAGAsCustom::HitTest(NmPoint p, float tolerance, bool ignoreState) {
    if (!IsAttached() || !(ignoreState || (IsVisible() && IsEditable()))) return kMiss;
    return double(tolerance) >= GetDistance(p) ? kHitOutline : kMiss;
}

void GAGAsCustom::Draw(GPort& port) {
    const GAGLayer* layer = GetLayer();
    if (!IsAttached() || !IsVisible() || points_.empty()) return;
    GPath path;
    StylePath(path);
    const GAGXYNormer::Mapping mapping = layer->GetMapping();
    const GGeoPoint<float> first = mapping.XYNmToPxF(points_.front());
    path.AddMoveTo(first);
    for (const NmPoint& p : points_) path.AddLineTo(mapping.XYNmToPxF(p));
    CloseFillArea(path, first, mapping.XYNmToPxF(points_.back()));
    DrawPath(port, path);
}

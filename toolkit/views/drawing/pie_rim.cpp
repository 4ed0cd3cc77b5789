#include "toolkit/views/drawing/pie_rim.h"

#include <cmath>

#include "toolkit/foundation/numbers.h"

namespace {

constexpr float kRadiansPerDegree = 0.017453292f;
constexpr float kFullTurn = 6.2831855f;

}  // namespace

bool GPieRim::Start(const GGeoPoint<float>& centre, float radius, float startAngle, float endAngle,
                    int32_t segments, int32_t direction) {
    if (segments < 1) return false;
    // The turning distance from start to end, both wrapped into a turn.
    float span = GAngleDistance(startAngle, endAngle, direction == 1, true) * kRadiansPerDegree;
    if (span == 0) span = kFullTurn;
    const float step = span / float(segments);
    centre_ = centre;
    radius_ = radius;
    first_ = startAngle * kRadiansPerDegree;
    step_ = direction == 1 ? step : -step;
    segments_ = segments;
    return true;
}

// Growing angles turn counter-clockwise on the y-down screen.
GGeoPoint<float> GPieRim::Point(int32_t i) const {
    const float angle = first_ + float(i) * step_;
    return {centre_.x + radius_ * std::cos(angle), centre_.y - radius_ * std::sin(angle)};
}

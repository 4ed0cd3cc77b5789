#include "toolkit/views/controls/knob_angles.h"

#include <cmath>

namespace {

constexpr float kTurn = 360.0f;
constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;

}  // namespace

float GWrapAngle(float angle) {
    if (!std::isfinite(angle)) return 0.0f;
    // Far outside one turn the subtraction alone would take too long, or
    // never end where 360 is below the number's precision.
    if (std::fabs(angle) > 16 * kTurn) angle = std::fmod(angle, kTurn);
    while (angle > kTurn) angle -= kTurn;
    while (angle < 0) angle += kTurn;
    return angle;
}

GGeoPoint<float> GPointAtAngle(const GGeoPoint<float>& centre, float radius, float angle) {
    const double radians = static_cast<double>(angle) * kRadiansPerDegree;
    return {centre.x + static_cast<float>(radius * std::cos(radians)),
            centre.y - static_cast<float>(radius * std::sin(radians))};
}

#include "toolkit/shape-graph/core/points.h"

#include <cmath>

#include "toolkit/foundation/numbers.h"

namespace {

constexpr int kUnitDegrees = 1;
// 1/(2π) as the angle code has always rounded it: to float, then widened.
constexpr double kInverseTurn = static_cast<double>(0.15915493667125702f);

template <typename T>
T PolarAngle(T x, T y) {
    if (y == 0) return x >= 0 ? T(0) : T(180);
    if (x == 0) return y >= 0 ? T(90) : T(270);
    T angle = static_cast<T>(std::atan(y / x) * T(360) * static_cast<T>(kInverseTurn));
    if (x < 0) angle += 180;
    else if (y < 0) angle += 360;
    return angle;
}

template <typename T>
bool StoreIfChanged(T& field, T value) {
    if (field == value) return false;
    field = value;
    return true;
}

template <typename P, typename T>
bool SetPolarOf(P& point, T length, T angleDegrees) {
    const float angle = static_cast<float>(angleDegrees);
    const T x = static_cast<T>(GCos(angle, kUnitDegrees)) * length;
    const T y = static_cast<T>(GSin(angle, kUnitDegrees)) * length;
    const bool xChanged = StoreIfChanged(point.x, x);
    const bool yChanged = StoreIfChanged(point.y, y);
    return xChanged || yChanged;
}

}  // namespace

ZUZPxPoint::ZUZPxPoint(const ZUZCoPointXY& co) : x(static_cast<float>(co.x)), y(static_cast<float>(co.y)) {}

float ZUZPxPoint::GetAngle() const { return PolarAngle(x, y); }

float ZUZPxPoint::GetLength() const { return std::sqrt(x * x + y * y); }

bool ZUZPxPoint::SetPolar(float length, float angleDegrees) { return SetPolarOf(*this, length, angleDegrees); }

double ZUZCoPointXY::GetAngle() const { return PolarAngle(x, y); }

double ZUZCoPointXY::GetLength() const { return std::sqrt(static_cast<float>(x * x + y * y)); }

bool ZUZCoPointXY::SetPolar(double length, double angleDegrees) { return SetPolarOf(*this, length, angleDegrees); }

#include "toolkit/foundation/numbers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kTurn = 6.2831855f;

void Wrap(float& a, float half, float turn) {
    while (a > half) a -= turn;
    while (a < -half) a += turn;
}

// Wraps an angle in its unit and converts it to radians; false for an unknown unit.
bool ToRadians(float x, int unit, float& radians) {
    switch (unit) {
    case kRadians: GWrapRadians(x); radians = x; return true;
    case kDegrees: GWrapDegrees(x); radians = x * 0.017453292f; return true;
    case kGrads: GWrapGrads(x); radians = x * 0.015707964f; return true;
    default: return false;
    }
}

// A radian result expressed in the asked unit; 0 for an unknown unit.
float FromRadians(float r, int unit) {
    switch (unit) {
    case kRadians: return r;
    case kDegrees: GWrapRadians(r); return r * 57.295776f;
    case kGrads: GWrapRadians(r); return r * 63.661976f;
    default: return 0;
    }
}

template <typename F>
float Forward(float x, int unit, F f) {
    float r;
    return ToRadians(x, unit, r) ? static_cast<float>(f(r)) : 0.0f;
}

const std::array<float, 361>& SineTable() {
    static const std::array<float, 361> table = [] {
        std::array<float, 361> t{};
        for (int d = 0; d <= 360; ++d) t[d] = std::sin(static_cast<float>(d) * 0.017453292f);
        return t;
    }();
    return table;
}
const std::array<float, 361>& CosineTable() {
    static const std::array<float, 361> table = [] {
        std::array<float, 361> t{};
        for (int d = 0; d <= 360; ++d) t[d] = std::cos(static_cast<float>(d) * 0.017453292f);
        return t;
    }();
    return table;
}

int WholeTurnDegrees(int d) {
    d %= 360;
    return d < 0 ? d + 360 : d;
}

// The powers of ten for the decimals most often asked for (an angle is
// rounded to two at every drag step of a knob), each worked out once by the
// very call that would give it again: the exponent is read through a
// volatile, so that the compiler cannot work it out in a way of its own.
constexpr int kTabledDecimals = 8;

float PowerOfTen(int decimals) {
    static const std::array<float, kTabledDecimals + 1> table = [] {
        std::array<float, kTabledDecimals + 1> powers{};
        for (int d = 0; d <= kTabledDecimals; ++d) {
            volatile float exponent = static_cast<float>(d);
            powers[static_cast<size_t>(d)] = std::pow(10.0f, exponent);
        }
        return powers;
    }();
    if (decimals >= 0 && decimals <= kTabledDecimals) return table[static_cast<size_t>(decimals)];
    return std::pow(10.0f, static_cast<float>(decimals));
}

}  // namespace

float GSqrtF(float x) { return std::sqrt(x); }

float GRoundToDecimals(float x, int decimals) {
    const float s = PowerOfTen(decimals);
    const float y = s * x;
    // Halves round up, from the part after the point as the remainder of a
    // division by 1 gives it: for y >= 0 that is y - floor(y), exact (the
    // two lie within a factor of two, or floor(y) is 0); below 0 (and for a
    // NaN) the remainder is never 0.5 or more, so y rounds down.
    const float down = std::floor(y);
    return (y >= 0 && y - down >= 0.5f ? std::ceil(y) : down) / s;
}

uint32_t GIntSqrt(uint32_t n) {
    // Digit-by-digit square root, two bits of n per step.
    uint32_t root = 0;
    uint32_t bit = 1u << 30;
    while (bit > n) bit >>= 2;
    while (bit != 0) {
        if (n >= root + bit) {
            n -= root + bit;
            root = (root >> 1) + bit;
        } else {
            root >>= 1;
        }
        bit >>= 2;
    }
    return root;
}

uint32_t GIntSqrtByShifts(uint32_t n) {
    // Builds the root from its top bit down, testing each candidate's square.
    uint32_t root = 0;
    for (int b = 15; b >= 0; --b) {
        const uint32_t candidate = root | (1u << b);
        if (static_cast<uint64_t>(candidate) * candidate <= n) root = candidate;
    }
    return root;
}

bool GNearlyEqual(double a, double b, double rel, double floor) {
    const double mx = std::max(std::fabs(a), std::fabs(b));
    if (mx == 3.4028234663852886e38 && a == b) return true;
    if (std::fabs(a - b) <= mx * rel) return true;
    return rel * floor >= mx;
}

int GTurnDirection(const GNumPoint& a, const GNumPoint& b, const GNumPoint& c) {
    const float p = (b.x - a.x) * (c.y - b.y);
    const float q = (b.y - a.y) * (c.x - b.x);
    if (p > q) return -1;
    if (p < q) return 1;
    return 0;
}

float GOrientation3(float x1, float y1, float x2, float y2, float x3, float y3) {
    const float v = x1 * y2 - y1 * x2 + y1 * x3 - x1 * y3 + x2 * y3 - y2 * x3;
    return std::fabs(v) < 1e-10f ? 0.0f : v;
}
bool GDeterminantIsNegative(float x1, float y1, float x2, float y2, float x3, float y3) {
    return GOrientation3(x1, y1, x2, y2, x3, y3) < 0;
}
bool GDeterminantIsPositive(float x1, float y1, float x2, float y2, float x3, float y3) {
    return GOrientation3(x1, y1, x2, y2, x3, y3) > 0;
}

int GPointInConvexPolygon(const GNumPoint& p, const GNumPoint* v, int count, const float box[4]) {
    if (!(p.x >= box[0] && p.x <= box[2] && p.y >= box[1] && p.y <= box[3])) return -1;
    for (int k = 0; k < count; ++k) {
        const GNumPoint& first = v[k == 0 ? count - 1 : k - 1];
        const GNumPoint& second = v[k];
        const float e = (first.x - p.x) * (second.y - first.y);
        const float c = (first.y - p.y) * (second.x - first.x);
        if (e > c) return -1;
        if (e == c) return 0;
    }
    return 1;
}

float GCatmullRomCurve(float t, const float* values, int n) {
    if (n <= 3) return 0;
    t = std::clamp(t, 0.0f, 1.0f);
    const float s = t * static_cast<float>(n - 3);
    const int i = std::min(static_cast<int>(s), n - 4);
    const float u = s - static_cast<float>(i);
    const float p0 = values[i], p1 = values[i + 1], p2 = values[i + 2], p3 = values[i + 3];
    return p1 + u * (0.5f * (p2 - p0) +
                     u * ((p0 - 2.5f * p1 + 2 * p2 - 0.5f * p3) + u * (-0.5f * p0 + 1.5f * p1 - 1.5f * p2 + 0.5f * p3)));
}

int GSplineThroughPoints(const float* x, const float* y, int n, double tension, void* user,
                         GSplineSegmentCallback callback) {
    if (!(tension >= 0.125)) tension = 0.125;
    tension = std::min(tension, 1.0);
    if (n <= 1) return n;
    std::vector<double> length(n, 0.0), sx(n, 0.0), sy(n, 0.0), tx(n, 0.0), ty(n, 0.0);
    for (int k = 1; k < n; ++k) length[k] = length[k - 1] + std::hypot(double(x[k]) - x[k - 1], double(y[k]) - y[k - 1]);
    for (int k = 0; k + 1 < n; ++k) {
        const double l = length[k + 1] - length[k];
        sx[k] = l == 0 ? 0 : (double(x[k + 1]) - x[k]) / l;
        sy[k] = l == 0 ? 0 : (double(y[k + 1]) - y[k]) / l;
    }
    for (int k = 1; k + 1 < n; ++k) {
        const double span = length[k + 1] - length[k - 1];
        const double e = span == 0 ? 0.5 : (length[k] - length[k - 1]) / span;
        tx[k] = (1 - e) * sx[k - 1] + e * sx[k];
        ty[k] = (1 - e) * sy[k - 1] + e * sy[k];
    }
    const bool closed = x[0] == x[n - 1] && y[0] == y[n - 1] && n > 2;
    if (closed) {
        const double first = length[1] - length[0];
        const double last = length[n - 1] - length[n - 2];
        const double wx = first == 0 ? 0 : (double(x[1]) - x[n - 2]) / first;
        const double wy = first == 0 ? 0 : (double(y[1]) - y[n - 2]) / first;
        const double e = last + first == 0 ? 0.5 : last / (last + first);
        tx[n - 1] = (1 - e) * sx[n - 2] + e * wx;
        ty[n - 1] = (1 - e) * sy[n - 2] + e * wy;
        tx[0] = tx[n - 1];
        ty[0] = ty[n - 1];
    } else if (n == 2) {
        // No inner tangent to mirror: both ends follow the one segment.
        tx[0] = tx[1] = sx[0];
        ty[0] = ty[1] = sy[0];
    } else {
        tx[0] = 2 * sx[0] - tx[1];
        ty[0] = 2 * sy[0] - ty[1];
        tx[n - 1] = 2 * sx[n - 2] - tx[n - 2];
        ty[n - 1] = 2 * sy[n - 2] - ty[n - 2];
    }
    for (int k = 0; k + 1 < n; ++k) {
        const double l = length[k + 1] - length[k];
        const float p[2] = {x[k], y[k]};
        const float c1[2] = {static_cast<float>(x[k] + tension * l * tx[k]), static_cast<float>(y[k] + tension * l * ty[k])};
        const float c2[2] = {static_cast<float>(x[k + 1] - 0.5 * l * tx[k + 1]),
                             static_cast<float>(y[k + 1] - 0.5 * l * ty[k + 1])};
        const float q[2] = {x[k + 1], y[k + 1]};
        if (callback) callback(user, p, c1, c2, q);
    }
    return n - 1;
}

float GLineAngle(float x1, float y1, float x2, float y2) {
    if (y1 == y2) return x1 < x2 ? 0.0f : 180.0f;
    const bool up = y1 >= y2;
    if (x1 == x2) return up ? 90.0f : 270.0f;
    const float r = std::atan((y2 - y1) / (x2 - x1)) * 57.29578f;
    if (up) return r > 0 ? 180 - r : -r;
    return r > 0 ? 360 - r : 180 - r;
}

float GPseudoAngle(float x, float y) {
    const float a = std::fabs(x), b = std::fabs(y);
    const bool steep = a < b;
    if (x >= 0 && y >= 0) return steep ? 2 - a / b : (x == 0 ? 0.0f : b / a);
    if (x < 0 && y >= 0) return steep ? 2 + a / b : 4 - b / a;
    if (x < 0) return steep ? 6 - a / b : 4 + b / a;
    return steep ? 6 + a / b : 8 - b / a;
}

float GAngleDistance(float a, float b, bool direction, bool fullTurn) {
    a = GRoundToDecimals(a, 2);
    b = GRoundToDecimals(b, 2);
    while (a > 360) a -= 360;
    while (a < 0) a += 360;
    while (b > 360) b -= 360;
    while (b < 0) b += 360;
    if (!fullTurn && std::fabs(a - b) <= 1e-10f) return 0;
    float d = direction ? b - a : a - b;
    if (d < 0) d += 360;
    return d;
}
float GAngleDistanceFull(float a, float b, bool direction) { return GAngleDistance(a, b, direction, true); }

float GInvertAngle(float a) {
    while (a > 360) a -= 360;
    return 360 - a;
}

float GSinDeg(int degrees) { return SineTable()[WholeTurnDegrees(degrees)]; }
float GCosDeg(int degrees) { return CosineTable()[WholeTurnDegrees(degrees)]; }

void GWrapRadians(float& a) { Wrap(a, kPi, kTurn); }
void GWrapDegrees(float& a) { Wrap(a, 180.0f, 360.0f); }
void GWrapGrads(float& a) { Wrap(a, 200.0f, 400.0f); }
float GRadToDeg(float r) { GWrapRadians(r); return r * 57.295776f; }
float GRadToGrad(float r) { GWrapRadians(r); return r * 63.661976f; }
float GDegToRad(float d) { GWrapDegrees(d); return d * 0.017453292f; }
float GDegToGrad(float d) { GWrapDegrees(d); return d * 1.1111112f; }
float GGradToRad(float g) { GWrapGrads(g); return g * 0.015707964f; }
float GGradToDeg(float g) { GWrapGrads(g); return g * 0.9f; }

float GAsinhF(float x) { return std::log(x + std::sqrt(x * x + 1)); }
float GAcoshF(float x) { return std::log(x + std::sqrt(x * x - 1)); }
float GAtanhF(float x) { return 0.5f * std::log((1 + x) / (1 - x)); }
float GAcothF(float x) { return 0.5f * std::log((x + 1) / (x - 1)); }
float GSechF(float x) { return 2 / (std::exp(x) + std::exp(-x)); }
float GCschF(float x) { return 2 / (std::exp(x) - std::exp(-x)); }
float GCothF(float x) { return 1 + 2 * std::exp(-x) / (std::exp(x) - std::exp(-x)); }

float GSin(float x, int unit) { return Forward(x, unit, [](float r) { return std::sin(r); }); }
float GCos(float x, int unit) { return Forward(x, unit, [](float r) { return std::cos(r); }); }
float GTan(float x, int unit) { return Forward(x, unit, [](float r) { return std::tan(r); }); }
float GCosec(float x, int unit) { return Forward(x, unit, [](float r) { return 1 / std::sin(r); }); }
float GSecant(float x, int unit) { return Forward(x, unit, [](float r) { return 1 / std::cos(r); }); }
float GCot(float x, int unit) { return Forward(x, unit, [](float r) { return 1 / std::tan(r); }); }
float GSinh(float x, int unit) { return Forward(x, unit, [](float r) { return std::sinh(r); }); }
float GCosh(float x, int unit) { return Forward(x, unit, [](float r) { return std::cosh(r); }); }
float GTanh(float x, int unit) { return Forward(x, unit, [](float r) { return std::tanh(r); }); }
float GCosech(float x, int unit) { return Forward(x, unit, [](float r) { return 1 / std::sinh(r); }); }
float GSech(float x, int unit) { return Forward(x, unit, [](float r) { return 1 / std::cosh(r); }); }
float GCoth(float x, int unit) { return Forward(x, unit, [](float r) { return 1 / std::tanh(r); }); }

float GAsin(float x, int unit) { return FromRadians(std::asin(x), unit); }
float GAcos(float x, int unit) { return FromRadians(std::acos(x), unit); }
float GAtan(float x, int unit) { return FromRadians(std::atan(x), unit); }
float GAcosec(float x, int unit) { return GAsin(1 / x, unit); }
float GAsecant(float x, int unit) { return GAcos(1 / x, unit); }
float GAcot(float x, int unit) { return GAtan(1 / x, unit); }
float GAsinh(float x, int unit) { return FromRadians(GAsinhF(x), unit); }
float GAcosh(float x, int unit) { return FromRadians(GAcoshF(x), unit); }
float GAtanh(float x, int unit) { return FromRadians(GAtanhF(x), unit); }
float GAcosech(float x, int unit) { return GAsinh(1 / x, unit); }
float GAsech(float x, int unit) { return GAcosh(1 / x, unit); }
float GAcoth(float x, int unit) { return GAtanh(1 / x, unit); }

float GRampLinear(float m, float t) {
    if (t <= m) return m < 1e-10f ? 0.0f : 0.5f * t / m;
    return 1 - m < 1e-10f ? 1.0f : 0.5f + 0.5f * (t - m) / (1 - m);
}
float GRampBias(float m, float t) {
    return std::pow(t, std::log(0.5f) / std::log(std::max(m, 1e-10f)));
}
float GRampSine(float m, float t) {
    const float p = GRampLinear(m, t);
    return (std::sin(p * 3.1415927f - 1.5707964f) + 1) * 0.5f;
}
float GRampCircleOut(float m, float t) {
    const float p = GRampLinear(m, t);
    return std::sqrt(1 - (p - 1) * (p - 1));
}
float GRampCircleIn(float m, float t) {
    const float p = GRampLinear(m, t);
    return 1 - std::sqrt(1 - p * p);
}
float GSpreadPad(float t) { return std::clamp(t, 0.0f, 1.0f); }
float GSpreadRepeat(float t) { return t >= 0 ? std::fmod(t, 1.0f) : 1 - std::fmod(-t, 1.0f); }
float GSpreadReflect(float t) {
    const float a = std::fabs(t);
    const float whole = std::floor(a);
    const bool odd = std::fmod(whole, 2.0f) == 1.0f;
    return odd ? 1 - std::fmod(a, 1.0f) : std::fmod(a, 1.0f);
}

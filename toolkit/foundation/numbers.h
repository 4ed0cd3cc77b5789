#pragma once
// The toolkit's numeric helpers: rounding, integer roots, angles in radians,
// degrees and grads with wrapping, trigonometric and hyperbolic functions in
// those units, direction tests, the gradient ramps and spreads, and the
// Catmull-Rom and spline curves. Single precision unless said otherwise.

#include <cstdint>

// Angle unit codes of the unit-aware functions.
enum GAngleUnit : int { kRadians = 0, kDegrees = 1, kGrads = 2 };

struct GNumPoint {
    float x = 0;
    float y = 0;
};

float GSqrtF(float x);
float GRoundToDecimals(float x, int decimals);
uint32_t GIntSqrt(uint32_t n);
uint32_t GIntSqrtByShifts(uint32_t n);
bool GNearlyEqual(double a, double b, double rel, double floor);
int GTurnDirection(const GNumPoint& a, const GNumPoint& b, const GNumPoint& c);
float GOrientation3(float x1, float y1, float x2, float y2, float x3, float y3);
bool GDeterminantIsNegative(float x1, float y1, float x2, float y2, float x3, float y3);
bool GDeterminantIsPositive(float x1, float y1, float x2, float y2, float x3, float y3);
// -1 outside, 0 on an edge line, 1 inside; box is left, top, right, bottom.
int GPointInConvexPolygon(const GNumPoint& p, const GNumPoint* vertices, int count, const float box[4]);
float GCatmullRomCurve(float t, const float* values, int count);

using GSplineSegmentCallback = void (*)(void* user, const float* p, const float* c1, const float* c2, const float* q);
int GSplineThroughPoints(const float* x, const float* y, int n, double tension, void* user,
                         GSplineSegmentCallback callback);

float GLineAngle(float x1, float y1, float x2, float y2);
float GPseudoAngle(float x, float y);
float GAngleDistance(float a, float b, bool direction, bool fullTurn);
float GAngleDistanceFull(float a, float b, bool direction);
float GInvertAngle(float a);
float GSinDeg(int degrees);
float GCosDeg(int degrees);
void GWrapRadians(float& a);
void GWrapDegrees(float& a);
void GWrapGrads(float& a);
float GRadToDeg(float r);
float GRadToGrad(float r);
float GDegToRad(float d);
float GDegToGrad(float d);
float GGradToRad(float g);
float GGradToDeg(float g);

float GAsinhF(float x);
float GAcoshF(float x);
float GAtanhF(float x);
float GAcothF(float x);
float GSechF(float x);
float GCschF(float x);
float GCothF(float x);

float GSin(float x, int unit);
float GCos(float x, int unit);
float GTan(float x, int unit);
float GCosec(float x, int unit);
float GSecant(float x, int unit);
float GCot(float x, int unit);
float GSinh(float x, int unit);
float GCosh(float x, int unit);
float GTanh(float x, int unit);
float GCosech(float x, int unit);
float GSech(float x, int unit);
float GCoth(float x, int unit);
float GAsin(float x, int unit);
float GAcos(float x, int unit);
float GAtan(float x, int unit);
float GAcosec(float x, int unit);
float GAsecant(float x, int unit);
float GAcot(float x, int unit);
float GAsinh(float x, int unit);
float GAcosh(float x, int unit);
float GAtanh(float x, int unit);
float GAcosech(float x, int unit);
float GAsech(float x, int unit);
float GAcoth(float x, int unit);

float GRampLinear(float m, float t);
float GRampBias(float m, float t);
float GRampSine(float m, float t);
float GRampCircleOut(float m, float t);
float GRampCircleIn(float m, float t);
// Clamps to 0..1.
float GSpreadPad(float t);
float GSpreadRepeat(float t);
float GSpreadReflect(float t);

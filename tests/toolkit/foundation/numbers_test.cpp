#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "toolkit/foundation/numbers.h"

namespace {

TEST(Numbers, RoundingAndRoots) {
    EXPECT_FLOAT_EQ(GRoundToDecimals(2.345f, 2), 2.35f);
    EXPECT_FLOAT_EQ(GRoundToDecimals(-0.004f, 2), -0.01f);
    EXPECT_FLOAT_EQ(GRoundToDecimals(-1.2f, 0), -2.0f);  // negative values go down
    EXPECT_FLOAT_EQ(GRoundToDecimals(1.25f, 1), 1.3f);
    const uint32_t roots[][2] = {{4294967295u, 65535}, {15, 3}, {16, 4}, {0, 0}, {1, 1}, {65536, 256}, {99, 9}};
    for (auto [n, root] : roots) {
        EXPECT_EQ(GIntSqrt(n), root) << n;
        EXPECT_EQ(GIntSqrtByShifts(n), root) << n;
    }
    for (uint32_t n = 0; n < 70000; n += 7) EXPECT_EQ(GIntSqrt(n), static_cast<uint32_t>(std::floor(std::sqrt(double(n)))));
    EXPECT_TRUE(GNearlyEqual(1.0, 1.0 + 1e-9, 1e-6, 0));
    EXPECT_FALSE(GNearlyEqual(1.0, 1.1, 1e-6, 0));
    EXPECT_TRUE(GNearlyEqual(3.4028234663852886e38, 3.4028234663852886e38, 0, 0));
    EXPECT_TRUE(GNearlyEqual(1e-12, 2e-12, 1e-3, 1e-8));
}

// Halves round up and values below zero round down, whatever their part
// after the point; zero keeps its sign, and what has no part after the
// point (infinities, values past float's whole numbers) stays as it is.
TEST(Numbers, RoundingToDecimalsAtItsEdges) {
    struct Case {
        float x;
        int decimals;
        float rounded;
    } const cases[] = {
        {2.5f, 0, 3.0f},         {2.4999998f, 0, 2.0f},    {0.5f, 0, 1.0f},     {-0.5f, 0, -1.0f},
        {-2.0f, 0, -2.0f},       {-0.25f, 1, -0.3f},       {7.0f, 0, 7.0f},     {16777216.0f, 0, 16777216.0f},
        {3.0e30f, 2, 3.0e30f},   {12345.0f, -1, 12350.0f}, {0.375f, 2, 0.38f},  {1.0e-9f, 8, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(GRoundToDecimals(c.x, c.decimals), c.rounded) << c.x << " to " << c.decimals;
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(GRoundToDecimals(inf, 2), inf);
    EXPECT_EQ(GRoundToDecimals(-inf, 2), -inf);
    EXPECT_TRUE(std::isnan(GRoundToDecimals(std::numeric_limits<float>::quiet_NaN(), 2)));
    EXPECT_TRUE(std::signbit(GRoundToDecimals(-0.0f, 2)));
    EXPECT_FALSE(std::signbit(GRoundToDecimals(0.0f, 2)));
    // Twelve and a third rounds down and twelve and two thirds up at every
    // count of decimals, through the powers of ten most asked for and past.
    for (int decimals = 0; decimals <= 10; ++decimals) {
        const double scale = std::pow(10.0, decimals);
        EXPECT_FLOAT_EQ(GRoundToDecimals(static_cast<float>((12 + 1.0 / 3) / scale), decimals),
                        static_cast<float>(12 / scale))
            << decimals;
        EXPECT_FLOAT_EQ(GRoundToDecimals(static_cast<float>((12 + 2.0 / 3) / scale), decimals),
                        static_cast<float>(13 / scale))
            << decimals;
    }
}

TEST(Numbers, LineAnglesAndPseudoAngles) {
    struct Case {
        float x1, y1, x2, y2, degrees;
    };
    const Case cases[] = {{0, 0, 1, 0, 0},    {1, 0, 0, 0, 180},  {0, 0, 0, -1, 90}, {0, 0, 0, 1, 270},
                          {0, 0, 1, -1, 45},  {0, 0, 1, 1, 315},  {0, 0, -1, -1, 135}, {0, 0, -1, 1, 225}};
    for (const Case& c : cases) EXPECT_NEAR(GLineAngle(c.x1, c.y1, c.x2, c.y2), c.degrees, 1e-4) << c.x2 << "," << c.y2;
    EXPECT_FLOAT_EQ(GPseudoAngle(0, 1), 2);
    EXPECT_FLOAT_EQ(GPseudoAngle(-1, 0), 4);
    EXPECT_FLOAT_EQ(GPseudoAngle(0, 0), 0);
    EXPECT_FLOAT_EQ(GPseudoAngle(0, -1), 6);
    // Monotonic over a full turn.
    float previous = -1;
    for (int d = 0; d < 360; d += 5) {
        const float v = GPseudoAngle(std::cos(d * 0.017453292f), std::sin(d * 0.017453292f));
        EXPECT_GT(v, previous) << d;
        previous = v;
    }
}

TEST(Numbers, AngleDistances) {
    EXPECT_FLOAT_EQ(GAngleDistance(90, 45, false, false), 45);
    EXPECT_FLOAT_EQ(GAngleDistance(90, 45, true, false), 315);
    EXPECT_FLOAT_EQ(GAngleDistance(360, 0, false, false), 360);
    EXPECT_FLOAT_EQ(GAngleDistance(360, 0, true, false), 0);
    EXPECT_FLOAT_EQ(GAngleDistance(370, 10, false, false), 0);
    EXPECT_FLOAT_EQ(GInvertAngle(450), 270);
}

TEST(Numbers, UnitAwareTrigonometry) {
    EXPECT_FLOAT_EQ(GSin(450, kDegrees), GSin(90, kDegrees));
    EXPECT_NEAR(GSin(90, kDegrees), 1, 1e-6);
    EXPECT_EQ(GSin(1, 3), 0);
    EXPECT_EQ(GAsin(1, 3), 0);
    EXPECT_NEAR(GAsin(1, kDegrees), 90, 1e-4);
    EXPECT_NEAR(GAsin(1, kGrads), 100, 1e-4);
    EXPECT_NEAR(GCos(100, kGrads), 0, 1e-6);
    EXPECT_NEAR(GCosec(30, kDegrees), 2, 1e-5);
    EXPECT_NEAR(GAcot(1, kDegrees), 45, 1e-4);
    EXPECT_NEAR(GAsinhF(std::sinh(0.7f)), 0.7f, 1e-5);
    EXPECT_NEAR(GAtanhF(std::tanh(0.3f)), 0.3f, 1e-5);
    EXPECT_NEAR(GSechF(0.5f), 1 / std::cosh(0.5f), 1e-6);
    EXPECT_NEAR(GCothF(0.5f), 1 / std::tanh(0.5f), 1e-5);
    float wrapped = 190;
    GWrapDegrees(wrapped);
    EXPECT_FLOAT_EQ(wrapped, -170);
    float bound = 180;
    GWrapDegrees(bound);
    EXPECT_FLOAT_EQ(bound, 180);
    EXPECT_NEAR(GDegToRad(270), -1.5707964f, 1e-6);
    EXPECT_NEAR(GGradToDeg(300), -90, 1e-5);
    EXPECT_EQ(GSinDeg(30), std::sin(30 * 0.017453292f));
    EXPECT_EQ(GSinDeg(390), GSinDeg(30));
    EXPECT_EQ(GCosDeg(-90), GCosDeg(270));
}

TEST(Numbers, RampsAndSpreads) {
    EXPECT_FLOAT_EQ(GSpreadReflect(1.25f), 0.75f);
    EXPECT_FLOAT_EQ(GSpreadRepeat(-0.25f), 0.75f);
    EXPECT_FLOAT_EQ(GSpreadRepeat(-1), 1);
    EXPECT_FLOAT_EQ(GSpreadReflect(2.25f), 0.25f);
    EXPECT_FLOAT_EQ(GRampLinear(0.5f, 0.25f), 0.25f);
    EXPECT_FLOAT_EQ(GRampLinear(0.25f, 0.25f), 0.5f);
    EXPECT_FLOAT_EQ(GRampLinear(0, 0), 0);
    EXPECT_FLOAT_EQ(GRampLinear(1, 1), 0.5f);
    EXPECT_FLOAT_EQ(GRampBias(0.25f, 0.25f), 0.5f);
    EXPECT_NEAR(GRampSine(0.5f, 0.5f), 0.5f, 1e-6);
    EXPECT_NEAR(GRampCircleOut(0.5f, 1), 1, 1e-6);
    EXPECT_NEAR(GRampCircleIn(0.5f, 1), 1, 1e-6);
}

TEST(Numbers, DirectionsAndPolygons) {
    EXPECT_EQ(GTurnDirection({0, 0}, {1, 0}, {1, 1}), -1);
    EXPECT_EQ(GTurnDirection({0, 0}, {1, 0}, {1, -1}), 1);
    EXPECT_EQ(GTurnDirection({0, 0}, {1, 0}, {2, 0}), 0);
    EXPECT_EQ(GOrientation3(0, 0, 1, 0, 0, 1), 1);
    EXPECT_TRUE(GDeterminantIsNegative(0, 0, 0, 1, 1, 0));
    const GNumPoint square[] = {{0, 0}, {0, 4}, {4, 4}, {4, 0}};
    const float box[4] = {0, 0, 4, 4};
    EXPECT_EQ(GPointInConvexPolygon({2, 2}, square, 4, box), 1);
    EXPECT_EQ(GPointInConvexPolygon({5, 2}, square, 4, box), -1);
    EXPECT_EQ(GPointInConvexPolygon({4, 2}, square, 4, box), 0);
}

TEST(Numbers, Curves) {
    const float values[] = {9, 1, 2, 4, 7};
    EXPECT_FLOAT_EQ(GCatmullRomCurve(0, values, 5), 1);
    EXPECT_FLOAT_EQ(GCatmullRomCurve(1, values, 5), 4);  // values[n - 2], nothing read past the end
    EXPECT_FLOAT_EQ(GCatmullRomCurve(0.5f, values, 3), 0);
    EXPECT_FLOAT_EQ(GCatmullRomCurve(2, values, 5), 4);

    struct Collected {
        std::vector<std::vector<float>> segments;
    } collected;
    auto collect = [](void* user, const float* p, const float* c1, const float* c2, const float* q) {
        static_cast<Collected*>(user)->segments.push_back({p[0], p[1], c1[0], c1[1], c2[0], c2[1], q[0], q[1]});
    };
    // Collinear evenly spaced points: every tangent is the unit direction.
    const float xs[] = {0, 1, 2, 3}, ys[] = {0, 0, 0, 0};
    EXPECT_EQ(GSplineThroughPoints(xs, ys, 4, 2.0, &collected, collect), 3);
    ASSERT_EQ(collected.segments.size(), 3u);
    EXPECT_FLOAT_EQ(collected.segments[1][2], 2);    // tension 2 clamps to 1: 1 + 1 x 1 x 1
    EXPECT_FLOAT_EQ(collected.segments[1][4], 1.5f);  // 2 - 0.5 x 1 x 1
    collected.segments.clear();
    EXPECT_EQ(GSplineThroughPoints(xs, ys, 4, 0.0, &collected, collect), 3);
    EXPECT_FLOAT_EQ(collected.segments[1][2], 1.125f);  // tension 0 becomes 0.125
    EXPECT_EQ(GSplineThroughPoints(xs, ys, 1, 0.5, nullptr, nullptr), 1);
    EXPECT_EQ(GSplineThroughPoints(xs, ys, 0, 0.5, nullptr, nullptr), 0);
}

}  // namespace

// The maps the sliders and knobs share: the three-point map and its
// inverse with their nudges off the ends, a value's place in an empty
// range, angle wrapping that keeps 360, and roundings that never reach an
// undefined conversion.

#include "toolkit/views/controls/lerp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "toolkit/views/controls/knob_angles.h"

namespace {

// The argument (t forward, x inverse), the knee k and the three points.
struct LerpCase {
    float in, k, a, b, c, expected;
};

TEST(SliderMaps, ThreePointMapAndItsInverse) {
    const LerpCase forward[] = {
        {0.25f, 0.5f, 0, 10, 30, 5},   // first part: a + (b - a) t / k
        {0.75f, 0.5f, 0, 10, 30, 20},  // second part: c - (c - b)(t - 1)/(k - 1)
        {0.5f, 0.5f, 0, 10, 30, 10},
        {0, 0, 0, 10, 30, 0},      // k at 0 is taken as 1e-10
        {0.5f, 0, 0, 10, 30, 20},  // then all of 0..1 is the second part
        {1, 1, 0, 10, 30, 10},     // k at 1: t = 1 is b
        {1.5f, 1, 0, 10, 30, 30},  // and past it c, not a division by nothing
    };
    for (const LerpCase& c : forward)
        EXPECT_NEAR(GLerp(c.in, c.k, c.a, c.b, c.c), c.expected, 1e-5) << c.in << " k " << c.k;

    const LerpCase inverse[] = {
        {5, 0.5f, 0, 10, 30, 0.25f},   {20, 0.5f, 0, 10, 30, 0.75f},
        {40, 0.5f, 0, 10, 30, 1.25f},  // not clamped
        {0, 0.5f, 0, 0, 100, 0},       // b on a: moved 1e-10 inside
        {50, 0.5f, 0, 0, 100, 0.75f},  {100, 0.5f, 0, 100, 100, 1},  // b on c, a hundred away from 0
        {50, 0.5f, 0, 100, 100, 0.25f},
    };
    for (const LerpCase& c : inverse) {
        const float got = GLerpInv(c.in, c.k, c.a, c.b, c.c);
        EXPECT_TRUE(std::isfinite(got)) << c.in;
        EXPECT_NEAR(got, c.expected, 1e-5) << c.in << " through " << c.a << ", " << c.b << ", " << c.c;
    }
}

TEST(SliderMaps, PlaceInRange) {
    EXPECT_FLOAT_EQ(GILerpInv(25, 0, 100), 0.25f);
    EXPECT_FLOAT_EQ(GILerpInv(-10, -20, 20), 0.25f);
    EXPECT_FLOAT_EQ(GILerpInv(5, 5, 5), 0.0f);
    EXPECT_EQ(GLerp(0.25f, GGeoPoint<float>(12, 111), GGeoPoint<float>(12, 12)), GGeoPoint<float>(12, 86.25f));
}

TEST(SliderMaps, WrappingKeepsBothEndsOfATurn) {
    struct Case {
        float angle, expected;
    };
    for (const Case c : {Case{0, 0}, {360, 360}, {720, 360}, {725, 5}, {-90, 270}, {-360, 0}, {45.5f, 45.5f}})
        EXPECT_FLOAT_EQ(GWrapAngle(c.angle), c.expected) << c.angle;
    for (float odd : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 1e30f,
                      -1e30f}) {
        const float wrapped = GWrapAngle(odd);
        EXPECT_GE(wrapped, 0.0f) << odd;
        EXPECT_LE(wrapped, 360.0f) << odd;
    }
}

TEST(SliderMaps, FloorToValueStaysDefined) {
    EXPECT_EQ(GFloorToLong(50.49), 50);
    EXPECT_EQ(GFloorToLong(-0.5), -1);
    EXPECT_EQ(GFloorToLong(std::nan("")), 0);
    EXPECT_EQ(GFloorToLong(1e300), std::numeric_limits<long>::max());
    EXPECT_EQ(GFloorToLong(-1e300), std::numeric_limits<long>::min());
}

}  // namespace

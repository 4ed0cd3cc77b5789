#include "engine/regions/fade_curve.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The curve's y at x, found independently by bisection on the Bezier parameter.
double BezierAt(double x, double x1, double y1, double x2, double y2) {
  auto coord = [](double t, double p1, double p2) {
    const double u = 1 - t;
    return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
  };
  double lo = 0, hi = 1;
  for (int i = 0; i < 60; ++i) {
    const double mid = (lo + hi) / 2;
    (coord(mid, x1, x2) < x ? lo : hi) = mid;
  }
  return coord((lo + hi) / 2, y1, y2);
}

TEST(FadeCurve, TheMiddleControlPointsGiveALinearFade) {
  CZEPTFadeCurve curve(0.5f, 0.5f, 0.5f, 0.5f);
  for (int i = 0; i < CZEPTFadeCurve::kPoints; ++i) EXPECT_EQ(curve.X(i), curve.Y(i)) << i;
  for (float x : {0.0f, 0.1f, 0.5f, 0.77f, 0.999f}) EXPECT_NEAR(curve.Value(x), x, 1e-6f);
}

TEST(FadeCurve, FollowsTheBezierCurveInAnyOrderOfLookups) {
  const float shapes[][4] = {{0.1f, 0.9f, 0.2f, 1.0f}, {0.8f, 0.0f, 1.0f, 0.3f}, {0.25f, 0.1f, 0.25f, 1.0f}};
  for (const auto& s : shapes) {
    CZEPTFadeCurve curve(s[0], s[1], s[2], s[3]);
    // Forward, backward and jumping lookups all go through the cached segment.
    for (float x : {0.0f, 0.05f, 0.3f, 0.31f, 0.9f, 0.2f, 0.6f, 0.01f, 0.99f}) {
      EXPECT_NEAR(curve.Value(x), BezierAt(x, s[0], s[1], s[2], s[3]), 2e-3) << x;
    }
  }
}

TEST(FadeCurve, EndsAtOneAndExtendsTheLastSegmentBeyond) {
  CZEPTFadeCurve curve(0.2f, 0.6f, 0.7f, 0.9f);
  EXPECT_NEAR(curve.Value(1.0f), 1.0f, 1e-6f);
  EXPECT_NEAR(curve.Y(63), 1.0f, 1e-6f);
  const float slope = (curve.Y(63) - curve.Y(62)) / (curve.X(63) - curve.X(62));
  EXPECT_NEAR(curve.Value(1.1f), curve.Y(62) + (1.1f - curve.X(62)) * slope, 1e-5f);
}

TEST(FadeCurve, FoldedControlValuesNeverGiveNonFiniteGains) {
  CZEPTFadeCurve curve(3.0f, 0.0f, -2.0f, 1.0f);
  for (float x = -0.5f; x <= 1.5f; x += 0.01f) EXPECT_TRUE(std::isfinite(curve.Value(x))) << x;
}

}  // namespace

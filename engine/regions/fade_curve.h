#pragma once
// A fade shape: the cubic Bezier curve from (0, 0) to (1, 1) with two control
// points, turned once into a 64-point table and evaluated by piecewise-linear
// lookup with a cached segment, so that evaluating it frame after frame costs
// almost nothing.

#include <cstdint>

class CZEPTFadeCurve {
 public:
  static constexpr int kPoints = 64;

  CZEPTFadeCurve(float x1, float y1, float x2, float y2);
  void Set(float x1, float y1, float x2, float y2);
  // The curve's y at x; x beyond the table extends its first or last segment.
  float Value(float x);

  float X(int i) const { return x_[i]; }
  float Y(int i) const { return y_[i]; }

 private:
  void CacheSegment(int k);

  float x_[kPoints];
  float y_[kPoints];
  float slope_[kPoints];
  int k_ = 0;
  float cachedSlope_ = 0;
  float cachedStartX_ = 0;
  float cachedEndX_ = 1.0f;
  float cachedY_ = 0;
  bool flat_ = false;
};

// The gain of one channel of a play region: a fade curve scaled between a
// start and an end gain over the region's span on the timeline.
struct SChannelFade {
  CZEPTFadeCurve curve{0.5f, 0.5f, 0.5f, 0.5f};
  float baseGain = 0.0f;
  float gainDelta = 1.0f;
  int32_t headOffset = 0;
  int32_t tailCut = 0;
  int32_t latencyShift = 0;
  float inverseSpan = 1.0f;
};

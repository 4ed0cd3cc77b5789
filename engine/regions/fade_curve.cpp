#include "engine/regions/fade_curve.h"

namespace {
// 1/63 in single precision: the table's parameter grows by this from point to point.
constexpr float kParameterStep = 0.015873017f;
}  // namespace

CZEPTFadeCurve::CZEPTFadeCurve(float x1, float y1, float x2, float y2) { Set(x1, y1, x2, y2); }

void CZEPTFadeCurve::Set(float x1, float y1, float x2, float y2) {
  float t = 0.0f;
  for (int i = 0; i < kPoints; ++i) {
    const float u = 1.0f - t;
    const float a = 3.0f * u * u * t;
    const float b = 3.0f * u * t * t;
    const float c = t * t * t;
    x_[i] = a * x1 + b * x2 + c;
    y_[i] = a * y1 + b * y2 + c;
    // Control values outside 0..1 can fold the curve back on itself; a
    // segment without width then gets no slope rather than an infinite one.
    const float width = i == 0 ? 0.0f : x_[i] - x_[i - 1];
    slope_[i] = width == 0.0f ? 0.0f : (y_[i] - y_[i - 1]) / width;
    t += kParameterStep;
  }
  CacheSegment(k_);
}

void CZEPTFadeCurve::CacheSegment(int k) {
  k_ = k;
  cachedSlope_ = slope_[k + 1];
  cachedStartX_ = x_[k];
  cachedEndX_ = x_[k + 1];
  cachedY_ = y_[k];
  flat_ = cachedSlope_ == 0.0f;
}

float CZEPTFadeCurve::Value(float x) {
  if (x >= cachedStartX_ && x < cachedEndX_) return flat_ ? cachedY_ : (x - cachedStartX_) * cachedSlope_ + cachedY_;
  int k = k_;
  while (x < x_[k] && k > 0) --k;
  while (x >= x_[k + 1] && k + 1 < kPoints - 1) ++k;
  CacheSegment(k);
  return flat_ ? y_[k] : (x - x_[k]) * slope_[k + 1] + y_[k];
}

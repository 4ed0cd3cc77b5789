#pragma once
// Sample-rate conversion as a chain of three-point (quadratic Lagrange)
// stages: 2:1 stages first while the ratio is above 3, then one stage at the
// exact reduced ratio.  Every stage keeps its state, so a stream converts
// block by block exactly as it would at once.

#include <cstdint>
#include <vector>

#include "engine/buffer.h"

class CZEPTResampleStage {
 public:
  // Input rate p to output rate q, reduced by the small primes up to 19.
  void Set(int32_t p, int32_t q);
  void Reset();

  int32_t P() const { return p_; }
  int32_t Q() const { return q_; }
  float Ratio() const { return ratio_; }
  bool IsUp() const { return up_; }

  // Converts `frames` samples (stride apart) into out (outStride apart, at
  // most outCapacity); answers the samples produced.  In may equal out when
  // the stage does not produce more samples than it reads.
  int32_t Run(const float* in, int32_t inStride, int32_t frames, float* out, int32_t outStride,
              int32_t outCapacity, float* peak);

 private:
  int32_t p_ = 0, q_ = 0;
  float step_ = 0.0f, ratio_ = 0.0f;
  bool up_ = false;
  float previous_ = 0.0f, beforePrevious_ = 0.0f;
  int32_t phase_ = 0;        // output index inside the current period
  int64_t periodBase_ = 0;   // first input of the period, relative to the next block
};

class CZEPTResampleChain {
 public:
  CZEPTResampleChain(int32_t inputRate, int32_t outputRate);

  int32_t StageCount() const { return static_cast<int32_t>(stages_.size()); }
  const CZEPTResampleStage& Stage(int32_t i) const { return stages_[static_cast<size_t>(i)]; }

  // Float views (type 5).  The output view's frames are set to the frames
  // produced; its frames on entry are its capacity, which must hold the
  // first stage's output, since later stages work in place.
  bool ConvertFloat(const SSampleView& in, SSampleView& out, float* peak);
  // 16-bit views of stride 1 or 2; other strides are refused.
  bool Convert16(const SSampleView& in, SSampleView& out, float* peak);
  // A bound on the output of converting that many frames.
  int64_t OutputSize(int64_t frames) const;
  void MapPositions(int32_t count, const int64_t* in, int64_t* out) const;
  void Reset();

 private:
  std::vector<CZEPTResampleStage> stages_;
  std::vector<float> scratch_;  // 16-bit conversions work in floats
};

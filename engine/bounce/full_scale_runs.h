#pragma once
// Clipping that a peak cannot show: a recording that was clipped before it
// reached us holds its samples at full scale, never above it. A run of
// kRunLength or more consecutive samples of one channel at full scale counts
// as clipping. Runs are followed across the blocks of a render.

#include <cstdint>

class CZEPTFullScaleRuns {
 public:
  static constexpr int32_t kRunLength = 3;
  // The largest 16-bit sample as a float; everything from there on is full
  // scale, also for files of more bits and for sums clipped by the output.
  static constexpr float kFullScale = 32767.0f / 32768.0f;

  void Reset();
  // Follows `frames` frames of interleaved stereo that start at `position`.
  void Scan(const float* interleaved, int32_t frames, int64_t position);
  // The first frame of the first run that reached the length; -1 for none.
  int64_t FirstRunPosition() const { return firstRun_; }

 private:
  int32_t runLength_[2] = {0, 0};
  int64_t runStart_[2] = {0, 0};
  int64_t firstRun_ = -1;
};

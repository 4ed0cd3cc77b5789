#include "engine/bounce/full_scale_runs.h"

#include <cmath>

void CZEPTFullScaleRuns::Reset() {
  runLength_[0] = runLength_[1] = 0;
  runStart_[0] = runStart_[1] = 0;
  firstRun_ = -1;
}

void CZEPTFullScaleRuns::Scan(const float* interleaved, int32_t frames, int64_t position) {
  for (int32_t frame = 0; frame < frames; ++frame) {
    for (int channel = 0; channel < 2; ++channel) {
      if (std::fabs(interleaved[2 * frame + channel]) < kFullScale) {
        runLength_[channel] = 0;
        continue;
      }
      if (runLength_[channel]++ == 0) runStart_[channel] = position + frame;
      if (runLength_[channel] == kRunLength && (firstRun_ < 0 || runStart_[channel] < firstRun_))
        firstRun_ = runStart_[channel];
    }
  }
}

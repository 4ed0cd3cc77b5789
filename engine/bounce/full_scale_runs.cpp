#include "engine/bounce/full_scale_runs.h"

#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

void CZEPTFullScaleRuns::Reset() {
  runLength_[0] = runLength_[1] = 0;
  runStart_[0] = runStart_[1] = 0;
  firstRun_ = -1;
}

namespace {

// Whether any sample of the block reaches full scale: one pass without a
// branch per sample, four samples to a compare where the processor can.
bool ReachesFullScale(const float* samples, int32_t count) {
  int32_t i = 0;
  int reached = 0;
#if defined(__SSE2__)
  const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
  const __m128 fullScale = _mm_set1_ps(CZEPTFullScaleRuns::kFullScale);
  __m128 any = _mm_setzero_ps();
  for (; i + 4 <= count; i += 4)
    any = _mm_or_ps(any, _mm_cmpge_ps(_mm_and_ps(_mm_loadu_ps(samples + i), magnitude), fullScale));
  reached = _mm_movemask_ps(any);
#endif
  for (; i < count; ++i) reached |= std::fabs(samples[i]) >= CZEPTFullScaleRuns::kFullScale;
  return reached != 0;
}

}  // namespace

void CZEPTFullScaleRuns::Scan(const float* interleaved, int32_t frames, int64_t position) {
  // Almost every block of a render stays below full scale, which ends any
  // run that was going on.
  if (frames > 0 && !ReachesFullScale(interleaved, 2 * frames)) {
    runLength_[0] = runLength_[1] = 0;
    return;
  }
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

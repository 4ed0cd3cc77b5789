#include "engine/non_finite_scrub.h"

#include <algorithm>
#include <cstring>

#include "engine/buffer.h"

namespace {

// Every exponent bit set: an infinity or a NaN. Read from the bits so that
// no compiler setting about floating point can fold the test away.
bool NotFinite(float x) {
  uint32_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  return (bits & 0x7f800000u) == 0x7f800000u;
}

}  // namespace

int32_t ScrubNonFinite(float* samples, int32_t frames, int32_t stride) {
  if (!samples || frames <= 0) return 0;
  const int32_t step = std::max<int32_t>(stride, 1);
  int32_t replaced = 0;
  for (int32_t i = 0; i < frames; ++i) {
    float& x = samples[static_cast<ptrdiff_t>(i) * step];
    if (NotFinite(x)) {
      x = 0.0f;
      ++replaced;
    }
  }
  return replaced;
}

int32_t ScrubNonFinite(CZEPTBuffer* buffer, int32_t frames) {
  if (!buffer || !buffer->view.data || buffer->view.type != kSampleFloat32) return 0;
  const int32_t n = buffer->view.frames > 0 ? std::min(frames, buffer->view.frames) : frames;
  return ScrubNonFinite(static_cast<float*>(buffer->view.data), n, buffer->view.stride);
}

#pragma once
// The mixer's SSE kernel: up to four inputs added with linearly moving gains
// to one or two outputs, each scaled first by an accumulate factor. Frame f
// (counted from 1) gets the gain start + f x increment, computed afresh per
// frame rather than accumulated, so four frames run side by side.

namespace dsp {

constexpr int kMaxMixInputs = 4;
constexpr int kMaxMixOutputs = 2;

// False where this build has no vector unit for the kernel.
bool MixKernelsAvailable();

// For o < outputs (1 or 2) and f < frames:
//   out[o][f] = out[o][f] x a + the sum over i < count (1 to kMaxMixInputs),
//               in that order, of (start[o][i] + (f + 1) x increment[o][i]) x in[i][f].
void MixRamped(float* const* out, int outputs, float a, const float* const* in, int count,
               const float (*start)[kMaxMixInputs], const float (*increment)[kMaxMixInputs], long frames);

}  // namespace dsp

#pragma once
// The whole-block loops of the compressor engine, four samples at a time:
// scaling with its peak, peak magnitudes and the detector's max combination.
// Each gives exactly the result of the plain per-sample loop it replaces:
// the same products, and maxima that pass over NaN as std::max does.

namespace dsp {

// The largest |x[j]|, NaN samples passed over; 0 for an empty block.
float PeakMagnitude(const float* x, long n);

// out[j] = x[j] x gain; answers the largest |out[j]| (NaN passed over).
// out may be x.
float ScaleWithPeak(const float* x, float gain, float* out, long n);

// acc[j] = std::max(|acc[j]|, |x[j]|): a NaN in x leaves |acc[j]|, a NaN in
// acc stays.
void MaxMagnitude(const float* x, float* acc, long n);

// Sets every non-finite y[j] to 0; answers the largest magnitude left.
float ClearNonFiniteWithPeak(float* y, long n);

}  // namespace dsp

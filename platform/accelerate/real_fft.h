#pragma once

#include <cstddef>
#include <memory>

#include "platform/accelerate/split_complex.h"

namespace platform::accelerate {

// Real FFTs of every power-of-two size up to the size given at set-up.
//
// The signal side of a transform is a real signal of N = 2^log2n samples
// held in a SplitComplex of N/2 elements: even samples in the real array,
// odd samples in the imaginary array. The spectrum side is the packed half
// spectrum (DC in realp[0], Nyquist in imagp[0]).
//
// Forward yields twice the discrete Fourier transform
// X[k] = sum x[n] e^(-2 pi i k n / N); Inverse is unscaled, so a forward
// transform followed by an inverse one multiplies the signal by 2N.
//
// All planning and all scratch memory happen in Setup; the transforms
// allocate nothing and take no lock. One object serves one thread at a time.
// Plans are made once per process for each size (and rigour) and shared by
// every object, each running them on buffers of its own; a second set-up of
// a size plans nothing.
class RealFft {
 public:
  static constexpr unsigned kMaxLog2n = 24;

  // How the largest size is planned. Measuring tries the candidate
  // algorithms on this machine and keeps the fastest: the first set-up of a
  // size in a process takes a noticeable moment, later ones of the same size
  // reuse what was learnt and are as quick as estimating. Smaller sizes are
  // always estimated. A measured plan may compute in another order, so its
  // results can differ from an estimated one's in the last float bits.
  enum class Planning { kEstimated, kMeasuredLargest };

  RealFft();
  ~RealFft();
  RealFft(const RealFft&) = delete;
  RealFft& operator=(const RealFft&) = delete;

  // Plans sizes 2^1 .. 2^maxLog2n (those not planned yet in this process). Returns false (and serves nothing) when
  // maxLog2n is 0 or above kMaxLog2n, or when planning fails.
  bool Setup(unsigned maxLog2n, Planning planning = Planning::kEstimated);
  bool IsReady() const;
  // How many plans the process holds for all objects together.
  static std::size_t SharedPlanCount();
  unsigned MaxLog2n() const;

  // log2n must lie in 1 .. MaxLog2n(); other sizes leave the data untouched
  // and return false.
  bool Forward(const SplitComplex& in, const SplitComplex& out, unsigned log2n);
  bool Inverse(const SplitComplex& in, const SplitComplex& out, unsigned log2n);
  // Forward from the 2^log2n samples in time order, as a caller holds them,
  // without first splitting them into even and odd halves.
  bool ForwardSamples(const float* samples, const SplitComplex& out, unsigned log2n);
  // Inverse into 2^log2n samples in time order: the same values as Inverse
  // followed by SplitToInterleaved, without the two reorderings.
  bool InverseSamples(const SplitComplex& in, float* samples, unsigned log2n);

  // For callers that work on the bins themselves: the transforms' own
  // spectrum buffer, 2^(maxLog2n-1) + 1 bins as (re, im) pairs, with no
  // packing and no doubling. ForwardSamplesToBins leaves there the plain DFT
  // X[0 .. N/2] of 2^log2n samples; InverseBinsToSamples reads N/2 + 1 bins
  // from there (whose contents it then leaves undefined), takes the
  // imaginary parts of bins 0 and N/2 as 0, and writes the unscaled
  // inverse: N times the signal. Null before a successful Setup. Samples on
  // a 64-byte boundary spare a copy each way; others are copied.
  float* Bins();
  bool ForwardSamplesToBins(const float* samples, unsigned log2n);
  bool InverseBinsToSamples(float* samples, unsigned log2n);

 private:
  bool CanUseInPlaceOfSignal(const float* samples) const;
  void TransformSignal(const SplitComplex& out, unsigned log2n);
  void TransformSpectrum(const SplitComplex& in, unsigned log2n);

  struct Plans;
  std::unique_ptr<Plans> plans_;
};

}  // namespace platform::accelerate

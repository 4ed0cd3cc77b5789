#pragma once

namespace platform::accelerate {

// A complex array kept as two separate float arrays. For the spectrum of a
// real signal of N samples each array has N/2 elements and element 0 is
// packed: the DC term sits in the real part, the Nyquist term in the
// imaginary part.
struct SplitComplex {
  float* realp = nullptr;
  float* imagp = nullptr;
};

}  // namespace platform::accelerate

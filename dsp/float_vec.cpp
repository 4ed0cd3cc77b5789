#include "dsp/float_vec.h"

#include "platform/accelerate/vector_ops.h"

void CFloatVec::Subtract(const float* a, const float* b, float* out, unsigned long n) {
    platform::accelerate::Subtract(a, b, out, n);
}

void CFloatVec::Ramp(float start, float end, float* out, unsigned long n) {
    if (n == 0) return;
    const float step = static_cast<float>((static_cast<double>(end) - start) / static_cast<double>(n));
    platform::accelerate::Ramp(start, step, out, n);
}

#pragma once
// Whole-array float operations for the plug-ins' block loops.

class CFloatVec {
public:
    // out[i] = a[i] - b[i]; out may be a or b.
    static void Subtract(const float* a, const float* b, float* out, unsigned long n);
    // out[i] = start + i x (end - start) / n: `end` itself is not reached.
    static void Ramp(float start, float end, float* out, unsigned long n);
};

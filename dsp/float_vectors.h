#pragma once
// Vectors of four and eight floats as the compiler's vector extension has
// them, the types through which they are read from and written to samples of
// no particular alignment, and the eight-by-eight transpose the lane loops
// use. Written with the vector extension alone so that both compilers build
// it; eight-lane code runs only in functions compiled for AVX.

namespace float_vectors {

using TFloat4 = float __attribute__((vector_size(16)));
using TFloat8 = float __attribute__((vector_size(32)));
typedef float TFloat4Samples __attribute__((vector_size(16), aligned(4), may_alias));
typedef float TFloat8Samples __attribute__((vector_size(32), aligned(4), may_alias));

template <class V>
struct TSamplesOf;
template <>
struct TSamplesOf<TFloat4> {
    using Type = TFloat4Samples;
};
template <>
struct TSamplesOf<TFloat8> {
    using Type = TFloat8Samples;
};

// Eight vectors of eight lanes into eight vectors of eight lanes with rows
// and columns swapped: lane l of vector i becomes lane i of vector l.
[[gnu::always_inline]] inline void Transpose8(TFloat8* v) {
    TFloat8 t[8], u[8];
    for (int i = 0; i < 8; i += 2) {
        t[i] = __builtin_shufflevector(v[i], v[i + 1], 0, 8, 1, 9, 4, 12, 5, 13);
        t[i + 1] = __builtin_shufflevector(v[i], v[i + 1], 2, 10, 3, 11, 6, 14, 7, 15);
    }
    for (int i = 0; i < 8; i += 4) {
        u[i] = __builtin_shufflevector(t[i], t[i + 2], 0, 1, 8, 9, 4, 5, 12, 13);
        u[i + 1] = __builtin_shufflevector(t[i], t[i + 2], 2, 3, 10, 11, 6, 7, 14, 15);
        u[i + 2] = __builtin_shufflevector(t[i + 1], t[i + 3], 0, 1, 8, 9, 4, 5, 12, 13);
        u[i + 3] = __builtin_shufflevector(t[i + 1], t[i + 3], 2, 3, 10, 11, 6, 7, 14, 15);
    }
    for (int i = 0; i < 4; ++i) {
        v[i] = __builtin_shufflevector(u[i], u[i + 4], 0, 1, 2, 3, 8, 9, 10, 11);
        v[i + 4] = __builtin_shufflevector(u[i], u[i + 4], 4, 5, 6, 7, 12, 13, 14, 15);
    }
}

}  // namespace float_vectors

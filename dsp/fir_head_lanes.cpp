#include "dsp/fir_head_lanes.h"

#include "dsp/float_vectors.h"

namespace dsp {

namespace {

// Several consecutive outputs side by side, lane k holding output i + k:
// every lane does the plain form's multiplications and additions in the
// plain form's order. The build targets no fused multiply-add, so none
// merges a product into its sum.
using V4 = float_vectors::TFloat4;
using V8 = float_vectors::TFloat8;
using float_vectors::TSamplesOf;

// Settled before main runs, so that no render thread asks the processor.
const bool kHasAvx = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx") != 0;
}();

float PlainOutput(const float* reversed, long count, const float* x) {
    float s[8] = {};
    long k = 0;
    for (; k + 8 <= count; k += 8)
        for (int j = 0; j < 8; ++j) s[j] += reversed[k + j] * x[k + j];
    for (; k < count; ++k) s[0] += reversed[k] * x[k];
    return ((s[0] + s[1]) + (s[2] + s[3])) + ((s[4] + s[5]) + (s[6] + s[7]));
}

// Vectors go by reference: eight-lane ones must not be returned from code
// built without AVX.
template <class V>
[[gnu::always_inline]] inline void Load(V& v, const float* p) {
    v = *reinterpret_cast<const typename TSamplesOf<V>::Type*>(p);
}

template <class V>
[[gnu::always_inline]] inline void Store(float* p, const V& v) {
    *reinterpret_cast<typename TSamplesOf<V>::Type*>(p) = v;
}

// Every lane the tap itself (not tap plus zero, which would lose a
// negative zero's sign).
template <class V>
[[gnu::always_inline]] inline void Splat(V& v, float h) {
    for (unsigned j = 0; j < sizeof(V) / sizeof(float); ++j) v[j] = h;
}

template <class V>
[[gnu::always_inline]] inline void AddProduct(V& sum, float tap, const float* x) {
    V h, samples;
    Splat(h, tap);
    Load(samples, x);
    const V product = h * samples;
    sum = sum + product;
}

// As many consecutive outputs as V has lanes, from the windows at x on.
template <class V>
[[gnu::always_inline]] inline void LaneOutputs(const float* reversed, long count, const float* x, float* out) {
    V s[8] = {};
    long k = 0;
    for (; k + 8 <= count; k += 8)
        for (int j = 0; j < 8; ++j) AddProduct(s[j], reversed[k + j], x + k + j);
    for (; k < count; ++k) AddProduct(s[0], reversed[k], x + k);
    Store(out, ((s[0] + s[1]) + (s[2] + s[3])) + ((s[4] + s[5]) + (s[6] + s[7])));
}

void RunPlain(const float* reversed, long count, const float* first, float* out, long frames) {
    for (long i = 0; i < frames; ++i) out[i] = PlainOutput(reversed, count, first + i);
}

void RunFour(const float* reversed, long count, const float* first, float* out, long frames) {
    long i = 0;
    for (; i + 4 <= frames; i += 4) LaneOutputs<V4>(reversed, count, first + i, out + i);
    RunPlain(reversed, count, first + i, out + i, frames - i);
}

// Eight-lane vectors stay inside this function: they must not cross a call
// into code built without AVX.
__attribute__((target("avx"))) void RunEight(const float* reversed, long count, const float* first, float* out,
                                             long frames) {
    long i = 0;
    for (; i + 8 <= frames; i += 8) LaneOutputs<V8>(reversed, count, first + i, out + i);
    for (; i + 4 <= frames; i += 4) LaneOutputs<V4>(reversed, count, first + i, out + i);
    for (; i < frames; ++i) out[i] = PlainOutput(reversed, count, first + i);
}

}  // namespace

bool FirHeadHasEightLanes() { return kHasAvx; }

void RunFirHead(const float* reversed, long count, const float* first, float* out, long frames,
                EFirHeadWidth width) {
    if (frames <= 0) return;
    switch (width) {
    case EFirHeadWidth::kOne: RunPlain(reversed, count, first, out, frames); return;
    case EFirHeadWidth::kFour: RunFour(reversed, count, first, out, frames); return;
    case EFirHeadWidth::kEight:
    case EFirHeadWidth::kBest:
        if (kHasAvx)
            RunEight(reversed, count, first, out, frames);
        else
            RunFour(reversed, count, first, out, frames);
        return;
    }
}

}  // namespace dsp

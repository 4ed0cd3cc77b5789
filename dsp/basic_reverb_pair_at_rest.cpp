#include "dsp/basic_reverb_pair_at_rest.h"

#include <cstdint>
#include <limits>
#include <utility>

#include "dsp/float_vectors.h"

namespace basic_reverb {
namespace {

using float_vectors::TFloat4;
using float_vectors::TFloat8;

template <int W>
struct TWidth;
template <>
struct TWidth<4> {
    using V = TFloat4;
};
template <>
struct TWidth<8> {
    using V = TFloat8;
};

// Helpers take and give vectors by reference: they are inlined into the
// eight-lane loop, compiled for AVX, whose vectors the default calling
// convention does not pass.
template <class V>
[[gnu::always_inline]] inline void Splat(V& v, float value) {
    for (int l = 0; l < static_cast<int>(sizeof(V) / sizeof(float)); ++l) v[l] = value;
}

template <class V>
[[gnu::always_inline]] inline void Load(V& v, const float* p) {
    v = *reinterpret_cast<const typename float_vectors::TSamplesOf<V>::Type*>(p);
}

template <class V>
[[gnu::always_inline]] inline void Store(float* p, const V& v) {
    *reinterpret_cast<typename float_vectors::TSamplesOf<V>::Type*>(p) = v;
}

template <class V>
struct TBitsOf;
template <>
struct TBitsOf<TFloat4> {
    using Type = int32_t __attribute__((vector_size(16)));
};
template <>
struct TBitsOf<TFloat8> {
    using Type = int32_t __attribute__((vector_size(32)));
};

// Non-finite input samples become silence, as FiniteOrSilence has them.
template <class V>
[[gnu::always_inline]] inline void Guard(V& x, const V& largest) {
    using Bits = typename TBitsOf<V>::Type;
    const Bits magnitude = __builtin_bit_cast(Bits, x) & std::numeric_limits<int32_t>::max();
    const Bits finite = __builtin_bit_cast(V, magnitude) <= largest;
    x = __builtin_bit_cast(V, __builtin_bit_cast(Bits, x) & finite);
}

// One all-pass section over a group, each lane doing the per-sample
// arithmetic; the two runs do not overlap.
template <class V>
[[gnu::always_inline]] inline void AllPass(float* a, float* b, const V& gain) {
    V va, vb;
    Load(va, a);
    Load(vb, b);
    vb = vb - gain * va;
    va = va + gain * vb;
    Store(b, vb);
    Store(a, va);
}

// Sample q's left and right ends in lanes 0 and 1; lanes 2 and 3 repeat
// them, so they run the very same filters and nobody reads them.
template <int W, int Q, class V>
[[gnu::always_inline]] inline TFloat4 PairAt(const V& left, const V& right) {
    return __builtin_shufflevector(left, right, Q, W + Q, Q, W + Q);
}

// The tone filters for the group's samples in order: the low pass of the
// line's end, the high pass taken as the low pass less its own slow
// follower. Only these recursions wait on the sample before.
template <int W, class V, int... Q>
[[gnu::always_inline]] inline void Recurse(const V& endL, const V& endR, TFloat4& lowPass, TFloat4& highPassReference,
                                           const TFloat4& highCut, const TFloat4& lowCut, TFloat4* h,
                                           std::integer_sequence<int, Q...>) {
    ((lowPass = lowPass + (PairAt<W, Q>(endL, endR) - lowPass) * highCut, h[Q] = lowPass - highPassReference,
      highPassReference = highPassReference + lowCut * h[Q]),
     ...);
}

// Four samples' pairs into the left channel's four and the right's.
[[gnu::always_inline]] inline void Split(const TFloat4* h, TFloat4& left, TFloat4& right) {
    const TFloat4 h01 = __builtin_shufflevector(h[0], h[1], 0, 4, 1, 5);
    const TFloat4 h23 = __builtin_shufflevector(h[2], h[3], 0, 4, 1, 5);
    left = __builtin_shufflevector(h01, h23, 0, 1, 4, 5);
    right = __builtin_shufflevector(h01, h23, 2, 3, 6, 7);
}

[[gnu::always_inline]] inline void Split(const TFloat4* h, TFloat8& left, TFloat8& right) {
    TFloat4 l0, r0, l1, r1;
    Split(h, l0, r0);
    Split(h + 4, l1, r1);
    left = __builtin_shufflevector(l0, l1, 0, 1, 2, 3, 4, 5, 6, 7);
    right = __builtin_shufflevector(r0, r1, 0, 1, 2, 3, 4, 5, 6, 7);
}

// Each sample's head takes the feedback of the sample before it: the last
// of the group before, then this group's but its last.
[[gnu::always_inline]] inline void Delayed(const TFloat4& before, const TFloat4& now, TFloat4& out) {
    out = __builtin_shufflevector(before, now, 3, 4, 5, 6);
}

[[gnu::always_inline]] inline void Delayed(const TFloat8& before, const TFloat8& now, TFloat8& out) {
    out = __builtin_shufflevector(before, now, 7, 8, 9, 10, 11, 12, 13, 14);
}

template <int W>
[[gnu::always_inline]] inline long RunGroups(const TChannelTaps taps[2], const TPairAtRestGains& k,
                                             TPairFilters& filters, const float* xl, const float* xr, float* yl,
                                             float* yr, long n) {
    using V = typename TWidth<W>::V;
    V gain, antiDenormal, feedbackGain, dryGain[2], mix[2], lastFeedback[2], largest;
    Splat(largest, std::numeric_limits<float>::max());
    Splat(gain, k.allPass);
    Splat(antiDenormal, k.antiDenormal);
    Splat(feedbackGain, k.feedback);
    TFloat4 highCut, lowCut;
    Splat(highCut, k.highCut);
    Splat(lowCut, k.lowCut);
    // Locals, so that the stores into the lines need not reload them.
    float* head[2];
    float* copy[2];
    float* a[2][4];
    float* b[2][4];
    for (int c = 0; c < 2; ++c) {
        Splat(dryGain[c], k.dryGain[c]);
        Splat(mix[c], k.mix[c]);
        Splat(lastFeedback[c], filters.feedback[c]);
        head[c] = taps[c].head;
        copy[c] = taps[c].copy;
        for (int j = 0; j < 4; ++j) {
            a[c][j] = taps[c].a[j];
            b[c][j] = taps[c].b[j];
        }
    }
    const float* const x[2] = {xl, xr};
    float* const y[2] = {yl, yr};
    TFloat4 lowPass = {filters.lowPass[0], filters.lowPass[1], filters.lowPass[0], filters.lowPass[1]};
    TFloat4 highPassReference = {filters.highPassReference[0], filters.highPassReference[1],
                                 filters.highPassReference[0], filters.highPassReference[1]};
    // A group's sections in the plain loop's order of sections.
    const auto sections = [&](long at) {
        for (int j = 3; j >= 0; --j)
            for (int c = 0; c < 2; ++c) AllPass(a[c][j] + at, b[c][j] + at, gain);
    };
    long i = 0;
    if (n >= W) sections(0);
    for (; i + W <= n; i += W) {
        // Both inputs before any output: they may share buffers.
        V dry[2];
        for (int c = 0; c < 2; ++c) {
            Load(dry[c], x[c] + i);
            Guard(dry[c], largest);
        }
        // The next group's sections run a group ahead of the heads and
        // copies. Their reads wait for the sections' stores just before
        // them, partly overlapping, to leave the store queue; ahead, that
        // wait overlaps this group's recursions instead of holding up the
        // next group's.
        if (i + 2 * W <= n) sections(i + W);
        V endL, endR;
        Load(endL, b[0][0] + i);
        Load(endR, b[1][0] + i);
        TFloat4 h[W];
        Recurse<W>(endL, endR, lowPass, highPassReference, highCut, lowCut, h, std::make_integer_sequence<int, W>());
        V wet[2];
        Split(h, wet[0], wet[1]);
        for (int c = 0; c < 2; ++c) {
            const V u = dry[c] + antiDenormal;
            const V feedback = feedbackGain * wet[c];
            V before;
            Delayed(lastFeedback[c], feedback, before);
            const V headValue = before + u;
            lastFeedback[c] = feedback;
            Store(head[c] + i, headValue);
            Store(copy[c] + i, headValue);
            Store(y[c] + i, V(dryGain[c] * u + wet[c] * mix[c]));
        }
    }
    for (int c = 0; c < 2; ++c) {
        filters.lowPass[c] = lowPass[c];
        filters.highPassReference[c] = highPassReference[c];
        filters.feedback[c] = lastFeedback[c][W - 1];
    }
    return i;
}

const bool kHasAvx = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx") != 0;
}();

[[gnu::target("avx")]] long RunEight(const TChannelTaps taps[2], const TPairAtRestGains& gains,
                                     TPairFilters& filters, const float* xl, const float* xr, float* yl, float* yr,
                                     long n) {
    return RunGroups<8>(taps, gains, filters, xl, xr, yl, yr, n);
}

long RunFour(const TChannelTaps taps[2], const TPairAtRestGains& gains, TPairFilters& filters, const float* xl,
             const float* xr, float* yl, float* yr, long n) {
    return RunGroups<4>(taps, gains, filters, xl, xr, yl, yr, n);
}

}  // namespace

long RunPairAtRest(const TChannelTaps taps[2], const TPairAtRestGains& gains, TPairFilters& filters,
                   const float* xl, const float* xr, float* yl, float* yr, long n, int largestGroup) {
    if (largestGroup >= 8 && kHasAvx) return RunEight(taps, gains, filters, xl, xr, yl, yr, n);
    return RunFour(taps, gains, filters, xl, xr, yl, yr, n);
}

}  // namespace basic_reverb

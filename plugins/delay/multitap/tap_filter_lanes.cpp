#include "plugins/delay/multitap/tap_filter_lanes.h"
#include "plugins/delay/multitap/float_vectors.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace multitap {

namespace {

using V4 = TFloat4;
using V8 = TFloat8;

// Settled before main runs, so that no render thread asks the processor.
const bool kHasAvx = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx") != 0;
}();

// Rows of samples (one row per lane) into columns (one vector per sample),
// and back: the transposition is its own inverse.
[[gnu::always_inline]] inline void Transpose(V4* v) {
    const V4 t0 = __builtin_shufflevector(v[0], v[1], 0, 4, 1, 5);
    const V4 t1 = __builtin_shufflevector(v[0], v[1], 2, 6, 3, 7);
    const V4 t2 = __builtin_shufflevector(v[2], v[3], 0, 4, 1, 5);
    const V4 t3 = __builtin_shufflevector(v[2], v[3], 2, 6, 3, 7);
    v[0] = __builtin_shufflevector(t0, t2, 0, 1, 4, 5);
    v[1] = __builtin_shufflevector(t0, t2, 2, 3, 6, 7);
    v[2] = __builtin_shufflevector(t1, t3, 0, 1, 4, 5);
    v[3] = __builtin_shufflevector(t1, t3, 2, 3, 6, 7);
}

[[gnu::always_inline]] inline void Transpose(V8* v) {
    V8 t[8], u[8];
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

// Whole vectors from and to samples of no particular alignment.
template <class V>
using TUnaligned = typename TSamplesOf<V>::Type;

template <class V>
[[gnu::always_inline]] inline void Load(V& v, const float* p) {
    v = *reinterpret_cast<const TUnaligned<V>*>(p);
}

template <class V>
[[gnu::always_inline]] inline void Store(float* p, const V& v) {
    *reinterpret_cast<TUnaligned<V>*>(p) = v;
}

template <class V>
struct TLaneBiquad {
    V b0, b1, b2, a1, a2, direct, z1, z2;
};

// Transposed direct form II, as the plain form writes it. Vectors go by
// reference: the eight-lane ones must not cross a call outside the AVX code.
template <class V>
[[gnu::always_inline]] inline void Step(TLaneBiquad<V>& s, V& io) {
    const V x = io;
    const V y = s.b0 * x + s.z1;
    s.z1 = s.b1 * x + s.z2 - s.a1 * y;
    s.z2 = s.b2 * x - s.a2 * y;
    io = y + s.direct * x;
}

template <class V, int First, int Second, bool Parallel>
[[gnu::always_inline]] inline void Chain(TLaneBiquad<V>* s, V& io) {
    V a = io;
    for (int i = 0; i < First; ++i) Step(s[i], a);
    V b = Parallel ? io : a;
    for (int i = 0; i < Second; ++i) Step(s[First + i], b);
    io = Parallel ? a + b : b;
}

// Section i of a chain whose first sections number First, counted through
// the first ones and on into the second ones (each kind holds two).
template <int First>
const TBiquad& SectionOf(const TFilterChain& c, int i) {
    const TBiquad* sections[4] = {&c.first[0], &c.first[1], &c.second[0], &c.second[1]};
    return *sections[i < First ? i : 2 + i - First];
}

template <int First>
TBiquadMemory& MemoryOf(const TFilterChain& c, int i) {
    TBiquadMemory* memories[4] = {c.firstMemory[0], c.firstMemory[1], c.secondMemory[0], c.secondMemory[1]};
    return *memories[i < First ? i : 2 + i - First];
}

// Up to W chains of one shape; missing lanes filter silence with zero
// coefficients and are thrown away.
template <class V, int First, int Second, bool Parallel>
[[gnu::always_inline]] inline void RunLanes(TFilterChain* const* chains, int used, long n) {
    constexpr int W = int(sizeof(V) / sizeof(float));
    constexpr int kSections = First + Second;
    alignas(32) float values[8][kSections > 0 ? kSections : 1][8] = {};
    for (int l = 0; l < used; ++l) {
        const TFilterChain& c = *chains[l];
        for (int i = 0; i < kSections; ++i) {
            const TBiquad& q = SectionOf<First>(c, i);
            const TBiquadMemory& m = MemoryOf<First>(c, i);
            const float fields[8] = {q.b0, q.b1, q.b2, q.a1, q.a2, q.direct, m.z1, m.z2};
            for (int f = 0; f < 8; ++f) values[f][i][l] = fields[f];
        }
    }
    TLaneBiquad<V> s[kSections > 0 ? kSections : 1];
    for (int i = 0; i < kSections; ++i) {
        V* fields[8] = {&s[i].b0, &s[i].b1, &s[i].b2, &s[i].a1, &s[i].a2, &s[i].direct, &s[i].z1, &s[i].z2};
        for (int f = 0; f < 8; ++f) std::memcpy(fields[f], values[f][i], sizeof(V));
    }
    // Missing lanes read the first lane's samples and store nothing: their
    // zero coefficients make whatever they compute harmless.
    float* rows[W];
    for (int l = 0; l < W; ++l) rows[l] = chains[l < used ? l : 0]->samples;

    long j = 0;
    for (; j + W <= n; j += W) {
        V v[W];
        for (int l = 0; l < W; ++l) Load(v[l], rows[l] + j);
        Transpose(v);
        for (int k = 0; k < W; ++k) Chain<V, First, Second, Parallel>(s, v[k]);
        Transpose(v);
        for (int l = 0; l < used; ++l) Store(rows[l] + j, v[l]);
    }
    for (; j < n; ++j) {
        alignas(32) float column[W] = {};
        for (int l = 0; l < used; ++l) column[l] = rows[l][j];
        V x;
        std::memcpy(&x, column, sizeof(V));
        Chain<V, First, Second, Parallel>(s, x);
        std::memcpy(column, &x, sizeof(V));
        for (int l = 0; l < used; ++l) rows[l][j] = column[l];
    }

    for (int i = 0; i < kSections; ++i) {
        std::memcpy(values[6][i], &s[i].z1, sizeof(V));
        std::memcpy(values[7][i], &s[i].z2, sizeof(V));
    }
    for (int l = 0; l < used; ++l) {
        const TFilterChain& c = *chains[l];
        for (int i = 0; i < kSections; ++i) {
            TBiquadMemory& m = MemoryOf<First>(c, i);
            m = {values[6][i][l], values[7][i][l]};
        }
    }
}

// The shape's kernel for one vector width.
template <class V>
using TLaneKernel = void (*)(TFilterChain* const*, int, long);

template <class V, int First, int Second, bool Parallel>
void RunShapeDefault(TFilterChain* const* chains, int used, long n) {
    RunLanes<V, First, Second, Parallel>(chains, used, n);
}

template <class V, int First, int Second, bool Parallel>
__attribute__((target("avx"))) void RunShapeAvx(TFilterChain* const* chains, int used, long n) {
    RunLanes<V, First, Second, Parallel>(chains, used, n);
}

// Shapes are numbered first x 6 + second x 2 + parallel.
constexpr int kShapes = 18;

// Counts outside 0..2 are taken as the nearest of those.
long SectionCount(long count) { return std::clamp(count, 0L, 2L); }

int ShapeOf(const TFilterChain& c) {
    return int(SectionCount(c.firstCount) * 6 + SectionCount(c.secondCount) * 2) + (c.parallel ? 1 : 0);
}

template <class V, bool Avx, int Shape>
constexpr TLaneKernel<V> KernelFor() {
    constexpr int first = Shape / 6, second = Shape / 2 % 3;
    constexpr bool parallel = Shape % 2 != 0;
    if constexpr (Avx) return &RunShapeAvx<V, first, second, parallel>;
    else return &RunShapeDefault<V, first, second, parallel>;
}

template <class V, bool Avx, int... Shapes>
constexpr std::array<TLaneKernel<V>, kShapes> Kernels(std::integer_sequence<int, Shapes...>) {
    return {KernelFor<V, Avx, Shapes>()...};
}

template <class V, bool Avx>
void RunByShape(TFilterChain* chains, long count, long n) {
    constexpr int W = int(sizeof(V) / sizeof(float));
    static constexpr auto kernels = Kernels<V, Avx>(std::make_integer_sequence<int, kShapes>());
    // One pass: each shape fills its own group, run whenever it is full.
    TFilterChain* groups[kShapes][W];
    int used[kShapes] = {};
    for (long c = 0; c < count; ++c) {
        const int shape = ShapeOf(chains[c]);
        groups[shape][used[shape]++] = &chains[c];
        if (used[shape] == W) {
            kernels[size_t(shape)](groups[shape], W, n);
            used[shape] = 0;
        }
    }
    for (int shape = 0; shape < kShapes; ++shape)
        if (used[shape] > 0) kernels[size_t(shape)](groups[shape], used[shape], n);
}

void RunSection(const TBiquad& c, TBiquadMemory& m, float* io, long n) {
    float z1 = m.z1, z2 = m.z2;
    for (long j = 0; j < n; ++j) {
        const float x = io[j];
        const float y = c.b0 * x + z1;
        z1 = c.b1 * x + z2 - c.a1 * y;
        z2 = c.b2 * x - c.a2 * y;
        io[j] = y + c.direct * x;
    }
    m = {z1, z2};
}

}  // namespace

bool HasEightLanes() { return kHasAvx; }

void RunFilterChains(TFilterChain* chains, long count, long n, ELaneWidth width) {
    if (n <= 0 || count <= 0) return;
    const bool eight = width == ELaneWidth::kEight || (width == ELaneWidth::kBest && kHasAvx);
    if (eight && kHasAvx) RunByShape<V8, true>(chains, count, n);
    else RunByShape<V4, false>(chains, count, n);
}

void RunFilterChainPlain(TFilterChain& chain, long n) {
    constexpr long kPiece = 256;
    float copy[kPiece];
    for (long at = 0; at < n; at += kPiece) {
        const long m = std::min(kPiece, n - at);
        float* io = chain.samples + at;
        if (chain.parallel) std::memcpy(copy, io, sizeof(float) * size_t(m));
        for (long i = 0; i < SectionCount(chain.firstCount); ++i) RunSection(chain.first[i], *chain.firstMemory[i], io, m);
        float* second = chain.parallel ? copy : io;
        for (long i = 0; i < SectionCount(chain.secondCount); ++i) RunSection(chain.second[i], *chain.secondMemory[i], second, m);
        if (chain.parallel)
            for (long j = 0; j < m; ++j) io[j] += copy[j];
    }
}

}  // namespace multitap

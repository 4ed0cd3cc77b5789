#include "plugins/delay/multitap/tap_filter_lanes.h"
#include "dsp/float_vectors.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace multitap {

namespace {

using float_vectors::TFloat4;
using float_vectors::TFloat8;
using float_vectors::TSamplesOf;
using V4 = TFloat4;
using V8 = TFloat8;

// Settled before main runs, so that no render thread asks the processor.
const bool kHasAvx = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx") != 0;
}();
// The same eight lanes with 32 vector registers instead of 16: a pair of
// groups keeps its coefficients and memory in registers.
const bool kHasAvx512 = [] {
    __builtin_cpu_init();
    return kHasAvx && __builtin_cpu_supports("avx512f") != 0 && __builtin_cpu_supports("avx512vl") != 0;
}();

// Which instructions a kernel is compiled for.
enum class EKernelSet { kDefault, kAvx, kAvx512 };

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

[[gnu::always_inline]] inline void Transpose(V8* v) { float_vectors::Transpose8(v); }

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

// One group's chains in lanes: coefficients, memory and rows of samples.
template <class V, int kSections>
struct TLaneGroup {
    static constexpr int W = int(sizeof(V) / sizeof(float));
    TLaneBiquad<V> s[kSections > 0 ? kSections : 1];
    const float* inputs[W];
    float* rows[W];
};

// Up to W chains of one shape into a group; missing lanes filter silence
// with zero coefficients and are thrown away.
template <class V, int First, int Second>
[[gnu::always_inline]] inline void LoadGroup(TLaneGroup<V, First + Second>& g, TFilterChain* const* chains, int used) {
    constexpr int W = TLaneGroup<V, First + Second>::W;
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
    for (int i = 0; i < kSections; ++i) {
        TLaneBiquad<V>& s = g.s[i];
        V* fields[8] = {&s.b0, &s.b1, &s.b2, &s.a1, &s.a2, &s.direct, &s.z1, &s.z2};
        for (int f = 0; f < 8; ++f) std::memcpy(fields[f], values[f][i], sizeof(V));
    }
    // Missing lanes read the first lane's samples and store nothing: their
    // zero coefficients make whatever they compute harmless.
    for (int l = 0; l < W; ++l) {
        const TFilterChain& c = *chains[l < used ? l : 0];
        g.rows[l] = c.samples;
        g.inputs[l] = c.source ? c.source : c.samples;
    }
}

template <class V, int First, int Second>
[[gnu::always_inline]] inline void SaveGroup(const TLaneGroup<V, First + Second>& g, TFilterChain* const* chains,
                                             int used) {
    constexpr int kSections = First + Second;
    alignas(32) float z[2][kSections > 0 ? kSections : 1][8] = {};
    for (int i = 0; i < kSections; ++i) {
        std::memcpy(z[0][i], &g.s[i].z1, sizeof(V));
        std::memcpy(z[1][i], &g.s[i].z2, sizeof(V));
    }
    for (int l = 0; l < used; ++l) {
        const TFilterChain& c = *chains[l];
        for (int i = 0; i < kSections; ++i) MemoryOf<First>(c, i) = {z[0][i][l], z[1][i][l]};
    }
}

// Up to G groups of W chains of one shape, chains[g * W ..] the g-th with
// used[g] (1 .. W) chains. The groups' recursions are independent: side by
// side, each fills the others' wait on their own last sample.
template <class V, int First, int Second, bool Parallel, int G>
[[gnu::always_inline]] inline void RunLanes(TFilterChain* const* chains, const int* used, long n) {
    constexpr int W = int(sizeof(V) / sizeof(float));
    TLaneGroup<V, First + Second> groups[G];
    for (int g = 0; g < G; ++g) LoadGroup<V, First, Second>(groups[g], chains + g * W, used[g]);

    long j = 0;
    for (; j + W <= n; j += W) {
        V v[G][W];
        for (int g = 0; g < G; ++g) {
            for (int l = 0; l < W; ++l) Load(v[g][l], groups[g].inputs[l] + j);
            Transpose(v[g]);
        }
        // Unrolled, so that the columns stay in registers.
#pragma GCC unroll 8
        for (int k = 0; k < W; ++k)
#pragma GCC unroll 2
            for (int g = 0; g < G; ++g) Chain<V, First, Second, Parallel>(groups[g].s, v[g][k]);
        for (int g = 0; g < G; ++g) {
            Transpose(v[g]);
            for (int l = 0; l < used[g]; ++l) Store(groups[g].rows[l] + j, v[g][l]);
        }
    }
    for (; j < n; ++j) {
        for (int g = 0; g < G; ++g) {
            alignas(32) float column[W] = {};
            for (int l = 0; l < used[g]; ++l) column[l] = groups[g].inputs[l][j];
            V x;
            std::memcpy(&x, column, sizeof(V));
            Chain<V, First, Second, Parallel>(groups[g].s, x);
            std::memcpy(column, &x, sizeof(V));
            for (int l = 0; l < used[g]; ++l) groups[g].rows[l][j] = column[l];
        }
    }

    for (int g = 0; g < G; ++g) SaveGroup<V, First, Second>(groups[g], chains + g * W, used[g]);
}

// The shape's kernel for one vector width: one group, or a pair.
template <class V>
using TLaneKernel = void (*)(TFilterChain* const*, const int*, long);

template <class V, int First, int Second, bool Parallel, int G>
void RunShapeDefault(TFilterChain* const* chains, const int* used, long n) {
    RunLanes<V, First, Second, Parallel, G>(chains, used, n);
}

template <class V, int First, int Second, bool Parallel, int G>
__attribute__((target("avx"))) void RunShapeAvx(TFilterChain* const* chains, const int* used, long n) {
    RunLanes<V, First, Second, Parallel, G>(chains, used, n);
}

// That target brings fused multiply-add with it; the build compiles this
// file with contraction off, so every product is still rounded on its own.
template <class V, int First, int Second, bool Parallel, int G>
__attribute__((target("avx512f,avx512vl"))) void RunShapeAvx512(TFilterChain* const* chains, const int* used,
                                                                 long n) {
    RunLanes<V, First, Second, Parallel, G>(chains, used, n);
}

// Shapes are numbered first x 6 + second x 2 + parallel.
constexpr int kShapes = 18;

// Counts outside 0..2 are taken as the nearest of those.
long SectionCount(long count) { return std::clamp(count, 0L, 2L); }

int ShapeOf(const TFilterChain& c) {
    return int(SectionCount(c.firstCount) * 6 + SectionCount(c.secondCount) * 2) + (c.parallel ? 1 : 0);
}

template <class V, EKernelSet Set, int G, int Shape>
constexpr TLaneKernel<V> KernelFor() {
    constexpr int first = Shape / 6, second = Shape / 2 % 3;
    constexpr bool parallel = Shape % 2 != 0;
    if constexpr (Set == EKernelSet::kAvx512) return &RunShapeAvx512<V, first, second, parallel, G>;
    else if constexpr (Set == EKernelSet::kAvx) return &RunShapeAvx<V, first, second, parallel, G>;
    else return &RunShapeDefault<V, first, second, parallel, G>;
}

template <class V, EKernelSet Set, int G, int... Shapes>
constexpr std::array<TLaneKernel<V>, kShapes> Kernels(std::integer_sequence<int, Shapes...>) {
    return {KernelFor<V, Set, G, Shapes>()...};
}

template <class V, EKernelSet Set>
void RunByShape(TFilterChain* chains, long count, long n) {
    constexpr int W = int(sizeof(V) / sizeof(float));
    static constexpr auto single = Kernels<V, Set, 1>(std::make_integer_sequence<int, kShapes>());
    static constexpr auto pair = Kernels<V, Set, 2>(std::make_integer_sequence<int, kShapes>());
    // One pass: each shape fills its own pair of groups, run whenever both
    // are full.
    TFilterChain* groups[kShapes][2 * W];
    int used[kShapes] = {};
    for (long c = 0; c < count; ++c) {
        const int shape = ShapeOf(chains[c]);
        groups[shape][used[shape]++] = &chains[c];
        if (used[shape] == 2 * W) {
            const int full[2] = {W, W};
            pair[size_t(shape)](groups[shape], full, n);
            used[shape] = 0;
        }
    }
    for (int shape = 0; shape < kShapes; ++shape) {
        const int u = used[shape];
        if (u == 0) continue;
        const int split[2] = {std::min(u, W), u - W};
        if (u > W) pair[size_t(shape)](groups[shape], split, n);
        else single[size_t(shape)](groups[shape], split, n);
    }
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

bool HasEightLanesWithMoreRegisters() { return kHasAvx512; }

void RunFilterChains(TFilterChain* chains, long count, long n, ELaneWidth width) {
    if (n <= 0 || count <= 0) return;
    if (width == ELaneWidth::kBest) {
        width = kHasAvx512 ? ELaneWidth::kEightMoreRegisters : kHasAvx ? ELaneWidth::kEight : ELaneWidth::kFour;
    }
    if (width == ELaneWidth::kEightMoreRegisters && kHasAvx512) RunByShape<V8, EKernelSet::kAvx512>(chains, count, n);
    else if (width != ELaneWidth::kFour && kHasAvx) RunByShape<V8, EKernelSet::kAvx>(chains, count, n);
    else RunByShape<V4, EKernelSet::kDefault>(chains, count, n);
}

void RunFilterChainPlain(TFilterChain& chain, long n) {
    if (chain.source && n > 0) std::memmove(chain.samples, chain.source, sizeof(float) * size_t(n));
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

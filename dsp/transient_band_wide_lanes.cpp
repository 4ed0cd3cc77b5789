// The envelope followers and onset state machines of eight detector channels
// side by side in one register of eight lanes, and a ninth (the wide
// channel) one sample at a time in a loop of its own after them. Where the
// eight channels are the eight bands, their band filters run in the lanes'
// loop too: a chunk of frames at a time, the filters first, then the
// followers, then the onset states (see RunWideLanesBody). (Stepped inside
// the lanes' loop, the ninth channel cost more than alone: its scalar steps
// took issue slots from the lanes, and a mispredicted branch of either
// threw away the other's work in flight.) Both forms
// (see CTransientDetect::StepForm) are compiled for AVX2 with fused
// multiply-add, as the fused form needs it and the helpers they share must
// be built for one instruction set; the separate form fuses nothing
// (-ffp-contract=off, no fused intrinsic). The loop runs only where the
// processor has both. Every lane does the per-channel loop's float
// operations of its form in the same order, so envelopes, states and
// markers equal that loop's bit for bit; markers, which are rare, are taken
// lane by lane.
#include "dsp/transient_band.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "dsp/biquad_chain.h"
#include "dsp/filterbank_fused_step.h"
#include "dsp/filterbank_lanes8.h"
#include "dsp/onset_followers_step.h"
#include "dsp/sse_lane_select.h"
#include "dsp/transient_block_offsets.h"
#include "dsp/transient_lane_bank.h"
#include "platform/quarrix/dot_api.h"

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#if defined(__SSE2__)

namespace {

using namespace transient_lanes;

// AVX2 with fused multiply-add, which the loop is built for.
const bool kHasAvx2 = sse_lanes::kProcessorFusesWithAvx2;
std::atomic<bool> gFourLanesOnly{false};
// With AVX-512 the same 256-bit loop may use 32 registers instead of 16,
// for fewer values that go to the stack and back.
const bool kHasThirtyTwoRegisters = [] {
    __builtin_cpu_init();
    return kHasAvx2 && __builtin_cpu_supports("avx512f") != 0 && __builtin_cpu_supports("avx512vl") != 0;
}();
std::atomic<bool> gSixteenRegistersOnly{false};

#define SENVOLA_AVX2_INLINE __attribute__((target("avx2,fma"), always_inline)) inline

// The operations the follower needs, for eight lanes. The compares are the
// ordered ones, min and max return their second operand on a tie or a NaN,
// and the selects take whole-lane masks: as in the four-lane form.
struct TEight {
    static constexpr bool kFused = false;
    using F = __m256;
    using I = __m256i;
    static SENVOLA_AVX2_INLINE F Splat(float v) { return _mm256_set1_ps(v); }
    static SENVOLA_AVX2_INLINE I SplatInt(int32_t v) { return _mm256_set1_epi32(v); }
    static SENVOLA_AVX2_INLINE F Load(const float* p) { return _mm256_load_ps(p); }
    static SENVOLA_AVX2_INLINE I LoadInt(const int32_t* p) { return _mm256_load_si256(reinterpret_cast<const I*>(p)); }
    static SENVOLA_AVX2_INLINE void Store(float* p, F v) { _mm256_store_ps(p, v); }
    static SENVOLA_AVX2_INLINE void StoreInt(int32_t* p, I v) { _mm256_store_si256(reinterpret_cast<I*>(p), v); }
    static SENVOLA_AVX2_INLINE F Add(F a, F b) { return _mm256_add_ps(a, b); }
    static SENVOLA_AVX2_INLINE F Sub(F a, F b) { return _mm256_sub_ps(a, b); }
    static SENVOLA_AVX2_INLINE F Mul(F a, F b) { return _mm256_mul_ps(a, b); }
    static SENVOLA_AVX2_INLINE F And(F a, F b) { return _mm256_and_ps(a, b); }
    static SENVOLA_AVX2_INLINE F AndNot(F a, F b) { return _mm256_andnot_ps(a, b); }
    static SENVOLA_AVX2_INLINE F Or(F a, F b) { return _mm256_or_ps(a, b); }
    static SENVOLA_AVX2_INLINE F Greater(F a, F b) { return _mm256_cmp_ps(a, b, _CMP_GT_OQ); }
    static SENVOLA_AVX2_INLINE F GreaterOrEqual(F a, F b) { return _mm256_cmp_ps(a, b, _CMP_GE_OQ); }
    static SENVOLA_AVX2_INLINE F Min(F a, F b) { return _mm256_min_ps(a, b); }
    static SENVOLA_AVX2_INLINE F Max(F a, F b) { return _mm256_max_ps(a, b); }
    static SENVOLA_AVX2_INLINE F Select(F mask, F yes, F no) { return _mm256_blendv_ps(no, yes, mask); }
    static SENVOLA_AVX2_INLINE int Mask(F v) { return _mm256_movemask_ps(v); }
    static SENVOLA_AVX2_INLINE F AsFloat(I v) { return _mm256_castsi256_ps(v); }
    static SENVOLA_AVX2_INLINE I AsInt(F v) { return _mm256_castps_si256(v); }
    static SENVOLA_AVX2_INLINE I AddInt(I a, I b) { return _mm256_add_epi32(a, b); }
    static SENVOLA_AVX2_INLINE I GreaterInt(I a, I b) { return _mm256_cmpgt_epi32(a, b); }
};

// The same with a x b + c in one rounding, for the fused form.
struct TEightFused : TEight {
    static constexpr bool kFused = true;
    static SENVOLA_AVX2_INLINE F MulAdd(F a, F b, F c) { return _mm256_fmadd_ps(a, b, c); }
};

// The state of one register's channels and the values shared by all. An
// onset holds while the level stays above `level` (valley + fall x (peak -
// valley), which changes only when the peak or the valley does) and the
// frame is before `deadline` (the first frame past half the peak window);
// both are worked out when they change, not at every frame.
template <class T>
struct TGroup {
    typename T::F fast, slow, average, peak, valley, inside, secondRelease, riseFactor, keepSlow, level;
    typename T::I onset, peakAt, deadline;
};

template <class T>
struct TShared {
    typename T::F release, averageCoefficient, floor, fall, guard, magnitude, keepFast, keepAverage;
    // Half the peak window and one, at most kFarAhead, so that a frame's
    // offset plus it stays within 32 bits.
    typename T::I windowEnd;
};

// The level an onset must stay above, from the peak and the valley, with the
// per-channel loop's operations.
template <class T>
SENVOLA_AVX2_INLINE typename T::F HoldLevel(typename T::F peak, typename T::F valley, const TShared<T>& c) {
    return T::Add(valley, T::Mul(c.fall, T::Sub(peak, valley)));
}

// The lanes' values before the step, for the markers of lanes whose onset
// ends at it.
struct TEnding {
    alignas(32) float peak[8];
    alignas(32) float valley[8];
    alignas(32) int32_t onset[8];
    alignas(32) int32_t peakAt[8];
};

// The channel beyond the eight lanes, one sample at a time: the per-channel
// loop's step, operation for operation.
struct TSingleChannel {
    static constexpr long kWaiting = 1, kInside = 2;
    float fast, slow, average, peak, valley;
    int64_t onsetStart, peakPosition;
    long state;
    TFollowerRates rates;
    float riseFactor, floor, fall;
    int64_t halfWindow;
    const float* input;

    // The values of an onset that ended, for its marker.
    struct TEnded {
        int64_t onsetStart, peakPosition;
        float peak, valley;
    };

    // The sample of `in`, at position p; true when an onset ended. The loop
    // is built with fused multiply-add, so std::fma is the instruction here.
    template <bool fused>
    SENVOLA_AVX2_INLINE bool Step(const TFollowerInput& in, int64_t p, TEnded& ended) {
        StepFollowers<fused>(in, rates, fast, average, slow);
        const float w = std::max(floor, slow - average);
        // Most frames wait for a rise: that path falls through.
        if (state == kWaiting) [[likely]] {
            valley = std::min(valley, w);
            // Rare, so a jump: made branch-free (which the empty statement
            // the compiler must keep in place prevents), the step would
            // store the onset's positions at every frame.
            if (w - valley > riseFactor * average) {
                asm volatile("");
                peak = w;
                peakPosition = p;
                onsetStart = p;
                state = kInside;
            }
            return false;
        }
        if (w > valley + fall * (peak - valley) && p - onsetStart <= halfWindow) {
            if (w >= peak) {
                peak = w;
                peakPosition = p;
            }
            return false;
        }
        ended = {onsetStart, peakPosition, peak, valley};
        state = kWaiting;
        valley = w;
        peak = w;
        return true;
    }
};

// The followers' part of one frame of one register: the input's envelopes,
// handed on as `slowed` and `averaged`, from which the onset states work
// out the frame's level and the rise an onset must clear (there, where the
// multiply units are idle, rather than here, where they are the limit).
template <class T>
SENVOLA_AVX2_INLINE void FollowGroup(TGroup<T>& s, const TShared<T>& c, typename T::F input, typename T::F& slowed,
                                     typename T::F& averaged) {
    using F = typename T::F;
    const F x = T::And(input, c.magnitude);
    F fast = s.fast, average = s.average, slow = s.slow;
    if constexpr (T::kFused) {
        fast = T::Select(T::Greater(x, fast), x, T::MulAdd(fast, c.keepFast, T::MulAdd(x, c.release, c.guard)));
        average = T::MulAdd(average, c.keepAverage, T::MulAdd(x, c.averageCoefficient, c.guard));
        slow = T::Select(T::Greater(fast, slow), fast,
                         T::MulAdd(slow, s.keepSlow, T::MulAdd(fast, s.secondRelease, c.guard)));
    } else {
        fast = T::Select(T::Greater(x, fast), x, T::Add(T::Add(fast, T::Mul(T::Sub(x, fast), c.release)), c.guard));
        average = T::Add(average, T::Add(T::Mul(T::Sub(x, average), c.averageCoefficient), c.guard));
        slow = T::Select(T::Greater(fast, slow), fast,
                         T::Add(T::Add(slow, T::Mul(T::Sub(fast, slow), s.secondRelease)), c.guard));
    }
    s.fast = fast;
    s.average = average;
    s.slow = slow;
    slowed = slow;
    averaged = average;
}

// The onset states' part of one frame of one register, from its slow
// envelope and average; answers the lanes (within `active`) whose onset ended, their values
// left in `ending`. AllYoung where the caller knows that no lane inside an
// onset reaches its deadline at this frame, so the test is left out.
template <class T, bool AllYoung = false>
SENVOLA_AVX2_INLINE int DecideGroup(TGroup<T>& s, const TShared<T>& c, typename T::F slow, typename T::F average,
                                    int32_t i, int active, TEnding& ending) {
    using F = typename T::F;
    const F w = T::Max(T::Sub(slow, average), c.floor);
    const F rise = T::Mul(s.riseFactor, average);
    const F now = T::AsFloat(T::SplatInt(i));
    const F inside = s.inside;
    if (T::Mask(inside) == 0) {
        // Every lane waits for a rise, which is most of the time.
        const F valley = T::Min(w, s.valley);
        const F starts = T::Greater(T::Sub(w, valley), rise);
        s.valley = valley;
        if (T::Mask(starts) == 0) return 0;
        s.peak = T::Select(starts, w, s.peak);
        s.peakAt = T::AsInt(T::Select(starts, now, T::AsFloat(s.peakAt)));
        s.onset = T::AsInt(T::Select(starts, now, T::AsFloat(s.onset)));
        s.deadline = T::AsInt(T::Select(starts, T::AsFloat(T::AddInt(T::AsInt(now), c.windowEnd)),
                                        T::AsFloat(s.deadline)));
        s.level = HoldLevel(s.peak, valley, c);
        s.inside = starts;
        return 0;
    }
    const F peak = s.peak;
    // The waiting lanes' valleys; the lanes inside keep theirs (below).
    const F lower = T::Min(w, s.valley);
    const F starts = T::AndNot(inside, T::Greater(T::Sub(w, lower), rise));
    const F above = T::Greater(w, s.level);
    const F holds = AllYoung ? above : T::And(above, T::AsFloat(T::GreaterInt(s.deadline, T::AsInt(now))));
    // A lane inside raises its peak or ends where it does not hold or reaches
    // the peak: the lanes that rise or end, in one mask.
    const F risesOrEnds = T::AndNot(T::AndNot(T::GreaterOrEqual(w, peak), holds), inside);
    // Inside an onset most frames neither start, raise nor end one: only the
    // waiting lanes' valleys move. A lane inside that holds is above its
    // level, which is at least its valley (the peak is at least the valley
    // and the fall fraction positive), so the minimum is its own valley: all
    // lanes take `lower` without a select.
    if (T::Mask(T::Or(starts, risesOrEnds)) == 0) {
        s.valley = lower;
        return 0;
    }
    const F valley = T::Select(inside, s.valley, lower);
    const F rises = T::And(T::And(inside, holds), T::GreaterOrEqual(w, peak));
    const F ends = T::AndNot(holds, inside);
    const F marks = T::Or(starts, rises);
    const int ended = T::Mask(ends) & active;
    if (ended) {
        T::Store(ending.peak, peak);
        T::Store(ending.valley, valley);
        T::StoreInt(ending.onset, s.onset);
        T::StoreInt(ending.peakAt, s.peakAt);
    }
    s.peak = T::Select(T::Or(marks, ends), w, peak);
    s.peakAt = T::AsInt(T::Select(marks, now, T::AsFloat(s.peakAt)));
    s.onset = T::AsInt(T::Select(starts, now, T::AsFloat(s.onset)));
    s.deadline =
        T::AsInt(T::Select(starts, T::AsFloat(T::AddInt(T::AsInt(now), c.windowEnd)), T::AsFloat(s.deadline)));
    s.valley = T::Select(ends, w, valley);
    s.level = HoldLevel(s.peak, s.valley, c);
    s.inside = T::Or(T::AndNot(ends, inside), starts);
    return ended;
}

// One whole frame of one register, both parts in turn.
template <class T>
SENVOLA_AVX2_INLINE int StepGroup(TGroup<T>& s, const TShared<T>& c, typename T::F input, int32_t i, int active,
                                  TEnding& ending) {
    typename T::F slow, average;
    FollowGroup(s, c, input, slow, average);
    return DecideGroup(s, c, slow, average, i, active, ending);
}

// One frame of the wide input through the eight bands' sections, in the form
// the loop follows.
template <bool Fused, bool Pure>
SENVOLA_AVX2_INLINE __m256 FilterFrame(dsp::lanes8::TBank<3>& b, float x) {
    if constexpr (Fused) {
        return dsp::fused_sections::StepEight<dsp::lanes8::TBank<3>, 3, Pure>(b, x);
    } else {
        dsp::lanes8::V8 bands;
        dsp::lanes8::Step(b, x, bands);
        return bands;
    }
}

// The same in the fused form from the frame's input with the guard added.
template <bool Pure>
SENVOLA_AVX2_INLINE __m256 FilterGuardedFrame(dsp::lanes8::TBank<3>& b, const float* guarded) {
    return dsp::fused_sections::StepEightGuarded<dsp::lanes8::TBank<3>, 3, Pure>(b, _mm256_broadcast_ss(guarded));
}

// Eight frames of eight channels into eight frames of eight lanes.
SENVOLA_AVX2_INLINE void Transpose8(__m256* r) {
    __m256 t[8], u[8];
    for (int i = 0; i < 8; i += 2) {
        t[i] = _mm256_unpacklo_ps(r[i], r[i + 1]);
        t[i + 1] = _mm256_unpackhi_ps(r[i], r[i + 1]);
    }
    for (int i = 0; i < 8; i += 4) {
        u[i] = _mm256_shuffle_ps(t[i], t[i + 2], _MM_SHUFFLE(1, 0, 1, 0));
        u[i + 1] = _mm256_shuffle_ps(t[i], t[i + 2], _MM_SHUFFLE(3, 2, 3, 2));
        u[i + 2] = _mm256_shuffle_ps(t[i + 1], t[i + 3], _MM_SHUFFLE(1, 0, 1, 0));
        u[i + 3] = _mm256_shuffle_ps(t[i + 1], t[i + 3], _MM_SHUFFLE(3, 2, 3, 2));
    }
    for (int i = 0; i < 4; ++i) {
        r[i] = _mm256_permute2f128_ps(u[i], u[i + 4], 0x20);
        r[i + 4] = _mm256_permute2f128_ps(u[i], u[i + 4], 0x31);
    }
}

// Everything the loop needs, gathered outside the AVX2 code: lane l is
// channel first + l, lanes from `count` on are spares.
struct TWideLanes {
    static constexpr long kLanes = 8;
    alignas(32) float values[9][kLanes];
    // Onset starts, peak positions and the frames past the onsets' windows.
    alignas(32) int32_t offsets[3][kLanes];
    const float* inputs[kLanes];
    float release, averageCoefficient, floor, fall, keepFast, keepAverage;
    int32_t windowEnd;
    long count;
};

template <class T>
SENVOLA_AVX2_INLINE void LoadGroup(TGroup<T>& s, const TWideLanes& w, int at) {
    s.fast = T::Load(w.values[0] + at);
    s.slow = T::Load(w.values[1] + at);
    s.average = T::Load(w.values[2] + at);
    s.peak = T::Load(w.values[3] + at);
    s.valley = T::Load(w.values[4] + at);
    s.inside = T::Greater(T::Load(w.values[5] + at), T::Splat(0.0f));
    s.secondRelease = T::Load(w.values[6] + at);
    s.riseFactor = T::Load(w.values[7] + at);
    s.keepSlow = T::Load(w.values[8] + at);
    s.onset = T::LoadInt(w.offsets[0] + at);
    s.peakAt = T::LoadInt(w.offsets[1] + at);
    s.deadline = T::LoadInt(w.offsets[2] + at);
}

template <class T>
SENVOLA_AVX2_INLINE void StoreGroup(const TGroup<T>& s, TWideLanes& w, int at) {
    T::Store(w.values[0] + at, s.fast);
    T::Store(w.values[1] + at, s.slow);
    T::Store(w.values[2] + at, s.average);
    T::Store(w.values[3] + at, s.peak);
    T::Store(w.values[4] + at, s.valley);
    T::Store(w.values[5] + at, s.inside);
    T::StoreInt(w.offsets[0] + at, s.onset);
    T::StoreInt(w.offsets[1] + at, s.peakAt);
}

template <class T>
SENVOLA_AVX2_INLINE TShared<T> SharedOf(const TWideLanes& w) {
    return {T::Splat(w.release),    T::Splat(w.averageCoefficient), T::Splat(w.floor),
            T::Splat(w.fall),       T::Splat(kGuard),               T::AsFloat(T::SplatInt(0x7fffffff)),
            T::Splat(w.keepFast),   T::Splat(w.keepAverage),        T::SplatInt(w.windowEnd)};
}

// The loop itself. `mark(ended)` takes the markers of the lanes in `ended`
// (bit l: lane l) from `ending` and sees no vectors. With a bank, the eight
// lanes' inputs are the bank's bands of the wide input, made in the same
// loop; without, they are read from the lanes' inputs. T is TEight for the
// separate form, TEightFused for the fused one; Pure (fused form only)
// where the bank's sections have no b1 and no direct path.
// With a bank the loop takes a chunk of frames in three passes: the
// filters make the chunk's bands, the followers turn them into slow
// envelopes and averages, and the onset states take those. Each pass holds only
// its own states in registers (in one loop the filters' and the
// followers' states did not fit, even in 32, and went to memory and back
// on the chains that carry one frame into the next), and the followers'
// pass has no branch at all, so that the processor overlaps its frames'
// chains freely; the branches of the onset states, rarely taken, are left
// to a pass of their own. Each frame meets the same operations in the same
// order as in the per-channel loop. The filters' loop is unrolled, so that
// their states change registers from one frame to the next instead of
// being moved back into the same ones, and the fused form adds the first
// section's guard to several frames at once.
template <class T, bool Pure, class Mark>
SENVOLA_AVX2_INLINE void RunWideLanesBody(TWideLanes& w, dsp::lanes8::TBank<3>* bank, const float* wide, long frames,
                                          TEnding& ending, Mark& mark) {
    constexpr bool kFused = T::kFused;
    TGroup<T> eight;
    LoadGroup(eight, w, 0);
    const TShared<T> shared = SharedOf<T>(w);
    eight.level = HoldLevel(eight.peak, eight.valley, shared);
    const int active = int((1L << std::min(w.count, 8L)) - 1);
    const float* const* inputs = w.inputs;
    long n = 0;
    if (bank) {
        // Longer chunks than this brought nothing more.
        constexpr long kChunk = 64;
        // A frame's bands, then its slow envelopes; its averages.
        __m256 chunk[kChunk], averages[kChunk];
        dsp::lanes8::TBank<3> b = *bank;
        while (n < frames) {
            const long count = std::min(kChunk, frames - n);
            long filtered = 0;
            if (kFused && count == kChunk) {
                // The guard added to the chunk's inputs eight at a time.
                alignas(32) float guarded[kChunk];
                for (long g = 0; g < kChunk; g += 8)
                    _mm256_store_ps(guarded + g, _mm256_add_ps(_mm256_loadu_ps(wide + n + g), _mm256_set1_ps(kGuard)));
#pragma GCC unroll 4
                for (; filtered < kChunk; ++filtered) chunk[filtered] = FilterGuardedFrame<Pure>(b, guarded + filtered);
            }
#pragma GCC unroll 4
            for (; filtered < count; ++filtered) chunk[filtered] = FilterFrame<kFused, Pure>(b, wide[n + filtered]);
            for (long j = 0; j < count; ++j) FollowGroup(eight, shared, chunk[j], chunk[j], averages[j]);
            // No onset reaches its deadline inside the chunk where each lane
            // inside now has it past the chunk's end and one that starts in
            // the chunk gets it half a window, at least a chunk, later.
            const typename T::I chunkEnd = T::SplatInt(int32_t(n + count));
            const bool allYoung = w.windowEnd >= kChunk &&
                                  T::Mask(T::And(eight.inside, T::AsFloat(T::GreaterInt(chunkEnd, eight.deadline)))) == 0;
            if (allYoung) {
                for (long j = 0; j < count; ++j, ++n) {
                    if (const int lanes =
                            DecideGroup<T, true>(eight, shared, chunk[j], averages[j], int32_t(n), active, ending))
                        mark(lanes);
                }
            } else {
                for (long j = 0; j < count; ++j, ++n) {
                    if (const int lanes = DecideGroup(eight, shared, chunk[j], averages[j], int32_t(n), active, ending))
                        mark(lanes);
                }
            }
        }
        *bank = b;
    }
    for (; n + 8 <= frames; n += 8) {
        __m256 rows[8];
        for (int l = 0; l < 8; ++l) rows[l] = _mm256_loadu_ps(inputs[l] + n);
        Transpose8(rows);
        for (int j = 0; j < 8; ++j) {
            if (const int lanes = StepGroup(eight, shared, rows[j], int32_t(n + j), active, ending)) mark(lanes);
        }
    }
    for (; n < frames; ++n) {
        const __m256 row = _mm256_setr_ps(inputs[0][n], inputs[1][n], inputs[2][n], inputs[3][n], inputs[4][n],
                                          inputs[5][n], inputs[6][n], inputs[7][n]);
        if (const int lanes = StepGroup(eight, shared, row, int32_t(n), active, ending)) mark(lanes);
    }
    StoreGroup(eight, w, 0);
}

// The single channel over the block. The parts of its steps that depend on
// the samples alone are worked out eight frames at a time, each lane as
// FollowerInputOf does it, and the eight steps that take them follow one
// another without a counter between them.
template <bool Fused, class MarkSingle>
__attribute__((target("avx2,fma"))) void RunSingleChannel(TSingleChannel& kept, long frames, int64_t start,
                                                          MarkSingle& markSingle) {
    // A local copy that no call can reach, so that its state stays in
    // registers rather than being stored at every frame.
    TSingleChannel single = kept;
    const float* const input = single.input;
    const __m256 magnitude = _mm256_castsi256_ps(_mm256_set1_epi32(0x7fffffff)), guard = _mm256_set1_ps(kGuard);
    const __m256 release = _mm256_set1_ps(single.rates.release);
    const __m256 averageCoefficient = _mm256_set1_ps(single.rates.averageCoefficient);
    alignas(32) float x[8], fastTerm[8], averageTerm[8];
    TSingleChannel::TEnded ended;
    long n = 0;
    for (; n + 8 <= frames; n += 8) {
        const __m256 eight = _mm256_and_ps(_mm256_loadu_ps(input + n), magnitude);
        _mm256_store_ps(x, eight);
        if constexpr (Fused) {
            _mm256_store_ps(fastTerm, _mm256_fmadd_ps(eight, release, guard));
            _mm256_store_ps(averageTerm, _mm256_fmadd_ps(eight, averageCoefficient, guard));
        }
#pragma GCC unroll 8
        for (int j = 0; j < 8; ++j) {
            const TFollowerInput in{x[j], Fused ? fastTerm[j] : 0.0f, Fused ? averageTerm[j] : 0.0f};
            if (single.template Step<Fused>(in, start + n + j, ended)) markSingle(ended);
        }
    }
    for (; n < frames; ++n) {
        const TFollowerInput in = FollowerInputOf<Fused>(std::fabs(input[n]), single.rates);
        if (single.template Step<Fused>(in, start + n, ended)) markSingle(ended);
    }
    kept = single;
}

// The loop for AVX2's 16 registers, and the same operations in 32; each in
// the separate form and in the fused one.
#define SENVOLA_WIDE_LANES_PARAMETERS \
    TWideLanes &w, dsp::lanes8::TBank<3> *bank, const float *wide, long frames, TEnding &ending, Mark &mark
#define SENVOLA_WIDE_LANES_ARGUMENTS w, bank, wide, frames, ending, mark

template <class Mark>
__attribute__((target("avx2,fma"))) void RunWideLanes(SENVOLA_WIDE_LANES_PARAMETERS) {
    RunWideLanesBody<TEight, false>(SENVOLA_WIDE_LANES_ARGUMENTS);
}

template <class Mark>
__attribute__((target("avx2,fma,avx512f,avx512vl"))) void RunWideLanesInThirtyTwoRegisters(
    SENVOLA_WIDE_LANES_PARAMETERS) {
    RunWideLanesBody<TEight, false>(SENVOLA_WIDE_LANES_ARGUMENTS);
}

template <bool Pure, class Mark>
__attribute__((target("avx2,fma"))) void RunWideLanesFused(SENVOLA_WIDE_LANES_PARAMETERS) {
    RunWideLanesBody<TEightFused, Pure>(SENVOLA_WIDE_LANES_ARGUMENTS);
}

template <bool Pure, class Mark>
__attribute__((target("avx2,fma,avx512f,avx512vl"))) void RunWideLanesFusedInThirtyTwoRegisters(
    SENVOLA_WIDE_LANES_PARAMETERS) {
    RunWideLanesBody<TEightFused, Pure>(SENVOLA_WIDE_LANES_ARGUMENTS);
}

// Picks the loop for the form, the sections and the registers.
template <class Mark>
void RunWideLanesOf(bool fused, bool pure, bool thirtyTwo, SENVOLA_WIDE_LANES_PARAMETERS) {
    if (fused && pure && thirtyTwo)
        RunWideLanesFusedInThirtyTwoRegisters<true>(SENVOLA_WIDE_LANES_ARGUMENTS);
    else if (fused && thirtyTwo)
        RunWideLanesFusedInThirtyTwoRegisters<false>(SENVOLA_WIDE_LANES_ARGUMENTS);
    else if (fused && pure)
        RunWideLanesFused<true>(SENVOLA_WIDE_LANES_ARGUMENTS);
    else if (fused)
        RunWideLanesFused<false>(SENVOLA_WIDE_LANES_ARGUMENTS);
    else if (thirtyTwo)
        RunWideLanesInThirtyTwoRegisters(SENVOLA_WIDE_LANES_ARGUMENTS);
    else
        RunWideLanes(SENVOLA_WIDE_LANES_ARGUMENTS);
}

#undef SENVOLA_WIDE_LANES_PARAMETERS
#undef SENVOLA_WIDE_LANES_ARGUMENTS

}  // namespace

bool CTransientDetect::FollowsInEightLanes() { return kHasAvx2; }

void CTransientDetect::ForceFourFollowerLanes(bool forced) { gFourLanesOnly.store(forced, std::memory_order_relaxed); }

bool CTransientDetect::FollowsInThirtyTwoRegisters() { return kHasThirtyTwoRegisters; }

void CTransientDetect::ForceSixteenRegisters(bool forced) {
    gSixteenRegistersOnly.store(forced, std::memory_order_relaxed);
}

bool CTransientDetect::LendLaneBank() {
    TTransientLaneBank& kept = *laneBank_;
    if (kept.valid) return true;
    CBiquadChain::TFilterbankBlock& block = kept.block;
    if (!filter_->BeginFilterbank(block) || block.lanes != bands_ || block.count != kSectionsPerBand) return false;
    dsp::lanes8::Load(kept.bank, block.sections, block.lanes, block.s1, block.s2);
    kept.pure = dsp::fused_sections::IsPure<dsp::lanes8::TBank<kSectionsPerBand>, kSectionsPerBand>(kept.bank);
    return true;
}

void CTransientDetect::ReturnLaneBank() {
    TTransientLaneBank& kept = *laneBank_;
    dsp::lanes8::StoreStates(kept.bank, kept.block.lanes, kept.block.s1, kept.block.s2);
    // A newly lent block is ended, as the chain asks; a kept one was ended
    // at its first block and only hands its states back.
    if (kept.valid)
        filter_->ReturnFilterbankStates(kept.block);
    else
        filter_->EndFilterbank(kept.block);
    // Kept on only where the chain keeps the states it is handed.
    kept.valid = platform::quarrix::CDotAPI::UpdateHistory();
}

bool CTransientDetect::FollowWideLanes(long first, long count, long frames, int64_t start, bool withFilterbank,
                                       bool fused) {
    if (!kHasAvx2 || (fused && !ProcessorFusesMultiplyAdd()) || gFourLanesOnly.load(std::memory_order_relaxed) ||
        count < 2 || count > kMaxChannels)
        return false;
    // With the filterbank, the eight bands from the first are the eight
    // lanes, filtered in the followers' loop.
    if (withFilterbank &&
        (first != 0 || bands_ != TWideLanes::kLanes || count < bands_ || !filter_ || !laneBank_ || !LendLaneBank()))
        return false;
    TWideLanes w;
    w.windowEnd = int32_t(std::min<int64_t>(peakWindow_ / 2 + 1, kFarAhead));
    for (long lane = 0; lane < TWideLanes::kLanes; ++lane) {
        // Spare lanes repeat the first channel on the wide input; nothing of
        // them is kept.
        const long k = lane < count ? first + lane : first;
        w.inputs[lane] = lane >= count || k == WideChannel() ? mono_.get() : bandBuffers_[k].get();
        w.values[0][lane] = fast_[k];
        w.values[1][lane] = slow_[k];
        w.values[2][lane] = average_[k];
        w.values[3][lane] = peak_[k];
        w.values[4][lane] = valley_[k];
        w.values[5][lane] = state_[k] != kWaitingForRise ? 1.0f : 0.0f;
        w.values[6][lane] = secondRelease_[k];
        w.values[7][lane] = 0.05f * riseFactor_[k];
        w.values[8][lane] = 1.0f - secondRelease_[k];
        w.offsets[0][lane] = OffsetInBlock(onsetStart_[k], start);
        w.offsets[1][lane] = OffsetInBlock(peakPosition_[k], start);
        w.offsets[2][lane] = int32_t(std::min<int64_t>(int64_t(w.offsets[0][lane]) + w.windowEnd, INT32_MAX));
    }
    w.release = release_;
    w.averageCoefficient = averageCoefficient_;
    w.floor = levelFloor_;
    w.fall = fallFraction_;
    w.keepFast = 1.0f - release_;
    w.keepAverage = 1.0f - averageCoefficient_;
    TEnding ending;
    const auto mark = [&](int ended) {
        for (long l = 0; l < 8; ++l) {
            const long k = first + l;
            if (ended & (1 << l))
                AppendMarker(k, PositionOf(ending.onset[l], start, onsetStart_[k]),
                             PositionOf(ending.peakAt[l], start, peakPosition_[k]), ending.peak[l], ending.valley[l]);
        }
    };
    const long inLanes = std::min(count, TWideLanes::kLanes);
    w.count = inLanes;
    // At most one channel (the wide one) is left beyond the lanes.
    const long k = first + inLanes;
    const bool single = count > inLanes;
    TSingleChannel one{};
    if (single) {
        one = {fast_[k],
               slow_[k],
               average_[k],
               peak_[k],
               valley_[k],
               onsetStart_[k],
               peakPosition_[k],
               state_[k] == kWaitingForRise ? TSingleChannel::kWaiting : TSingleChannel::kInside,
               FollowerRatesOf(k),
               0.05f * riseFactor_[k],
               levelFloor_,
               fallFraction_,
               peakWindow_ / 2,
               k == WideChannel() ? mono_.get() : bandBuffers_[k].get()};
    }
    const auto markSingle = [&](const TSingleChannel::TEnded& ended) {
        AppendMarker(k, ended.onsetStart, ended.peakPosition, ended.peak, ended.valley);
    };
    dsp::lanes8::TBank<kSectionsPerBand>* banked = withFilterbank ? &laneBank_->bank : nullptr;
    const bool thirtyTwo = kHasThirtyTwoRegisters && !gSixteenRegistersOnly.load(std::memory_order_relaxed);
    const bool pure = banked && laneBank_->pure;
    RunWideLanesOf(fused, pure, thirtyTwo, w, banked, mono_.get(), frames, ending, mark);
    if (single && fused)
        RunSingleChannel<true>(one, frames, start, markSingle);
    else if (single)
        RunSingleChannel<false>(one, frames, start, markSingle);
    if (withFilterbank) ReturnLaneBank();
    for (long lane = 0; lane < inLanes; ++lane) {
        const long c = first + lane;
        fast_[c] = w.values[0][lane];
        slow_[c] = w.values[1][lane];
        average_[c] = w.values[2][lane];
        peak_[c] = w.values[3][lane];
        valley_[c] = w.values[4][lane];
        state_[c] = w.values[5][lane] != 0.0f ? kInsideOnset : kWaitingForRise;
        onsetStart_[c] = PositionOf(w.offsets[0][lane], start, onsetStart_[c]);
        peakPosition_[c] = PositionOf(w.offsets[1][lane], start, peakPosition_[c]);
    }
    if (single) {
        fast_[k] = one.fast;
        slow_[k] = one.slow;
        average_[k] = one.average;
        peak_[k] = one.peak;
        valley_[k] = one.valley;
        onsetStart_[k] = one.onsetStart;
        peakPosition_[k] = one.peakPosition;
        state_[k] = one.state == TSingleChannel::kWaiting ? kWaitingForRise : kInsideOnset;
    }
    return true;
}

#undef SENVOLA_AVX2_INLINE

#else

bool CTransientDetect::FollowsInEightLanes() { return false; }

void CTransientDetect::ForceFourFollowerLanes(bool) {}

bool CTransientDetect::FollowsInThirtyTwoRegisters() { return false; }

void CTransientDetect::ForceSixteenRegisters(bool) {}

bool CTransientDetect::FollowWideLanes(long, long, long, int64_t, bool, bool) { return false; }

#endif

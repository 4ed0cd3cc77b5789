#include "plugins/delay/dual_delay_wide_groups.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#include <cstring>
#include <initializer_list>
#include <limits>

namespace dual_delay {

namespace {

#define SENVOLA_WIDE __attribute__((target("avx512f,avx512vl")))
#define SENVOLA_WIDE_INLINE __attribute__((target("avx512f,avx512vl"), always_inline)) inline

// Settled before main runs, so that no render thread asks the processor.
const bool kHasWide = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") != 0 && __builtin_cpu_supports("avx512vl") != 0;
}();

// As the one-sample FiniteOrSilence: what is not finite becomes +0.
SENVOLA_WIDE_INLINE __m512 LoadFinite(const float* at) {
    const __m512 x = _mm512_loadu_ps(at);
    const __m512 size = _mm512_castsi512_ps(_mm512_and_si512(_mm512_castps_si512(x), _mm512_set1_epi32(0x7fffffff)));
    // Not a number and the infinities all fail the comparison.
    const __mmask16 finite = _mm512_cmp_ps_mask(size, _mm512_set1_ps(std::numeric_limits<float>::max()), _CMP_LE_OQ);
    return _mm512_maskz_mov_ps(finite, x);
}

// The left and right tap of each sample of a group, in pairs: the
// recursion reads one pair per step.
struct alignas(64) TSteps {
    float taps[2 * kWideGroup];
    // Slot 0 carries the followers as the group starts, slot 1 + j the wet
    // pair after sample j (low lanes) and the followers' mix after it (high
    // lanes: the high-pass's are zero, so the mix passes unchanged).
    __m128 slots[kWideGroup + 1];
};

// Lane i of the result is lane `lane` of the i-th four-lane slot of a and b
// (a's four slots, then b's), i < 8; the other eight lanes take lane + 1.
SENVOLA_WIDE_INLINE __m512i SlotLanes(int lane) {
    return _mm512_setr_epi32(lane, lane + 4, lane + 8, lane + 12, lane + 16, lane + 20, lane + 24, lane + 28, lane + 1,
                             lane + 5, lane + 9, lane + 13, lane + 17, lane + 21, lane + 25, lane + 29);
}

// Four slots of four lanes in one vector.
SENVOLA_WIDE_INLINE __m512 Join(const __m128* slots) { return _mm512_loadu_ps(reinterpret_cast<const float*>(slots)); }

// Lane `lane` of the sixteen slots from `from` on, with lane + 1 of them
// beside: the first of the answer holds the samples of one side, in order.
struct TSides {
    __m512 left, right;
};

SENVOLA_WIDE_INLINE TSides GatherSides(const __m128* from, int lane) {
    const __m512i pick = SlotLanes(lane);
    const __m512 early = _mm512_permutex2var_ps(Join(from), pick, Join(from + 4));
    const __m512 late = _mm512_permutex2var_ps(Join(from + 8), pick, Join(from + 12));
    const __m512i lows = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 16, 17, 18, 19, 20, 21, 22, 23);
    const __m512i highs = _mm512_setr_epi32(8, 9, 10, 11, 12, 13, 14, 15, 24, 25, 26, 27, 28, 29, 30, 31);
    return {_mm512_permutex2var_ps(early, lows, late), _mm512_permutex2var_ps(early, highs, late)};
}

// As std::clamp: max(floor, v) is floor > v ? floor : v, and NaN passes
// both. (The zero-masked forms with every lane kept are the plain
// instructions; they spare one compiler a false warning.)
SENVOLA_WIDE_INLINE __m512 ClampToLine(__m512 v, __m512 floor, __m512 ceiling) {
    constexpr __mmask16 kAll = 0xffff;
    return _mm512_maskz_min_ps(kAll, ceiling, _mm512_maskz_max_ps(kAll, floor, v));
}

SENVOLA_WIDE_INLINE __m512 Broadcast(float v) { return _mm512_set1_ps(v); }

// One group. Every read comes before any write, so that a delay of 0 or of
// the whole line reads the slot before it is written, and in-place buffers
// give their input first.
SENVOLA_WIDE_INLINE void RunGroup(const TWideConstants& c, __m128& followers, __m128& highPass, TSteps& steps,
                                  const TGroupIo& at) {
    const __m512 antiDenormal = Broadcast(c.antiDenormal);
    const __m512 xL = _mm512_add_ps(LoadFinite(at.inL), antiDenormal);
    const __m512 xR = _mm512_add_ps(LoadFinite(at.inR), antiDenormal);
    const __m512 highCut = Broadcast(c.highCut);
    const __m512 tapL = _mm512_mul_ps(highCut, _mm512_add_ps(_mm512_loadu_ps(at.lineInL), antiDenormal));
    const __m512 tapR = _mm512_mul_ps(highCut, _mm512_add_ps(_mm512_loadu_ps(at.lineInR), antiDenormal));
    const __m512i firstPairs = _mm512_setr_epi32(0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
    const __m512i lastPairs = _mm512_setr_epi32(8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31);
    _mm512_store_ps(steps.taps, _mm512_permutex2var_ps(tapL, firstPairs, tapR));
    _mm512_store_ps(steps.taps + 16, _mm512_permutex2var_ps(tapL, lastPairs, tapR));

    // Each step's input is its tap pair in the low lanes and the mix
    // targets in the high ones, as the four-sample loop builds it; the low
    // lanes of `towards` are +0, so the bitwise or is an exact merge.
    const __m128 keep = _mm_setr_ps(c.keepHigh, c.keepHigh, c.keepMix, c.keepMix);
    const __m128 towards = _mm_setr_ps(0.0f, 0.0f, c.towardsL, c.towardsR);
    const __m128 keepLow = _mm_set1_ps(c.keepLow);
    // Zero in the mix lanes keeps the high-pass's upper lanes at zero.
    const __m128 lowCut = _mm_setr_ps(c.lowCut, c.lowCut, 0.0f, 0.0f);
    __m128* const slots = steps.slots;
    slots[0] = followers;
#pragma GCC unroll 16
    for (long j = 0; j < kWideGroup; ++j) {
        double pairBits;
        std::memcpy(&pairBits, steps.taps + 2 * j, sizeof pairBits);
        const __m128 pair = _mm_castpd_ps(_mm_set_sd(pairBits));
        followers = _mm_add_ps(_mm_mul_ps(keep, followers), _mm_or_ps(pair, towards));
        slots[j + 1] = _mm_sub_ps(followers, highPass);
        highPass = _mm_add_ps(_mm_mul_ps(keepLow, highPass), _mm_mul_ps(lowCut, followers));
    }
    // The wet pair of sample j is in slot 1 + j; the mix in force at sample
    // j, before the followers moved, in slot j.
    const TSides wet = GatherSides(slots + 1, 0);
    const TSides mix = GatherSides(slots, 2);
    const __m512 yL = wet.left, yR = wet.right, mixL = mix.left, mixR = mix.right;

    const __m512 one = Broadcast(1.0f);
    const __m512 left = _mm512_add_ps(_mm512_mul_ps(_mm512_sub_ps(one, mixL), xL), _mm512_mul_ps(mixL, yL));
    if (at.mono) {
        _mm512_storeu_ps(at.outL, _mm512_add_ps(left, _mm512_mul_ps(mixR, yR)));
    } else {
        _mm512_storeu_ps(at.outL, left);
        _mm512_storeu_ps(at.outR,
                         _mm512_add_ps(_mm512_mul_ps(_mm512_sub_ps(one, mixR), xR), _mm512_mul_ps(mixR, yR)));
    }
    __m512 intoLeft = _mm512_add_ps(_mm512_mul_ps(Broadcast(c.route[0]), xL), _mm512_mul_ps(Broadcast(c.route[1]), xR));
    intoLeft = _mm512_add_ps(_mm512_add_ps(intoLeft, _mm512_mul_ps(Broadcast(c.crossRL), yR)),
                             _mm512_mul_ps(Broadcast(c.feedbackL), yL));
    __m512 intoRight = _mm512_add_ps(_mm512_mul_ps(Broadcast(c.route[2]), xL), _mm512_mul_ps(Broadcast(c.route[3]), xR));
    intoRight = _mm512_add_ps(_mm512_add_ps(intoRight, _mm512_mul_ps(Broadcast(c.crossLR), yL)),
                              _mm512_mul_ps(Broadcast(c.feedbackR), yR));
    const __m512 floor = Broadcast(-c.lineCeiling), ceiling = Broadcast(c.lineCeiling);
    _mm512_storeu_ps(at.lineOutL, ClampToLine(intoLeft, floor, ceiling));
    _mm512_storeu_ps(at.lineOutR, ClampToLine(intoRight, floor, ceiling));
}

}  // namespace

bool HasWideGroups() { return kHasWide; }

SENVOLA_WIDE void RunWideGroups(const TWideConstants& c, TWideState& state, const TGroupIo& run, long groups) {
    __m128 followers = _mm_loadu_ps(state.followers);
    __m128 highPass = _mm_setr_ps(state.highPass[0], state.highPass[1], 0.0f, 0.0f);
    TSteps steps;
    TGroupIo at = run;
    for (long g = 0; g < groups; ++g) {
        RunGroup(c, followers, highPass, steps, at);
        for (auto* p : {&at.inL, &at.inR, &at.lineInL, &at.lineInR}) *p += kWideGroup;
        for (auto* p : {&at.outL, &at.outR, &at.lineOutL, &at.lineOutR}) *p += kWideGroup;
    }
    _mm_storeu_ps(state.followers, followers);
    alignas(16) float lanes[4];
    _mm_store_ps(lanes, highPass);
    state.highPass[0] = lanes[0];
    state.highPass[1] = lanes[1];
}

}  // namespace dual_delay

#else

namespace dual_delay {

bool HasWideGroups() { return false; }

void RunWideGroups(const TWideConstants&, TWideState&, const TGroupIo&, long) {}

}  // namespace dual_delay

#endif

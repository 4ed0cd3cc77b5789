// The pitch shifter's mix, four samples at a time, for one channel or for
// linked stereo's two: both taps located, the rings written and read and
// the crossfade mixed with the dry signal, each lane doing the per-sample
// form's arithmetic in its order. The serial pass has already filled the
// chunk with the filtered input, the taps and the fade.
#include "dsp/pitch_shift.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

#if defined(__SSE2__)

// LocateDriftingTap for four samples.
struct FourTaps {
    __m128i index;
    __m128 fraction;
};
inline FourTaps LocateFour(__m128 offset, __m128i counters, __m128i mask) {
    __m128i whole = _mm_cvttps_epi32(offset);
    // The comparison's all-ones lanes are -1: a step down where truncation rounded up.
    whole = _mm_add_epi32(whole, _mm_castps_si128(_mm_cmpgt_ps(_mm_cvtepi32_ps(whole), offset)));
    const __m128 fraction = _mm_add_ps(_mm_sub_ps(offset, _mm_cvtepi32_ps(whole)), _mm_setzero_ps());
    return {_mm_and_si128(_mm_add_epi32(whole, counters), mask), fraction};
}

// A ring slot and the one after it in one load; memcpy keeps the load
// ordered after the ring writes of the same sample, whatever its type.
inline __m128d SlotPair(const float* at) {
    double pair;
    std::memcpy(&pair, at, sizeof pair);
    return _mm_set_sd(pair);
}

// Four samples' reads, each slot pair (a, b) giving a + fraction (b - a).
inline __m128 Interpolated(const __m128d* pairs, __m128 fraction) {
    const __m128 first = _mm_castpd_ps(_mm_unpacklo_pd(pairs[0], pairs[1]));
    const __m128 second = _mm_castpd_ps(_mm_unpacklo_pd(pairs[2], pairs[3]));
    const __m128 a = _mm_shuffle_ps(first, second, _MM_SHUFFLE(2, 0, 2, 0));
    const __m128 b = _mm_shuffle_ps(first, second, _MM_SHUFFLE(3, 1, 3, 1));
    return _mm_add_ps(a, _mm_mul_ps(fraction, _mm_sub_ps(b, a)));
}

// dry x + (f (1 - fade) + g fade) x wet.
inline __m128 Mixed(__m128 dryInput, __m128 f, __m128 g, __m128 fade, __m128 dry, __m128 wet) {
    const __m128 crossfaded = _mm_add_ps(_mm_mul_ps(f, _mm_sub_ps(_mm_set1_ps(1.0f), fade)), _mm_mul_ps(g, fade));
    return _mm_add_ps(_mm_mul_ps(dry, dryInput), _mm_mul_ps(crossfaded, wet));
}

#endif

}  // namespace

template <int kRings>
void CPitchShiftDSP::MixOne(const Snapshot& p, uint32_t counter, LaneChunk& c, long j) {
    const uint32_t at = counter + static_cast<uint32_t>(j);
    const uint32_t written = (at + static_cast<uint32_t>(p.maxDelay)) & mask_;
    const TapPoint f = LocateDriftingTap(at, c.tapF[j]), g = LocateDriftingTap(at, c.tapG[j]);
    c.ringL[written] = c.l[j];
    const float fl = Read(c.ringL, f), gl = Read(c.ringL, g);
    c.toL[j] = p.dry * c.l[j] + (fl * (1.0f - c.fade[j]) + gl * c.fade[j]) * p.wet;
    if constexpr (kRings == 2) {
        c.ringR[written] = c.r[j];
        const float fr = Read(c.ringR, f), gr = Read(c.ringR, g);
        c.toR[j] = p.dry * c.r[j] + (fr * (1.0f - c.fade[j]) + gr * c.fade[j]) * p.wet;
    }
}

template <int kRings>
void CPitchShiftDSP::MixInLanes(const Snapshot& p, uint32_t counter, LaneChunk& c, long n) {
    long j = 0;
#if defined(__SSE2__)
    // Locals, which the output stores cannot alias, stay in registers.
    float* const ringL = c.ringL;
    float* const ringR = c.ringR;
    float* const toL = c.toL;
    float* const toR = c.toR;
    const uint32_t ahead = static_cast<uint32_t>(p.maxDelay), last = mask_;
    const __m128i mask = _mm_set1_epi32(static_cast<int32_t>(last)), steps = _mm_setr_epi32(0, 1, 2, 3);
    const __m128i near = _mm_set1_epi32(5);
    const __m128 dry = _mm_set1_ps(p.dry), wet = _mm_set1_ps(p.wet);
    for (; j + 4 <= n; j += 4) {
        const uint32_t at = counter + static_cast<uint32_t>(j);
        const uint32_t written = (at + ahead) & last;
        const __m128i counters = _mm_add_epi32(_mm_set1_epi32(static_cast<int32_t>(at)), steps);
        const FourTaps f = LocateFour(_mm_loadu_ps(c.tapF + j), counters, mask);
        const FourTaps g = LocateFour(_mm_loadu_ps(c.tapG + j), counters, mask);
        // The four samples are written at once and then read, so no sample
        // may read a slot that a later one writes: a tap from just before
        // the written slots to their end takes the per-sample way, as does
        // a write that wraps and a tap on the ring's last slot, whose next
        // slot is not the next float in memory.
        const __m128i before = _mm_set1_epi32(static_cast<int32_t>(written - 1));
        const __m128i fNear = _mm_cmpgt_epi32(near, _mm_and_si128(_mm_sub_epi32(f.index, before), mask));
        const __m128i gNear = _mm_cmpgt_epi32(near, _mm_and_si128(_mm_sub_epi32(g.index, before), mask));
        const __m128i onLast = _mm_or_si128(_mm_cmpeq_epi32(f.index, mask), _mm_cmpeq_epi32(g.index, mask));
        const bool wraps = uint64_t{written} + 3 > last;
        if (_mm_movemask_epi8(_mm_or_si128(onLast, _mm_or_si128(fNear, gNear))) != 0 || wraps) {
            for (long k = 0; k < 4; ++k) MixOne<kRings>(p, counter, c, j + k);
            continue;
        }
        alignas(16) uint32_t fi[4], gi[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(fi), f.index);
        _mm_store_si128(reinterpret_cast<__m128i*>(gi), g.index);
        const __m128 fade = _mm_loadu_ps(c.fade + j);
        // A ring takes its four samples, then both taps read it.
        const auto mixRing = [&](const float* from, float* ring, float* to) {
            const __m128 x = _mm_loadu_ps(from + j);
            _mm_storeu_ps(ring + written, x);
            __m128d atF[4], atG[4];
            for (long k = 0; k < 4; ++k) {
                atF[k] = SlotPair(ring + fi[k]);
                atG[k] = SlotPair(ring + gi[k]);
            }
            _mm_storeu_ps(to + j, Mixed(x, Interpolated(atF, f.fraction), Interpolated(atG, g.fraction), fade, dry, wet));
        };
        mixRing(c.l, ringL, toL);
        if constexpr (kRings == 2) mixRing(c.r, ringR, toR);
    }
#endif
    for (; j < n; ++j) MixOne<kRings>(p, counter, c, j);
}

template void CPitchShiftDSP::MixInLanes<1>(const Snapshot& p, uint32_t counter, LaneChunk& c, long n);
template void CPitchShiftDSP::MixInLanes<2>(const Snapshot& p, uint32_t counter, LaneChunk& c, long n);

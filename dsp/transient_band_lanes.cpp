// The envelope followers and onset state machines of several detector
// channels side by side in SSE lanes, one channel per lane. Every lane does
// the per-channel loop's float operations in the same order, so envelopes,
// states and markers equal that loop's bit for bit; markers, which are
// rare, are taken lane by lane.
#include "dsp/transient_band.h"

#include <algorithm>
#include <climits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "dsp/transient_block_offsets.h"
#include "platform/quarrix/dot_api.h"

#if defined(__SSE2__)

namespace {

using namespace transient_lanes;

constexpr int64_t kLargestHalfWindow = 1 << 28;

__m128 Select(__m128 mask, __m128 yes, __m128 no) { return _mm_or_ps(_mm_and_ps(mask, yes), _mm_andnot_ps(mask, no)); }

// The followers' state of 4 G channels, lane l of register g being
// channel 4 g + l of the run.
template <int G>
struct TLanes {
    __m128 fast[G], slow[G], average[G], peak[G], valley[G], inside[G];
    __m128i onset[G], peakAt[G];
    __m128 secondRelease[G], riseFactor[G];
};

}  // namespace

template <int G>
void CTransientDetect::FollowLanes(long first, long count, long frames, int64_t start) {
    constexpr int kLanes = 4 * G;
    alignas(16) float values[9][kLanes];
    alignas(16) int32_t offsets[2][kLanes];
    const float* inputs[kLanes];
    for (int lane = 0; lane < kLanes; ++lane) {
        // Spare lanes repeat the first channel on the wide input; nothing of
        // them is kept.
        const long k = lane < count ? first + lane : first;
        inputs[lane] = lane >= count || k == WideChannel() ? mono_.get() : bandBuffers_[k].get();
        values[0][lane] = fast_[k];
        values[1][lane] = slow_[k];
        values[2][lane] = average_[k];
        values[3][lane] = peak_[k];
        values[4][lane] = valley_[k];
        values[5][lane] = state_[k] != kWaitingForRise ? 1.0f : 0.0f;
        values[6][lane] = secondRelease_[k];
        values[7][lane] = 0.05f * riseFactor_[k];
        offsets[0][lane] = OffsetInBlock(onsetStart_[k], start);
        offsets[1][lane] = OffsetInBlock(peakPosition_[k], start);
    }
    TLanes<G> s;
    for (int g = 0; g < G; ++g) {
        s.fast[g] = _mm_load_ps(values[0] + 4 * g);
        s.slow[g] = _mm_load_ps(values[1] + 4 * g);
        s.average[g] = _mm_load_ps(values[2] + 4 * g);
        s.peak[g] = _mm_load_ps(values[3] + 4 * g);
        s.valley[g] = _mm_load_ps(values[4] + 4 * g);
        s.inside[g] = _mm_cmpgt_ps(_mm_load_ps(values[5] + 4 * g), _mm_setzero_ps());
        s.secondRelease[g] = _mm_load_ps(values[6] + 4 * g);
        s.riseFactor[g] = _mm_load_ps(values[7] + 4 * g);
        s.onset[g] = _mm_load_si128(reinterpret_cast<const __m128i*>(offsets[0] + 4 * g));
        s.peakAt[g] = _mm_load_si128(reinterpret_cast<const __m128i*>(offsets[1] + 4 * g));
    }
    const __m128 release = _mm_set1_ps(release_), averageCoefficient = _mm_set1_ps(averageCoefficient_);
    const __m128 floor = _mm_set1_ps(levelFloor_), fall = _mm_set1_ps(fallFraction_), guard = _mm_set1_ps(kGuard);
    const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
    const __m128i halfWindow = _mm_set1_epi32(int32_t(peakWindow_ / 2));
    const long activeMask = (1L << count) - 1;

    auto step = [&](int g, __m128 input, int32_t i) {
        const __m128 x = _mm_and_ps(input, magnitude);
        __m128 fast = s.fast[g];
        fast = Select(_mm_cmpgt_ps(x, fast), x,
                      _mm_add_ps(_mm_add_ps(fast, _mm_mul_ps(_mm_sub_ps(x, fast), release)), guard));
        __m128 average = s.average[g];
        average = _mm_add_ps(average, _mm_add_ps(_mm_mul_ps(_mm_sub_ps(x, average), averageCoefficient), guard));
        __m128 slow = s.slow[g];
        slow = Select(_mm_cmpgt_ps(fast, slow), fast,
                      _mm_add_ps(_mm_add_ps(slow, _mm_mul_ps(_mm_sub_ps(fast, slow), s.secondRelease[g])), guard));
        s.fast[g] = fast;
        s.average[g] = average;
        s.slow[g] = slow;
        // max and min return their second operand on a tie or a NaN, as
        // std::max(floor, d) and std::min(valley, w) do.
        const __m128 w = _mm_max_ps(_mm_sub_ps(slow, average), floor);
        const __m128 rise = _mm_mul_ps(s.riseFactor[g], average);
        const __m128 now = _mm_castsi128_ps(_mm_set1_epi32(i));
        const __m128 inside = s.inside[g];
        if (_mm_movemask_ps(inside) == 0) {
            // Every lane waits for a rise, which is most of the time.
            const __m128 valley = _mm_min_ps(w, s.valley[g]);
            const __m128 starts = _mm_cmpgt_ps(_mm_sub_ps(w, valley), rise);
            s.valley[g] = valley;
            if (_mm_movemask_ps(starts) == 0) return;
            s.peak[g] = Select(starts, w, s.peak[g]);
            s.peakAt[g] = _mm_castps_si128(Select(starts, now, _mm_castsi128_ps(s.peakAt[g])));
            s.onset[g] = _mm_castps_si128(Select(starts, now, _mm_castsi128_ps(s.onset[g])));
            s.inside[g] = starts;
            return;
        }
        const __m128 peak = s.peak[g];
        const __m128 valley = Select(inside, s.valley[g], _mm_min_ps(w, s.valley[g]));
        const __m128 starts = _mm_andnot_ps(inside, _mm_cmpgt_ps(_mm_sub_ps(w, valley), rise));
        const __m128i age = _mm_sub_epi32(_mm_castps_si128(now), s.onset[g]);
        const __m128 young = _mm_castsi128_ps(_mm_xor_si128(_mm_cmpgt_epi32(age, halfWindow), _mm_set1_epi32(-1)));
        const __m128 holds =
            _mm_and_ps(_mm_cmpgt_ps(w, _mm_add_ps(valley, _mm_mul_ps(fall, _mm_sub_ps(peak, valley)))), young);
        const __m128 rises = _mm_and_ps(_mm_and_ps(inside, holds), _mm_cmpge_ps(w, peak));
        const __m128 ends = _mm_andnot_ps(holds, inside);
        const int ending = _mm_movemask_ps(ends) & int(activeMask >> (4 * g));
        if (ending) {
            alignas(16) float peaks[4], valleys[4];
            alignas(16) int32_t onsets[4], peakAts[4];
            _mm_store_ps(peaks, peak);
            _mm_store_ps(valleys, valley);
            _mm_store_si128(reinterpret_cast<__m128i*>(onsets), s.onset[g]);
            _mm_store_si128(reinterpret_cast<__m128i*>(peakAts), s.peakAt[g]);
            for (int l = 0; l < 4; ++l) {
                const long k = first + 4 * g + l;
                if (ending & (1 << l))
                    AppendMarker(k, PositionOf(onsets[l], start, onsetStart_[k]),
                                 PositionOf(peakAts[l], start, peakPosition_[k]), peaks[l], valleys[l]);
            }
        }
        const __m128 marks = _mm_or_ps(starts, rises);
        s.peak[g] = Select(_mm_or_ps(marks, ends), w, peak);
        s.peakAt[g] = _mm_castps_si128(Select(marks, now, _mm_castsi128_ps(s.peakAt[g])));
        s.onset[g] = _mm_castps_si128(Select(starts, now, _mm_castsi128_ps(s.onset[g])));
        s.valley[g] = Select(ends, w, valley);
        s.inside[g] = _mm_or_ps(_mm_andnot_ps(ends, inside), starts);
    };

    long n = 0;
    for (; n + 4 <= frames; n += 4) {
        __m128 frame[4][G];
#pragma GCC unroll 3
        for (int g = 0; g < G; ++g) {
            // Four frames of four channels, turned into four frames of lanes.
            __m128 r0 = _mm_loadu_ps(inputs[4 * g] + n), r1 = _mm_loadu_ps(inputs[4 * g + 1] + n);
            __m128 r2 = _mm_loadu_ps(inputs[4 * g + 2] + n), r3 = _mm_loadu_ps(inputs[4 * g + 3] + n);
            _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
            frame[0][g] = r0;
            frame[1][g] = r1;
            frame[2][g] = r2;
            frame[3][g] = r3;
        }
        // The groups' chains are independent: stepping them frame by frame
        // side by side lets the processor overlap them.
        for (int j = 0; j < 4; ++j) {
#pragma GCC unroll 3
            for (int g = 0; g < G; ++g) step(g, frame[j][g], int32_t(n + j));
        }
    }
    for (; n < frames; ++n) {
        for (int g = 0; g < G; ++g) {
            const __m128 x = _mm_setr_ps(inputs[4 * g][n], inputs[4 * g + 1][n], inputs[4 * g + 2][n], inputs[4 * g + 3][n]);
            step(g, x, int32_t(n));
        }
    }

    for (int g = 0; g < G; ++g) {
        _mm_store_ps(values[0] + 4 * g, s.fast[g]);
        _mm_store_ps(values[1] + 4 * g, s.slow[g]);
        _mm_store_ps(values[2] + 4 * g, s.average[g]);
        _mm_store_ps(values[3] + 4 * g, s.peak[g]);
        _mm_store_ps(values[4] + 4 * g, s.valley[g]);
        _mm_store_ps(values[5] + 4 * g, s.inside[g]);
        _mm_store_si128(reinterpret_cast<__m128i*>(offsets[0] + 4 * g), s.onset[g]);
        _mm_store_si128(reinterpret_cast<__m128i*>(offsets[1] + 4 * g), s.peakAt[g]);
    }
    for (long lane = 0; lane < count; ++lane) {
        const long k = first + lane;
        fast_[k] = values[0][lane];
        slow_[k] = values[1][lane];
        average_[k] = values[2][lane];
        peak_[k] = values[3][lane];
        valley_[k] = values[4][lane];
        state_[k] = values[5][lane] != 0.0f ? kInsideOnset : kWaitingForRise;
        onsetStart_[k] = PositionOf(offsets[0][lane], start, onsetStart_[k]);
        peakPosition_[k] = PositionOf(offsets[1][lane], start, peakPosition_[k]);
    }
}

bool CTransientDetect::FollowChannelsInLanes(long first, long last, long frames, int64_t start, bool withFilterbank,
                                             bool fused) {
    const long count = last - first + 1;
    if (count < 2 || count > kMaxChannels || peakWindow_ / 2 >= kLargestHalfWindow || frames >= kLargestHalfWindow ||
        platform::quarrix::CDotAPI::ID() == platform::quarrix::CDotAPI::kNoVectorUnit)
        return false;
    if (withFilterbank) return FollowWideLanes(first, count, frames, start, true, fused);
    if (FollowWideLanes(first, count, frames, start, false, fused)) return true;
    // The registers of four lanes have no fused form: the plain loop takes it.
    if (fused) return false;
    if (count <= 4)
        FollowLanes<1>(first, count, frames, start);
    else if (count <= 8)
        FollowLanes<2>(first, count, frames, start);
    else
        FollowLanes<3>(first, count, frames, start);
    return true;
}

#else

bool CTransientDetect::FollowChannelsInLanes(long, long, long, int64_t, bool, bool) { return false; }

#endif

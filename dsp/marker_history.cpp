#include "dsp/marker_history.h"

#include <algorithm>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

float CMarkerHistory::Push(const TMarker& marker) {
    // The oldest entry's slot becomes the newest; emptied first, it leaves
    // the row's range to the entries older than the new marker.
    newest_ = (newest_ - 1) & kMask;
    strengths_[newest_] = 0.0f;
    float lowest, highest;
    StrengthRange(lowest, highest);
    strengths_[newest_] = marker.strength;
    positions_[newest_] = marker.position;
    return highest >= lowest ? (lowest + highest) * 0.5f : std::numeric_limits<float>::infinity();
}

void CMarkerHistory::Clear() {
    strengths_.fill(0.0f);
    positions_.fill(0);
    newest_ = 0;
}

// Empty entries (either zero) and strengths that are no number leave the
// range as it is, as std::min and std::max taking them second would. The
// order the entries are taken in does not change the answer then.
void CMarkerHistory::StrengthRange(float& lowest, float& highest) const {
#if defined(__SSE2__)
    const __m128 zero = _mm_setzero_ps();
    const __m128 up = _mm_set1_ps(std::numeric_limits<float>::infinity());
    const __m128 down = _mm_set1_ps(-std::numeric_limits<float>::infinity());
    __m128 low = up, high = down;
    for (long i = 0; i < kLength; i += 4) {
        const __m128 s = _mm_load_ps(strengths_.data() + i);
        // Set where s is not zero, and where it is no number.
        const __m128 kept = _mm_cmpneq_ps(s, zero);
        // The vector minimum and maximum answer their second operand where
        // the first is no number: the range so far.
        low = _mm_min_ps(_mm_or_ps(_mm_and_ps(kept, s), _mm_andnot_ps(kept, up)), low);
        high = _mm_max_ps(_mm_or_ps(_mm_and_ps(kept, s), _mm_andnot_ps(kept, down)), high);
    }
    alignas(16) float lows[4], highs[4];
    _mm_store_ps(lows, low);
    _mm_store_ps(highs, high);
    lowest = std::min({lows[0], lows[1], lows[2], lows[3]});
    highest = std::max({highs[0], highs[1], highs[2], highs[3]});
#else
    lowest = std::numeric_limits<float>::infinity();
    highest = -std::numeric_limits<float>::infinity();
    for (const float s : strengths_) {
        if (s == 0.0f || s != s) continue;
        lowest = std::min(lowest, s);
        highest = std::max(highest, s);
    }
#endif
}

#include "toolkit/images/source_over_row.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The bytes of a pixel, as it lies in memory, that each channel mask writes.
uint32_t WrittenBytes(uint8_t channels) {
    uint32_t mask = 0;
    const GRGB colour(0, 255, 255, 255), alpha(255, 0, 0, 0);
    uint32_t colourBytes = 0, alphaBytes = 0;
    std::memcpy(&colourBytes, &colour, sizeof colourBytes);
    std::memcpy(&alphaBytes, &alpha, sizeof alphaBytes);
    if (channels & 7) mask |= colourBytes;
    if (channels & 8) mask |= alphaBytes;
    return mask;
}

inline uint8_t Mix(int weight, int over, int under) {
    return static_cast<uint8_t>((weight * (over + 1) + (255 - weight) * (under + 1)) >> 8);
}

// One pixel. A weight of 255 mixes to the source exactly and a weight of 0
// to the destination, so neither needs its own branch; only a pixel of
// weight 0 keeps out's old bytes, since out need not be dst.
inline void SourceOverPixel(GRGB* o, const GRGB* d, const GRGB* s, int opacity, bool colour, bool alpha) {
    const int weight = (opacity * (s->a + 1)) >> 8;
    if (weight == 0) return;
    if (colour) {
        o->r = Mix(weight, s->r, d->r);
        o->g = Mix(weight, s->g, d->g);
        o->b = Mix(weight, s->b, d->b);
    }
    if (alpha) o->a = static_cast<uint8_t>(d->a > weight ? d->a : weight);
}

#if defined(__SSE2__)

// Four pixels at a time in 16-bit lanes: every product and sum stays below
// 256 x 255, so nothing overflows and the shifts round as the scalar form.
class SourceOverBlock {
public:
    SourceOverBlock(int opacity, uint32_t written)
        : opacity_(_mm_set1_epi32(opacity)), written_(_mm_set1_epi32(static_cast<int>(written))) {}

    // The weight of each pixel in the low 16 bits of its 32-bit lane.
    __m128i Weights(__m128i s) const {
        const __m128i alphaPlusOne = _mm_add_epi32(_mm_and_si128(s, kLowByte()), _mm_set1_epi32(1));
        return _mm_srli_epi32(_mm_mullo_epi16(alphaPlusOne, opacity_), 8);
    }

    __m128i Blend(__m128i old, __m128i d, __m128i s, __m128i weights) const {
        const __m128i zero = _mm_setzero_si128();
        const __m128i pairs = _mm_or_si128(weights, _mm_slli_epi32(weights, 16));
        const __m128i weightLow = _mm_unpacklo_epi32(pairs, pairs);
        const __m128i weightHigh = _mm_unpackhi_epi32(pairs, pairs);
        const __m128i mixedLow = Mix16(weightLow, _mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        const __m128i mixedHigh = Mix16(weightHigh, _mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        const __m128i mixed = _mm_packus_epi16(mixedLow, mixedHigh);
        const __m128i alpha = _mm_max_epu8(_mm_and_si128(d, kLowByte()), weights);
        const __m128i result = _mm_or_si128(_mm_andnot_si128(kLowByte(), mixed), alpha);
        const __m128i written = _mm_andnot_si128(_mm_cmpeq_epi32(weights, zero), written_);
        return _mm_or_si128(_mm_and_si128(written, result), _mm_andnot_si128(written, old));
    }

private:
    static __m128i kLowByte() { return _mm_set1_epi32(0xFF); }

    static __m128i Mix16(__m128i weight, __m128i over, __m128i under) {
        const __m128i one = _mm_set1_epi16(1);
        const __m128i overWeighted = _mm_mullo_epi16(weight, _mm_add_epi16(over, one));
        const __m128i underWeight = _mm_sub_epi16(_mm_set1_epi16(255), weight);
        const __m128i underWeighted = _mm_mullo_epi16(underWeight, _mm_add_epi16(under, one));
        return _mm_srli_epi16(_mm_add_epi16(overWeighted, underWeighted), 8);
    }

    __m128i opacity_;
    __m128i written_;
};

// Whole blocks of four; returns how many pixels it did. A block whose
// weights are all 0 is left alone and one that is fully opaque under full
// opacity is the source itself, both exactly what the mix gives.
int SourceOverBlocks(GRGB* out, const GRGB* dst, const GRGB* src, int count, int opacity, uint32_t written) {
    const SourceOverBlock block(opacity, written);
    const bool copiesOpaque = written == 0xFFFFFFFFu;
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi32(255);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i weights = block.Weights(s);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(weights, zero)) == 0xFFFF) continue;
        __m128i* o = reinterpret_cast<__m128i*>(out + i);
        if (copiesOpaque && _mm_movemask_epi8(_mm_cmpeq_epi32(weights, full)) == 0xFFFF) {
            _mm_storeu_si128(o, s);
            continue;
        }
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i old = out == dst ? d : _mm_loadu_si128(o);
        _mm_storeu_si128(o, block.Blend(old, d, s, weights));
    }
    return i;
}

#else

int SourceOverBlocks(GRGB*, const GRGB*, const GRGB*, int, int, uint32_t) { return 0; }

#endif

}  // namespace

void GSourceOverRow(GRGB* out, const GRGB* dst, const GRGB* src, int count, int opacity, uint8_t channels) {
    if (count <= 0 || opacity <= 0) return;
    const uint32_t written = WrittenBytes(channels);
    if (written == 0) return;
    const int done = SourceOverBlocks(out, dst, src, count, opacity, written);
    const bool colour = (channels & 7) != 0, alpha = (channels & 8) != 0;
    for (int i = done; i < count; ++i) SourceOverPixel(out + i, dst + i, src + i, opacity, colour, alpha);
}

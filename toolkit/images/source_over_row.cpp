#include "toolkit/images/source_over_row.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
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

inline uint8_t Mix(int weight, int over, int under) { return GSourceOverMix(weight, over, under); }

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

    // w (s + 1) + (255 - w) (d + 1) rewritten as w (s - d) + 256 d - d + 255:
    // one product instead of two. The terms wrap in 16 bits, but the sum
    // lies in 0..65280, so it comes out exact.
    static __m128i Mix16(__m128i weight, __m128i over, __m128i under) {
        const __m128i weighted = _mm_mullo_epi16(weight, _mm_sub_epi16(over, under));
        const __m128i under255 = _mm_sub_epi16(_mm_slli_epi16(under, 8), under);
        const __m128i sum = _mm_add_epi16(_mm_add_epi16(weighted, under255), _mm_set1_epi16(255));
        return _mm_srli_epi16(sum, 8);
    }

    __m128i opacity_;
    __m128i written_;
};


#if defined(__x86_64__) && defined(__GNUC__)
#define SOURCE_OVER_AVX2 1
#define SOURCE_OVER_TARGET_AVX2 __attribute__((target("avx2")))

// Settled once, before main runs, so that no drawing asks the processor.
const bool kCpuHasAvx2 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();

// The same blend eight pixels wide, with each channel's two products and
// their sum in one multiply-add: the source and destination bytes are
// interleaved and offset by -128 to fit the signed operand, the weights
// (w, 255 - w) are the unsigned one. w (s - 128) + (255 - w) (d - 128) lies
// within +-32640, so nothing saturates, and adding 128 x 255 + 255 gives
// w s + (255 - w) d + 255 = w (s + 1) + (255 - w) (d + 1) exactly in 16 bits.
// The unpacks, shuffles and the pack work within each 128-bit half.
SOURCE_OVER_TARGET_AVX2 inline __m256i MixWide(__m256i d, __m256i s, __m256i weights) {
    const __m256i offset = _mm256_set1_epi8(static_cast<char>(0x80));
    const __m256i sourceOffset = _mm256_xor_si256(s, offset), destinationOffset = _mm256_xor_si256(d, offset);
    // w in the first byte of each pixel, 255 - w in the second.
    const __m256i weightPairs = _mm256_sub_epi16(_mm256_or_si256(weights, _mm256_set1_epi32(0xFF00)),
                                                 _mm256_slli_epi32(weights, 8));
    // Each pixel's pair into the four 16-bit lanes of its channels.
    const __m256i spreadLow = _mm256_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 4, 5, 4, 5, 4, 5, 4, 5,
                                               0, 1, 0, 1, 0, 1, 0, 1, 4, 5, 4, 5, 4, 5, 4, 5);
    const __m256i spreadHigh = _mm256_setr_epi8(8, 9, 8, 9, 8, 9, 8, 9, 12, 13, 12, 13, 12, 13, 12, 13,
                                                8, 9, 8, 9, 8, 9, 8, 9, 12, 13, 12, 13, 12, 13, 12, 13);
    const __m256i rounding = _mm256_set1_epi16(static_cast<short>(128 * 255 + 255));
    const __m256i sumsLow = _mm256_add_epi16(
        _mm256_maddubs_epi16(_mm256_shuffle_epi8(weightPairs, spreadLow),
                             _mm256_unpacklo_epi8(sourceOffset, destinationOffset)),
        rounding);
    const __m256i sumsHigh = _mm256_add_epi16(
        _mm256_maddubs_epi16(_mm256_shuffle_epi8(weightPairs, spreadHigh),
                             _mm256_unpackhi_epi8(sourceOffset, destinationOffset)),
        rounding);
    const __m256i mixed = _mm256_packus_epi16(_mm256_srli_epi16(sumsLow, 8), _mm256_srli_epi16(sumsHigh, 8));
    // Alpha becomes the larger of the destination's and the weight: the
    // weights are zero outside the alpha byte, so only that byte is taken.
    return _mm256_blendv_epi8(mixed, _mm256_max_epu8(d, weights), _mm256_set1_epi32(0xFF));
}

// Only the written bytes of pixels with a weight change; the rest keep old.
SOURCE_OVER_TARGET_AVX2 inline __m256i KeepUnwritten(__m256i old, __m256i result, __m256i weights, __m256i written) {
    const __m256i kept = _mm256_andnot_si256(_mm256_cmpeq_epi32(weights, _mm256_setzero_si256()), written);
    return _mm256_or_si256(_mm256_and_si256(kept, result), _mm256_andnot_si256(kept, old));
}

// Under full opacity (255 (a + 1)) / 256 is a itself, so the weights are
// the source alphas as they lie.
template <bool kFullOpacity>
SOURCE_OVER_TARGET_AVX2 inline __m256i WeightsWide(__m256i s, __m256i opacities) {
    const __m256i alphas = _mm256_and_si256(s, _mm256_set1_epi32(0xFF));
    if constexpr (kFullOpacity) return alphas;
    const __m256i alphaPlusOne = _mm256_add_epi32(alphas, _mm256_set1_epi32(1));
    return _mm256_srli_epi32(_mm256_mullo_epi16(alphaPlusOne, opacities), 8);
}

// After this many opaque blocks in a row the rest of the run goes as one
// copy: shorter runs, as on a knob's face, stay in the blending loop.
constexpr int kBlocksBeforeCopy = 8;

// Copies the run of whole opaque blocks that starts at from and answers
// where it ends; the blocks up to known are already known opaque. Each
// block is stored as soon as it is tested, two at a time: one pass over
// the source and the destination together runs well ahead of a test pass
// followed by a copy, which waits on the source's reads before it writes.
SOURCE_OVER_TARGET_AVX2 int CopyOpaqueRun(GRGB* out, const GRGB* src, int from, int known, int count) {
    const __m256i alphas = _mm256_set1_epi32(0xFF);
    int end = from;
    for (; end < known; end += 8)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + end),
                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + end)));
    for (; end + 16 <= count; end += 16) {
        const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + end));
        const __m256i second = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + end + 8));
        if (!_mm256_testc_si256(_mm256_and_si256(first, second), alphas)) break;
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + end), first);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + end + 8), second);
    }
    // The run may end inside the pair, or a single block may be left.
    if (end + 8 <= count) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + end));
        if (_mm256_testc_si256(s, alphas)) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + end), s);
            end += 8;
        }
    }
    return end;
}

// Blends whole blocks from `from`; stops early, with longRun set, after
// kBlocksBeforeCopy opaque blocks in a row. No call inside, so that the
// constants stay in registers.
template <bool kFullOpacity>
SOURCE_OVER_TARGET_AVX2 int SourceOverWideLoop(GRGB* out, const GRGB* dst, const GRGB* src, int from, int count,
                                               int opacity, uint32_t written, bool& longRun) {
    const __m256i opacities = _mm256_set1_epi32(opacity), full = _mm256_set1_epi32(255);
    const __m256i writtenBytes = _mm256_set1_epi32(static_cast<int>(written));
    const bool writesWholePixels = written == 0xFFFFFFFFu;
    // In place, a weight of 0 mixes every byte back to itself, so whole
    // pixels need no selection.
    const bool selects = !(writesWholePixels && out == dst);
    longRun = false;
    int opaqueBlocks = 0;
    int i = from;
    for (; i + 8 <= count; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        const __m256i weights = WeightsWide<kFullOpacity>(s, opacities);
        __m256i* o = reinterpret_cast<__m256i*>(out + i);
        // One test tells a block of mixed weights, the common case, from
        // one that is all 0 or all 255 (weights never pass 255, so holding
        // every bit of 255 means equal to it).
        if (!_mm256_testnzc_si256(weights, full)) {
            if (_mm256_testz_si256(weights, weights)) {
                opaqueBlocks = 0;
                continue;
            }
            if (writesWholePixels) {
                _mm256_storeu_si256(o, s);
                if (++opaqueBlocks == kBlocksBeforeCopy) {
                    longRun = true;
                    return i + 8;
                }
                continue;
            }
        }
        opaqueBlocks = 0;
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        __m256i result = MixWide(d, s, weights);
        if (selects) result = KeepUnwritten(out == dst ? d : _mm256_loadu_si256(o), result, weights, writtenBytes);
        _mm256_storeu_si256(o, result);
    }
    return i;
}

// How many whole opaque blocks the row starts with, counted no further
// than kBlocksBeforeCopy unless the run is long.
SOURCE_OVER_TARGET_AVX2 int OpaqueLead(const GRGB* src, int count) {
    const __m256i alphas = _mm256_set1_epi32(0xFF);
    int end = 0;
    for (; end + 8 <= count && end < 8 * kBlocksBeforeCopy; end += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + end));
        if (!_mm256_testc_si256(s, alphas)) break;
    }
    return end;
}

int SourceOverWideBlocks(GRGB* out, const GRGB* dst, const GRGB* src, int count, int opacity, uint32_t written) {
    int i = 0;
    // A row that opens with a long opaque run, as a whole picture drawn
    // over its place does, goes as one copy from the start instead of
    // being blended block by block up to the point where the loop would
    // switch to copying; the copy and the blend give the same bytes.
    // The lead's blocks are not looked at again: a strip's row of 64 pixels
    // is then read once before its copy.
    if (opacity == 255 && written == 0xFFFFFFFFu) {
        const int lead = OpaqueLead(src, count);
        if (lead == 8 * kBlocksBeforeCopy) i = CopyOpaqueRun(out, src, 0, lead, count);
    }
    bool longRun = false;
    do {
        i = opacity == 255 ? SourceOverWideLoop<true>(out, dst, src, i, count, opacity, written, longRun)
                           : SourceOverWideLoop<false>(out, dst, src, i, count, opacity, written, longRun);
        if (longRun) i = CopyOpaqueRun(out, src, i, i, count);
    } while (longRun);
    return i;
}
#else
#define SOURCE_OVER_AVX2 0
#endif

// Whole blocks of four; returns how many pixels it did. A block whose
// weights are all 0 is left alone and one that is fully opaque under full
// opacity is the source itself, both exactly what the mix gives.
int SourceOverBlocks(GRGB* out, const GRGB* dst, const GRGB* src, int count, int opacity, uint32_t written) {
    const SourceOverBlock block(opacity, written);
    const bool copiesOpaque = written == 0xFFFFFFFFu;
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi32(255);
    int i = 0;
#if SOURCE_OVER_AVX2
    if (kCpuHasAvx2) i = SourceOverWideBlocks(out, dst, src, count, opacity, written);
#endif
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

// Rows this short cost more in setting up the blocks than in blending.
constexpr int kNarrowRow = 16;

bool AllOpaque(const GRGB* src, int count) {
    for (int i = 0; i < count; ++i)
        if (src[i].a != 255) return false;
    return true;
}

}  // namespace

void GSourceOverRow(GRGB* out, const GRGB* dst, const GRGB* src, int count, int opacity, uint8_t channels) {
    if (count <= 0 || opacity <= 0) return;
    const uint32_t written = WrittenBytes(channels);
    if (written == 0) return;
    // A thin bar's rows: an opaque source at full opacity over every byte
    // mixes to the source itself, so the row is a copy.
    if (count < kNarrowRow && opacity == 255 && written == 0xFFFFFFFFu && AllOpaque(src, count)) {
        // A few pixels copy faster in place than through a library call.
        for (int i = 0; i < count; ++i) out[i] = src[i];
        return;
    }
    const int done = SourceOverBlocks(out, dst, src, count, opacity, written);
    const bool colour = (channels & 7) != 0, alpha = (channels & 8) != 0;
    for (int i = done; i < count; ++i) SourceOverPixel(out + i, dst + i, src + i, opacity, colour, alpha);
}

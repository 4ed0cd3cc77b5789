#include "toolkit/drawing/span_rows.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "toolkit/images/source_over_row.h"

namespace {

void SetAlpha(GRGB* pixels, long count, uint8_t alpha) {
    for (long i = 0; i < count; ++i) pixels[i].a = alpha;
}

// One colour along a run. The compiler stores a four-byte struct a pixel at
// a time; as a word it goes four pixels a store. A run of four or more ends
// with a store that overlaps the one before it rather than a pixel at a
// time: a meter's bars are rows of a few pixels.
void FillPixels(GRGB* pixels, long count, const GRGB& colour) {
    uint32_t word = 0;
    std::memcpy(&word, &colour, sizeof word);
    long i = 0;
#if defined(__SSE2__)
    if (count >= 4) {
        const __m128i four = _mm_set1_epi32(static_cast<int>(word));
        for (; i + 4 <= count; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i), four);
        if (i < count) _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + count - 4), four);
        return;
    }
#endif
    for (; i < count; ++i) std::memcpy(pixels + i, &word, sizeof word);
}

// The same run on row after row. Runs of one to three pixels, as the
// narrow bars of a vertical meter fill, go in one or two overlapping word
// stores a row, the choice made once for every row.
void FillRows(uint8_t* first, std::ptrdiff_t step, long count, long rows, const GRGB& colour) {
    if (count >= 4) {
        for (long r = 0; r < rows; ++r, first += step) FillPixels(reinterpret_cast<GRGB*>(first), count, colour);
        return;
    }
    uint32_t word = 0;
    std::memcpy(&word, &colour, sizeof word);
    if (count == 1) {
        for (long r = 0; r < rows; ++r, first += step) std::memcpy(first, &word, sizeof word);
        return;
    }
    if (count <= 0) return;
    const uint64_t pair = uint64_t{word} | (uint64_t{word} << 32);
    // Two pixels: both stores at the start; three: the second a pixel on.
    const std::size_t tail = static_cast<std::size_t>(count - 2) * sizeof word;
    for (long r = 0; r < rows; ++r, first += step) {
        std::memcpy(first, &pair, sizeof pair);
        std::memcpy(first + tail, &pair, sizeof pair);
    }
}

constexpr long kShortRun = 16, kCopiesChunk = 64;

// A colour mixed into a run under a weight of 1 to 254. Short runs, such
// as the rasteriser's edges, mix pixel by pixel with the weight found once;
// long ones go to the row blend over a run of copies of the colour.
void MixShortRun(GRGB* pixels, long count, const GRGB& colour, int weight) {
    for (long i = 0; i < count; ++i) GSourceOverPixel(pixels[i], colour, weight);
}

void MixLongRun(GRGB* pixels, long count, uint8_t opacity, const GRGB* copies) {
    for (long done = 0; done < count; done += kCopiesChunk) {
        const int n = static_cast<int>(std::min(kCopiesChunk, count - done));
        GSourceOverRow(pixels + done, pixels + done, copies, n, opacity, kChannelsAll);
    }
}

// Source over for one colour along rows `step` bytes apart. The weight
// decides as the Normal blend does: nothing below 1, the colour itself at
// 255 (only an opaque colour at full opacity gets there), a mix otherwise.
void SourceOverColourRows(uint8_t* first, std::ptrdiff_t step, long count, long rows, const GRGB& colour,
                          uint8_t opacity) {
    const int weight = (opacity * (colour.a + 1)) >> 8;
    if (weight == 0) return;
    if (weight == 255) {
        FillRows(first, step, count, rows, colour);
        return;
    }
    // Short runs need no copies: making them (the array alone clears 256
    // bytes) cost a glyph's one- and two-pixel edge runs more than their
    // mixing.
    if (count < kShortRun) {
        for (long r = 0; r < rows; ++r, first += step)
            MixShortRun(reinterpret_cast<GRGB*>(first), count, colour, weight);
        return;
    }
    GRGB copies[kCopiesChunk];
    std::fill_n(copies, std::min(kCopiesChunk, count), colour);
    for (long r = 0; r < rows; ++r, first += step) MixLongRun(reinterpret_cast<GRGB*>(first), count, opacity, copies);
}

}  // namespace

void GBlendSpan(GRGB* pixels, long count, const GRGB& colour, const GSpanRows& rows) {
    if (rows.alphaOnly) SetAlpha(pixels, count, colour.a);
    else SourceOverColourRows(reinterpret_cast<uint8_t*>(pixels), 0, count, 1, colour, rows.opacity);
}

void GBlendSpanRows(uint8_t* first, std::ptrdiff_t step, long count, long rows, const GRGB& colour,
                    const GSpanRows& spanRows) {
    if (!spanRows.alphaOnly) {
        SourceOverColourRows(first, step, count, rows, colour, spanRows.opacity);
        return;
    }
    for (long r = 0; r < rows; ++r, first += step) SetAlpha(reinterpret_cast<GRGB*>(first), count, colour.a);
}

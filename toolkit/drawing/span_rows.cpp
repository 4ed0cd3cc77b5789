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

// The same run on row after row, the colour held in a register for all of
// them: read through the reference on every row, it would be read again
// after every store, which might have changed it. Runs of four to eight
// pixels, as the bars of a vertical meter fill, go in two overlapping
// stores a row; longer ones in four stores a step. Runs of one to three
// pixels go in one or two overlapping word stores a row. The choice is made
// once for every row.
void FillRows(uint8_t* first, std::ptrdiff_t step, long count, long rows, const GRGB& colour) {
    uint32_t word = 0;
    std::memcpy(&word, &colour, sizeof word);
#if defined(__SSE2__)
    if (count >= 4) {
        const __m128i four = _mm_set1_epi32(static_cast<int>(word));
        const auto store = [four](uint8_t* p) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), four); };
        const std::size_t tail = static_cast<std::size_t>(count - 4) * sizeof word;
        if (count <= 8) {
            // Two rows a step: a vertical meter's bar is a hundred such rows.
            long r = 0;
            for (; r + 2 <= rows; r += 2, first += 2 * step) {
                store(first);
                store(first + tail);
                store(first + step);
                store(first + step + tail);
            }
            if (r < rows) {
                store(first);
                store(first + tail);
            }
            return;
        }
        const std::size_t bytes = static_cast<std::size_t>(count) * sizeof word;
        for (long r = 0; r < rows; ++r, first += step) {
            std::size_t i = 0;
            for (; i + 64 <= bytes; i += 64) {
                store(first + i);
                store(first + i + 16);
                store(first + i + 32);
                store(first + i + 48);
            }
            for (; i + 16 <= bytes; i += 16) store(first + i);
            if (i < bytes) store(first + tail);
        }
        return;
    }
#else
    if (count >= 4) {
        for (long r = 0; r < rows; ++r, first += step)
            for (long i = 0; i < count; ++i) std::memcpy(first + i * sizeof word, &word, sizeof word);
        return;
    }
#endif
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

// A mix under a weight of 1 to 254 along rows `step` bytes apart. Kept
// out of line: its run of copies takes a frame of its own, which an opaque
// fill, most of a meter's parts, would otherwise set up for nothing.
[[gnu::noinline]] void MixRows(uint8_t* first, std::ptrdiff_t step, long count, long rows, const GRGB& colour,
                               uint8_t opacity, int weight) {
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

// Source over for one colour along rows `step` bytes apart. The weight
// decides as the Normal blend does: nothing below 1, the colour itself at
// 255 (only an opaque colour at full opacity gets there), a mix otherwise.
void SourceOverColourRows(uint8_t* first, std::ptrdiff_t step, long count, long rows, const GRGB& colour,
                          uint8_t opacity) {
    const int weight = (opacity * (colour.a + 1)) >> 8;
    if (weight == 0) return;
    if (weight == 255) FillRows(first, step, count, rows, colour);
    else MixRows(first, step, count, rows, colour, opacity, weight);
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

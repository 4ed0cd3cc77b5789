#include "toolkit/drawing/span_rows.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "toolkit/images/source_over_row.h"

namespace {

// The modes whose row form is the pixel form exactly and depends on nothing
// but the pixel and the colour.
bool FillsRowsAtOnce(const GMode& mode) {
    return (mode.mode == kModeNormal || mode.mode == kModeSrcOver) && mode.channels == kChannelsAll;
}

// Src into the alpha channel alone sets each pixel's alpha to the colour's
// and keeps its colour, whatever the opacity: the pixel form exactly. Knobs
// clear the unlit part of their value arcs this way.
bool SetsAlphaAtOnce(const GMode& mode) { return mode.mode == kModeSrc && mode.channels == kChannelsAlpha; }

void SetAlpha(GRGB* pixels, long count, uint8_t alpha) {
    for (long i = 0; i < count; ++i) pixels[i].a = alpha;
}

// One colour along a run. The compiler stores a four-byte struct a pixel at
// a time; as a word it goes four pixels a store.
void FillPixels(GRGB* pixels, long count, const GRGB& colour) {
    uint32_t word = 0;
    std::memcpy(&word, &colour, sizeof word);
    long i = 0;
#if defined(__SSE2__)
    const __m128i four = _mm_set1_epi32(static_cast<int>(word));
    for (; i + 4 <= count; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i), four);
#endif
    for (; i < count; ++i) std::memcpy(pixels + i, &word, sizeof word);
}

// Source over for one colour along a row. The weight decides as the Normal
// blend does: nothing below 1, the colour itself at 255 (only an opaque
// colour at full opacity gets there), a mix otherwise. Short runs, such as
// the rasteriser's edges, mix pixel by pixel with the weight found once;
// long ones go to the row blend over a run of copies of the colour.
void SourceOverColour(GRGB* pixels, long count, const GRGB& colour, uint8_t opacity) {
    const int weight = (opacity * (colour.a + 1)) >> 8;
    if (weight == 0) return;
    if (weight == 255) {
        FillPixels(pixels, count, colour);
        return;
    }
    constexpr long kChunk = 64, kShortRun = 16;
    if (count < kShortRun) {
        for (long i = 0; i < count; ++i) GSourceOverPixel(pixels[i], colour, weight);
        return;
    }
    GRGB copies[kChunk];
    std::fill_n(copies, std::min(kChunk, count), colour);
    for (long done = 0; done < count; done += kChunk) {
        const int n = static_cast<int>(std::min(kChunk, count - done));
        GSourceOverRow(pixels + done, pixels + done, copies, n, opacity, kChannelsAll);
    }
}

}  // namespace

bool GSpanRowsForMode(GImage* image, const GMode& mode, long originX, long originY, GSpanRows& rows) {
    if (!image || image->GetFormat() != kPixelFormatARGB) return false;
    const bool alphaOnly = SetsAlphaAtOnce(mode);
    if (!alphaOnly && !FillsRowsAtOnce(mode)) return false;
    rows.image = image;
    rows.originX = originX;
    rows.originY = originY;
    rows.opacity = mode.opacity;
    rows.alphaOnly = alphaOnly;
    return true;
}

void GBlendSpan(GRGB* pixels, long count, const GRGB& colour, const GSpanRows& rows) {
    if (rows.alphaOnly) SetAlpha(pixels, count, colour.a);
    else SourceOverColour(pixels, count, colour, rows.opacity);
}

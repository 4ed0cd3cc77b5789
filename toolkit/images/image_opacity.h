#pragma once
// Whether every pixel of an ARGB image is opaque: such a picture drawn
// over anything in the Normal mode replaces what was there, so a view may
// put it back in place of redrawing the views behind it.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "toolkit/images/image.h"
#include "toolkit/images/rgb.h"

namespace image_opacity_detail {

// Alpha is a pixel's first byte, the low byte of its word on a
// little-endian machine: the AND of every pixel keeps that byte whole only
// when every pixel is opaque. Two pixels a 64-bit word and four words a
// step; the pixels after the last step go in words too, the last word
// ending at the row's end (it may take a pixel already taken).
static_assert(sizeof(GRGB) == 4 && offsetof(GRGB, a) == 0);
inline bool RowIsOpaqueInWords(const uint8_t* row, long count) {
    if (count < 2) return count < 1 || row[0] == 255;
    const auto word = [row](long pixel) {
        uint64_t w;
        std::memcpy(&w, row + 4 * pixel, sizeof w);
        return w;
    };
    uint64_t a = ~uint64_t{0}, b = a, c = a, d = a;
    long i = 0;
    for (; i + 8 <= count; i += 8) {
        a &= word(i);
        b &= word(i + 2);
        c &= word(i + 4);
        d &= word(i + 6);
    }
    for (; i + 2 <= count; i += 2) a &= word(i);
    if (i < count) b &= word(count - 2);
    constexpr uint64_t kBothAlphas = 0xFF000000FFu;
    return ((a & b & c & d) & kBothAlphas) == kBothAlphas;
}

#if defined(__SSE2__)
// Whether `rows` rows of `count` pixels (four or more), `step` bytes apart,
// are opaque, four pixels a load: the loads of a block of rows go into the
// same four ANDs, found opaque or not once for the block; a translucent
// picture stops within a block of its first translucent row.
inline bool RowsAreOpaque(const uint8_t* row, std::ptrdiff_t step, long count, long rows) {
    constexpr long kBlockRows = 16;
    const __m128i ones = _mm_set1_epi32(-1);
    for (long done = 0; done < rows;) {
        const long end = std::min(rows, done + kBlockRows);
        __m128i a = ones, b = ones, c = ones, d = ones;
        for (; done < end; ++done, row += step) {
            const auto four = [row](long pixel) {
                return _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 4 * pixel));
            };
            long i = 0;
            for (; i + 16 <= count; i += 16) {
                a = _mm_and_si128(a, four(i));
                b = _mm_and_si128(b, four(i + 4));
                c = _mm_and_si128(c, four(i + 8));
                d = _mm_and_si128(d, four(i + 12));
            }
            for (; i + 4 <= count; i += 4) a = _mm_and_si128(a, four(i));
            if (i < count) b = _mm_and_si128(b, four(count - 4));
        }
        const __m128i all = _mm_and_si128(_mm_and_si128(a, b), _mm_and_si128(c, d));
        // The alpha bytes are bytes 0, 4, 8 and 12 of the four pixels.
        constexpr int kAlphaBytes = 0x1111;
        if ((_mm_movemask_epi8(_mm_cmpeq_epi8(all, ones)) & kAlphaBytes) != kAlphaBytes) return false;
    }
    return true;
}
#endif

}  // namespace image_opacity_detail

// Whether every pixel of `area` (image pixels, right and bottom edges
// outside) is opaque; an area reaching outside the image is not, one of no
// pixel is.
inline bool GImageAreaIsOpaque(const GImage& image, const GGeoRect<long>& area) {
    if (image.GetFormat() != kPixelFormatARGB) return false;
    if (area.left < 0 || area.top < 0 || area.right > image.GetWidth() || area.bottom > image.GetHeight())
        return false;
    if (area.left >= area.right || area.top >= area.bottom) return true;
    // Rows one stored row apart, whichever way the image stores them.
    // Inside the image, as checked above.
    const uint8_t* row = image.GetPtrInside(area.left, area.top);
    if (!row) return false;
    // The next row lies inside the area when there is one: one stored row on.
    const std::ptrdiff_t step = area.Height() > 1 ? image.GetRowStep() : 0;
#if defined(__SSE2__)
    if constexpr (std::endian::native == std::endian::little) {
        if (area.Width() >= 4) return image_opacity_detail::RowsAreOpaque(row, step, area.Width(), area.Height());
    }
#endif
    for (long y = area.top;;) {
        if constexpr (std::endian::native == std::endian::little) {
            if (!image_opacity_detail::RowIsOpaqueInWords(row, area.Width())) return false;
        } else {
            const auto* pixels = reinterpret_cast<const GRGB*>(row);
            for (long x = 0; x < area.Width(); ++x)
                if (pixels[x].a != 255) return false;
        }
        if (++y == area.bottom) return true;
        row += step;
    }
}

inline bool GImageIsOpaque(const GImage& image) {
    return GImageAreaIsOpaque(image, GGeoRect<long>(0, 0, image.GetWidth(), image.GetHeight()));
}

// Source over at full opacity on every channel: an opaque picture drawn so
// gives its own bytes, alpha included (the larger of the old alpha and
// 255), so its rows may be copied instead of blended.
inline bool GIsPlainSourceOver(const GMode& mode) {
    return (mode.mode == kModeSrcOver || mode.mode == kModeNormal) && mode.opacity == 255 &&
           mode.channels == kChannelsAll;
}

#include "toolkit/images/blitter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "toolkit/images/image.h"
#include "toolkit/images/image_rect_copy.h"
#include "toolkit/images/source_over_row.h"

namespace {

GGeoRect<long> Bounds(const GImage& image) { return GGeoRect<long>(0, 0, image.GetWidth(), image.GetHeight()); }

// The destination area is clipped to the image as well as to its clip
// rectangle, so that a clip read from a stream can never reach past the
// pixels.
bool ClipDestination(const GImage& destination, const GGeoRect<long>& area, GGeoRect<long>& out) {
    GGeoRect<long> clipped;
    return GGeoRect<long>::Intersect(clipped, area, destination.GetClip()) &&
           GGeoRect<long>::Intersect(out, clipped, Bounds(destination));
}

// Rows of 4 to 15 bytes (a column or two of pixels, as a tick of a
// horizontal meter puts back) in two moves of a word from both ends.
template <typename Word>
void CopyRowsInWords(uint8_t* d, std::ptrdiff_t dStep, const uint8_t* s, std::ptrdiff_t sStep, long rows,
                     size_t bytes) {
    const size_t tail = bytes - sizeof(Word);
    for (long r = 0; r < rows; ++r, d += dStep, s += sStep) {
        Word a, b;
        std::memcpy(&a, s, sizeof a);
        std::memcpy(&b, s + tail, sizeof b);
        std::memcpy(d, &a, sizeof a);
        std::memcpy(d + tail, &b, sizeof b);
    }
}

// A row of a narrow image, such as a meter's kept background a few pixels
// wide, costs memmove more to set up than to copy: rows of 16 to 64 bytes
// go in 16-byte moves from both ends, overlapping in the middle, all loaded
// before any is stored; shorter ones in words.
bool CopyNarrowRows(uint8_t* d, std::ptrdiff_t dStep, const uint8_t* s, std::ptrdiff_t sStep, long rows,
                    size_t bytes) {
    if (bytes >= 8 && bytes < 16) {
        CopyRowsInWords<uint64_t>(d, dStep, s, sStep, rows, bytes);
        return true;
    }
    if (bytes >= 4 && bytes < 8) {
        CopyRowsInWords<uint32_t>(d, dStep, s, sStep, rows, bytes);
        return true;
    }
#if defined(__SSE2__)
    if (bytes < 16 || bytes > 64) return false;
    const auto load = [](const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
    const auto store = [](uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); };
    if (bytes <= 32) {
        // Four rows a step, then two: a vertical meter's tick puts back a
        // hundred rows of a few pixels, where the stepping costs as much as
        // the moves.
        const size_t tail = bytes - 16;
        const auto copyTwo = [&](uint8_t* to, const uint8_t* from) {
            const __m128i a = load(from), b = load(from + tail), c = load(from + sStep), e = load(from + sStep + tail);
            store(to, a);
            store(to + tail, b);
            store(to + dStep, c);
            store(to + dStep + tail, e);
        };
        long r = 0;
        for (; r + 4 <= rows; r += 4, d += 4 * dStep, s += 4 * sStep) {
            copyTwo(d, s);
            copyTwo(d + 2 * dStep, s + 2 * sStep);
        }
        if (r + 2 <= rows) {
            copyTwo(d, s);
            r += 2;
            d += 2 * dStep;
            s += 2 * sStep;
        }
        if (r < rows) {
            const __m128i a = load(s), b = load(s + tail);
            store(d, a);
            store(d + tail, b);
        }
        return true;
    }
    const size_t tail = bytes - 32;
    for (long r = 0; r < rows; ++r, d += dStep, s += sStep) {
        const __m128i a = load(s), b = load(s + 16), c = load(s + tail), e = load(s + tail + 16);
        store(d, a);
        store(d + 16, b);
        store(d + tail, c);
        store(d + tail + 16, e);
    }
    return true;
#else
    (void)d, (void)dStep, (void)s, (void)sStep, (void)rows, (void)bytes;
    return false;
#endif
}

}  // namespace

// Rows taken as they are.
void GCopyPixelRows(uint8_t* d, std::ptrdiff_t dStep, const uint8_t* s, std::ptrdiff_t sStep, long rows,
                    size_t bytes, bool sameImage) {
    if (!sameImage && CopyNarrowRows(d, dStep, s, sStep, rows, bytes)) return;
    for (long r = 0; r < rows; ++r, d += dStep, s += sStep) std::memmove(d, s, bytes);
}

namespace {

void ColourRows(const TBltInfo& info, long rows, long count) {
    if (info.destination->GetFormat() != kPixelFormatARGB) return;
    const uint8_t channels = info.mode.channels;
    if (channels != kChannelsAll && channels != kChannelsAlpha && channels != kChannelsColour) return;
    uint8_t* d = info.destinationPixel;
    const uint8_t* s = info.sourcePixel;
    // Nearly every image draws with source over, which has no row callback:
    // its rows go straight to the row blend, as the mode's row dispatch
    // would send them, without that dispatch on every row.
    if (info.mode.mode == kModeSrcOver || info.mode.mode == kModeNormal) {
        for (long r = 0; r < rows; ++r, d += info.destinationStep, s += info.sourceStep) {
            GRGB* out = reinterpret_cast<GRGB*>(d);
            GSourceOverRow(out, out, reinterpret_cast<const GRGB*>(s), static_cast<int>(count), info.mode.opacity,
                           channels);
        }
        return;
    }
    // Src at full opacity over all four channels takes the source's bytes as
    // they are (the row blend's own short cut); narrow images, such as a
    // meter's kept background, are spared the mode's dispatch on every row.
    if (info.mode.mode == kModeSrc && info.mode.opacity == 255 && channels == kChannelsAll) {
        GCopyPixelRows(d, info.destinationStep, s, info.sourceStep, rows, static_cast<size_t>(count) * sizeof(GRGB),
                       info.destination == info.source);
        return;
    }
    for (long r = 0; r < rows; ++r, d += info.destinationStep, s += info.sourceStep) {
        const int row = static_cast<int>(info.destinationRect.top + r);
        info.mode.BeginRow(static_cast<int32_t>(count), row);
        GRGB* out = reinterpret_cast<GRGB*>(d);
        CompositeRgbaRow(info.mode, out, out, reinterpret_cast<const GRGB*>(s), static_cast<int>(count), row);
        info.mode.EndRow();
    }
}

void GreyRows(const TBltInfo& info, long rows, long count) {
    const int32_t format = info.destination->GetFormat();
    if (format != kPixelFormatGray && format != kPixelFormatARGB) return;
    uint8_t* d = info.destinationPixel;
    const uint8_t* s = info.sourcePixel;
    for (long r = 0; r < rows; ++r, d += info.destinationStep, s += info.sourceStep) {
        const int row = static_cast<int>(info.destinationRect.top + r);
        info.mode.BeginRow(static_cast<int32_t>(count), row);
        if (format == kPixelFormatGray) {
            CompositeGrayRow(info.mode, d, d, s, static_cast<int>(count), row);
        } else {
            GRGB* out = reinterpret_cast<GRGB*>(d);
            CompositeGrayToRgbaRow(info.mode, out, out, s, static_cast<int>(count), row);
        }
        info.mode.EndRow();
    }
}

// The mask's bytes become the alpha of the key colour, row by row.
void MaskRows(const TBltInfo& info, long rows, long count) {
    if (info.destination->GetFormat() != kPixelFormatARGB) return;
    // Glyphs are masks a few pixels wide, drawn one after another: their
    // rows fit on the stack, and only a wide mask takes memory for them.
    constexpr long kStackPixels = 128;
    GRGB onStack[kStackPixels];
    std::unique_ptr<GRGB[]> onHeap;
    GRGB* buffer = onStack;
    if (count > kStackPixels) {
        onHeap.reset(new (std::nothrow) GRGB[static_cast<size_t>(count)]);
        if (!onHeap) return;
        buffer = onHeap.get();
    }
    std::fill_n(buffer, count, info.colour);
    const int scale = info.colour.a + 1;
    const uint8_t channels = info.mode.channels;
    // Text draws with source over, where a row of no coverage, as above and
    // below most glyphs, leaves every pixel as it was: such rows are
    // skipped, and the others go straight to the row blend.
    const bool sourceOver = (info.mode.mode == kModeSrcOver || info.mode.mode == kModeNormal) &&
                            (channels == kChannelsAll || channels == kChannelsAlpha || channels == kChannelsColour);
    uint8_t* d = info.destinationPixel;
    const uint8_t* s = info.sourcePixel;
    for (long r = 0; r < rows; ++r, d += info.destinationStep, s += info.sourceStep) {
        uint8_t covered = 0;
        for (long i = 0; i < count; ++i) {
            buffer[i].a = static_cast<uint8_t>((scale * s[i]) >> 8);
            covered |= buffer[i].a;
        }
        if (sourceOver) {
            if (covered != 0)
                GSourceOverRow(reinterpret_cast<GRGB*>(d), reinterpret_cast<const GRGB*>(d), buffer,
                               static_cast<int>(count), info.mode.opacity, channels);
            continue;
        }
        const int row = static_cast<int>(info.destinationRect.top + r);
        info.mode.BeginRow(static_cast<int32_t>(count), row);
        GRGB* out = reinterpret_cast<GRGB*>(d);
        CompositeRgbaRow(info.mode, out, out, buffer, static_cast<int>(count), row);
        info.mode.EndRow();
    }
}

// Draws the destination area `dest` from the source area of the same size
// starting at (sourceX, sourceY).
bool Walk(GImage* destination, GImage* source, const GGeoRect<long>& dest, long sourceX, long sourceY) {
    GGeoRect<long> sourceArea(sourceX, sourceY, sourceX + dest.Width(), sourceY + dest.Height());
    uint8_t* destinationPixel = destination->GetPtr(dest.left, dest.top);
    const uint8_t* sourcePixel = source->GetPtr(sourceX, sourceY);
    if (destinationPixel == nullptr || sourcePixel == nullptr) return false;
    // Never read past the source's pixels.
    GGeoRect<long>::Intersect(sourceArea, sourceArea, Bounds(*source));

    TBltInfo info;
    info.destination = destination;
    info.source = source;
    info.mode = source->GetFillMode();
    info.destinationPixel = destinationPixel;
    info.sourcePixel = sourcePixel;
    info.destinationStep = destination->GetRowStep();
    info.sourceStep = source->GetRowStep();
    info.sourceRect = sourceArea;
    info.destinationRect = dest;
    info.colour = source->GetKeyColour();

    const long rows = std::min(dest.Height(), sourceArea.Height());
    const long count = std::min(dest.Width(), sourceArea.Width());
    const bool mask = source->GetTilingKind() == kTilingMask;
    if (!mask && source->GetFormat() == kPixelFormatGray) GreyRows(info, rows, count);
    else if (!mask && source->GetFormat() == kPixelFormatARGB) ColourRows(info, rows, count);
    else if (mask && source->GetFormat() == kPixelFormatGray) MaskRows(info, rows, count);
    else return false;
    return true;
}

}  // namespace

long GWholePixel(float value) {
    constexpr float kFar = 1 << 30;
    if (std::isnan(value)) return 0;
    return static_cast<long>(std::clamp(value, -kFar, kFar));
}

void GBlitterBase::Draw(GImage*, GImage*) {}
bool GBlitterBase::BlitImage(GImage*, GImage*, long, long, const GGeoRect<long>&) { return false; }
bool GBlitterBase::BlitRect(GImage*, GImage*, long, long, long, long, long, long) { return false; }

GRP<GBlitterBase> GBlitter::Create() { return GRP<GBlitterBase>(new (std::nothrow) GBlitter); }

void GBlitter::Draw(GImage* destination, GImage* source) {
    if (destination == nullptr || source == nullptr) return;
    // Only the clipping: this form has never drawn.
    const GGeoPoint<float> at = source->GetPosition();
    const GGeoRect<long> area(GWholePixel(at.x), GWholePixel(at.y), GWholePixel(at.x) + source->GetWidth(),
                              GWholePixel(at.y) + source->GetHeight());
    GGeoRect<long> clipped;
    ClipDestination(*destination, area, clipped);
}

bool GBlitter::BlitRect(GImage* destination, GImage* source, long x, long y, long sx, long sy, long w, long h) {
    if (destination == nullptr || source == nullptr) return false;
    GGeoRect<long> area;
    if (!GGeoRect<long>::Intersect(area, GGeoRect<long>(sx, sy, sx + w, sy + h), Bounds(*source))) return false;
    GGeoRect<long> dest;
    if (!ClipDestination(*destination, GGeoRect<long>(x, y, x + area.Width(), y + area.Height()), dest)) return false;
    return Walk(destination, source, dest, sx - x + dest.left, sy - y + dest.top);
}

bool GBlitter::CopyRect(GImage* destination, GImage* source, long x, long y, long sx, long sy, long w, long h) {
    return GCopyImageRect(destination, source, x, y, sx, sy, w, h);
}

bool GBlitter::BlitImage(GImage* destination, GImage* source, long x, long y, const GGeoRect<long>& size) {
    if (destination == nullptr || source == nullptr) return false;
    GGeoRect<long> dest;
    if (!ClipDestination(*destination, GGeoRect<long>(x, y, x + size.Width(), y + size.Height()), dest)) return false;
    return Walk(destination, source, dest, dest.left - x, dest.top - y);
}

#pragma once
// Spans of one colour put straight into the rows of a four-byte image, as
// an image port puts them for the modes whose row form is the pixel form,
// for a caller that puts many spans and asks the port for its rows once.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "toolkit/images/image.h"
#include "toolkit/images/rgb.h"

struct GSpanRows {
    GImage* image = nullptr;
    // The port's origin, added to every span as the port adds it.
    long originX = 0, originY = 0;
    uint8_t opacity = 255;
    // Src into the alpha channel alone; otherwise Normal or SrcOver over all
    // four channels.
    bool alphaOnly = false;
};

// The modes whose row form is the pixel form exactly and depends on nothing
// but the pixel and the colour.
inline bool GSpanRowsFillAtOnce(const GMode& mode) {
    return (mode.mode == kModeNormal || mode.mode == kModeSrcOver) && mode.channels == kChannelsAll;
}

// Src into the alpha channel alone sets each pixel's alpha to the colour's
// and keeps its colour, whatever the opacity: the pixel form exactly. Knobs
// clear the unlit part of their value arcs this way.
inline bool GSpanRowsSetAlphaAtOnce(const GMode& mode) {
    return mode.mode == kModeSrc && mode.channels == kChannelsAlpha;
}

// Whether spans in this mode can go straight into an image's rows, and how.
inline bool GSpanRowsForMode(GImage* image, const GMode& mode, long originX, long originY, GSpanRows& rows) {
    if (!image || image->GetFormat() != kPixelFormatARGB) return false;
    const bool alphaOnly = GSpanRowsSetAlphaAtOnce(mode);
    if (!alphaOnly && !GSpanRowsFillAtOnce(mode)) return false;
    rows.image = image;
    rows.originX = originX;
    rows.originY = originY;
    rows.opacity = mode.opacity;
    rows.alphaOnly = alphaOnly;
    return true;
}

// Whether spans of this colour leave every pixel as it was: source over
// with a weight of nothing (a wholly transparent colour), which a caller
// may skip along with the arithmetic that places them.
inline bool GSpanRowsLeavePixels(const GRGB& colour, const GSpanRows& rows) {
    return !rows.alphaOnly && ((rows.opacity * (colour.a + 1)) >> 8) == 0;
}

// Whether spans of any of count colours would change a pixel: a caller
// whose colours all leave the pixels may skip what places them.
inline bool GSpanRowsChangeAny(const GRGB* colours, size_t count, const GSpanRows& rows) {
    for (size_t i = 0; i < count; ++i)
        if (!GSpanRowsLeavePixels(colours[i], rows)) return true;
    return false;
}

// Whether spans of this colour put the colour itself in every pixel, as
// source over does at a full weight (an opaque colour at full opacity),
// whatever the pixels were before.
inline bool GSpanRowsReplacePixels(const GRGB& colour, const GSpanRows& rows) {
    return !rows.alphaOnly && ((rows.opacity * (colour.a + 1)) >> 8) == 255;
}

// count pixels of one colour at the pixels under port (x, y) and right of
// it, clipped to the image.
void GBlendSpan(GRGB* pixels, long count, const GRGB& colour, const GSpanRows& rows);

// The same span on `rows` rows, the first at `first` and each `step` bytes
// after the one before (negative for bottom-up images): the colour's weight
// and its run of copies are found once for all of them.
void GBlendSpanRows(uint8_t* first, std::ptrdiff_t step, long count, long rows, const GRGB& colour,
                    const GSpanRows& spanRows);

inline void GPutSpanInRows(const GSpanRows& rows, long x, long y, long count, const GRGB& colour) {
    const long row = y + rows.originY, first = std::max(x + rows.originX, 0L);
    const long end = std::min(x + rows.originX + count, static_cast<long>(rows.image->GetWidth()));
    if (row < 0 || row >= rows.image->GetHeight() || first >= end) return;
    uint8_t* start = rows.image->GetPtr(first, row);
    if (start != nullptr) GBlendSpan(reinterpret_cast<GRGB*>(start), end - first, colour, rows);
}

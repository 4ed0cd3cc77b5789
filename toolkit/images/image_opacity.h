#pragma once
// Whether every pixel of an ARGB image is opaque: such a picture drawn
// over anything in the Normal mode replaces what was there, so a view may
// put it back in place of redrawing the views behind it.

#include "toolkit/images/image.h"
#include "toolkit/images/rgb.h"

inline bool GImageIsOpaque(const GImage& image) {
    if (image.GetFormat() != kPixelFormatARGB) return false;
    for (long y = 0; y < image.GetHeight(); ++y) {
        const auto* row = reinterpret_cast<const GRGB*>(image.GetPtr(0, y));
        if (!row) return false;
        for (long x = 0; x < image.GetWidth(); ++x)
            if (row[x].a != 255) return false;
    }
    return true;
}

#pragma once
// Source over destination for a whole row of 4-byte pixels, the arithmetic
// of the Normal and SrcOver modes without a decision per pixel, so that the
// update pass composites images at vector speed.

#include <cstdint>

#include "toolkit/images/rgb.h"

// Writes out[i] = src[i] over dst[i] for i in 0..count-1, weighted by
// opacity x source alpha: the colour channels mix, alpha becomes the larger
// of the destination's and the weight, and a pixel whose weight rounds to
// zero keeps what out held. channels is a GModeChannels mask saying which of
// colour and alpha are written. out may be dst itself but must not overlap
// src or dst otherwise.
void GSourceOverRow(GRGB* out, const GRGB* dst, const GRGB* src, int count, int opacity, uint8_t channels);

// One channel under a weight w of 0..255: (w (over + 1) + (255 - w) (under + 1)) / 256,
// which is over itself at 255 and under itself at 0.
inline uint8_t GSourceOverMix(int weight, int over, int under) {
    return static_cast<uint8_t>((weight * (over + 1) + (255 - weight) * (under + 1)) >> 8);
}

// One pixel of source over all four channels under a weight above 0: what
// the row gives a pixel of that weight.
inline void GSourceOverPixel(GRGB& pixel, const GRGB& over, int weight) {
    pixel.r = GSourceOverMix(weight, over.r, pixel.r);
    pixel.g = GSourceOverMix(weight, over.g, pixel.g);
    pixel.b = GSourceOverMix(weight, over.b, pixel.b);
    if (pixel.a < weight) pixel.a = static_cast<uint8_t>(weight);
}

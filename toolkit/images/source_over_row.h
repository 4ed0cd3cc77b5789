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

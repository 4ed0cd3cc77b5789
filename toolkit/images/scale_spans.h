#pragma once
// Nearest-neighbour copies that stretch or squeeze spans of pixels, stepping
// the source coordinate with an integer error term as a line is drawn: one
// span through a blitter's images and mode, grey spans by address, two
// colour rows at once, a disc of chords and a whole rectangle.

#include "toolkit/images/blitter.h"
#include "toolkit/images/image.h"

// Destination x from..to on destination row, from source x from..to on source row.
void Scale(TBltInfo& info, long dxFrom, long dxTo, long sxFrom, long sxTo, long sourceRow, long destinationRow);

void GScaleSpanGrey(const GImage& source, GImage& destination, const GMode& mode, long dxFrom, long dxTo, long sxFrom,
                    long sxTo, long sourceRow, long destinationRow);
void GScaleSpanDouble(const GImage& source, GImage& destination, const GMode& mode, long dxFrom, long dxTo, long sxFrom,
                      long sxTo, long sourceRow1, long destinationRow1, long sourceRow2, long destinationRow2);
// Squeezes source x from..to of the rows r +- j onto the chords of a disc of
// radius r about (cx, cy).
void GScaleDisc(const GImage& source, GImage& destination, const GMode& mode, long sxFrom, long sxTo, long cx, long cy,
                long radius);
void GScaleRect(const GImage& source, GImage& destination, const GMode& mode, long sx0, long sy0, long sx1, long sy1,
                long dx0, long dy0, long dx1, long dy1);

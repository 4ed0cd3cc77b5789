#pragma once
// The lit part of a knob's value arc: a pie over the rest of the turn is
// painted into the alpha channel of a copy of the arc image, so that only
// the arc between two angles shows when the copy goes onto the knob.

#include <cstdint>
#include <vector>

#include "toolkit/drawing/coverage_mask.h"
#include "toolkit/drawing/geometry.h"
#include "toolkit/images/image.h"

// Makes the pie from hideFrom to hideTo (degrees, 0 right and 90 up),
// turning clockwise for direction 0 and counter-clockwise otherwise, round
// the centre (in the image's coordinates) transparent in the whole image.
// Equal angles hide the whole circle. False when no port can be opened on
// the image.
bool GFXHideArcPie(const GRP<GImage>& image, const GGeoPoint<float>& centre, float hideFrom, float hideTo,
                   long direction, int32_t segments);

// Pixels from x up to end in row y: the coverage mask's own runs, which
// it hands over without a call for each.
using GFXPixelRun = GMaskRun;

// The pixels of a width x height picture that the pie GFXHideArcPie would
// make transparent in it, as runs sorted by row and column (runs may touch
// but never overlap). The runs are cleared first; the caller keeps the
// vector from one drawing to the next, so that a drag step allocates
// nothing. False, with no runs, when a picture too large for a coverage
// mask finds no rasteriser available.
bool GFXArcPieRuns(long width, long height, const GGeoPoint<float>& centre, float hideFrom, float hideTo,
                   long direction, int32_t segments, std::vector<GFXPixelRun>& runs);
// The same runs in the picture's rows above `rows` alone: a drawing of the
// top of the picture needs no more.
bool GFXArcPieRuns(long width, long height, const GGeoPoint<float>& centre, float hideFrom, float hideTo,
                   long direction, int32_t segments, std::vector<GFXPixelRun>& runs, long rows);

// How far the pie must reach to cover a picture of that size from the
// centre: 1.2 times the distance to the farthest corner, so that even the
// chords of a pie of 7 segments over a whole turn lie beyond every pixel.
// No further: each row the pie spans costs a sweep.
float GFXArcPieRadius(const GGeoPoint<float>& centre, float width, float height);

#pragma once
// Filled outlines for the image generator: a drawable that hands its
// contours to the toolkit's rasteriser, and the outlines the artwork is made
// of (discs, rounded boxes, a pointer bar).

#include <vector>

#include "toolkit/drawing/drawable.h"
#include "toolkit/drawing/port.h"

namespace bundle_art {

using PointF = GGeoPoint<float>;
using Contour = std::vector<PointF>;

// One anti-aliased fill of all its contours (even-odd holes included).
class Outline : public GDrawable {
public:
    std::vector<Contour> contours;
    bool DrawContents(GDrawablePort*) override;
    void ComputeBounds() override;
};

Contour Disc(float cx, float cy, float radius, bool reverse = false);
Contour RoundBox(float left, float top, float right, float bottom, float radius);
// A bar of the given width from the centre out to the length, turned to
// the angle (degrees counter-clockwise from three o'clock, y downwards on
// the picture).
Contour Bar(float cx, float cy, float from, float to, float width, double degrees);

void Fill(GPort& port, const std::vector<Contour>& contours, const GRGB& colour);

}  // namespace bundle_art

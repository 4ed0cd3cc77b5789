#pragma once
// What the effect sliders share about the lines they draw when a part has
// no image: the faded colour of a disabled or inactive slider, and a line
// that is a plain port line at width 1, a stroked path at any other
// positive width and nothing at all at width 0 or less.

#include "toolkit/drawing/attributes.h"
#include "toolkit/images/image.h"
#include "toolkit/views/controls/control.h"

// The line's colour as the control shows it: a disabled control shows the
// idle (state 0) colour at half its alpha, whatever is hovered or pressed;
// an enabled control in an inactive window the current colour at two
// thirds of its alpha.
GRGB GFXLineColour(const GControl& control, const GRGB& idleColour, const GRGB& currentColour);

// Draws the segment with the line's style into the image. Nothing without
// a port on the image or with a width of 0 or less.
void GFXDrawLine(const GRP<GImage>& canvas, const GILine& line, const GGeoPoint<float>& from,
                 const GGeoPoint<float>& to);

#pragma once
// The lit part of an image-drawn knob's value ring: a pie over the rest of
// the turn makes those pixels of the ring image transparent, so that only
// the arc between two angles shows when the image goes onto the knob.

#include "toolkit/drawing/geometry.h"
#include "toolkit/images/image.h"
#include "toolkit/views/controls/slider_radial.h"

// Clears the pixels of the image outside the arc from litFrom to litTo
// (degrees, 0 right and 90 up) in the knob's direction (1 towards growing
// angles) round the centre, given in the image's own coordinates, out to
// the radius. Equal angles clear the whole image. False when no port can
// be made on the image.
bool GMaskRingOutsideArc(const GRP<GImage>& ring, const GGeoPoint<float>& centre, float radius, float litFrom,
                         float litTo, long direction);

// Where the knob's record 0 is lit for value 0: from the start angle to the
// value, or, with an aux point, between the aux angle and the value on
// whichever side the value lies. False when the value sits on the aux
// point and nothing is lit.
bool GKnobLitArc(const GSliderRadial& knob, float& from, float& to);

// Puts the lit arc of a copy of the knob's ring tile onto the canvas: the
// tile lies at `ringAt` on the knob, and the pie reaches past the knob's
// corners. Nothing when the copy cannot be masked.
void GDrawLitRing(const GSliderRadial& knob, const GRP<GImage>& ring, const GGeoPoint<float>& ringAt, float litFrom,
                  float litTo, const GRP<GImage>& canvas);

#pragma once
// The thumb test of the effect sliders: a point grabs a thumb when the
// thumb's picture is opaque enough under it. The thumb is drawn at the
// value position minus its offset, so that is where its picture's origin
// lies in the slider.

#include "toolkit/drawing/geometry.h"
#include "toolkit/views/controls/image_array_mixin.h"

// False for an unregistered image and for a pixel that cannot be read
// (outside the picture, or of a depth without alpha).
bool GFXThumbHit(const GImageArrayMixin& images, long imageId, const GGeoPoint<float>& point,
                 const GGeoPoint<float>& valuePos, const GGeoPoint<float>& thumbOffset);

#pragma once
// The gradient background of the graph controls: a picture of the view's
// bounds shaded from pale blue at the top left to black, made once per
// overlay name and shared through the image cache by every view whose
// overlay (image 0) bears that name. It becomes image 1 of the table.

#include "toolkit/views/controls/image_array_mixin.h"
#include "toolkit/views/core/view.h"

// Nothing without image 0 or when no picture can be made.
void GProvideGradientBackground(const GView& view, GImageArrayMixin& images);

// Shades bounds on port diagonally from pale at the top left to opaque
// black, as the graphs' backgrounds and fields are shaded.
void GFillGraphGradient(const GRP<GPort>& port, const GGeoRect<float>& bounds, GRGB pale);

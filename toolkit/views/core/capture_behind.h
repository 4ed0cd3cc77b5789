#pragma once
// A picture of what lies behind a view: for views that draw over their
// surroundings off screen and send each frame to the screen in one piece.

#include "toolkit/images/image.h"

class GView;

// A transparent image the size of the view's frame with everything the root
// draws there, the view itself left out, positioned at 0, 0. Null for a
// frame without area or an image that could not be made; without a root the
// image stays transparent.
GRP<GImage> GCaptureBehind(GView& view);

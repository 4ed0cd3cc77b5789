#pragma once
// What the image-drawn sliders and knobs share about their look: the style
// state of the part under the mouse, the faded colours of a disabled or
// inactive control, and the last step of drawing on a copy of the
// background, putting the finished picture into the port in one go so that
// the screen never shows half a control.

#include "toolkit/drawing/port.h"
#include "toolkit/images/image.h"
#include "toolkit/views/controls/control.h"

// 0 with nothing under the mouse, 1 while a part is hovered, 2 while it is
// pressed: the state under which a control looks up its styles.
long GControlHotSpotState(const GControl& control);

// A disabled control shows its colour at half the alpha, an enabled one in
// an inactive window at two thirds (each truncated); otherwise unchanged.
GRGB GControlDimmedColour(const GControl& control, GRGB colour);

// Draws the canvas into the port with its top-left at the view's origin.
void GControlDrawCanvas(GPort* port, const GRP<GImage>& canvas);

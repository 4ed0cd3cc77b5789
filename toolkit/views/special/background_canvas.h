#pragma once
// The special widgets draw on a copy of what lies under them and put the
// finished picture into the port in one go: everything they draw stays
// inside their bounds, and the screen never shows half a widget.

#include "toolkit/drawing/geometry.h"
#include "toolkit/drawing/port.h"
#include "toolkit/images/image.h"

// A four-channel copy of what the port holds under the bounds (local
// coordinates of the view the port is set up for); null when the port
// holds no picture there.
GRP<GImage> GCopyBackground(GPort* port, const GGeoRect<float>& bounds);

// Draws the canvas into the port with its top-left at the view's origin.
void GDrawCanvas(GPort* port, const GRP<GImage>& canvas);

#pragma once
// Which column of a knob's thumb film strip shows a normalised position
// (0 the first column, 1 the end of the strip).

#include "toolkit/images/image.h"

// Columns x position, truncated; positions at or past the end keep the last
// column and those below 0 the first, so that a value angle of a whole turn
// never falls off the strip. 0 without an image.
long GFXThumbColumn(const GImage* strip, float position);

#pragma once
// Change-detecting setters over the three line styles (idle, hovered,
// pressed) that the effect graphs keep for one part. Each compares before
// it stores and answers whether anything changed; the owner redraws then.

#include <array>

#include "toolkit/drawing/attributes.h"

using GFXLineTriple = std::array<GILine, 3>;

bool SetLineWidthAll(GFXLineTriple& lines, float width);
// Only red, green and blue are compared: a colour that differs in alpha
// alone changes nothing.
bool SetLineColourAll(GFXLineTriple& lines, const GRGB& colour);

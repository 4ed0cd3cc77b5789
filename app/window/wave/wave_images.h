#pragma once
// The pictures of the wave views' cursors, point images, marker flags and
// indicator frame, drawn in code. Private to the resource tables.

#include <string>

#include "app/window/wave/wave_canvas.h"

// A picture for the resource name; an empty image for an unknown name.
SvWaveImage SvWaveImages_Make(const std::string& name);

#pragma once
// The transport bar's pictures, drawn here: "controlBar_center", the
// middle of the bar behind the transport buttons, and "controlBar_sides",
// the strip tiled along the rest of the bar.

#include <string>

#include "app/window/widgets/counter_art.h"

inline constexpr int kSvControlBarHeight = 32;
inline constexpr int kSvControlBarCenterWidth = 240;
inline constexpr int kSvControlBarSidesWidth = 16;

// An empty picture for any other name.
SvRgbaPicture SvControlBarArt_Picture(const std::string& name);

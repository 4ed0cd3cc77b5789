#pragma once
// The toolbar's pictures, drawn here as 32 by 32 pixel pictograms, looked
// up by the names the toolbar items give ("ToolbarItem_burn", ...).

#include <string>

#include "app/window/widgets/counter_art.h"

inline constexpr int kSvToolbarPictureSize = 32;

// An empty picture for a name that has none.
SvRgbaPicture SvToolbarArt_Picture(const std::string& name);

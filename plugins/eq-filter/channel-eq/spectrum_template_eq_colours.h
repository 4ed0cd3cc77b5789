#pragma once
// Kopira's editor colours: its text (also the analyzer's), and one colour
// for each spectrum, shared by the curves, the level scale and the fields
// that name them.

#include "toolkit/images/rgb.h"

namespace kopira_colours {
constexpr GRGB kText{255, 133, 210, 245};
constexpr GRGB kTemplate{255, 237, 33, 48};
constexpr GRGB kCurrent{255, 9, 233, 144};
constexpr GRGB kFilter{255, 236, 227, 144};
}  // namespace kopira_colours

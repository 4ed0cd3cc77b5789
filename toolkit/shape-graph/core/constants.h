#pragma once
// The shape graph's shared constants: zero and invalid points, empty lines
// and rectangles. PxRectEmpty is the "nothing to redraw" of every pixel
// rectangle operation; CoPointInvalid is the "no point" of intersections.

#include <limits>

#include "toolkit/drawing/geometry.h"
#include "toolkit/shape-graph/core/co_line.h"
#include "toolkit/shape-graph/core/co_rect.h"
#include "toolkit/shape-graph/core/points.h"
#include "toolkit/views/drawing/line.h"

namespace ZUZ {

inline constexpr float kPxInvalid = std::numeric_limits<float>::max();
inline constexpr double kCoInvalid = std::numeric_limits<double>::max();

inline constexpr ZUZPxPoint PxPointZero{0, 0};
inline constexpr ZUZPxPoint PxPointInvalid{kPxInvalid, kPxInvalid};
inline constexpr GLine PxLineZero{};
inline constexpr GGeoRect<float> PxRectEmpty{};
inline constexpr ZUZCoPointXY CoPointZero{0, 0};
inline constexpr ZUZCoPointXY CoPointInvalid{kCoInvalid, kCoInvalid};
inline constexpr ZUZCoLineXY CoLineZero{};
inline constexpr ZUZCoRectXY CoRectEmpty{};

}  // namespace ZUZ

#pragma once
// Which grid lines stay when a zoom brings them too close: walking the
// lines of one direction in key order, two neighbours closer than twice
// the minimum distance hide the less important of them, so the threshold
// rises to one above the lower level of the pair. Lines whose level is at
// least the threshold are drawn.

#include <cstddef>
#include <functional>
#include <limits>
#include <vector>

struct ZUZGridLineLevel {
    double value = 0;  // value-space position of the line
    long level = 0;    // importance: higher stays longer
};

namespace ZUZ {

inline constexpr long kEveryLevel = std::numeric_limits<long>::min();

// The walk itself: tooClose(previous, line) with indices into the levels,
// which are in key order.
long ThinnedLevel(const std::vector<long>& levelsInKeyOrder,
                  const std::function<bool(size_t previous, size_t line)>& tooClose);

// valueDistance: the minimum pixel distance converted into value units on
// the direction's axis; its sign (a reversed axis) does not matter.
long ThinnedLevel(const std::vector<ZUZGridLineLevel>& linesInKeyOrder, double valueDistance);

}  // namespace ZUZ

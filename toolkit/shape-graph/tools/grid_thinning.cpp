#include "toolkit/shape-graph/tools/grid_thinning.h"

#include <algorithm>
#include <cmath>

namespace ZUZ {

long ThinnedLevel(const std::vector<long>& levels, const std::function<bool(size_t, size_t)>& tooClose) {
    long threshold = kEveryLevel;
    if (levels.empty()) return threshold;
    size_t previous = 0;
    for (size_t i = 1; i < levels.size(); ++i) {
        // A line already hidden hides nothing.
        if (levels[i] < threshold) continue;
        if (tooClose(previous, i)) threshold = std::min(levels[previous], levels[i]) + 1;
        previous = i;
    }
    return threshold;
}

long ThinnedLevel(const std::vector<ZUZGridLineLevel>& lines, double valueDistance) {
    std::vector<long> levels;
    levels.reserve(lines.size());
    for (const ZUZGridLineLevel& line : lines) levels.push_back(line.level);
    // Measured as a distance, so that a y axis whose values fall as pixels
    // grow thins the same as an x axis.
    const double spacing = 2 * std::abs(valueDistance);
    return ThinnedLevel(levels, [&lines, spacing](size_t previous, size_t line) {
        return std::abs(lines[line].value - lines[previous].value) < spacing;
    });
}

}  // namespace ZUZ

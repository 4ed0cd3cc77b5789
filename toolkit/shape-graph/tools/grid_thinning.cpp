#include "toolkit/shape-graph/tools/grid_thinning.h"

#include <algorithm>
#include <cmath>

namespace ZUZ {

long ThinnedLevel(const std::vector<ZUZGridLineLevel>& lines, double valueDistance) {
    long threshold = kEveryLevel;
    if (lines.empty()) return threshold;
    // Measured as a distance, so that a y axis whose values fall as pixels
    // grow thins the same as an x axis.
    const double spacing = 2 * std::abs(valueDistance);
    const ZUZGridLineLevel* previous = &lines.front();
    for (size_t i = 1; i < lines.size(); ++i) {
        const ZUZGridLineLevel& line = lines[i];
        if (line.level < threshold) continue;
        if (std::abs(line.value - previous->value) < spacing) {
            threshold = std::min(previous->level, line.level) + 1;
        }
        previous = &line;
    }
    return threshold;
}

}  // namespace ZUZ

// Grid thinning: the level threshold that hides the less important of two
// lines closer than twice the minimum distance.

#include "toolkit/shape-graph/tools/grid_thinning.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<ZUZGridLineLevel>;

TEST(ShapeGraphGridThinning, TheLowerLevelOfAClosePairGoes) {
    struct Case {
        Lines lines;
        double distance;
        long threshold;
    };
    const Case cases[] = {
        {{{0, 0}, {1, -10}}, 1, -9},
        {{{0, -10}, {1, -25}}, 1, -24},
        {{{0, 0}, {5, -10}}, 1, ZUZ::kEveryLevel},          // far enough apart
        {{{0, 0}, {1, -10}, {1.5, -25}}, 1, -9},             // the -25 line is below the threshold already
        {{{0, 0}, {1, -10}, {10, 0}, {10.5, 0}}, 1, 1},      // two level-0 lines too close hide level 0
        {{{100, 0}, {99, -10}}, -1, -9},                     // falling values on a reversed axis
        {{}, 1, ZUZ::kEveryLevel},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZUZ::ThinnedLevel(c.lines, c.distance), c.threshold) << c.lines.size() << " lines";
    }
}

}  // namespace

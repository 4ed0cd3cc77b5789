// The dirty-rectangle queue: what it keeps, what it merges, and which
// rectangle it hands to the view.

#include <gtest/gtest.h>

#include <vector>

#include "toolkit/shape-graph/shapes/invalidation_mixin.h"

namespace {

using Rect = GInvalidationMixin::Rect;
using Rects = std::vector<Rect>;

// Records what the queue asks the view to redraw.
struct CQueue : GInvalidationMixin {
    using GInvalidationMixin::GInvalidationMixin;
    Rects invalidated;
    void InvalidateRect(const Rect& rect) override { invalidated.push_back(rect); }
};

const Rect kA(0, 0, 10, 10);
const Rect kB(5, 5, 20, 20);     // overlaps kA
const Rect kFar(50, 50, 60, 60);  // lies apart from kA and kB

TEST(InvalidationQueue, RectanglesWithoutAreaAreRefusedAndChangeNothing) {
    CQueue queue(5);
    ASSERT_TRUE(queue.Invalidate(kA));
    for (const Rect& empty : {Rect(3, 3, 3, 8), Rect(3, 3, 8, 3), Rect(), Rect(8, 8, 3, 3)}) {
        EXPECT_FALSE(queue.Invalidate(empty)) << empty.left << " " << empty.top << " " << empty.right;
        EXPECT_FALSE(queue.AddRect(empty));
    }
    EXPECT_EQ(queue.GetQueue(), Rects{kA});
    EXPECT_EQ(queue.invalidated, Rects{kA});
}

TEST(InvalidationQueue, ARectangleInsideAQueuedOneIsRefused) {
    for (float threshold : {0.0f, 5.0f}) {
        CQueue queue(threshold);
        ASSERT_TRUE(queue.Invalidate(kB));
        EXPECT_FALSE(queue.Invalidate(Rect(6, 6, 19, 19))) << threshold;
        EXPECT_FALSE(queue.Invalidate(kB)) << "an equal one too";
        EXPECT_EQ(queue.GetQueue(), Rects{kB});
        EXPECT_EQ(queue.invalidated.size(), 1u);
    }
}

// Above 2 every new rectangle merges (the ratio of the summed areas to the
// bounding box's never exceeds 2), so one bounding box remains.
TEST(InvalidationQueue, ThresholdFiveKeepsOneBoundingBox) {
    CQueue queue(5);
    ASSERT_TRUE(queue.Invalidate(kA));
    ASSERT_TRUE(queue.Invalidate(kB));
    EXPECT_EQ(queue.GetQueue(), Rects{Rect(0, 0, 20, 20)});
    ASSERT_TRUE(queue.Invalidate(kFar));
    EXPECT_EQ(queue.GetQueue(), Rects{Rect(0, 0, 60, 60)});
    // The view always hears the front, which is the box that grew.
    EXPECT_EQ(queue.invalidated, (Rects{kA, Rect(0, 0, 20, 20), Rect(0, 0, 60, 60)}));
}

TEST(InvalidationQueue, ThresholdZeroNeverMergesAndKeepsArrivalOrder) {
    CQueue queue(0);
    for (const Rect& r : {kA, kB, kFar}) ASSERT_TRUE(queue.Invalidate(r));
    EXPECT_EQ(queue.GetQueue(), (Rects{kA, kB, kFar}));
    EXPECT_EQ(queue.invalidated, (Rects{kA, kA, kA})) << "only the front is invalidated";
}

float Area(const Rect& r) { return (r.right - r.left) * (r.bottom - r.top); }

// Between 0 and 2 the rule decides pair by pair: a queued rectangle q and
// the new r merge when threshold > (area(q) + area(r)) / area(box).
TEST(InvalidationQueue, AMiddleThresholdMergesPairByPair) {
    const float overlapping = (Area(kA) + Area(kB)) / Area(Rect(0, 0, 20, 20));  // 0.8125
    const float apart = (Area(kA) + Area(kFar)) / Area(Rect(0, 0, 60, 60));      // 0.056
    const float threshold = 0.5f;
    ASSERT_LT(threshold, overlapping);
    ASSERT_GT(threshold, apart);
    CQueue queue(threshold);
    queue.AddRect(kA);
    queue.AddRect(kB);
    EXPECT_EQ(queue.GetQueue(), (Rects{kA, kB}));
    // kFar merges with kA; the grown box then holds kB at a ratio above 1,
    // so kB stays, and the merged box goes to the back.
    queue.AddRect(kFar);
    EXPECT_EQ(queue.GetQueue(), (Rects{kB, Rect(0, 0, 60, 60)}));
}

TEST(InvalidationQueue, InvalidateNextMovesOnToTheNextRectangle) {
    CQueue queue(0);
    queue.Invalidate(kA);
    queue.Invalidate(kFar);
    queue.invalidated.clear();
    queue.InvalidateNext();
    EXPECT_EQ(queue.GetQueue(), Rects{kFar});
    EXPECT_EQ(queue.invalidated, Rects{kFar});
    // The last one: the queue empties and nothing more is invalidated.
    queue.InvalidateNext();
    EXPECT_TRUE(queue.GetQueue().empty());
    EXPECT_EQ(queue.invalidated, Rects{kFar});
    EXPECT_EQ(queue.GetFront(), Rect());
    EXPECT_FALSE(queue.PopFront());
    queue.InvalidateNext();  // on an empty queue: nothing happens
    EXPECT_EQ(queue.invalidated.size(), 1u);
}

}  // namespace

// The dirty list: which areas merge, which stay apart, and levels.

#include "toolkit/shape-graph/controls/dirty_list.h"

#include <gtest/gtest.h>

namespace {

using Rect = GGeoRect<float>;
const Rect kGraph(0, 0, 600, 400);

TEST(ShapeGraphDirtyList, SmallOrOverlappingAreasMergeLargeSeparateOnesStayApart) {
    ZUZDirtyList list;
    EXPECT_TRUE(list.Add({10, 10, 20, 20}, 0, kGraph));
    EXPECT_TRUE(list.Add({30, 10, 40, 20}, 0, kGraph));
    ASSERT_EQ(list.Count(), 1u) << "union 30 x 10, far below 40000";
    EXPECT_EQ(list.Next(), Rect(10, 10, 40, 20));

    ZUZDirtyList corners;
    corners.Add({0, 0, 150, 150}, 0, kGraph);
    corners.Add({450, 250, 600, 400}, 0, kGraph);
    EXPECT_EQ(corners.Count(), 2u) << "union 600 x 400 is far above 40000";
    corners.Add({100, 100, 500, 300}, 0, kGraph);
    EXPECT_EQ(corners.Count(), 1u) << "an area overlapping both joins them";
    EXPECT_EQ(corners.Next(), kGraph);
}

TEST(ShapeGraphDirtyList, LevelsDecideWhatIsCovered) {
    ZUZDirtyList list;
    list.Add({0, 0, 300, 300}, 1, kGraph);
    EXPECT_FALSE(list.Add({10, 10, 20, 20}, 1, kGraph)) << "covered at the same level";
    EXPECT_FALSE(list.Add({10, 10, 20, 20}, 2, kGraph)) << "covered at a more urgent level";
    EXPECT_TRUE(list.Add({10, 10, 20, 20}, 0, kGraph));
    ASSERT_EQ(list.Count(), 1u);
    EXPECT_EQ(list.Entries().begin()->first, 0) << "the merged area takes the lower level";
    EXPECT_EQ(list.Next(), Rect(0, 0, 300, 300));

    list.Add({500, 300, 590, 390}, 2, kGraph);
    list.Add({400, 0, 590, 90}, 1, kGraph);
    EXPECT_EQ(list.Next(), Rect(0, 0, 300, 300)) << "lowest level first";
    EXPECT_TRUE(list.PopNext());
    EXPECT_EQ(list.Next(), Rect(400, 0, 590, 90));
}

TEST(ShapeGraphDirtyList, AreasOutsideOrWithoutWidth) {
    ZUZDirtyList list;
    EXPECT_FALSE(list.Add({700, 10, 720, 20}, 0, kGraph));
    EXPECT_FALSE(list.Add({10, 10, 10, 20}, 0, kGraph));
    EXPECT_TRUE(list.Add({590.2f, 10, 600.5f, 20}, 0, kGraph)) << "clipped to 590.2 .. 600";
    EXPECT_EQ(list.Next(), Rect(590.2f, 10, 600, 20));
    ZUZDirtyList thin;
    EXPECT_TRUE(thin.Add({10.2f, 10, 10.8f, 20}, 0, kGraph)) << "taken, though nothing whole is left to draw";
    EXPECT_TRUE(thin.IsEmpty());
    EXPECT_FALSE(thin.PopNext());
}

}  // namespace

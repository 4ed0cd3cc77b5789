// Hit tests through a small tree: which object wins where shapes overlap,
// how tools stop or pass the point, and the chain of active children a hit
// leaves for the dispatchers.

#include <gtest/gtest.h>

#include "tests/toolkit/shape-graph/core/tree_fixture.h"
#include "toolkit/shape-graph/core/constants.h"

namespace {

GRP<ZUZCoordSystem> Identity() { return ZUZCoordSystem::Create("cs", {0, 0}, {600, 400}, {1, 1}, {}); }

// A shown root with an identity system and two overlapping boxes in group 0
// and one in group 1 that overlaps neither.
struct HitTree {
    RecordingHost host;
    GRP<CountedObject> root{new CountedObject("root", nullptr, -1, 0, &host)};
    BoxObject* low = new BoxObject("low", root.Get(), 0, 1, {0, 10, 10, 0});
    BoxObject* high = new BoxObject("high", root.Get(), 0, 2, {5, 15, 15, 5});
    BoxObject* top = new BoxObject("top", root.Get(), 1, 3, {0, 100, 100, 0});
    HitTree() {
        root->SetCoordSystem(0, Identity());
        top->usable = false;
    }
};

TEST(ShapeGraphHitTest, NewestChildWinsWhereShapesOverlap) {
    HitTree t;
    ZUZHotSpot hit = t.root->FindHotSpot({7, 7});
    EXPECT_EQ(hit.object.Get(), t.high);
    EXPECT_EQ(hit.part, BoxObject::kBody);
    EXPECT_EQ(t.root->GetActiveChild().Get(), t.high);

    t.root->ActivateChild(0, 1);
    EXPECT_EQ(t.root->FindHotSpot({7, 7}).object.Get(), t.low);

    // A usable child of a higher group wins over any of a lower group.
    t.top->usable = true;
    EXPECT_EQ(t.root->FindHotSpot({7, 7}).object.Get(), t.top);
}

TEST(ShapeGraphHitTest, AHiddenOrDisabledChildIsSkippedWithItsSubtree) {
    HitTree t;
    new BoxObject("inner", t.top, 0, 4, {0, 100, 100, 0});
    t.top->SetCoordSystem(0, Identity());
    EXPECT_EQ(t.root->FindHotSpot({50, 50}).object.Get(), nullptr);
    t.host.shown = false;
    EXPECT_EQ(t.root->FindHotSpot({7, 7}).object.Get(), nullptr);
}

TEST(ShapeGraphHitTest, TopToolsStopThePointOnlyWithAPart) {
    HitTree t;
    const GRP<ZUZTool> passing(new BoxTool({0, 0, 600, 400}, 0));
    t.root->AddTool(2, 1, passing, ZUZObject::kToolModeTop);
    EXPECT_EQ(t.root->FindHotSpot({7, 7}).object.Get(), t.high) << "part 0 lets the point through";

    const GRP<ZUZTool> stopping(new BoxTool({0, 0, 600, 400}, 0x10000000));
    t.root->AddTool(2, 2, stopping, ZUZObject::kToolModeTop);
    const ZUZHotSpot hit = t.root->FindHotSpot({7, 7});
    EXPECT_EQ(hit.object.Get(), t.root.Get()) << "a tool's hit names its owner";
    EXPECT_EQ(hit.part, 0x10000000);
    EXPECT_EQ(hit.valueId, 99);
    EXPECT_EQ(t.root->GetActiveTool().Get(), stopping.Get());
    EXPECT_FALSE(t.root->GetActiveChild());
}

TEST(ShapeGraphHitTest, BottomToolsComeAfterTheChildren) {
    HitTree t;
    const GRP<ZUZTool> grid(new BoxTool({0, 0, 600, 400}, 0x10000000));
    t.root->AddGridTool(1, grid, 0);
    EXPECT_EQ(t.root->FindHotSpot({7, 7}).object.Get(), t.high);
    EXPECT_EQ(t.root->FindHotSpot({300, 300}).part, 0x10000000);
}

TEST(ShapeGraphHitTest, AMissClearsTheChainAndRecordsThePoint) {
    HitTree t;
    t.root->FindHotSpot({7, 7});
    ASSERT_TRUE(t.root->GetActiveChild());
    const ZUZHotSpot miss = t.root->FindHotSpot({300, 300});
    EXPECT_FALSE(miss.object);
    EXPECT_EQ(miss.valueId, -1);
    EXPECT_FALSE(t.root->GetActiveChild());
    EXPECT_EQ(t.root->GetLastHitPoint(), ZUZCoPointXY(300, 300));

    // Without a parent system nothing is tested and nothing is cleared.
    const GRP<CountedObject> loose(new CountedObject("loose", nullptr, -1, 0));
    const GRP<ZUZObject> kept(new BoxObject("kept", loose.Get(), 0, 1, {0, 1, 1, 0}));
    loose->SetActiveChild(kept);
    EXPECT_FALSE(loose->FindHotSpot({0.5, 0.5}).object);
    EXPECT_EQ(loose->GetActiveChild().Get(), kept.Get());
}

TEST(ShapeGraphHitTest, LongClickDelayAsksTheChildWhoseRectangleHoldsThePoint) {
    HitTree t;
    t.low->longClick = 0.5;
    t.root->ActivateChild(0, 1);
    EXPECT_EQ(t.root->GetLongClickDelay({2, 2}), 0.5);
    EXPECT_EQ(t.root->GetLongClickDelay({300, 300}), 0);
    t.root->AddTool(2, 1, GRP<ZUZTool>(new BoxTool({0, 0, 5, 5}, 1)), ZUZObject::kToolModeTop);
    EXPECT_EQ(t.root->GetLongClickDelay({2, 2}), 0.75);
}

TEST(ShapeGraphHitTest, HotSpotAsTheToolkitPair) {
    const GRP<CountedObject> object(new CountedObject("o", nullptr, -1, 0));
    const GControl::GHotSpot pair = ZUZHotSpot(GRP<ZUZObject>(object.Get()), 3, 12);
    EXPECT_EQ(pair, (GControl::GHotSpot{3, 12}));
    EXPECT_FALSE(ZUZ::HotSpotNone.object);
    EXPECT_EQ(ZUZ::HotSpotNone.part, 0);
    EXPECT_EQ(ZUZ::HotSpotNone.valueId, -1);
}

}  // namespace

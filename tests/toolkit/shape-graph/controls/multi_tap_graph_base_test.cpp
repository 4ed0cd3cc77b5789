// The tap graph's state tests through a small derived graph: the manual x
// scale seen changing once, the feedback display, the action modes, the
// grid on the graph itself and the parts that start a rubber band.

#include "toolkit/shape-graph/controls/multi_tap_graph_base.h"

#include <gtest/gtest.h>

#include "tests/toolkit/views/core/recording_host.h"
#include "tests/toolkit/views/core/view_spy.h"
#include "toolkit/shape-graph/tools/grid_tool.h"
#include "toolkit/views/controls/value.h"

namespace {

// The delay editor's graph adds its taps on top; the tests need none.
class TapGraph : public ZUZGraphMultiTapDelayBase {
public:
    using ZUZGraphMultiTapDelayBase::ZUZGraphMultiTapDelayBase;
};

struct Graph {
    CRecordingHost host;
    CRecordingRoot root{300, 120};
    TapGraph* graph = new TapGraph(&root, 5, {0, 0, 300, 120}, "GraphMultiTapDelay");
    Graph() {
        root.AttachToHost(&host);
        root.Open(true, true, true);
        graph->SetValueObject(GValue::Create("", "", 0, 0, 1, 1), ZUZGraphMultiTapDelayBase::kValueFeedback);
        graph->SetValueObject(GValue::Create("", "", 0, 1, 8, 1), ZUZGraphMultiTapDelayBase::kValueScaleXManual);
        graph->SetValue(1, false, false, true, ZUZGraphMultiTapDelayBase::kValueScaleXManual, 1);
    }
};

TEST(ShapeGraphTapGraphState, ScaleFeedbackAndModes) {
    Graph g;
    EXPECT_FALSE(g.graph->UpdateScaleXManual()) << "1 from the start";
    g.graph->SetValue(3, false, false, false, ZUZGraphMultiTapDelayBase::kValueScaleXManual, 1);
    EXPECT_TRUE(g.graph->UpdateScaleXManual());
    EXPECT_FALSE(g.graph->UpdateScaleXManual()) << "once";

    EXPECT_FALSE(g.graph->IsFeedbackVisible()) << "value 214 below its maximum";
    g.graph->SetValue(1, false, false, false, ZUZGraphMultiTapDelayBase::kValueFeedback, 1);
    EXPECT_TRUE(g.graph->IsFeedbackVisible());
    g.graph->SetFeedbackShown(false);
    EXPECT_FALSE(g.graph->IsFeedbackVisible()) << "the graph's own switch is off";

    struct Case {
        long mode;
        bool adjustY, copy, adjust;
    };
    for (const Case& c : {Case{0x100000, true, true, false}, Case{0x200000, false, true, false},
                          Case{0x1000000, true, false, true}, Case{0x1000000, false, false, false},
                          Case{0, true, false, false}}) {
        g.graph->ZUZObject::SetActionMode(c.mode);
        g.graph->SetAdjustYEnabled(c.adjustY);
        EXPECT_EQ(g.graph->IsActionModeTapCopy(), c.copy) << std::hex << c.mode;
        EXPECT_EQ(g.graph->IsActionModeTapAdjustY(), c.adjust) << std::hex << c.mode << " " << c.adjustY;
    }
}

TEST(ShapeGraphTapGraphState, GridAndSelectionParts) {
    Graph g;
    EXPECT_FALSE(g.graph->IsGridVisible()) << "no grid";
    g.graph->AddGridTool(1, GRP<ZUZTool>(ZUZToGrid::Create("other", g.graph).Get()), 0);
    EXPECT_FALSE(g.graph->IsGridVisible()) << "only the grid with id 2 counts";
    const GRP<ZUZToGrid> grid = ZUZToGrid::Create("grid", g.graph);
    g.graph->AddGridTool(ZUZGraphMultiTapDelayBase::kGridToolId, GRP<ZUZTool>(grid.Get()), 0);
    grid->ZUZAppeareance::SetVisible(true);
    EXPECT_TRUE(g.graph->IsGridVisible());
    grid->ZUZAppeareance::SetVisible(false);
    EXPECT_FALSE(g.graph->IsGridVisible()) << "a hidden grid";

    for (const long part : {0L, 256L, 258L, 4096L}) EXPECT_TRUE(g.graph->IsChildSelectionPart(part)) << part;
    EXPECT_FALSE(g.graph->IsChildSelectionPart(257));
    EXPECT_TRUE(g.graph->OnZUZEndChildSelection()) << "starts the overview timer";
}

}  // namespace

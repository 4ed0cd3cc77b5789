// The shape-graph control whose value 51 follows its tool: a change of
// value 51 asks the tool under (0, the control's object id) for its choice
// and takes that as the link and as value 51; without such a tool nothing
// else happens.

#include "toolkit/editors/graphs/fx_shape_graph.h"

#include <gtest/gtest.h>

#include "tests/toolkit/shape-graph/values/value_fixture.h"
#include "tests/toolkit/views/core/recording_host.h"
#include "tests/toolkit/views/core/view_spy.h"
#include "toolkit/images/image.h"
#include "toolkit/shape-graph/tools/popup_box.h"
#include "toolkit/shape-graph/values/rational_value.h"

namespace {

constexpr unsigned long kReadWrite = ZUZValue::kReadFromControl | ZUZValue::kWriteToControl;
constexpr long kLink = GFXShapeGraph::kToolLinkValue;

// A 200 x 100 graph with value 51 over -1..100 and a chooser of items 10,
// 11 and 20 that writes its choice into value 1 (-1..99, 100 control steps a unit).
struct LinkGraph {
    CRecordingHost host;
    CRecordingRoot root{200, 100};
    GFXShapeGraph* graph = new GFXShapeGraph(&root, 5, {0, 0, 200, 100}, "Link Graph");
    GRP<ZUZVmRational> model = ZUZVmRational::Create(graph, 0, 1);
    GRP<ZUZValue> chosen;
    GRP<ZUZToBox> box;

    LinkGraph() {
        root.AttachToHost(&host);
        root.Open(true, true, true);
        AddControlValue(*graph, kLink, -1, 100);
        AddControlValue(*graph, 1, 0, 10000);
        chosen = GRP<ZUZValue>(ZUZVaRational::Create("", 10, 1, kReadWrite, model, 100, -1, 99, false, -1).Get());
        box = ZUZToBox::Create("Link Graph: Box", graph, chosen);
        for (long item : {10, 11, 20}) box->AddItem(item / 10, item, GImage::CreateBlank(8, 8, kPixelFormatARGB), 0);
    }
    void HoldTool() {
        graph->AddTool(ZUZObject::kToolDefault, graph->ZUZObject::GetId(), GRP<ZUZTool>(box.Get()),
                       ZUZObject::kToolModeTop);
    }
};

TEST(FxShapeGraph, AChangeOfValue51TakesTheToolsChoiceAsLinkAndValue) {
    LinkGraph g;
    g.HoldTool();
    ASSERT_TRUE(g.box->Select(11));
    EXPECT_EQ(g.box->GetCurrentValue(), 11);
    EXPECT_EQ(g.graph->GetLink(), -1);

    // Whatever value 51 is set to, it ends at the tool's choice.
    g.graph->SetValue(42, true, false, false, kLink, 0);
    EXPECT_EQ(g.graph->GetLink(), 11);
    EXPECT_EQ(g.graph->GetValue(kLink), 11);

    ASSERT_TRUE(g.box->Select(20));
    g.graph->SetValue(0, true, false, false, kLink, 0);
    EXPECT_EQ(g.graph->GetLink(), 20);
    EXPECT_EQ(g.graph->GetValue(kLink), 20);

    // Other values leave the link alone.
    ASSERT_TRUE(g.box->Select(10));
    g.graph->SetValue(1234, true, false, false, 1, 0);
    EXPECT_EQ(g.graph->GetLink(), 20);
}

TEST(FxShapeGraph, SetToolLinkAnswersWhetherLinkOrValueChanged) {
    LinkGraph g;
    EXPECT_TRUE(g.graph->SetToolLink(7));
    EXPECT_EQ(g.graph->GetLink(), 7);
    EXPECT_EQ(g.graph->GetValue(kLink), 7);
    EXPECT_FALSE(g.graph->SetToolLink(7));
    // Only the value differs: still a change.
    g.graph->SetValue(3, false, false, false, kLink, 0);
    EXPECT_TRUE(g.graph->SetToolLink(7));
    // A tool that holds no choice links to -1.
    EXPECT_EQ(ZUZTool().GetCurrentValue(), -1);
    EXPECT_TRUE(g.graph->StartToolTimer({}));
    EXPECT_TRUE(g.graph->StartToolTimer2({}));
}

TEST(FxShapeGraph, WithoutAToolUnderItsKeyValue51StaysAsSet) {
    LinkGraph g;
    // The box under another id is not the control's link tool.
    g.graph->AddTool(ZUZObject::kToolDefault, 3, GRP<ZUZTool>(g.box.Get()), ZUZObject::kToolModeTop);
    ASSERT_TRUE(g.box->Select(11));
    g.graph->SetValue(42, true, false, false, kLink, 0);
    EXPECT_EQ(g.graph->GetValue(kLink), 42);
    EXPECT_EQ(g.graph->GetLink(), -1);
}

}  // namespace

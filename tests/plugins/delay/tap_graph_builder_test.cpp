// The tap graphs as the multi-tap editor builds them: which control value
// binds which parameter (tap 25's are 201-208, nothing on 209 and 210),
// the line kind per graph, one grid tool for all graphs, the shared
// selection word, help lines, the feedback marker, and the
// Pitch graph's whole-semitone moves.

#include "plugins/delay/multitap/editor/tap_graph_builder.h"

#include <gtest/gtest.h>

#include <map>

#include "tests/toolkit/views/core/recording_host.h"
#include "tests/toolkit/views/core/view_spy.h"
#include "toolkit/shape-graph/controls/multi_tap_line_levels.h"
#include "toolkit/shape-graph/values/rational_value.h"
#include "toolkit/views/controls/value.h"

namespace {

using Graph = ZUZGraphMultiTapDelay;

struct Editor {
    CRecordingHost host;
    CRecordingRoot root{800, 600};
    GRP<ZUZToGrid> grid;
    std::map<std::pair<const GControl*, long>, long> bound;
    multitap::TTapGraphParameters parameters;

    Editor() { root.AttachToHost(&host); }
    // The editor's binding: a control value of the parameter's range.
    Graph* Build(const std::string& kind, long inputs, long outputs, long mainOffset = 3) {
        parameters.mainOffset = mainOffset;
        parameters.secondOffset = kind == "Freq" ? 14 : kind == "Pan" ? 6 : -1;
        parameters.thirdOffset = kind == "Pan" ? 9 : -1;
        Graph* graph = multitap::CreateTapGraph(&root, 100, parameters, grid, 0, 0, inputs, outputs, kind,
                                                [this](GControl& control, long id, long parameter) {
                                                    bound[{&control, id}] = parameter;
                                                    control.SetValueObject(GValue::Create("", "", 0, 0, 2500, 1), id);
                                                    if (parameter != 0) control.SetValueParamId(parameter, id);
                                                });
        // The editor opens its views once they are all built.
        root.Open(true, true, true);
        return graph;
    }
    long Bound(const Graph* graph, long id) const {
        const auto it = bound.find({graph, id});
        return it == bound.end() ? -1 : it->second;
    }
};

TEST(TapGraphBuilder, BindsTapValuesAndSharesOneGrid) {
    Editor e;
    Graph* level = e.Build("Level", 2, 2);
    ASSERT_TRUE(level);
    // Tap 25's block of 25 parameters starts at 25 + 25 x 25 = 650.
    const long block = 25 + 25 * 25;
    struct Case {
        long id, parameter;
    };
    for (const Case& c : {Case{201, block + 1}, Case{202, block + 3}, Case{203, 0}, Case{204, block + 4},
                          Case{205, block + 4}, Case{206, block + 0}, Case{207, 0}, Case{208, block + 2},
                          Case{211, 700}, Case{212, 12}, Case{213, 7}, Case{214, 6}, Case{215, 15}, Case{216, 14},
                          Case{218, 13}, Case{219, 701}, Case{220, 702}})
        EXPECT_EQ(e.Bound(level, c.id), c.parameter) << c.id;
    EXPECT_EQ(e.Bound(level, 209), -1);
    EXPECT_EQ(e.Bound(level, 210), -1);

    Graph* pan = e.Build("Pan", 2, 2, 5);
    ASSERT_TRUE(pan);
    EXPECT_EQ(e.Bound(pan, 3), 25 + 6) << "tap 0's spread";
    EXPECT_EQ(e.Bound(pan, 7), 25 + 9) << "tap 0's radius";
    // Level lines are A; the Pan graph of a stereo input has B lines.
    EXPECT_TRUE(dynamic_cast<ZUZShLineMultiTapDelayA*>(level->GetTap(0).Get()));
    EXPECT_TRUE(dynamic_cast<ZUZShLineMultiTapDelayB*>(pan->GetTap(25).Get()));
    EXPECT_TRUE(dynamic_cast<ZUZShLineMultiTapDelayA*>(e.Build("Pan", 1, 2, 5)->GetTap(0).Get()))
        << "mono input";
    // One grid tool for every graph.
    ASSERT_TRUE(e.grid);
    EXPECT_EQ(level->GetGridTool().Get(), pan->GetGridTool().Get());
    EXPECT_EQ(level->GetGridTool().Get(), static_cast<ZUZTool*>(e.grid.Get()));

    // Help lines from the curve area's centre row 95.
    ASSERT_EQ(level->GetHelpLines().size(), 1u);
    EXPECT_EQ(level->GetHelpLines()[0]->from.y, 55);
    ASSERT_EQ(pan->GetHelpLines().size(), 1u);
    EXPECT_EQ(pan->GetHelpLines()[0]->from.y, 95);
    EXPECT_EQ(e.Build("Pan", 2, 6, 7)->GetHelpLines().size(), 3u) << "surround adds two";
    EXPECT_TRUE(e.Build("Reso", 2, 2, 17)->GetHelpLines().empty());
    EXPECT_EQ(e.Build("Delay", 2, 2), nullptr);

    // Tap i's selection is bit i of value 211.
    level->SetValue(0b101, false, false, true, Graph::kValueSelectedTaps, 1);
    EXPECT_TRUE(level->GetTap(0)->IsSelected());
    EXPECT_FALSE(level->GetTap(1)->IsSelected());
    EXPECT_TRUE(level->GetTap(2)->IsSelected());
    const GRP<ZUZObject> feedback = level->FindChildById(Graph::kFeedbackPointId);
    ASSERT_TRUE(feedback);
    EXPECT_FALSE(feedback->IsVisible());
}

// An edit of one selected tap's level carries to the other selected taps
// in use.
TEST(TapGraphBuilder, EditsReachEverySelectedTap) {
    Editor e;
    Graph* level = e.Build("Level", 2, 2);
    ASSERT_TRUE(level);
    for (long t = 0; t < 3; ++t) level->SetValue(1, false, false, true, 8 * t + 6, 1);
    level->SetValue(0b011, false, false, true, Graph::kValueSelectedTaps, 1);
    const GRP<ZUZValue> first = level->GetTap(0)->HandlerValue(ZUZShLineMultiTapDelayA::kHandlerLow);
    first->SetValue(0.4, true, false, true);
    EXPECT_EQ(level->GetValue(2), 1000) << "tap 0: 0.4 of 0 .. 2500";
    EXPECT_EQ(level->GetValue(8 + 2), 1000) << "tap 1 is selected too";
    EXPECT_EQ(level->GetValue(16 + 2), 0) << "tap 2 is not";
}

TEST(TapGraphBuilder, PitchMovesInWholeSemitones) {
    Editor e;
    Graph* pitch = e.Build("Pitch", 2, 2, 19);
    ASSERT_TRUE(pitch);
    const GRP<ZUZValue> transpose = pitch->GetTap(0)->HandlerValue(ZUZShLineMultiTapDelayA::kHandlerLow);
    ASSERT_TRUE(transpose);
    pitch->SetValue(1234, false, false, true, 2, 1);
    transpose->ReadFromControl();
    // 250 steps up of 2500 over -1 .. 1; whole hundreds from 1234.
    transpose->SetValue(-1 + 2 * 1484 / 2500.0, false, false, false);
    EXPECT_EQ(pitch->GetValue(2), 1434);
}

}  // namespace

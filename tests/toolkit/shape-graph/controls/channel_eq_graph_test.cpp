// The eight-band channel EQ graph: the side strips beside the grid and
// their drags, the analyzer curve and its labels, the summed curve shown
// alone for a picture (every band, all eight), and the curves it answers for.

#include "toolkit/shape-graph/controls/channel_eq_graph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/toolkit/views/core/recording_host.h"
#include "tests/toolkit/views/core/view_spy.h"
#include "toolkit/shape-graph/values/rational_value.h"
#include "toolkit/shape-graph/values/value_model.h"
#include "toolkit/views/controls/value.h"

namespace {

namespace appkit = platform::appkit;

constexpr unsigned long kReadWrite = ZUZValue::kReadFromControl | ZUZValue::kWriteToControl;
constexpr float kW = 442, kH = 178;
const GGeoRect<float> kGridRect{35, 5, 407, 173};

appkit::MouseEvent Mouse(double x, double y, appkit::Modifiers keys = {}) {
    appkit::MouseEvent event;
    event.location = {x, y};
    event.modifiers = keys;
    return event;
}

// The builder's graph: sum and analyzer curves, eight bands on values 8 to
// 15, the grid from (35, 5) to (407, 173) with three level lines, each with
// a label at its right end.
struct EightBands {
    CRecordingHost host;
    CRecordingRoot root{static_cast<long>(kW), static_cast<long>(kH)};
    ZUZGraphChannelEQ* eq = new ZUZGraphChannelEQ(&root, 5, {0, 0, kW, kH}, "GraphChannelEQ");
    GRP<ZUZVmRational> linear = ZUZVmRational::Create(eq, 0, 1);
    GRP<ZUZToGrid> grid = ZUZToGrid::Create("grid", eq);
    std::vector<GRP<ZUZValue>> values;
    ZUZShCustomLine_XY* analyzer = nullptr;

    EightBands() {
        root.AttachToHost(&host);
        root.Open(true, true, true);
        root.SetWindowActive(true);
        AddValue(2, 8, 0);
        AddValue(5, 200, 100);
        AddValue(6, 100, 40);
        AddValue(7, 1, 0);
        const auto system = ZUZCoordSystem::CreateFromRects("eq", {0, 0, kW, kH}, kGridRect, {0, 1, 1, 0},
                                                            {false, true});
        eq->SetCoordSystem(0, system);
        eq->SetActiveCoordSystem(0);
        grid->SetCoordSystem(system);
        grid->SetGridRect(kGridRect);
        for (long i = 0; i < 3; ++i)
            grid->AddLine(ZUZToGrid::kDirectionY, i, 0.25 * (i + 1), 0)->AddLabel(ZUZToGrid::TLine::kLabelEnd, "dB");
        eq->AddGridTool(0, GRP<ZUZTool>(grid.Get()), 0);
        new ZUZShCustomLine_XY("Sum", eq, 0, 0, {}, {});
        analyzer = new ZUZShCustomLine_XY("Analyzer", eq, 0, 1, {}, {});
        for (long k = 0; k < 8; ++k) {
            AddValue(8 + k, 1, 1);
            auto* line = new ZUZShCustomLine_XYFGQ("Line", eq, 0, 2 + k);
            values.push_back(Value(20 + k, 0.1 + 0.1 * k));
            values.push_back(Value(42 + k, 0.7));
            auto* point = new ZUZShPoint_XY("Point" + std::to_string(k + 1), eq, 0, 10 + k, values[values.size() - 2],
                                            values.back());
            eq->AddBand(k, GRP<ZUZShCustomLine_XYFGQ>(line), GRP<ZUZShPoint_XY>(point), 8 + k);
        }
        eq->Synchronize();
    }
    void AddValue(long id, long max, long value) {
        eq->SetValueObject(GValue::Create("", "", 0, 0, max, 1), id);
        eq->SetValue(value, false, false, true, id, 1);
    }
    GRP<ZUZValue> Value(long id, double start) {
        return GRP<ZUZValue>(
            ZUZVaRational::Create("", start, id, kReadWrite, linear, 1, 0, 1, false, -1).Get());
    }
    void StripDrag(float x, float fromY, float toY, appkit::Modifiers keys = {}) {
        root.OnHostMouseDown(GMouseDownEvent(Mouse(x, fromY, keys)));
        root.OnHostMouseDrag(GMouseDragEvent(Mouse(x, toY, keys), {0, 0}));
        root.OnHostMouseUp(GMouseUpEvent(Mouse(x, toY, keys)));
    }
};

TEST(ShapeGraphChannelEQ, StripsBesideTheGridDragTheirValues) {
    EightBands e;
    EXPECT_EQ(e.eq->HitTestHotSpot({10, 80}), (GControl::GHotSpot{257, 5}));
    EXPECT_EQ(e.eq->HitTestHotSpot({420, 80}), (GControl::GHotSpot{258, 5})) << "analyzer off: the display range";
    e.eq->SetValue(1, false, false, false, 7, 1);
    EXPECT_EQ(e.eq->HitTestHotSpot({420, 80}), (GControl::GHotSpot{258, 6}));
    EXPECT_EQ(e.eq->HitTestHotSpot({10, 80}), (GControl::GHotSpot{257, 5})) << "the left strip always";

    // 40 px up over a 178 px high control on 0..200: start + floor(200 * 40 / 178 + 0.5).
    const long start = e.eq->GetValue(5);
    e.StripDrag(10, 100, 60);
    EXPECT_EQ(e.eq->GetValue(5), start + static_cast<long>(std::floor(200.0 * 40 / 178 + 0.5)));
    // The right strip with the analyzer on: the analyzer's top level, down.
    e.StripDrag(420, 60, 100);
    EXPECT_EQ(e.eq->GetValue(6), 40 + static_cast<long>(std::floor(100.0 * -40 / 178 + 0.5)));
}

TEST(ShapeGraphChannelEQ, ShiftAloneSlowsAStripToThreeTenths) {
    EightBands e;
    const long start = e.eq->GetValue(5);
    e.StripDrag(10, 120, 20, {false, false, false, true});
    // The toolkit scales the 100 px by 0.3 before the strip reads it.
    EXPECT_EQ(e.eq->GetValue(5), start + static_cast<long>(std::floor(200.0 * 30 / 178 + 0.5)));
}

TEST(ShapeGraphChannelEQ, TheAnalyzerSwapsTheGridsRightHandLabels) {
    EightBands e;
    const auto rightLabelsShown = [&e] {
        int shown = 0;
        for (const auto& [key, line] : e.grid->GetLines(ZUZToGrid::kDirectionY))
            shown += line->GetLabel(ZUZToGrid::TLine::kLabelEnd)->IsVisible() ? 1 : 0;
        return shown;
    };
    EXPECT_FALSE(e.analyzer->IsVisible() && e.eq->IsAnalyzerOn());
    e.eq->SetValue(1, false, false, false, 7, 1);
    EXPECT_TRUE(e.analyzer->IsVisible());
    EXPECT_EQ(rightLabelsShown(), 0);
    e.eq->SetValue(0, false, false, false, 7, 1);
    EXPECT_FALSE(e.analyzer->IsVisible());
    EXPECT_EQ(rightLabelsShown(), 3);

    EXPECT_NE(e.eq->CreateLabel(3, "Ana"), nullptr);
    EXPECT_EQ(e.eq->FindLabel(3)->GetRawText(), "Ana");
    e.eq->CreateLabel(3, "-20");
    EXPECT_EQ(e.eq->FindLabel(3)->GetRawText(), "-20") << "replaced";
    EXPECT_TRUE(e.eq->RemoveLabel(3));
    EXPECT_FALSE(e.eq->RemoveLabel(3));
}

TEST(ShapeGraphChannelEQ, SumBandOnlyReachesAllEightBands) {
    EightBands e;
    e.eq->SetValue(0, false, false, false, 8 + 6, 1);  // band 7 off
    e.eq->SetValue(1, false, false, false, 7, 1);      // analyzer on
    EXPECT_TRUE(e.eq->ShowSumBandOnly(true));
    for (long k = 0; k < 8; ++k) {
        EXPECT_FALSE(e.eq->GetBandLine(k)->IsVisible()) << k;
        EXPECT_FALSE(e.eq->GetBandPoint(k)->IsVisible()) << k;
    }
    EXPECT_FALSE(e.analyzer->IsVisible());
    EXPECT_TRUE(e.eq->ShowSumBandOnly(false));
    for (long k = 0; k < 8; ++k) {
        EXPECT_EQ(e.eq->GetBandLine(k)->IsVisible(), k != 6) << k;
        EXPECT_EQ(e.eq->GetBandPoint(k)->IsVisible(), k != 6) << k;
    }
    EXPECT_TRUE(e.analyzer->IsVisible()) << "follows value 7";
}

TEST(ShapeGraphChannelEQ, CurvesByIdAndAPictureOfTheGraph) {
    EightBands e;
    EXPECT_EQ(e.eq->GetBandLine(ZUZGraphChannelEQ::kAnalyzerLine).Get(), e.analyzer);
    EXPECT_TRUE(e.eq->GetBandLine(7));
    for (const long id : {-1L, 8L}) EXPECT_FALSE(e.eq->GetBandLine(id)) << id;
    const float xs[] = {-0.1f, 0.5f, 1.1f}, ys[] = {0.5f, 0.6f, 0.5f};
    GraphVivuRU& editorSide = *e.eq;
    EXPECT_FALSE(editorSide.SetBandPoints(-1, 3, xs, ys));
    EXPECT_TRUE(editorSide.SetBandPoints(7, 3, xs, ys));
    EXPECT_TRUE(editorSide.SetBandPoints(-3, 3, xs, ys));
    const GRP<GImage> picture = editorSide.GetFrameImage(2);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->GetWidth(), 442);
    EXPECT_EQ(picture->GetHeight(), 178);
}

}  // namespace

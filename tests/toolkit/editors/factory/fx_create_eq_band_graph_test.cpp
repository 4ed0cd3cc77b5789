// The channel EQ graphs of the standard factory, built against the test
// shell: which curves show as areas and which as bare lines, the flags of
// the band values (the handle heights stay with the graph), and the
// compact graph's last two parameters, bound to swapped value ids.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/toolkit/editors/factory/factory_test_shell.h"
#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/shape-graph/controls/channel_eq_four_band.h"
#include "toolkit/shape-graph/controls/channel_eq_graph.h"
#include "toolkit/shape-graph/core/value_handler.h"
#include "toolkit/shape-graph/shapes/band_curve.h"
#include "toolkit/shape-graph/shapes/custom_line.h"
#include "toolkit/shape-graph/shapes/position_a.h"
#include "toolkit/views/controls/value.h"

namespace {

namespace fs = std::filesystem;
using namespace factory_test;

constexpr unsigned long kFollowsControl = ZUZValue::kReadFromControl;
constexpr unsigned long kBothWays = ZUZValue::kReadFromControl | ZUZValue::kWriteToControl;

class FXCreateEQBandGraphTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartToolkit(home_);
        CacheImage("common_cursor_arrow_q", 16, 16);
        ASSERT_EQ(shell_.Init(), 0);
    }
    void TearDown() override {
        shell_.CloseEditor();
        StopToolkit(home_);
    }
    ZUZGraphChannelEQ* BuildFull() {
        ZUZGraphChannelEQ* graph = nullptr;
        EXPECT_EQ(shell_.BuildWith([&](CFactoryTestShell& shell, GView* root) {
                      GFXCreate factory(&shell);
                      factory.SetParent(root);
                      graph = factory.CreateEQBandGraph(3, GFXCreate::TEQBandGraphParameters{}, 10, 20, 200);
                  }),
                  1);
        return graph;
    }

    fs::path home_ = fs::temp_directory_path() / ("fx-eq-band-graph-" + std::to_string(::getpid()));
    CFactoryTestShell shell_;
};

// The summed curve and every band's curve fill the area they close; the
// analyzer over them stays a line.
TEST_F(FXCreateEQBandGraphTest, TheSumAndTheBandCurvesShowAsAreasTheAnalyzerAsALine) {
    ZUZGraphChannelEQ* graph = BuildFull();
    ASSERT_NE(graph, nullptr);
    const GRP<ZUZShCustomLine_XY> sum = graph->GetBandLine(ZUZGraphChannelEQ::kSumLine);
    const GRP<ZUZShCustomLine_XY> analyzer = graph->GetBandLine(ZUZGraphChannelEQ::kAnalyzerLine);
    ASSERT_TRUE(sum && analyzer);
    EXPECT_EQ(sum->GetName(), "Trennik Graph: LineSum");
    EXPECT_EQ(analyzer->GetName(), "Trennik Graph: Analyzer");
    EXPECT_EQ(sum->GetPartMask(), uint32_t(ZUZShCustomLine_XY::kPartLine | ZUZShCustomLine_XY::kPartArea));
    EXPECT_EQ(analyzer->GetPartMask(), uint32_t(ZUZShCustomLine_XY::kPartLine));
    for (long band = 0; band < 8; ++band) {
        const GRP<ZUZShCustomLine_XY> line = graph->GetBandLine(band);
        ASSERT_TRUE(line) << band;
        EXPECT_EQ(line->GetName(), "Trennik Graph: Line" + std::to_string(band + 1));
        EXPECT_TRUE(line->IsLineShown() && line->IsFillShown()) << band;
    }

    // An area answers inside its outline, away from any line; the analyzer
    // only near its line.
    const float xs[] = {-0.1f, 0.5f, 1.1f}, ys[] = {0.5f, 0.9f, 0.5f};
    GraphVivuRU& editorSide = *graph;
    for (const long id : {ZUZGraphChannelEQ::kSumLine, 2L, ZUZGraphChannelEQ::kAnalyzerLine})
        ASSERT_TRUE(editorSide.SetBandPoints(id, 3, xs, ys)) << id;
    const ZUZCoPointXY inside(0.5, 0.6);
    EXPECT_TRUE(sum->HitTest(inside));
    EXPECT_TRUE(graph->GetBandLine(2)->HitTest(inside));
    EXPECT_FALSE(analyzer->HitTest(inside));
}

// Every band value passes its changes on to the control except the handle
// heights (values 42..49), which the graph keeps to itself.
TEST_F(FXCreateEQBandGraphTest, OnlyTheHandleHeightsKeepTheirChangesFromTheControl) {
    ZUZGraphChannelEQ* graph = BuildFull();
    ASSERT_NE(graph, nullptr);
    const auto valueOf = [](const GRP<ZUZObject>& shape, long handler, long index) {
        const GRP<ZUZValueHandler> h = shape ? shape->GetValueHandler(handler) : GRP<ZUZValueHandler>();
        return h ? h->GetValue(index) : GRP<ZUZValue>();
    };
    for (long band = 0; band < 8; ++band) {
        SCOPED_TRACE(band);
        const GRP<ZUZObject> line(graph->GetBandLine(band).Get());
        const GRP<ZUZObject> handle(graph->GetBandPoint(band).Get());
        const bool hasGain = band != 0 && band != 7;
        const struct {
            GRP<ZUZValue> value;
            long id;
            unsigned long flags;
        } rows[] = {
            {valueOf(line, ZUZShCustomLine_XYFGQ::kHandlerFrequency, 0), 20 + band, kBothWays},
            {valueOf(line, ZUZShCustomLine_XYFGQ::kHandlerQ, 0), 34 + band, kBothWays},
            {valueOf(handle, 0, 0), 20 + band, kBothWays},
            {valueOf(handle, 0, 1), 42 + band, kFollowsControl},
            {valueOf(handle, ZUZShPositionA::kHandlerThird, 0), 34 + band, kBothWays},
        };
        for (const auto& row : rows) {
            ASSERT_TRUE(row.value) << row.id;
            EXPECT_EQ(row.value->GetID(), row.id);
            EXPECT_EQ(row.value->GetFlags(), row.flags) << row.id;
        }
        const GRP<ZUZValue> gain = valueOf(line, ZUZShCustomLine_XYFGQ::kHandlerGain, 0);
        ASSERT_EQ(bool(gain), hasGain);
        if (hasGain) {
            EXPECT_EQ(gain->GetID(), 28 + band - 1);
            EXPECT_EQ(gain->GetFlags(), kBothWays);
        }
    }
}

// The compact graph's summed curve shows as an area, its analyzer as a
// line; its fourteenth parameter lands on value 13 and the thirteenth on
// value 14, the rest in order.
TEST_F(FXCreateEQBandGraphTest, TheCompactGraphFillsItsSumAndSwapsItsLastTwoValues) {
    ZUZGraphChannelEQ_Corbella* graph = nullptr;
    // Parameters kGain .. kHigh go to q1 .. q8, q13 and q14: the shell has ten.
    long parameters[14] = {kGain, kShape, kLocked, kQuietMenu, kRatio, kLongName, kChoice, kPan, 0, 0, 0, 0,
                           kSeven, kHigh};
    ASSERT_EQ(shell_.BuildWith([&](CFactoryTestShell& shell, GView* root) {
                  GFXCreate factory(&shell);
                  factory.SetParent(root);
                  graph = factory.CreateEQBandGraphCompact(4, parameters, 25, 28);
              }),
              1);
    ASSERT_NE(graph, nullptr);
    const struct {
        long valueId, parameter;
    } bindings[] = {{1, kGain}, {2, kShape}, {3, kLocked}, {4, kQuietMenu}, {5, kRatio},
                    {6, kLongName}, {7, kChoice}, {8, kPan}, {13, kHigh}, {14, kSeven}};
    for (const auto& b : bindings) {
        const GRP<GValue> value = graph->GetValueObject(b.valueId);
        ASSERT_TRUE(value) << b.valueId;
        EXPECT_EQ(value->GetParameterId(), b.parameter) << b.valueId;
    }

    ZUZShCustomLine_XY* sum = graph->GetBandLine(ZUZGraphChannelEQ_Corbella::kSumLine);
    ZUZShCustomLine_XY* analyzer = graph->GetBandLine(ZUZGraphChannelEQ_Corbella::kAnalyzerLine);
    ASSERT_TRUE(sum && analyzer);
    EXPECT_EQ(sum->GetName(), "Trennik Graph: LineSum");
    EXPECT_EQ(sum->GetPartMask(), uint32_t(ZUZShCustomLine_XY::kPartLine | ZUZShCustomLine_XY::kPartArea));
    EXPECT_EQ(analyzer->GetPartMask(), uint32_t(ZUZShCustomLine_XY::kPartLine));
}

}  // namespace

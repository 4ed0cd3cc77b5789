// The band analyzer meter's scale and geometry: the scale lines for a top
// and a range (spacing, first line, the top left out, at most 15 lines),
// the grid those lines and labels fill and the cached grid picture, where
// the bars stand, and which value a press grabs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/toolkit/editors/meters/meter_fixture.h"
#include "toolkit/editors/meters/fx_band_analyzer_meter.h"
#include "toolkit/images/image_cache.h"

namespace {

using namespace metertest;

// from, from + step, ... up to and including `to`.
std::vector<long> Steps(long from, long to, long step) {
    std::vector<long> values;
    for (long v = from; v <= to; v += step) values.push_back(v);
    return values;
}

TEST(BandAnalyzerScale, LinesStartAtTheFirstMultipleAboveTheBottomAndStopBelowTheTop) {
    struct Case {
        long top, range;
        std::vector<long> lines;
    };
    const std::vector<Case> cases = {
        {5, 20, Steps(-14, 4, 2)},    // spacing 2 below a range of 25
        {20, 80, Steps(-60, 10, 10)}, // spacing 10 from 70
        {5, 60, Steps(-55, 0, 5)},    // no line at the top itself
        {5, 65, Steps(-60, 0, 5)},    // the most the shell's values give: 13
        {-40, 24, Steps(-64, -42, 2)},
        {-40, 25, Steps(-65, -45, 5)},
        {0, 200, Steps(-200, -60, 10)},  // cut at 15 lines
        {5, 0, {}},
        {5, -10, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.top) + " / " + std::to_string(c.range));
        EXPECT_EQ(GFXBandAnalyzerMeter::ScaleLineValues(c.top, c.range), c.lines);
    }
    EXPECT_EQ(GFXBandAnalyzerMeter::ScaleLineValues(5, 20).size(), 10u);
    EXPECT_EQ(GFXBandAnalyzerMeter::ScaleLineValues(0, 200).size(), 15u);
}

struct BandAnalyzerTest : ::testing::Test {
    Editor editor{300, 240};
    GFXBandAnalyzerMeter* meter = new GFXBandAnalyzerMeter(&editor.root, Info(4, 10, 20, 261, 212), 31, 0, true, 2);
};

TEST_F(BandAnalyzerTest, BarsStandRightOfTheLabelZoneInsideThePlot) {
    EXPECT_EQ(meter->GridDrawRect(), GView::Rect(28, 5, 261, 207));
    EXPECT_EQ(meter->BarArea(), GView::Rect(36, 6, 255, 207));
    EXPECT_EQ(meter->GetMeterRect(), meter->BarArea());
    EXPECT_EQ(meter->GetGrid().GetPlotRect(), meter->GridDrawRect());
    EXPECT_EQ(meter->GetGrid().GetFrameRect(), meter->GetBounds());
}

TEST_F(BandAnalyzerTest, TheScaleFillsTheGridAndReplacesTheLastOne) {
    meter->SetScale(20, 80);
    meter->SetScale(5, 20);
    const std::vector<long> values = Steps(-14, 4, 2);
    const auto& lines = meter->GetGrid().GetHorizontalLines();
    const auto& labels = meter->GetGrid().GetLabels();
    ASSERT_EQ(lines.size(), values.size());
    ASSERT_EQ(labels.size(), values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        // The grid counts from the top; the scale's bottom is -15 dB.
        const float fromTop = 1.0f - float(values[i] + 15) / 20.0f;
        EXPECT_EQ(lines[i].kind.kind, GFXBandAnalyzerMeter::kScaleLine);
        EXPECT_NEAR(lines[i].position, fromTop, 1e-6f);
        EXPECT_EQ(labels[i].kind.kind, GGrid::kLabelsLeft);
        EXPECT_NEAR(labels[i].position, fromTop, 1e-6f);
        EXPECT_EQ(labels[i].text, std::to_string(values[i]));
    }

    // The picture of the scale is the view's image 2 and sits in the cache.
    const GRP<GImage> grid = meter->GetImage(GFXBandAnalyzerMeter::kGridImage);
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->GetName(), "PanoskelAnalyzer_Grid");
    EXPECT_EQ(grid->GetWidth(), 261);
    EXPECT_EQ(grid->GetHeight(), 212);
    EXPECT_EQ(GCache::Instance()->Peek("PanoskelAnalyzer_Grid"), grid.Get());
}

TEST_F(BandAnalyzerTest, APressInTheLabelZoneGrabsTheRangeAndOnTheBarsTheTop) {
    using HotSpot = GControl::GHotSpot;
    EXPECT_EQ(meter->HitTestHotSpot({0, 100}), (HotSpot{GFXBandAnalyzerMeter::kRangePart, 1}));
    EXPECT_EQ(meter->HitTestHotSpot({27.5f, 10}), (HotSpot{GFXBandAnalyzerMeter::kRangePart, 1}));
    EXPECT_EQ(meter->HitTestHotSpot({28, 10}), (HotSpot{GFXBandAnalyzerMeter::kTopPart, 0}));
    EXPECT_EQ(meter->HitTestHotSpot({200, 200}), (HotSpot{GFXBandAnalyzerMeter::kTopPart, 0}));
}

}  // namespace

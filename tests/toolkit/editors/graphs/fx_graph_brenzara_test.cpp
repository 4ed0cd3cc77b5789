// The band graph as the multiband compressor's editor builds it (459 x 129,
// four bands, tolerance 5), pressed, dragged and fed on a root of a
// recording host and on a clock stepped by hand.

#include "toolkit/editors/graphs/fx_graph_brenzara.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "tests/toolkit/editors/meters/meter_fixture.h"
#include "tests/toolkit/views/controls/slider_fixture.h"

namespace {

using namespace striptest;
using Point = GGeoPoint<float>;
using HotSpot = GControl::GHotSpot;
using Band = GFXGraphBrenzara::TBand;

constexpr float kWidth = 459, kHeight = 129;
constexpr long kLeft = 20, kTop = 30;  // the graph's place in the root
constexpr GRGB kEdgeColour(255, 198, 198, 198);
constexpr GRGB kIdleFill(200, 54, 162, 220);
constexpr GRGB kActiveFill(255, 54, 162, 220);

// Ids: bands switched on by 0..3, crossovers 4..6 over 0..1000, levels
// 8..11 over 0..100.
constexpr long kCrossoverMax = 1000, kLevelMax = 100;
constexpr long kCrossovers[] = {250, 500, 750};
constexpr long kLevels[] = {70, 50, 52, 30};

float X(long crossover) { return kWidth * static_cast<float>(crossover) / kCrossoverMax; }
float Y(long level) { return kHeight * (1.0f - static_cast<float>(level) / kLevelMax); }

// A drag's value by the graph's definition: from the press point and the
// value it grabbed, the new normalised position times the range, truncated.
long Dragged(long start, long max, float pressNorm, float nowNorm) {
    const float grabbed = pressNorm - static_cast<float>(start) / static_cast<float>(max);
    return static_cast<long>(std::trunc((nowNorm - grabbed) * static_cast<float>(max)));
}
bool Near(const GRGB& a, const GRGB& b, int slack = 2) {
    return std::abs(a.r - b.r) <= slack && std::abs(a.g - b.g) <= slack && std::abs(a.b - b.b) <= slack;
}
float NormX(float px) { return px / kWidth; }
float NormY(float py) { return 1.0f - py / kHeight; }

struct BandGraph : RootFixture {
    CRecordingRoot wide{520, 200};
    GFXGraphBrenzara* graph;

    BandGraph() {
        new CFace(&wide, 9, GGeoRect<float>(0, 0, 520, 200));
        GView::TInfo info;
        info.Set(7, kLeft, kTop, kWidth, kHeight, true, true, false, false, false, false);
        graph = new GFXGraphBrenzara(&wide, info, 1);
        for (long i = 0; i < 4; ++i) graph->SetValueObject(GValue::Create("", "", 0, 0, 1, 0), i);
        for (long i = 0; i < 3; ++i) graph->SetValueObject(GValue::Create("", "", 0, 0, kCrossoverMax, 0), 4 + i);
        for (long i = 0; i < 4; ++i) graph->SetValueObject(GValue::Create("", "", 0, 0, kLevelMax, 0), 8 + i);
        for (long i = 0; i < 4; ++i) graph->SetValue(1, false, false, false, i, 0);
        for (long i = 0; i < 3; ++i) graph->SetValue(kCrossovers[i], false, false, false, 4 + i, 0);
        for (long i = 0; i < 4; ++i) graph->SetValue(kLevels[i], false, false, false, 8 + i, 0);
        const long lefts[] = {-1, 4, 5, 6}, rights[] = {4, 5, 6, -1};
        for (long i = 0; i < 4; ++i) {
            Band band(graph, i, i + 8, lefts[i], rights[i], 0.5f);
            for (long part : {0L, 1L}) {
                band.SetLineWidth(1.0f, part, 0);
                band.SetLineColor(kEdgeColour, part, 0);
            }
            band.SetFillColor(kIdleFill, 0, 0);
            band.SetFillColor(kActiveFill, 0, 1);
            band.SetFillColor(kActiveFill, 0, 2);
            band.SetMeterValue(0.5f, false);
            band.SetMeterTiming(1000, 1000);
            graph->AddBand(band);
        }
        graph->SetTolerance(5.0f);
    }
    void Open() {
        wide.AttachToHost(&host);
        wide.Open(true, true, true);
        wide.SetWindowActive(true);
        graph->AddListener(&spy);
        GControl::SetCurrentHotSpot({0, 0});
    }
    void PressAt(float x, float y, platform::appkit::Modifiers keys = {}) {
        wide.OnHostMouseDown(GMouseDownEvent(Mouse(kLeft + x, kTop + y, keys)));
    }
    void DragTo(float x, float y) { wide.OnHostMouseDrag(GMouseDragEvent(Mouse(kLeft + x, kTop + y), {0, 0})); }
    void ReleaseAt(float x, float y) { wide.OnHostMouseUp(GMouseUpEvent(Mouse(kLeft + x, kTop + y))); }
    GRGB At(long x, long y) {
        wide.RedrawAll();
        GRGB colour;
        wide.GetScreenImage()->GetPixel(kLeft + x, kTop + y, colour);
        return colour;
    }
    long Value(long id) const { return graph->GetValue(id); }
};

struct HitCase {
    const char* what;
    float x, y;
    long part, id, band;
};

TEST(FxGraphBrenzara, HitTestFindsCrossoversLevelsAndBandAreas) {
    BandGraph g;
    const float x4 = X(250), x5 = X(500), x6 = X(750);
    const HitCase cases[] = {
        {"crossover alone", x5, 10, 1, 5, 1},
        {"crossover, within the tolerance", x5 - 4.5f, 10, 1, 5, 1},
        {"crossover near the left band's level", x4, Y(70) + 2, 5, 4, 0},
        {"crossover near the right band's level", x6, Y(30) - 3, 9, 6, 2},
        {"crossover near both levels", x5, 63, 13, 5, 1},
        {"level line", 60, Y(70) + 1, 4, 8, 0},
        {"middle band area", 170, 20, 23, 4, 1},
        {"first band area", 50, 100, 22, 4, 0},
        {"last band area", 400, 20, 22, 6, 3},
        {"below the graph", 170, kHeight + 20, 0, -1, -1},
    };
    for (const HitCase& c : cases) {
        const HotSpot hit = g.graph->HitTestHotSpot({c.x, c.y});
        EXPECT_EQ(hit.part, c.part) << c.what;
        EXPECT_EQ(hit.subPart, c.id) << c.what;
        EXPECT_EQ(g.graph->GetHoveredBand(), c.band) << c.what;
    }
    // The middle band's area remembers both its crossovers and its level.
    g.graph->HitTestHotSpot({170, 20});
    EXPECT_EQ(g.graph->PartInfo(1).id, 5);
    EXPECT_EQ(g.graph->PartInfo(2).id, 4);
    EXPECT_EQ(g.graph->PartInfo(4).id, 9);
    EXPECT_EQ(g.graph->PartInfo(99).id, -1);
}

TEST(FxGraphBrenzara, CoincidingCrossoversResolveAwayFromTheLeftBorder) {
    BandGraph g;
    // Both crossovers at the left border: the right one can move away from it.
    g.graph->SetValue(0, false, false, false, 4, 0);
    g.graph->SetValue(0, false, false, false, 5, 0);
    EXPECT_EQ(g.graph->HitTestHotSpot({1, 10}).subPart, 5);
    // Elsewhere the leftmost wins.
    g.graph->SetValue(600, false, false, false, 4, 0);
    g.graph->SetValue(600, false, false, false, 5, 0);
    EXPECT_EQ(g.graph->HitTestHotSpot({X(600), 10}).subPart, 4);
}

TEST(FxGraphBrenzara, DraggingACrossoverSetsItsTruncatedValue) {
    BandGraph g;
    g.Open();
    g.PressAt(230, 10);
    g.DragTo(276, 10);
    const long expected = Dragged(500, kCrossoverMax, NormX(230), NormX(276));
    EXPECT_EQ(expected, 600);  // 46 px of 459 is a little over a tenth
    EXPECT_EQ(g.Value(5), expected);
    g.ReleaseAt(276, 10);
    EXPECT_EQ(g.Value(5), expected);
    EXPECT_EQ(g.Value(4), 250);
    EXPECT_EQ(g.Value(6), 750);
    EXPECT_EQ(g.Value(9), 50);
}

TEST(FxGraphBrenzara, ACrossoverNearBothLevelsMovesAllThree) {
    BandGraph g;
    g.Open();
    g.PressAt(230, 63);
    g.DragTo(276, 50);
    g.ReleaseAt(276, 50);
    EXPECT_EQ(g.Value(5), Dragged(500, kCrossoverMax, NormX(230), NormX(276)));
    EXPECT_EQ(g.Value(9), Dragged(50, kLevelMax, NormY(63), NormY(50)));
    EXPECT_EQ(g.Value(10), Dragged(52, kLevelMax, NormY(63), NormY(50)));
    EXPECT_EQ(g.Value(8), 70);
    EXPECT_EQ(g.Value(11), 30);
}

TEST(FxGraphBrenzara, ABandPressWithinTheToleranceSetsNothing) {
    BandGraph g;
    // 0.29 is a little under 29 hundredths as a float: a value worked out
    // again from its own position would come out as 28.
    g.graph->SetValue(29, false, false, false, 9, 0);
    g.Open();
    g.PressAt(170, 20);
    g.DragTo(174, 24);  // 4 px each way: still undecided
    g.DragTo(165, 16);
    g.ReleaseAt(165, 16);
    EXPECT_EQ(g.Value(4), 250);
    EXPECT_EQ(g.Value(5), 500);
    EXPECT_EQ(g.Value(6), 750);
    EXPECT_EQ(g.Value(9), 29);
    // Only the pressed value's edit closes, with the value it had.
    for (const std::string& line : g.spy.log)
        if (line.rfind("1:", 0) == 0) EXPECT_EQ(line, "1:4:250");
}

TEST(FxGraphBrenzara, ABandDragDecidesItsDirectionVerticalFirst) {
    {
        BandGraph g;
        g.Open();
        g.PressAt(170, 20);
        g.DragTo(180, 30);  // beyond the tolerance both ways: the level wins
        EXPECT_EQ(g.graph->GetClickHotSpot().part, 4);
        g.DragTo(180, 43);
        g.ReleaseAt(180, 43);
        EXPECT_EQ(g.Value(9), Dragged(50, kLevelMax, NormY(30), NormY(43)));
        EXPECT_EQ(g.Value(4), 250);
        EXPECT_EQ(g.Value(5), 500);
    }
    {
        BandGraph g;
        g.Open();
        g.PressAt(170, 20);
        g.DragTo(185, 22);  // sideways only: both crossovers move together
        EXPECT_EQ(g.graph->GetClickHotSpot().part, 3);
        g.DragTo(200, 22);
        g.ReleaseAt(200, 22);
        EXPECT_EQ(g.Value(4), Dragged(250, kCrossoverMax, NormX(185), NormX(200)));
        EXPECT_EQ(g.Value(5), Dragged(500, kCrossoverMax, NormX(185), NormX(200)));
        EXPECT_EQ(g.Value(9), 50);
    }
}

TEST(FxGraphBrenzara, AnOptionClickResetsTheCrossoverToItsDefault) {
    BandGraph g;
    g.graph->SetResetToDefaultEnabled(true);
    g.graph->SetResetValue(300, 5);
    g.Open();
    g.PressAt(230, 10, keys::kOption);
    g.ReleaseAt(230, 10);
    EXPECT_EQ(g.Value(5), 300);
}

TEST(FxGraphBrenzara, BandMetersHoldThenFallToRestOnTheIdlePulse) {
    metertest::SteppedClock clock;
    BandGraph g;
    g.Open();
    auto pulse = [&](int ms) {
        clock.Advance(ms);
        GIdlerMixin::PulseAll(GPulseRecord());
    };
    EXPECT_TRUE(g.graph->SetBandValue(0, 1.0f));
    EXPECT_FALSE(g.graph->SetBandValue(0, 1.0f));  // already shown: no restart
    EXPECT_FALSE(g.graph->SetBandValue(7, 1.0f));
    const Band* band = g.graph->GetBand(0);
    pulse(1000);
    EXPECT_FLOAT_EQ(band->GetMeterValue(), 1.0f);
    pulse(500);
    EXPECT_FLOAT_EQ(band->GetMeterValue(), 0.75f);
    pulse(500);
    EXPECT_FLOAT_EQ(band->GetMeterValue(), 0.5f);
    pulse(30);
    EXPECT_FALSE(band->IsRunning());
    EXPECT_FLOAT_EQ(band->GetMeterValue(), 0.5f);

    // A new value restarts the hold from itself.
    EXPECT_TRUE(g.graph->SetBandValue(0, 0.0f));
    pulse(1500);
    EXPECT_FLOAT_EQ(band->GetMeterValue(), 0.25f);
    // The fall is redrawn through the queue: the whole graph is pending.
    ASSERT_FALSE(g.graph->GetQueue().empty());
    EXPECT_EQ(g.graph->GetQueue().front(), g.graph->GetBounds());
}

TEST(FxGraphBrenzara, BandListLinksAndNeighbours) {
    BandGraph g;
    EXPECT_EQ(g.graph->GetBand(-1), nullptr);
    EXPECT_EQ(g.graph->GetBand(4), nullptr);
    EXPECT_TRUE(g.graph->GetBandRect(4, true).IsEmpty());
    EXPECT_EQ(g.graph->GetBandRect(1, true), GGeoRect<float>(X(250), 0, X(500), kHeight));
    EXPECT_FALSE(g.graph->IsBandOn(9));

    // Band 2 switched off: its neighbours skip it, and it is neither hit...
    g.graph->SetValue(0, false, false, false, 2, 0);
    long left = 0, right = 0;
    g.graph->FindActiveNeighbours(1, left, right);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(right, 3);
    EXPECT_EQ(g.graph->HitTestHotSpot({X(650), 20}).part, 0);
    // ...and once band 1 takes the last band's right edge it reaches the border.
    EXPECT_FALSE(g.graph->LinkBands(1, 1));
    EXPECT_FALSE(g.graph->LinkBands(3, 8));
    EXPECT_TRUE(g.graph->LinkBands(3, 1));
    EXPECT_EQ(g.graph->GetBandRect(1, false).right, 1.0f);
    EXPECT_EQ(g.graph->HitTestHotSpot({X(650), 20}).part, 23 - 1);  // one crossover left: 22
    EXPECT_TRUE(g.graph->ResetBandLinks());
    EXPECT_FALSE(g.graph->ResetBandLinks());
    EXPECT_EQ(g.graph->GetBand(1)->rightId, 5);
    EXPECT_TRUE(g.graph->RemoveAllBands());
    EXPECT_FALSE(g.graph->RemoveAllBands());
    EXPECT_TRUE(g.graph->GetValueRect(5).IsEmpty());
}

TEST(FxGraphBrenzara, AddedBandsKeepOnlyTheirFirstStyles) {
    BandGraph g;
    const Band* band = g.graph->GetBand(0);
    // The hovered fill was not copied: it falls back to the idle one.
    EXPECT_EQ(band->GetFillInfoConst(0, 1).GetFillColor(), kIdleFill);
    EXPECT_EQ(band->GetLineInfoConst(1, 0).GetLineColor(), kEdgeColour);
    EXPECT_EQ(band->GetRestValue(), 0.5f);
    EXPECT_EQ(band->GetDuration(), 2000);
    EXPECT_FLOAT_EQ(band->GetHoldFraction(), 0.5f);
}

TEST(FxGraphBrenzara, DrawsMeterBarsFromTheMiddleAndLeavesBandsThatAreOff) {
    BandGraph g;
    g.Open();
    g.graph->GetBand(0)->SetMeterValue(1.0f, false);  // a bar from the top to the middle
    g.graph->GetBand(3)->SetMeterValue(0.0f, false);  // from the middle to the bottom
    g.graph->SetValue(0, false, false, false, 2, 0);
    const auto over = [](const GRGB& fill) {
        const double a = fill.a / 255.0;
        auto mix = [a](int top, int under) { return static_cast<uint8_t>(std::lround(top * a + under * (1 - a))); };
        return GRGB(255, mix(fill.r, kFace.r), mix(fill.g, kFace.g), mix(fill.b, kFace.b));
    };
    const GRGB bar = over(kIdleFill);
    EXPECT_TRUE(Near(g.At(50, 20), bar));
    EXPECT_TRUE(Near(g.At(50, 100), kFace));  // below the middle: no bar
    EXPECT_TRUE(Near(g.At(400, 100), bar));
    EXPECT_TRUE(Near(g.At(400, 20), kFace));
    // The bar keeps 2 px from the crossover it borders.
    const long edge = static_cast<long>(X(250));
    EXPECT_TRUE(Near(g.At(edge - 1, 20), kFace));
    EXPECT_TRUE(Near(g.At(edge - 4, 20), bar));
    // A band that is off draws neither its edge nor its level line.
    const long x5 = static_cast<long>(X(500)), x6 = static_cast<long>(X(750));
    EXPECT_TRUE(Near(g.At(x6, 5), kFace) && Near(g.At(x6 + 1, 5), kFace));
    EXPECT_TRUE(Near(g.At(290, 61), kFace) && Near(g.At(290, 62), kFace));
    EXPECT_TRUE(Near(g.At(x5, 5), kEdgeColour) || Near(g.At(x5 + 1, 5), kEdgeColour));
}

TEST(FxGraphBrenzara, HostValueChangesRedrawOnlyTheBandsTheyTouch) {
    BandGraph g;
    g.Open();
    g.wide.RedrawAll();
    while (!g.graph->GetQueue().empty()) g.graph->PopFront();
    g.graph->SetValue(600, true, false, false, 5, 0);
    ASSERT_EQ(g.graph->GetQueue().size(), 1u);
    const GGeoRect<float> area = g.graph->GetQueue().front();
    // Bands 1 and 2 meet at crossover 5; the handles' width is 0 here and
    // the lines are 1 px wide.
    EXPECT_EQ(area, GGeoRect<float>(X(250) - 1, -1, X(750) + 1, kHeight + 1));
}

}  // namespace

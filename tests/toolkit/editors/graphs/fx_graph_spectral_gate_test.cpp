// The spectral band gate's picture in a root on a recording host: the
// mapping of the editor's values to marker positions and band geometry,
// worked out here from the definitions, and the field, lines and markers
// read back as pixels.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "tests/toolkit/editors/graphs/graph_screen.h"
#include "toolkit/editors/graphs/fx_graph_spectral_gate.h"

namespace {

using Gate = GFXGraphSpectralGate;

constexpr GRGB kRed(255, 230, 30, 30), kGreen(255, 30, 200, 30), kYellow(255, 230, 230, 30),
    kMagenta(255, 200, 30, 200);
constexpr GRGB kLevelLine(255, 177, 88, 174), kLeftEdge(255, 60, 30, 59), kRightEdge(255, 177, 88, 174),
    kCentre(255, 153, 255, 204);

// A 121 x 101 graph at (10, 20) with markers 10 x 60 (left), 10 x 30
// (right), 40 x 24 (upper) and 40 x 12 (lower).
struct GateScreen : FxGraphScreen {
    static constexpr long kX = 10, kY = 20;
    Gate* gate;
    explicit GateScreen(bool withMarkers = true) {
        gate = new Gate(&root, FxGraphInfo(4, kX, kY, 121, 101), 0);
        if (!withMarkers) return;
        gate->SetImage(1, FlatPicture(10, 60, kRed, "gate_left"), 0);
        gate->SetImage(2, FlatPicture(10, 30, kGreen, "gate_right"), 0);
        gate->SetImage(3, FlatPicture(40, 24, kYellow, "gate_upper"), 0);
        gate->SetImage(4, FlatPicture(40, 12, kMagenta, "gate_lower"), 0);
    }
    void Show() {
        Open();
        root.RedrawAll();
    }
    GRGB At(long x, long y) { return Pixel(kX + x, kY + y); }
};

}  // namespace

TEST(FxGraphSpectralGate, StepCountsStartAt127AndTakeOnlyIndexesOneToSeven) {
    GateScreen s;
    for (long k = 1; k <= 7; ++k) EXPECT_EQ(s.gate->GetStepCount(k), 127) << k;
    s.gate->SetStepCount(0, 5);
    s.gate->SetStepCount(8, 5);
    s.gate->SetStepCount(7, 9);
    EXPECT_EQ(s.gate->GetStepCount(0), 0);
    EXPECT_EQ(s.gate->GetStepCount(8), 0);
    EXPECT_EQ(s.gate->GetStepCount(7), 9);
}

// W = 121 and H = 101, so W - 1 = 120 and H - 1 = 100.
TEST(FxGraphSpectralGate, MarkerValuesMapToPositionsAndBandGeometry) {
    GateScreen s;
    Gate& g = *s.gate;
    struct Case {
        long index;
        int32_t value;
        std::function<float()> read;
        double expected;
    };
    const Case cases[] = {
        {1, 120, [&] { return g.GetMarkerPosition(1).y; }, 4},
        {1, 0, [&] { return g.GetMarkerPosition(1).y; }, 60 + 4},
        {1, -20, [&] { return g.GetMarkerPosition(1).y; }, 60 * 140 / 120.0 + 4},  // signed
        {2, 60, [&] { return g.GetMarkerPosition(2).y; }, 30 * 60 / 120.0 + 4},
        {3, 112, [&] { return g.GetUpperOffset(); }, 24 * 12 / 120.0},
        {4, 40, [&] { return g.GetLowerOffset(); }, 12 * (120 - 40 - 20) / 120.0},
        {5, 60, [&] { return g.GetLevelLine(); }, 127 - 50},
        {5, 3, [&] { return g.GetLevelLine(); }, 127 - 3},  // 2.5 rounds away from zero
        {5, -3, [&] { return g.GetLevelLine(); }, 127 + 3},
        {6, 10000, [&] { return g.GetBandHalfWidth(); }, 120 * 10000 / 20000.0},
        {7, 127, [&] { return g.GetBandCentre(); }, 120},
        {7, 50, [&] { return g.GetBandCentre(); }, 120 * 50 / 127.0},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(g.SetMarkerValue(c.index, c.value)) << c.index << " " << c.value;
        EXPECT_NEAR(c.read(), c.expected, 1e-4) << c.index << " " << c.value;
        EXPECT_FALSE(g.SetMarkerValue(c.index, c.value)) << "the same value again changes nothing";
    }
}

TEST(FxGraphSpectralGate, IndexesOutsideOneToSevenMissingImagesAndZeroStepsChangeNothing) {
    GateScreen s(false);
    Gate& g = *s.gate;
    for (long index : {0L, 8L, -1L}) EXPECT_FALSE(g.SetMarkerValue(index, 50)) << index;
    for (long index : {1L, 2L, 3L, 4L}) EXPECT_FALSE(g.SetMarkerValue(index, 50)) << "no image " << index;
    EXPECT_EQ(g.GetMarkerPosition(1), (GGeoPoint<float>{0, 0}));
    EXPECT_EQ(g.GetUpperOffset(), 0.0f);
    ASSERT_TRUE(g.SetMarkerValue(7, 127));
    g.SetStepCount(7, 0);
    EXPECT_FALSE(g.SetMarkerValue(7, 30));
    EXPECT_FLOAT_EQ(g.GetBandCentre(), 120.0f) << "kept, not divided by zero";
    EXPECT_TRUE(g.SetMarkerValue(5, 60)) << "the level line needs no image";
}

TEST(FxGraphSpectralGate, WithoutAllFourMarkersNothingIsDrawnNotEvenTheOverlay) {
    GateScreen s(false);
    s.gate->SetImage(0, FlatPicture(121, 101, kGreen, "gate_overlay_alone"), 0);
    s.gate->SetImage(1, FlatPicture(10, 60, kRed, "gate_left"), 0);
    s.gate->SetImage(2, FlatPicture(10, 30, kGreen, "gate_right"), 0);
    s.gate->SetImage(3, FlatPicture(40, 24, kYellow, "gate_upper"), 0);
    s.Show();
    for (long x = 0; x < 121; x += 10)
        for (long y = 0; y < 101; y += 10) ASSERT_EQ(s.At(x, y), kFxWhite) << x << ", " << y;
}

// Band centre 60, half-width 20: edges at 40 and 80. The left marker (10
// wide) hangs at 30..39 and shows only below its level line at row 34; the
// right one at 80..89 below row 19.
TEST(FxGraphSpectralGate, DrawsTheFieldBandEdgesLevelLinesAndMarkers) {
    GateScreen s;
    Gate& g = *s.gate;
    g.SetMarkerValue(7, 127 / 2);  // (W - 1) x 63 / 127
    const float centre = 120.0f * 63 / 127;
    g.SetMarkerValue(6, 20000 * 20 / 120);
    g.SetMarkerValue(1, 60);  // row 60 x 60 / 120 + 4 = 34
    g.SetMarkerValue(2, 60);  // row 30 x 60 / 120 + 4 = 19
    g.SetMarkerValue(5, 60);  // level line 127 - 50 = 77
    s.Show();
    const long c = static_cast<long>(centre), left = static_cast<long>(centre - 20),
               right = static_cast<long>(centre + 20);
    EXPECT_EQ(s.At(c, 5), kCentre);
    EXPECT_EQ(s.At(left, 5), kLeftEdge);
    EXPECT_EQ(s.At(right, 5), kRightEdge);
    EXPECT_EQ(s.At(left - 5, 20), kFxBlack) << "blanked above the left level line";
    EXPECT_EQ(s.At(left - 5, 34), kLevelLine);
    EXPECT_EQ(s.At(left - 5, 45), kRed);
    EXPECT_EQ(s.At(left - 11, 45), kFxBlack) << "left of the left marker";
    EXPECT_EQ(s.At(right + 5, 10), kFxBlack);
    EXPECT_EQ(s.At(right + 5, 19), kLevelLine);
    EXPECT_EQ(s.At(right + 5, 25), kGreen);
    EXPECT_EQ(s.At(c - 10, 77), kCentre) << "the band's level line";
    EXPECT_EQ(s.At(5, 70), kYellow) << "upper marker rows 53..76 at x 0";
    EXPECT_EQ(s.At(5, 80), kMagenta) << "lower marker rows 77..88";
    EXPECT_EQ(s.At(5, 95), kFxBlack);
}

TEST(FxGraphSpectralGate, AZeroHalfWidthPutsAllThreeBandLinesOnTheCentre) {
    GateScreen s;
    s.gate->SetStepCount(7, 200);
    s.gate->SetMarkerValue(7, 100);  // 120 x 100 / 200 = 60
    s.Show();
    EXPECT_EQ(s.At(60, 50), kCentre);
    EXPECT_NE(s.At(59, 50), kLeftEdge);
    EXPECT_NE(s.At(61, 50), kRightEdge);
}

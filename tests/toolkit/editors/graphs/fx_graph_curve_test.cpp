// The curve and sub-bass graphs in a root on a recording host, read back as
// pixels: what a curve's fill and line cover, the gradient background that
// graphs with one overlay share, the bands and their boxes; and the data
// setters.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/toolkit/editors/graphs/graph_screen.h"
#include "toolkit/editors/graphs/fx_graph_curve.h"
#include "toolkit/editors/graphs/fx_graph_sub_bass.h"
#include "toolkit/images/colour_constants.h"

namespace {

constexpr GRGB kCurve = GFXGraphCurve::kDefaultCurveColour;
constexpr GRGB kTransparent(0, 0, 0, 0);

// A 100 x 60 graph at (10, 20); its curve origins start at (50, 30).
template <class Graph>
struct CurveScreen : FxGraphScreen {
    static constexpr long kX = 10, kY = 20, kCx = 50, kCy = 30;
    Graph* graph;
    explicit CurveScreen(bool gradient = true) {
        graph = new Graph(&root, FxGraphInfo(3, kX, kY, 100, 60), 0);
        graph->SetDirectDraw(gradient);
    }
    void Show(std::vector<long> values, long slot = 0) {
        graph->SetCurve(values.data(), static_cast<long>(values.size()), slot);
        Open();
        root.RedrawAll();
    }
    // In the graph's own pixels.
    GRGB At(long x, long y) { return Pixel(kX + x, kY + y); }
};

}  // namespace

TEST(FxGraphCurve, SetCurveCopiesReusesAndFrees) {
    CRecordingRoot root;
    auto* graph = new GFXGraphCurve(&root, FxGraphInfo(1, 0, 0, 100, 50), 0);
    const long first[] = {1, 2, 3}, second[] = {7, -8, 9}, longer[] = {4, 5, 6, 7};
    graph->SetCurve(first, 3, 2);
    ASSERT_EQ(graph->GetCurveCount(2), 3);
    const int32_t* array = graph->GetCurve(2);
    graph->SetCurve(second, 3, 2);
    EXPECT_EQ(graph->GetCurve(2), array) << "the same count reuses the array";
    EXPECT_EQ(std::vector<int32_t>(array, array + 3), (std::vector<int32_t>{7, -8, 9}));
    graph->SetCurve(longer, 4, 2);
    ASSERT_EQ(graph->GetCurveCount(2), 4);
    EXPECT_EQ(graph->GetCurve(2)[3], 7);
    graph->SetCurve(nullptr, 0, 2);
    EXPECT_EQ(graph->GetCurveCount(2), 0);
    EXPECT_EQ(graph->GetCurve(2), nullptr);
    for (long slot : {8L, -1L}) {
        graph->SetCurve(first, 3, slot);
        EXPECT_EQ(graph->GetCurveCount(slot), 0) << slot;
    }
    graph->SetCurve(first, 3, 7);
    EXPECT_EQ(graph->GetCurveCount(7), 3);
    graph->SetGraphRect({50, 10, 150, 60});
    EXPECT_EQ(graph->GetGraphRect(), (GGeoRect<float>{50, 10, 100, 50}));
}

// The line starts at (0, value 1) and runs through value 2 up to the last
// value but one; the fill is a half-strength column from the origin's row
// to every non-zero value, upwards for negative values.
TEST(FxGraphCurve, FillColumnsAndTheLineBetweenTheFirstAndLastValues) {
    const GRGB half = Over(kFxBlack, kCurve, 128);
    {
        SCOPED_TRACE("four values: one segment from (0, v1) to (2, v2)");
        CurveScreen<GFXGraphCurve> s;
        s.Show({0, -10, -10, 0});
        const long y = s.kCy - 10;
        for (long x = 0; x <= 2; ++x) EXPECT_EQ(s.At(s.kCx + x, y), kCurve) << x;
        EXPECT_EQ(s.At(s.kCx + 3, y), kFxBlack) << "the last value is not on the line";
        EXPECT_EQ(s.At(s.kCx, s.kCy), kFxBlack) << "value 0 is not on the line";
        EXPECT_EQ(s.At(s.kCx, s.kCy - 5), kFxBlack) << "a value of 0 has no column";
        EXPECT_TRUE(Near(s.At(s.kCx + 1, s.kCy - 5), half));
        EXPECT_EQ(s.At(s.kCx + 1, s.kCy + 5), kFxBlack) << "negative values rise";
    }
    {
        SCOPED_TRACE("three values: the fill alone");
        CurveScreen<GFXGraphCurve> s;
        s.Show({-10, -10, -10});
        EXPECT_TRUE(Near(s.At(s.kCx + 1, s.kCy - 10), half));
        EXPECT_TRUE(Near(s.At(s.kCx, s.kCy - 10), half));
    }
    {
        SCOPED_TRACE("positive values fall");
        CurveScreen<GFXGraphCurve> s;
        s.Show({8, 8, 8, 8, 8});
        EXPECT_TRUE(Near(s.At(s.kCx + 4, s.kCy + 4), half));
        EXPECT_EQ(s.At(s.kCx + 1, s.kCy + 8), kCurve);
        EXPECT_EQ(s.At(s.kCx + 1, s.kCy - 4), kFxBlack);
    }
}

TEST(FxGraphCurve, AFlatCurveShowsOnlyItsLine) {
    CurveScreen<GFXGraphCurve> s;
    s.graph->SetCurveOrigin(0, {0, 12});
    s.Show(std::vector<long>(100, 0));
    long line = 0, other = 0;
    for (long y = 0; y < 60; ++y)
        for (long x = 0; x < 100; ++x) {
            const GRGB c = s.At(x, y);
            if (c == kCurve && y == 12) ++line;
            else if (c != kFxBlack) ++other;
        }
    EXPECT_EQ(line, 99) << "columns 0 to 98: value 99 is not on the line";
    EXPECT_EQ(other, 0);
}

TEST(FxGraphCurve, SlotsAboveSevenDrawNothing) {
    CurveScreen<GFXGraphCurve> s;
    s.Show({-10, -10, -10, -10, -10}, 8);
    for (long x = 0; x < 100; x += 7)
        for (long y = 0; y < 60; y += 3) ASSERT_EQ(s.At(x, y), kFxBlack) << x << ", " << y;
}

// The colour and origin a factory gives a curve, and the curve over what
// lies beneath the view once the gradient background is switched off.
TEST(FxGraphCurve, CurveColourOriginAndTheViewBeneath) {
    CurveScreen<GFXGraphCurve> s(false);
    const GRGB red(255, 220, 20, 20);
    s.graph->SetCurveColour(0, red);
    s.graph->SetCurveOrigin(0, {10, 50});
    s.Show({0, -20, -20, -20, 0});
    EXPECT_EQ(s.At(11, 30), red);
    EXPECT_TRUE(Near(s.At(11, 40), Over(kFxWhite, red, 128)));
    EXPECT_EQ(s.At(11, 51), kFxWhite);
    EXPECT_EQ(s.At(60, 10), kFxWhite);
    EXPECT_EQ(s.graph->GetCurveColour(9), GFXGraphCurve::kDefaultCurveColour);
}

// Graphs whose overlays bear one name share one background, made by the
// first that opens; an image of that name already in the cache is used
// instead; without the gradient flag or an overlay there is none.
TEST(FxGraphCurve, GraphsWithOneOverlayShareOneGradientBackground) {
    FxGraphScreen s;
    const std::string shared = "curve_test_overlay_shared";
    auto* first = new GFXGraphCurve(&s.root, FxGraphInfo(1, 0, 0, 100, 60), 0);
    auto* second = new GFXGraphSubBass(&s.root, FxGraphInfo(2, 0, 70, 100, 60), 0);
    auto* cleared = new GFXGraphCurve(&s.root, FxGraphInfo(3, 0, 140, 100, 60), 0);
    auto* bare = new GFXGraphCurve(&s.root, FxGraphInfo(4, 0, 210, 100, 60), 0);
    auto* resourced = new GFXGraphCurve(&s.root, FxGraphInfo(5, 150, 0, 100, 60), 0);
    for (GFXGraphCurve* graph : {first, static_cast<GFXGraphCurve*>(second), cleared})
        graph->SetImage(0, FlatPicture(100, 60, kTransparent, shared), 0);
    cleared->SetDirectDraw(false);
    const GRP<GImage> kept = FlatPicture(100, 60, GRGB(255, 0, 90, 0), "curve_test_kept_Gradient");
    GImage::AddToCache(kept);
    resourced->SetImage(0, FlatPicture(100, 60, kTransparent, "curve_test_kept"), 0);
    // A wider graph with that overlay name: the narrower picture must not
    // shrink its composition.
    auto* wider = new GFXGraphCurve(&s.root, FxGraphInfo(6, 150, 70, 130, 60), 0);
    wider->SetImage(0, FlatPicture(130, 60, kTransparent, "curve_test_kept"), 0);
    s.Open();
    s.root.RedrawAll();

    ASSERT_TRUE(first->GetImage(1));
    EXPECT_EQ(first->GetImage(1)->GetName(), shared + "_Gradient");
    EXPECT_EQ(first->GetImage(1).Get(), second->GetImage(1).Get());
    EXPECT_FALSE(cleared->GetImage(1));
    EXPECT_FALSE(bare->GetImage(1));
    EXPECT_EQ(resourced->GetImage(1).Get(), kept.Get());
    // Pale blue at the top left, darkening towards black at the bottom right.
    const GRGB corner = s.Pixel(0, 0), far = s.Pixel(99, 59);
    EXPECT_EQ(corner.r, corner.g);
    EXPECT_GT(corner.b, corner.r + 50);
    EXPECT_GT(corner.b, 150);
    EXPECT_LT(far.b, 40);
    EXPECT_EQ(s.Pixel(160, 10), GRGB(255, 0, 90, 0));
    EXPECT_EQ(s.Pixel(160, 80), GRGB(255, 0, 90, 0));
    EXPECT_EQ(s.Pixel(270, 80), kFxBlack) << "beyond the picture: the black field";
    EXPECT_EQ(s.Pixel(50, 230), kFxBlack) << "no background image: black";
}

TEST(FxGraphSubBass, BandsTakeFractionsOfTheGraphWidthForCurvesZeroAndOne) {
    CRecordingRoot root;
    auto* bass = new GFXGraphSubBass(&root, FxGraphInfo(1, 0, 0, 120, 50), 0);
    EXPECT_FLOAT_EQ(bass->GetBandWidth(0), 120.0f);
    EXPECT_FLOAT_EQ(bass->GetBandCentre(1), 60.0f);
    EXPECT_EQ(bass->GetFrameColour(0), gColourOrange);
    EXPECT_EQ(bass->GetFrameColour(1), gColourBlue);
    EXPECT_EQ(bass->GetFrameColour(2), GFXGraphCurve::kDefaultFrameColour);
    bass->SetGraphRect({10, 0, 110, 50});  // 100 pixels wide
    EXPECT_TRUE(bass->SetBandWidth(0.5f, 1));
    EXPECT_FALSE(bass->SetBandWidth(0.5f, 1)) << "no change";
    EXPECT_TRUE(bass->SetBandCentre(0.25f, 0));
    for (long other : {2L, -1L, 8L}) {
        EXPECT_FALSE(bass->SetBandWidth(0.9f, other));
        EXPECT_FALSE(bass->SetBandCentre(0.9f, other));
        EXPECT_EQ(bass->GetBandWidth(other), 0.0f);
    }
    EXPECT_FLOAT_EQ(bass->GetBandWidth(1), 50.0f);
    EXPECT_FLOAT_EQ(bass->GetBandCentre(0), 25.0f);
    EXPECT_FLOAT_EQ(bass->GetBandWidth(0), 120.0f);
    EXPECT_FLOAT_EQ(bass->GetBandCentre(1), 60.0f);
}

// Band 1 over columns 38..63 (centre 50, width 25): its fill is stronger
// there, both ends included; its box spans the lower half from row 34 to
// row 46 without the gradient, 10 rows more with it.
TEST(FxGraphSubBass, TheBandStrengthensItsColumnsAndFramesItsBox) {
    const GRGB blue = gColourBlue;
    {
        SCOPED_TRACE("over the view beneath");
        CurveScreen<GFXGraphSubBass> s(false);
        s.graph->SetBandCentre(0.5f, 1);
        s.graph->SetBandWidth(0.25f, 1);
        s.graph->SetCurveOrigin(1, {0, 5});
        s.Show(std::vector<long>(100, 10), 1);
        EXPECT_TRUE(Near(s.At(38, 10), Over(kFxWhite, kCurve, 196)));
        EXPECT_TRUE(Near(s.At(63, 10), Over(kFxWhite, kCurve, 196)));
        EXPECT_TRUE(Near(s.At(37, 10), Over(kFxWhite, kCurve, 128)));
        EXPECT_TRUE(Near(s.At(64, 10), Over(kFxWhite, kCurve, 128)));
        const GRGB filled = Over(kFxWhite, blue, 76);
        EXPECT_TRUE(Near(s.At(50, 40), filled)) << "inside the box";
        EXPECT_TRUE(Near(s.At(50, 46), Over(filled, blue, 102))) << "bottom edge 14 above the graph's bottom";
        EXPECT_TRUE(Near(s.At(38, 40), Over(filled, blue, 102))) << "left edge";
        EXPECT_TRUE(Near(s.At(63, 40), Over(filled, blue, 102))) << "right edge";
        EXPECT_EQ(s.At(50, 47), kFxWhite);
        EXPECT_EQ(s.At(50, 33), kFxWhite);
        EXPECT_EQ(s.At(50, 20), kFxWhite) << "curve 0 has no data: no upper box";
    }
    {
        SCOPED_TRACE("over the gradient background (black without an overlay)");
        CurveScreen<GFXGraphSubBass> s(true);
        s.graph->SetBandCentre(0.5f, 1);
        s.graph->SetBandWidth(0.25f, 1);
        s.graph->SetCurveOrigin(1, {0, 5});
        s.Show(std::vector<long>(100, 10), 1);
        EXPECT_NE(s.At(50, 50), kFxBlack) << "the box reaches 4 above the bottom";
        // The edges lie over the box's shaded fill, which barely changes
        // from one pixel to the next.
        EXPECT_TRUE(Near(s.At(50, 56), Over(s.At(50, 55), blue.Darker(64), 196), 6)) << "dark bottom edge";
        EXPECT_TRUE(Near(s.At(38, 45), Over(s.At(39, 45), blue.Brighter(64), 196), 6)) << "light left edge";
        EXPECT_EQ(s.At(50, 57), kFxBlack);
    }
}

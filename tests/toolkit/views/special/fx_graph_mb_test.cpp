// The multiband graph in a root on a recording host: the band
// layout worked out from the values, the crossover strips and bands under
// a press, band and crossover drags driven through the root's mouse events,
// the band shapes, the shared gradient background and the drawing read
// back as pixels with a font that draws nothing but measures.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/toolkit/views/special/fx_graph_fixture.h"
#include "tests/toolkit/views/special/startup_fonts_fixture.h"
#include "toolkit/drawing/port.h"
#include "toolkit/views/special/fx_graph_mb.h"

namespace appkit = platform::appkit;

namespace {

constexpr float kLeft = 0, kTop = 10, kWidth = 300, kHeight = 200;

appkit::MouseEvent Mouse(double x, double y) {
    appkit::MouseEvent event;
    event.location = {x, y};
    return event;
}

// Every value 0..100; the levels and crossovers at the given values.
struct MBFixture : FxGraphScreen {
    GFXGraphMB* graph;
    explicit MBFixture(long bands, std::vector<long> crossovers = {}, std::vector<long> levels = {}) {
        graph = new GFXGraphMB(&root, FxGraphInfo(5, kLeft, kTop, kWidth, kHeight), 7);
        for (long id = 0; id < 7; ++id) graph->SetValueRange(0, 0, 100, id);
        for (size_t i = 0; i < crossovers.size(); ++i) Set(static_cast<long>(4 + i), crossovers[i]);
        for (size_t i = 0; i < levels.size(); ++i) Set(static_cast<long>(i), levels[i]);
        graph->SetBandCount(bands);
        Open();
        root.SetWindowActive(true);
    }
    void Set(long id, long value) { graph->SetValue(value, false, false, false, id, 0); }
    long Value(long id) const { return graph->GetValue(id); }
    const GGeoRect<float>& Band(long i) const { return graph->GetBand(i).rect; }
    // Graph coordinates.
    void Press(double x, double y) {
        root.OnHostMouseMoved(GMouseEvent({kLeft + x, kTop + y}, {}));
        root.OnHostMouseDown(GMouseDownEvent(Mouse(kLeft + x, kTop + y)));
    }
    void Drag(double x, double y) { root.OnHostMouseDrag(GMouseDragEvent(Mouse(kLeft + x, kTop + y), {0, 0})); }
    void Release(double x, double y) { root.OnHostMouseUp(GMouseUpEvent(Mouse(kLeft + x, kTop + y))); }
    GControl::GHotSpot Hit(float x, float y) { return graph->HitTestHotSpot({x, y}); }
};

float CrossoverEdge(long value, long bands) { return 1 + value / 100.0f * (kWidth - static_cast<float>(bands)); }

}  // namespace

// Before an editor lays it out: three values, no bands, the first band
// selected and every band record zero.
TEST(FxGraphMB, StartsWithoutBands) {
    CRecordingRoot root;
    auto* graph = new GFXGraphMB(&root, FxGraphInfo(1, 0, 0, 120, 80), 0);
    EXPECT_EQ(graph->GetValueCount(), 3);
    EXPECT_EQ(graph->GetBandCount(), 0);
    EXPECT_EQ(graph->GetActiveBand(), 0);
    EXPECT_TRUE(graph->IsEditing());
    EXPECT_EQ(graph->GetGraphRect(), (GGeoRect<float>{0, 0, 120, 80}));
    for (long band = 0; band < GFXGraphMB::kMaxBands; ++band) {
        const GFXGraphMB::GBand& record = graph->GetBand(band);
        EXPECT_EQ(record.rect, (GGeoRect<float>{0, 0, 0, 0})) << band;
        EXPECT_EQ(record.id, 0) << band;
        for (const auto& point : record.shape) EXPECT_EQ(point, (GGeoPoint<float>{0, 0})) << band;
    }
}

TEST(FxGraphMB, ThreeBandsSplitAtTheirCrossovers) {
    MBFixture f(3, {25, 50});
    EXPECT_EQ(f.graph->GetBandCount(), 3);
    const float edges[] = {0, 75.25f, 149.5f, 300};
    for (long i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(f.Band(i).left, edges[i]) << i;
        EXPECT_FLOAT_EQ(f.Band(i).right, edges[i + 1]) << i;
        EXPECT_FLOAT_EQ(f.Band(i).bottom, kHeight) << i;
        EXPECT_EQ(f.graph->GetBand(i).id, i);
    }
    EXPECT_FLOAT_EQ(CrossoverEdge(25, 3), 75.25f);
    f.Set(5, 80);  // a later crossover moves only its own edge
    EXPECT_FLOAT_EQ(f.Band(1).right, CrossoverEdge(80, 3));
    EXPECT_FLOAT_EQ(f.Band(2).left, CrossoverEdge(80, 3));
    EXPECT_FLOAT_EQ(f.Band(0).right, 75.25f);
}

TEST(FxGraphMB, BandCountsOutsideZeroToFourAreHeldInRange) {
    const long asked[] = {5, 100, -1, 4, 0};
    const long held[] = {4, 4, 0, 4, 0};
    for (size_t i = 0; i < std::size(asked); ++i) {
        MBFixture f(asked[i], {10, 20, 30});
        EXPECT_EQ(f.graph->GetBandCount(), held[i]) << asked[i];
        f.root.RedrawAll();  // draws no band beyond the fourth
    }
}

// The level spans the 150 pixels below the graph's top edge.
TEST(FxGraphMB, LevelsPlaceTheBandTops) {
    MBFixture f(2, {50}, {100, 0});
    EXPECT_FLOAT_EQ(f.Band(0).top, 0);
    EXPECT_FLOAT_EQ(f.Band(1).top, 150);
    f.Set(1, 40);
    EXPECT_FLOAT_EQ(f.Band(1).top, 150 - 150 * 0.4f);
}

TEST(FxGraphMB, ASingleBandKeepsItsEmptyRightEdge) {
    MBFixture f(0, {50});
    f.graph->SetBandCount(1);
    EXPECT_FLOAT_EQ(f.Band(0).left, 0);
    EXPECT_FLOAT_EQ(f.Band(0).right, 0);
    EXPECT_EQ(f.Hit(10, 100), (GControl::GHotSpot{0, 0}));
}

// Band 0 ends at 1 + 0.5 * 298 = 150; its crossover strip is [145, 155) at
// any height of the view, and wins over both bands beside it.
TEST(FxGraphMB, CrossoverStripsWinOverTheBands) {
    MBFixture f(2, {50}, {50, 50});
    const float edge = CrossoverEdge(50, 2);
    ASSERT_FLOAT_EQ(edge, 150);
    struct Case {
        float x, y;
        GControl::GHotSpot expected;
    };
    const Case cases[] = {
        {edge - 5, 100, {5, 4}},  {edge + 4.9f, 100, {5, 4}}, {edge, 0, {5, 4}},   {edge, kHeight - 0.5f, {5, 4}},
        {edge + 5, 100, {2, 1}},  {edge - 5.1f, 100, {1, 0}}, {10, 75, {1, 0}},    {10, 74, {0, 0}},
        {edge, kHeight, {0, 0}},  {edge, -1, {0, 0}},         {299, 199, {2, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(f.Hit(c.x, c.y), c.expected) << c.x << ", " << c.y;
    }
}

TEST(FxGraphMB, ABandDragSetsTheLevelFromTheTopOfTheSpan) {
    MBFixture f(2, {50}, {100, 100});
    f.Press(20, 10);  // 10 pixels into band 0, whose top is 0
    f.Drag(20, 85);   // the band's top now 75 pixels below the graph's top
    EXPECT_EQ(f.Value(0), static_cast<long>(std::floor(100 + (0 - 100) * 0.5 + 0.5)));
    EXPECT_EQ(f.graph->GetActiveBand(), 0);
    f.Drag(20, 400);
    EXPECT_EQ(f.Value(0), 0);
    f.Drag(20, -100);
    EXPECT_EQ(f.Value(0), 100);
    f.Release(20, -100);
    f.Press(250, 10);
    f.Drag(250, 10 + 30);
    EXPECT_EQ(f.graph->GetActiveBand(), 1);
    EXPECT_EQ(f.Value(1), static_cast<long>(std::floor(100 - 100 * (30 / 150.0) + 0.5)));
    f.Release(250, 40);
}

// Dragging crossover 4 right past the press values of 5 and 6 takes them
// along; back below them, they return to their press values.
TEST(FxGraphMB, ACrossoverDragPushesItsNeighboursAndLetsThemReturn) {
    MBFixture f(4, {20, 40, 60});
    const float edge = CrossoverEdge(20, 4);
    f.Press(edge, 50);
    auto valueAt = [](double x) { return static_cast<long>(std::floor(100 * (x / kWidth) + 0.5)); };
    f.Drag(240, 50);
    EXPECT_EQ(f.Value(4), valueAt(240));
    EXPECT_EQ(f.Value(5), valueAt(240));
    EXPECT_EQ(f.Value(6), valueAt(240));
    f.Drag(150, 50);
    EXPECT_EQ(f.Value(4), valueAt(150));
    EXPECT_EQ(f.Value(5), valueAt(150));
    EXPECT_EQ(f.Value(6), 60);
    f.Drag(30, 50);
    EXPECT_EQ(f.Value(4), valueAt(30));
    EXPECT_EQ(f.Value(5), 40);
    EXPECT_EQ(f.Value(6), 60);
    f.Release(30, 50);
    // The last crossover pushes the earlier ones down.
    f.Press(CrossoverEdge(60, 4), 50);
    f.Drag(15, 50);
    EXPECT_EQ(f.Value(6), valueAt(15));
    EXPECT_EQ(f.Value(5), valueAt(15));
    EXPECT_EQ(f.Value(4), valueAt(15));  // its press value 10 lay above
    f.Release(15, 50);
}

TEST(FxGraphMB, ShapesAreHeldToTheUnitSquareAndBandsFoundById) {
    MBFixture f(3, {25, 50});
    f.graph->SetBandShape(1, -0.5f, 0.5f, 1.5f, 1.5f, 0.25f, -2.0f);
    const GFXGraphMB::GBand& band = f.graph->GetBand(1);
    EXPECT_EQ(band.shape[0], (GGeoPoint<float>{0, 1}));
    EXPECT_EQ(band.shape[1], (GGeoPoint<float>{0.5f, 0.25f}));
    EXPECT_EQ(band.shape[2], (GGeoPoint<float>{1, 0}));
    f.graph->SetBandShape(4, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f);  // no fifth band: ignored
    EXPECT_EQ(f.graph->FindBand(2), 2);
    EXPECT_EQ(f.graph->FindBand(9), 0);
    EXPECT_EQ(f.graph->FindBand(0), 0);
}

namespace {

// Measures every text 6 pixels a character and 10 high; records what it drew.
class MeasuringFont : public GPortFont {
public:
    struct Drawn {
        GGeoPoint<float> origin;
        std::string text;
        GRGB colour;
    };
    void ApplyTextColour(const GRGB& c) override { colour_ = c; }
    void ApplyTextSize(float) override {}
    bool MeasureText(const std::string& text, float, GGeoPoint<float>& extent) override {
        extent = {6.0f * static_cast<float>(text.size()), 10};
        return true;
    }
    bool HasSystemHandle() const override { return false; }
    void DrawText(GPort&, const GGeoPoint<float>& origin, const std::string& text) override {
        drawn.push_back({origin, text, colour_});
    }
    void ReleaseFont() override {}
    std::vector<Drawn> drawn;

private:
    GRGB colour_;
};

MeasuringFont gLabelFont;
long gBitmapFontId = 0;
GPortFont* LookUpLabelFont(long id) { return id != 0 && id == gBitmapFontId ? &gLabelFont : nullptr; }

// The start-up fonts, with the measuring font answering for the standard
// bitmap font's id alone.
struct LabelFont {
    StartupFontsForATest startup;
    explicit LabelFont(bool outlineFirst = false) : startup(outlineFirst) {
        gLabelFont = MeasuringFont();
        gBitmapFontId = startup.fonts.bitmap;
        GSetPortFontLookup(LookUpLabelFont);
    }
};

}  // namespace

// All shape points at (0, 0): only the last segment is sampled, eight lines
// at x = 0.125 .. 1, each at yp = (bottom - 1) + x (top - (bottom - 1)).
TEST(FxGraphMB, DrawsTheCurveSamplesAsLinesAcrossTheBand) {
    LabelFont font;
    MBFixture f(2, {50}, {0, 0});  // both tops at 150, bottoms at 200
    f.root.RedrawAll();
    const GRGB bandColour(255, 153, 255, 204);
    const long column = 60;  // inside band 0, off its frame
    // Each sample shares strength 200 between the rows around it, over black.
    for (long j = 1; j < 8; ++j) {
        const double yp = 199 + (j / 8.0) * (150 - 199);
        const double frac = yp - std::floor(yp);
        SCOPED_TRACE(testing::Message() << "sample " << j << " at " << yp);
        const long upper = static_cast<long>(std::floor(yp)), lower = static_cast<long>(std::ceil(yp));
        EXPECT_NEAR(f.Pixel(column, static_cast<long>(kTop) + upper).g, std::floor(200 * (1 - frac) + 0.5), 2);
        EXPECT_NEAR(f.Pixel(column, static_cast<long>(kTop) + lower).g, std::floor(200 * frac + 0.5), 2);
    }
    EXPECT_EQ(f.Pixel(column, static_cast<long>(kTop) + 140), kFxBlack) << "above the band: the background";
    // The active band (0) is framed in white on its left edge; band 1 in its
    // colour one pixel inside its left edge (150 + 1).
    EXPECT_EQ(f.Pixel(0, static_cast<long>(kTop) + 170), GRGB(255, 255, 255, 255));
    const GRGB band1 = f.Pixel(151, static_cast<long>(kTop) + 170);
    EXPECT_NEAR(band1.r, std::floor(133 * 200 / 255.0 + 0.5), 2);
    EXPECT_NEAR(band1.b, std::floor(245 * 200 / 255.0 + 0.5), 2);
    // Two band labels drawn in their band colours.
    ASSERT_EQ(gLabelFont.drawn.size(), 2u);
    EXPECT_EQ(gLabelFont.drawn[0].text, "0.00");
    EXPECT_EQ(gLabelFont.drawn[0].colour, bandColour);
}

// The labels name the standard bitmap font by the id the cache gave it, not
// by the first id the cache hands out.
TEST(FxGraphMB, TheLabelsTakeTheStandardBitmapFontWhateverIdItWasGiven) {
    LabelFont font(true);
    ASSERT_TRUE(font.startup.started);
    ASSERT_NE(font.startup.fonts.bitmap, 0);
    ASSERT_NE(font.startup.fonts.bitmap, 1) << "the outline font loaded first takes id 1";
    MBFixture f(2, {50}, {80, 40});
    f.root.RedrawAll();
    ASSERT_EQ(gLabelFont.drawn.size(), 2u);
    EXPECT_EQ(gLabelFont.drawn[0].text, "80.00");
    EXPECT_EQ(gLabelFont.drawn[1].text, "40.00");
    EXPECT_EQ(gLabelFont.drawn[1].colour, GRGB(255, 133, 210, 245));
}

TEST(FxGraphMB, WithoutItsFontTheGraphKeepsWhatItShowed) {
    MBFixture f(2, {50}, {0, 0});
    f.root.RedrawAll();
    EXPECT_EQ(f.Pixel(60, static_cast<long>(kTop) + 100), kFxWhite);
}

TEST(FxGraphMB, TheGradientBackgroundIsMadeOncePerOverlayName) {
    FxGraphScreen screen;
    const GRP<GImage> overlay = FlatPicture(4, 4, GRGB(255, 1, 2, 3), "mb_overlay_shared");
    auto* first = new GFXGraphMB(&screen.root, FxGraphInfo(5, 0, 0, 100, 80), 0);
    auto* second = new GFXGraphMB(&screen.root, FxGraphInfo(6, 100, 0, 100, 80), 0);
    auto* bare = new GFXGraphMB(&screen.root, FxGraphInfo(7, 200, 0, 100, 80), 0);
    first->SetImage(0, overlay, 0);
    second->SetImage(0, overlay, 0);
    screen.Open();
    ASSERT_TRUE(first->GetImage(1));
    EXPECT_EQ(first->GetImage(1)->GetName(), "mb_overlay_shared_Gradient");
    EXPECT_EQ(first->GetImage(1).Get(), second->GetImage(1).Get());
    EXPECT_FALSE(bare->GetImage(1));
    GRGB corner, far;
    ASSERT_TRUE(first->GetImage(1)->GetPixel(0, 0, corner));
    ASSERT_TRUE(first->GetImage(1)->GetPixel(99, 79, far));
    EXPECT_GT(corner.b, far.b);  // pale blue at the top left, darker away from it
}

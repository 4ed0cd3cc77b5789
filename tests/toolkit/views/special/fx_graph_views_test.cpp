// The effect graph views that the editors use, drawn in a root on a
// recording host and read back as pixels: the bars and grid of the
// noise-reduction graph, the envelope graph's paths over what lies beneath
// it, the generic graph's background and overlay.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/toolkit/views/special/fx_graph_fixture.h"
#include "toolkit/planes/plane.h"
#include "toolkit/views/drawing/path.h"
#include "toolkit/views/special/fx_graph_denoiser.h"
#include "toolkit/views/special/fx_graph_envelope.h"
#include "toolkit/views/special/fx_talvenor.h"

namespace {

constexpr GRGB kGridColour(255, 100, 115, 124);

bool IsBlack(const GRGB& c) { return c.r == 0 && c.g == 0 && c.b == 0; }

// A 124 x 250 noise-reduction graph at (10, 20) whose graph rectangle is
// inset by 2 pixels, as its creator makes it; values over 0..100.
struct DenoiserFixture : FxGraphScreen {
    static constexpr float kX = 10, kY = 20;
    GFXGraphDenoiser* graph;
    DenoiserFixture() {
        graph = new GFXGraphDenoiser(&root, FxGraphInfo(5, kX, kY, 124, 250), 7);
        graph->SetGraphRect({2, 2, 122, 248});
        for (long id = 0; id < 4; ++id) graph->SetValueRange(0, 0, 100, id);
        Open();
    }
    void Show(long v0, long v1, long v2 = 0, long v3 = 0) {
        const long values[] = {v0, v1, v2, v3};
        for (long id = 0; id < 4; ++id) graph->SetValue(values[id], false, false, false, id, 0);
        root.RedrawAll();
    }
    // Column 3 of the graph lies between two grid lines (2 and 5).
    GRGB At(float localY) { return Pixel(static_cast<long>(kX + 3), static_cast<long>(kY + localY)); }
};

}  // namespace

// The upper bar hangs 144 (1 - p0) pixels from the graph's top (2); the
// lower bar's top lies at y1 + (bottom - y1)(1 - p1) with the bottom 248.
TEST(FxGraphDenoiser, BarsFollowTheFirstTwoValues) {
    struct Case {
        long v0, v1;
    };
    const Case cases[] = {{0, 0}, {100, 0}, {50, 0}, {50, 100}, {50, 50}, {0, 100}, {25, 75}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "values " << c.v0 << ", " << c.v1);
        DenoiserFixture f;
        f.Show(c.v0, c.v1);
        const double top = 2, bottom = 248;
        const double y1 = top + 144.0 * (1 - c.v0 / 100.0);
        const double y2 = y1 + (bottom - y1) * (1 - c.v1 / 100.0);
        // Rows that the bars cover wholly, and the black rows between them;
        // a fractional edge row is shaded in part.
        const long upperEnd = static_cast<long>(std::floor(y1)), gapStart = static_cast<long>(std::ceil(y1));
        const long gapEnd = static_cast<long>(std::floor(y2)), lowerStart = static_cast<long>(std::ceil(y2));
        if (upperEnd > top) {
            EXPECT_FALSE(IsBlack(f.At(2))) << "upper bar top";
            EXPECT_FALSE(IsBlack(f.At(upperEnd - 1))) << "upper bar bottom row";
        } else {
            EXPECT_TRUE(IsBlack(f.At(2))) << "no upper bar at the maximum";
        }
        if (gapEnd > gapStart) {
            EXPECT_TRUE(IsBlack(f.At(gapStart))) << "gap below the upper bar";
            EXPECT_TRUE(IsBlack(f.At(gapEnd - 1))) << "gap above the lower bar";
        }
        if (lowerStart < bottom) {
            EXPECT_FALSE(IsBlack(f.At(lowerStart))) << "lower bar top row";
            EXPECT_FALSE(IsBlack(f.At(bottom - 1))) << "lower bar bottom row";
        } else {
            EXPECT_TRUE(IsBlack(f.At(bottom - 1))) << "no lower bar at the minimum";
        }
        EXPECT_EQ(f.At(-1), kFxWhite) << "nothing above the view";
    }
}

// Below an empty lower bar only the grid shows: a line at every third
// column from the graph's left edge (2) while below its right edge (122),
// 40 lines for 120 pixels.
TEST(FxGraphDenoiser, GridRulesEveryThirdColumnOfTheGraph) {
    DenoiserFixture f;
    f.Show(0, 0);
    const long row = static_cast<long>(DenoiserFixture::kY) + 200;
    std::vector<long> expected, found;
    for (long x = 2; x < 122; x += 3) expected.push_back(x);
    for (long x = 0; x < 124; ++x)
        if (f.Pixel(static_cast<long>(DenoiserFixture::kX) + x, row) == kGridColour) found.push_back(x);
    EXPECT_EQ(found.size(), 40u);
    EXPECT_EQ(found, expected);
    EXPECT_EQ(f.Pixel(static_cast<long>(DenoiserFixture::kX) + 1, row), kFxBlack) << "the inset stays black";
}

// The bar colours come from GMixRGBA over (133, 210, 245): at the top
// 0.2 of it at half opacity over black, at the bottom 0.1 of it mixed
// with white.
TEST(FxGraphDenoiser, UpperBarShadesFromDarkToLight) {
    DenoiserFixture f;
    f.Show(0, 0);
    const GRGB top = f.At(2), bottom = f.At(145);
    const GRGB light(255, std::lround(133 + (255 - 133) * 0.9), std::lround(210 + (255 - 210) * 0.9),
                     std::lround(245 + (255 - 245) * 0.9));
    EXPECT_LT(top.r, 40);
    EXPECT_LT(top.b, 40);
    EXPECT_NEAR(bottom.r, light.r, 12);
    EXPECT_NEAR(bottom.g, light.g, 12);
    EXPECT_NEAR(bottom.b, light.b, 12);
    EXPECT_LT(top.g, bottom.g);
}

TEST(FxGraphDenoiser, OverlayLiesOnTopAndPressesFindNoPart) {
    DenoiserFixture f;
    const GRGB green(255, 0, 200, 0);
    f.graph->SetImage(0, FlatPicture(6, 4, green, "denoiser_overlay"), 0);
    f.Show(0, 0);
    EXPECT_EQ(f.Pixel(10, 20), green);
    EXPECT_EQ(f.Pixel(15, 23), green);
    EXPECT_NE(f.Pixel(16, 23), green);
    EXPECT_EQ(f.graph->HitTestHotSpot({50, 50}), (GControl::GHotSpot{0, -1}));
}

TEST(FxGraphRects, TheGraphRectangleStaysInsideTheBounds) {
    CRecordingRoot root;
    auto* graph = new GFXGraphDenoiser(&root, FxGraphInfo(1, 0, 0, 128, 256), 0);
    EXPECT_EQ(graph->GetGraphRect(), (GGeoRect<float>{0, 0, 128, 256}));
    graph->SetGraphRect({2, 2, 126, 254});
    EXPECT_EQ(graph->GetGraphRect(), (GGeoRect<float>{2, 2, 126, 254}));
    graph->SetGraphRect({-10, 100, 300, 400});
    EXPECT_EQ(graph->GetGraphRect(), (GGeoRect<float>{0, 100, 128, 256}));
    auto* envelope = new GFXGraphEnvelope(&root, FxGraphInfo(2, 0, 0, 147, 86), 0);
    envelope->SetGraphRect({4, 4, 143, 82});
    EXPECT_EQ(envelope->GetGraphRect(), (GGeoRect<float>{4, 4, 143, 82}));
}

// The editor's filled path over the white beneath the view, the overlay
// on top.
TEST(FxGraphEnvelope, DrawsItsPathsOverWhatLiesBeneath) {
    FxGraphScreen screen;
    auto* graph = new GFXGraphEnvelope(&screen.root, FxGraphInfo(5, 20, 30, 147, 86), 0);
    graph->SetDirectDraw(false);
    const GRGB red(255, 220, 0, 0), blue(255, 0, 0, 220);
    EXPECT_EQ(graph->AddPath(), 0);
    GRP<GGradient> gradient = GGradient::Create();
    gradient->SetStop(red, 0, 0.0f);
    gradient->SetStop(red, 1, 1.0f);
    graph->SetDrawableGradient(0, gradient);
    graph->SetDrawableLineWidth(0, 0);
    graph->AddMoveTo(0, 40, 20);
    graph->AddLineTo(0, 100, 20);
    graph->AddLineTo(0, 100, 60);
    graph->AddLineTo(0, 40, 60);
    graph->SetImage(0, FlatPicture(5, 5, blue, "envelope_overlay"), 0);
    screen.Open();
    screen.root.RedrawAll();
    EXPECT_EQ(screen.Pixel(20 + 70, 30 + 40), red);
    EXPECT_EQ(screen.Pixel(20 + 20, 30 + 40), kFxWhite);
    EXPECT_EQ(screen.Pixel(20 + 2, 30 + 2), blue);
    EXPECT_EQ(screen.Pixel(20 + 6, 30 + 6), kFxWhite);
    graph->ClearPath(0);
    screen.root.RedrawAll();
    EXPECT_EQ(screen.Pixel(20 + 70, 30 + 40), kFxWhite);
}

TEST(FxGraphEnvelope, DrawableAccessorsIgnoreIndexesOutsideTheList) {
    CRecordingRoot root;
    auto* graph = new GFXGraphEnvelope(&root, FxGraphInfo(1, 0, 0, 147, 86), 0);
    EXPECT_EQ(graph->GetDrawable(0), nullptr);
    graph->AddPath();
    EXPECT_NE(graph->GetDrawable(0), nullptr);
    EXPECT_EQ(graph->GetDrawable(-1), nullptr);
    EXPECT_EQ(graph->GetDrawable(1), nullptr);
    graph->AddMoveTo(3, 1, 1);
    graph->SetDrawableLineColor(-1, kFxBlack);
    graph->SetGradientStop(0, kFxBlack, 0, 0.5f);  // no gradient yet: nothing
    EXPECT_FALSE(graph->GetDrawable(0)->GetFillGradient());
    graph->SetDrawableGradient(0, GGradient::Create());
    graph->SetGradientStop(0, kFxBlack, 1, 0.5f);
    graph->SetGradientType(0, 4);
    EXPECT_FLOAT_EQ(graph->GetDrawable(0)->GetFillGradient()->GetStopPosition(1), 0.5f);
    EXPECT_EQ(graph->GetDrawable(0)->GetFillGradient()->GetKind(), 4u);
}

// A view of the background colour, the overlay at its origin.
TEST(FxTalvenor, ShowsItsBackgroundColourUnderTheOverlay) {
    FxGraphScreen screen;
    const GRGB teal(255, 0, 128, 128), orange(255, 255, 153, 0);
    auto* view = new GFXTalvenor(&screen.root, FxGraphInfo(5, 40, 50, 60, 30), teal);
    view->SetImage(0, FlatPicture(10, 10, orange, "talvenor_overlay"), 0);
    screen.Open();
    screen.root.RedrawAll();
    EXPECT_EQ(screen.Pixel(40 + 5, 50 + 5), orange);
    EXPECT_EQ(screen.Pixel(40 + 30, 50 + 20), teal);
    EXPECT_EQ(screen.Pixel(40 + 59, 50 + 29), teal);
    EXPECT_EQ(screen.Pixel(40 + 60, 50 + 29), kFxWhite);
}

// A 10 x 6 plane-set picture (translucent where the lighting leaves it so) in a 60 x 30 view lies at (25, 12): centred,
// with the background colour round it.
TEST(FxTalvenor, CentresThePlaneSetPictureOnTheBackground) {
    FxGraphScreen screen;
    const GRGB teal(255, 0, 128, 128);
    auto* view = new GFXTalvenor(&screen.root, FxGraphInfo(5, 40, 50, 60, 30), teal);
    GImgPlaneSet& set = view->GetPlaneSetPair().GetKey(0);
    set = GImgPlaneSet(10, 6);
    GImgPlane plane("flat");
    plane.SetParam(GImgFunctor::kInnerSize0, 1);
    plane.SetParam(GImgFunctor::kInnerSize1, 1);
    plane.SetParam(GImgFunctor::kBorderSize0, 0);
    plane.SetParam(GImgFunctor::kBorderSize1, 0);
    plane.SetParam(GImgFunctor::kHeight, 0.5f);
    plane.SetColor(GRGB(255, 255, 0, 0));
    set.AddPlane(plane);
    ASSERT_TRUE(set.Render());
    const GRP<GImage> picture = set.GetResult();
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->GetWidth(), 10);
    ASSERT_EQ(picture->GetHeight(), 6);
    screen.Open();
    screen.root.RedrawAll();
    const long x0 = 40 + (60 / 2 - 10 / 2), y0 = 50 + (30 / 2 - 6 / 2);
    for (long y = 0; y < 6; ++y)
        for (long x = 0; x < 10; ++x) {
            GRGB source;
            picture->GetPixel(x, y, source);
            // The picture's pixel laid over the background colour.
            auto over = [&](int s, int d) { return (s * source.a + d * (255 - source.a)) / 255.0; };
            const GRGB shown = screen.Pixel(x0 + x, y0 + y);
            SCOPED_TRACE(testing::Message() << x << ", " << y);
            ASSERT_NEAR(shown.r, over(source.r, teal.r), 2);
            ASSERT_NEAR(shown.g, over(source.g, teal.g), 2);
            ASSERT_NEAR(shown.b, over(source.b, teal.b), 2);
        }
    EXPECT_EQ(screen.Pixel(x0 - 1, y0), teal);
    EXPECT_EQ(screen.Pixel(x0 + 10, y0 + 5), teal);
    EXPECT_EQ(screen.Pixel(x0, y0 - 1), teal);
    EXPECT_EQ(screen.Pixel(x0, y0 + 6), teal);
}

// Built by size, as the factories build it: both key frames that square,
// opaque black behind them, and before any rendering only the black and
// the overlay show.
TEST(FxTalvenor, BuiltBySizeShowsBlackUnderTheOverlayUntilItsPictureIsRendered) {
    FxGraphScreen screen;
    const GRGB orange(255, 255, 153, 0);
    auto* view = new GFXTalvenor(&screen.root, FxGraphInfo(5, 40, 50, 63, 63), 41);
    view->SetImage(0, FlatPicture(8, 8, orange, "talvenor_sized_overlay"), 0);
    for (int key : {0, 1}) {
        EXPECT_EQ(view->GetPlaneSetPair().GetKey(key).GetWidth(), 41u);
        EXPECT_EQ(view->GetPlaneSetPair().GetKey(key).GetHeight(), 41u);
    }
    EXPECT_EQ(view->GetBackgroundColour(), kFxBlack);
    screen.Open();
    screen.root.RedrawAll();
    EXPECT_EQ(screen.Pixel(40 + 4, 50 + 4), orange);
    EXPECT_EQ(screen.Pixel(40 + 31, 50 + 31), kFxBlack);
    EXPECT_EQ(screen.Pixel(40 + 62, 50 + 62), kFxBlack);
    auto* negative = new GFXTalvenor(&screen.root, FxGraphInfo(6, 0, 0, 10, 10), -3);
    EXPECT_EQ(negative->GetPlaneSetPair().GetKey(0).GetWidth(), 0u);
}

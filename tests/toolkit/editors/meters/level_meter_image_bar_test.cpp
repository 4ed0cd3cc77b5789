// The image meters: how much of the bar picture level 0 reveals (one column
// at the bottom of the scale, never the last column of a horizontal meter,
// the whole height of a vertical one, from the right edge when reversed),
// the bevel over it, the transparent colours of level 0, the reference
// line, the extra fill and the gradient picture rebuilt on each activation.

#include <gtest/gtest.h>

#include "tests/toolkit/editors/meters/meter_fixture.h"
#include "toolkit/editors/meters/level_meter_fill_bar.h"
#include "toolkit/editors/meters/level_meter_gradient_bar.h"
#include "toolkit/editors/meters/level_meter_image_bar.h"
#include "toolkit/editors/meters/level_meter_level.h"
#include "toolkit/editors/meters/level_meter_line_bar.h"

namespace {

using namespace metertest;

constexpr GRGB kPicture(255, 30, 200, 60);
constexpr long kX = 10, kY = 10;  // the meter in the root

GRP<GImage> BarPicture(long width, long height) {
    GRP<GImage> image = GImage::CreateBlank(width, height, kPixelFormatARGB);
    image->Fill(kPicture);
    return image;
}

struct ImageBarTest : ::testing::Test {
    SteppedClock clock;
    Editor editor;
    template <typename Meter = GLevelMeterImageBar>
    Meter* Make(long width, long height, bool vertical, long levels = 1, long values = 0) {
        auto* meter = new Meter(&editor.root, Info(5, kX, kY, width, height), levels, 0, vertical, values);
        meter->SetImage(GLevelMeterImageBar::kBarImage, BarPicture(width, height), 0);
        return meter;
    }
    bool Shows(long x, long y) { return editor.PixelAt(kX + x, kY + y) == kPicture; }
};

TEST_F(ImageBarTest, HorizontalMeterRevealsFromOneColumnToAllButTheLast) {
    GLevelMeterImageBar* meter = Make(217, 10, false);
    editor.Open();
    meter->SetLevel(0, 0.0f, false);
    EXPECT_TRUE(Shows(0, 5)) << "hold 0 still shows the first column";
    EXPECT_FALSE(Shows(1, 5));
    meter->SetLevel(0, 1.0f, false);
    EXPECT_TRUE(Shows(215, 0));
    EXPECT_TRUE(Shows(215, 9));
    EXPECT_FALSE(Shows(216, 5)) << "the copy ends at x 216";
    meter->SetLevel(0, 0.5f, false);
    EXPECT_TRUE(Shows(107, 5));
    EXPECT_FALSE(Shows(108, 5)) << "floor(108.5) columns";
}

TEST_F(ImageBarTest, ReversedMeterRevealsFromTheRightEdge) {
    GLevelMeterImageBar* meter = Make(217, 10, false);
    meter->SetReversed(true);
    editor.Open();
    meter->SetLevel(0, 0.5f, false);
    EXPECT_FALSE(Shows(107, 5));
    EXPECT_TRUE(Shows(108, 5));
    EXPECT_TRUE(Shows(216, 5));
}

TEST_F(ImageBarTest, VerticalMeterRevealsTheBottomRowToTheWholeHeight) {
    GLevelMeterImageBar* meter = Make(8, 77, true);
    editor.Open();
    meter->SetLevel(0, 1.0f, false);
    EXPECT_TRUE(Shows(4, 0));
    EXPECT_TRUE(Shows(4, 76));
    meter->SetLevel(0, 0.0f, false);
    EXPECT_TRUE(Shows(4, 76)) << "the bottom row at hold 0";
    EXPECT_FALSE(Shows(4, 75));
}

TEST_F(ImageBarTest, ColourPartsOfLevelZeroStartTransparent) {
    GLevelMeterImageBar* meter = Make(8, 77, true, 2);
    EXPECT_EQ(meter->GetLevelColor(0), GRGB(0, 0, 0, 0));
    EXPECT_EQ(meter->GetLevelColor4(0), GRGB(0, 0, 0, 0));
    EXPECT_EQ(meter->GetLevelColor(1), GRGB(255, 40, 120, 210)) << "level 1 keeps the defaults";
    meter->SetShowHold(0, true);
    editor.Open();
    meter->SetLevel(0, 0.5f, false);
    EXPECT_TRUE(Shows(4, 60)) << "the picture, not a colour bar over it";
    EXPECT_EQ(editor.PixelAt(kX + 4, kY + 20), kBackground);
}

TEST_F(ImageBarTest, HighlightBevelsTheRevealedPart) {
    GLevelMeterImageBar* meter = Make(101, 10, false);
    meter->SetLevelHighlight(0, 128);
    editor.Open();
    meter->SetLevel(0, 0.5f, false);
    meter->Draw(nullptr);  // a meter asked to draw nowhere does nothing
    editor.root.RedrawAll();
    // The edges are written as they are into the work image: half-transparent
    // white left and top, half-transparent black bottom and right of 0..50 x 0..10.
    GRGB pixel;
    ASSERT_TRUE(meter->GetWorkImage()->GetPixel(0, 5, pixel));
    EXPECT_EQ(pixel, GRGB(128, 255, 255, 255));
    ASSERT_TRUE(meter->GetWorkImage()->GetPixel(20, 0, pixel));
    EXPECT_EQ(pixel, GRGB(128, 255, 255, 255));
    ASSERT_TRUE(meter->GetWorkImage()->GetPixel(50, 5, pixel));
    EXPECT_EQ(pixel, GRGB(128, 0, 0, 0));
    ASSERT_TRUE(meter->GetWorkImage()->GetPixel(20, 5, pixel));
    EXPECT_EQ(pixel, kPicture);
}

TEST_F(ImageBarTest, WithoutItsPictureTheMeterStillDrawsColourBars) {
    auto* meter = new GLevelMeterImageBar(&editor.root, Info(5, kX, kY, 20, 50), 2, 0, true, 0);
    meter->SetShowHold(1, true);
    editor.Open();
    meter->SetLevel(1, 1.0f, false);
    EXPECT_EQ(editor.PixelAt(kX + 10, kY + 25), GRGB(255, 40, 120, 210));
}

TEST_F(ImageBarTest, LineBarDrawsItsLineOnlyWhileValueZeroIsUp) {
    auto* meter = Make<GLevelMeterLineBar>(20, 101, true, 1, 1);
    meter->SetValueRange(0, 0, 1, 0);
    meter->line.SetColor(GRGB(255, 250, 0, 250));
    meter->line.SetWidth(1);
    meter->lineValue = 0.5f;  // y = 50.5
    editor.Open();
    meter->SetLevel(0, 0.0f, false);
    EXPECT_EQ(editor.PixelAt(kX + 10, kY + 50), kBackground);
    meter->SetValue(1, false, false, false, 0, 0);
    ASSERT_GT(meter->GetNormValue(0), 0.0f);
    const GRGB line = editor.PixelAt(kX + 10, kY + 50);
    const GRGB below = editor.PixelAt(kX + 10, kY + 51);
    EXPECT_TRUE(line == GRGB(255, 250, 0, 250) || below == GRGB(255, 250, 0, 250))
        << "the line crosses the meter at its value";
    EXPECT_EQ(editor.PixelAt(kX + 10, kY + 30), kBackground);
}

TEST_F(ImageBarTest, FillBarFillsItsRectangleWhenShown) {
    auto* meter = new GLevelMeterFillBar(&editor.root, Info(5, kX, kY, 20, 50), 1, 0, true);
    EXPECT_EQ(meter->GetValueCount(), 0);
    meter->fill.SetColor(GRGB(255, 255, 0, 0));
    meter->fillRect = GView::Rect(0, 0, 8, 0);
    editor.Open();
    EXPECT_EQ(editor.PixelAt(kX + 4, kY), kBackground);
    meter->showFill = true;
    EXPECT_EQ(editor.PixelAt(kX + 4, kY), GRGB(255, 255, 0, 0));
    EXPECT_EQ(editor.PixelAt(kX + 4, kY + 1), kBackground);
}

TEST_F(ImageBarTest, GradientPictureIsRebuiltOnEveryActivation) {
    auto* meter = new GLevelMeterGradientBar(&editor.root, Info(5, kX, kY, 10, 100), 1, 0, true, 0);
    EXPECT_FALSE(meter->GetImage(GLevelMeterImageBar::kBarImage));
    editor.Open();
    const GRP<GImage> first = meter->GetImage(GLevelMeterImageBar::kBarImage);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetName(), "LevelMeter_GradientScala");
    EXPECT_EQ(first->GetWidth(), 10);
    EXPECT_EQ(first->GetHeight(), 100);
    GRGB top, bottom;
    ASSERT_TRUE(first->GetPixel(5, 0, top));
    ASSERT_TRUE(first->GetPixel(5, 99, bottom));
    // Colour 2 (red) at the top, colour 1 (green) at the bottom.
    EXPECT_GT(top.r, 200);
    EXPECT_LT(top.g, 100);
    EXPECT_LT(bottom.r, 60);
    EXPECT_GT(bottom.g, 200);
    meter->Deactivate(false);
    meter->Activate(false);
    const GRP<GImage> second = meter->GetImage(GLevelMeterImageBar::kBarImage);
    EXPECT_NE(second.Get(), first.Get());
    meter->SetLevel(0, 1.0f, false);
    GRGB shown;
    editor.root.RedrawAll();
    ASSERT_TRUE(editor.root.GetScreenImage()->GetPixel(kX + 5, kY + 99, shown));
    EXPECT_EQ(shown, bottom) << "the meter reveals its own picture";
}

}  // namespace

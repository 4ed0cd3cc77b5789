// A spectrum-style scale drawn as an editor draws it: the grid with the
// built-in fonts, then a stroked curve and a filled, stroked ring over it.
// The picture is left in the build folder as grid_picture.png to be looked
// at; the test checks where ink must and must not be.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/toolkit/golden_png.h"
#include "toolkit/drawing/port.h"
#include "toolkit/fonts/builtin_fonts.h"
#include "toolkit/fonts/font.h"
#include "toolkit/fonts/font_cache.h"
#include "toolkit/images/image.h"
#include "toolkit/views/drawing/grid.h"
#include "toolkit/views/drawing/path.h"

namespace {

using Rect = GGeoRect<float>;

constexpr GRGB kBackground(255, 20, 24, 30);
constexpr GRGB kMargin(255, 10, 12, 14);
constexpr GRGB kLevelText(255, 236, 227, 144);
constexpr GRGB kCurve(255, 120, 220, 255);
constexpr GRGB kRingFill(255, 200, 90, 40);

class GridPicture : public ::testing::Test {
protected:
    void SetUp() override {
        GFont::ShutdownFonts();
        GRegisterBuiltInFonts();
        ASSERT_TRUE(GRegisterStartupFonts(fonts_));
        ASSERT_NE(fonts_.bitmap, 0);
    }
    void TearDown() override { GFont::ShutdownFonts(); }
    GStartupFonts fonts_;
};

bool SameColour(const GRGB& a, const GRGB& b) { return a == b; }

TEST_F(GridPicture, AScaleWithLabelsAndCurvesOverIt) {
    GRP<GImage> image = GImage::CreateBlank(400, 200, kPixelFormatARGB);
    GRP<GPort> port = GPort::CreateForImage(image);
    GGrid grid(Rect(0, 0, 400, 200));
    const Rect plot(40, 10, 390, 180);
    grid.SetPlotRect(plot);
    grid.GIText::SetSize(11);
    grid.SetColor(GGrid::kPlotBackground, kBackground);
    grid.SetColor(GGrid::kPlotFrame, GRGB(255, 80, 80, 80));
    grid.SetColor(GGrid::kMargin, kMargin);
    grid.SetOption(1, GGrid::kRectangleFrame);
    grid.SetLineType(1, GRGB(255, 45, 53, 66), 1.0f);
    grid.SetLineType(3, GRGB(255, 116, 120, 124), 1.2f);
    grid.SetLabelType(16, kLevelText, "dB", GGrid::kCaptionAtEnd, 3, -1);
    grid.SetLabelType(4, GRGB(255, 150, 150, 50), "Hz", GGrid::kCaptionAtEnd, -1, -1);
    grid.SetLabelOffset(1, {4, 2});
    for (int i = 1; i < 10; ++i) grid.AddVerticalLine(1, i / 10.0f);
    for (int i = 1; i < 6; ++i) {
        grid.AddHorizontalLine(3, i / 6.0f);
        grid.AddLabel(16, i / 6.0f, static_cast<long>(-12 * i));
    }
    for (int i = 1; i < 10; i += 2) grid.AddLabel(4, i / 10.0f, std::to_string(20 << i));
    grid.Draw(port.Get());

    // Owners draw their curves after the grid, in plot coordinates.
    GPath curve;
    curve.SetNoFill();
    curve.GILine::SetColor(kCurve);
    curve.GILine::SetWidth(2);
    curve.GILine::SetStyle(0x40);
    const float W = plot.right - plot.left, H = plot.bottom - plot.top;
    for (int i = 0; i <= 100; ++i) {
        const float x = W * i / 100.0f, y = H * (0.5f - 0.35f * std::sin(i * 0.09f));
        if (i == 0) curve.AddMoveTo(x, y);
        else curve.AddLineTo(x, y);
    }
    ASSERT_TRUE(curve.Draw(port));
    GPath ring;
    ring.SetRingSegment({300, 120}, 24, 28, 0, 360, 20, 1);
    ring.GIFill::SetColor(kRingFill);
    ring.GILine::SetColor(kCurve);
    ring.GILine::SetWidth(1);
    ring.GILine::SetStyle(0x40);
    ASSERT_TRUE(ring.Draw(port));

    golden_png::WritePng(std::string(SENVOLA_BINARY_DIR) + "/grid_picture.png", golden_png::ToRGBA(*image), 400, 200);

    auto at = [&](long x, long y) {
        GRGB c;
        image->GetPixel(x, y, c);
        return c;
    };
    // The level label "-12" (at a sixth of the plot's height) leaves ink of
    // its colour left of the plot; the margin elsewhere stays plain.
    int labelInk = 0;
    const long labelY = static_cast<long>(plot.top + H / 6);
    for (long y = labelY - 6; y <= labelY + 6; ++y)
        for (long x = 0; x < 36; ++x) labelInk += SameColour(at(x, y), kLevelText) ? 1 : 0;
    EXPECT_GT(labelInk, 5);
    EXPECT_EQ(at(20, 3), kMargin);
    // The curve's crest (x from 59.5 to 63, y 25.55 in the plot), stroked 2
    // wide, covers plot row 25 in its colour; the ring's middle radius is
    // filled, the ring's centre untouched by it.
    EXPECT_EQ(at(static_cast<long>(plot.left) + 61, static_cast<long>(plot.top) + 25), kCurve);
    EXPECT_EQ(at(static_cast<long>(plot.left) + 300, static_cast<long>(plot.top) + 120 - 26), kRingFill);
    EXPECT_NE(at(static_cast<long>(plot.left) + 300, static_cast<long>(plot.top) + 120), kRingFill);
}

}  // namespace

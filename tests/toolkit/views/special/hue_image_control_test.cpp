// Hue image controls in a root on a recording host: the hue of the shown
// copy (named after the picture and the hue) for colours whose mixes have
// hues known by definition, the sharing of one copy per hue, and the
// drawn tile read back as pixels.

#include <gtest/gtest.h>

#include <string>

#include "tests/toolkit/views/core/recording_host.h"
#include "tests/toolkit/views/core/view_spy.h"
#include "toolkit/views/special/hue_image_control.h"

namespace {

constexpr GRGB kWhite(255, 255, 255, 255);
constexpr GRGB kRed(255, 255, 0, 0);
constexpr GRGB kGreen(255, 0, 255, 0);
constexpr GRGB kBlue(255, 0, 0, 255);

GRGB RowColour(long row) { return row == 0 ? GRGB(255, 200, 40, 40) : GRGB(255, 40, 40, 200); }

// One column of two flat rows, framed by the key colour.
GRP<GImage> TwoRowPicture(const std::string& name) {
    constexpr long kW = 10, kH = 6;
    GRP<GImage> strip = GImage::CreateBlank(kW + 2, 2 * (kH + 1) + 1, kPixelFormatARGB);
    strip->Fill(kImageKeyColour);
    for (long row = 0; row < 2; ++row)
        for (long y = 0; y < kH; ++y)
            for (long x = 0; x < kW; ++x)
                strip->SetPixel(1 + x, row * (kH + 1) + 1 + y, RowColour(row), GMode(kModeSrc, 255));
    strip->SetTileGrid(1, 2, kW, kH);
    strip->SetName(name);
    return strip;
}

struct HueFixture {
    CRecordingHost host;
    CRecordingRoot root{200, 100};
    GHueImageControl* control;
    explicit HueFixture(const std::string& pictureName, long row = 0) {
        new CLoggingView(&root, 99, {0, 0, 200, 100}, nullptr, "background", kWhite);
        GView::TInfo info;
        info.Set(5, 20, 30, 40, 20, true, true, false, false, false, false);
        control = new GHueImageControl(&root, info);
        control->SetMinValue(0, 0);
        control->SetMaxValue(100, 0);
        control->SetImage(TwoRowPicture(pictureName), row);
        root.AttachToHost(&host);
        root.Open(true, true, true);
    }
    void SetValue(long value) { control->SetValue(value, true, false, false, 0, 0); }
    std::string ShownName() const { return control->GetShownImage() ? control->GetShownImage()->GetName() : ""; }
};

// Between red (hue 0) and green (120) the halfway mix is (128, 128, 0):
// yellow, hue 60 by definition; between red and blue (240) it is
// (128, 0, 128), magenta, 300. Halfway between (10, 29, 0) and (20, 0, 0)
// each byte is rounded half up: (15, 15, 0), whose equal red and green make
// hue 60 (truncated, (15, 14, 0) would be 56).
TEST(HueImageControl, TheShownCopyTakesTheHueOfTheMixedColour) {
    struct Case {
        GRGB a, b;
        long value;
        const char* hue;
    };
    const Case cases[] = {
        {kRed, kGreen, 0, "0"},    {kRed, kGreen, 50, "60"},  {kRed, kGreen, 100, "120"},
        {kRed, kBlue, 50, "300"},  {kGreen, kBlue, 100, "240"}, {kGreen, kBlue, 50, "180"},
        {GRGB(255, 10, 29, 0), GRGB(255, 20, 0, 0), 50, "60"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " -> " << c.hue);
        HueFixture f("hue_mix_picture");
        f.control->SetColors(c.a, c.b);
        f.SetValue(c.value == 0 ? 1 : 0);
        f.SetValue(c.value);
        EXPECT_EQ(f.ShownName(), std::string("hue_mix_picture_") + c.hue);
    }
}

TEST(HueImageControl, ValuesOfOneHueShareOneCopy) {
    HueFixture f("hue_shared_picture");
    const GRGB teal(255, 0, 128, 128);
    f.control->SetColors(teal, teal);
    f.SetValue(10);
    const GRP<GImage> first = f.control->GetShownImage();
    ASSERT_TRUE(first);
    for (long value : {40L, 100L, 0L}) {
        f.SetValue(value);
        EXPECT_EQ(f.control->GetShownImage().Get(), first.Get()) << value;
    }
    EXPECT_EQ(f.ShownName(), "hue_shared_picture_180");
}

TEST(HueImageControl, DrawsTheRowOfTheRecolouredCopy) {
    HueFixture f("hue_drawn_picture", 1);
    f.control->SetColors(kRed, kGreen);
    f.SetValue(100);
    const GRP<GImage> shown = f.control->GetShownImage();
    ASSERT_TRUE(shown);
    ASSERT_NE(shown.Get(), f.control->GetSourceImage().Get());
    GRGB expected;
    ASSERT_TRUE(shown->GetPixel(1, 8, expected));  // row 1 of the copy
    EXPECT_NE(expected, RowColour(1));             // it was recoloured
    f.root.RedrawAll();
    GRGB drawn;
    ASSERT_TRUE(f.root.GetScreenImage()->GetPixel(20 + 4, 30 + 3, drawn));
    EXPECT_EQ(drawn, expected);
    ASSERT_TRUE(f.root.GetScreenImage()->GetPixel(20 + 10, 30 + 3, drawn));
    EXPECT_EQ(drawn, kWhite);  // the tile is 10 wide
}

TEST(HueImageControl, SettingThePictureAnswersWhetherItChanged) {
    CRecordingRoot root;
    GView::TInfo info;
    info.Set(5, 0, 0, 10, 10, true, true, false, false, false, false);
    auto* control = new GHueImageControl(&root, info);
    const GRP<GImage> picture = TwoRowPicture("hue_set_picture");
    EXPECT_FALSE(control->SetImage(GRP<GImage>(), 0));
    EXPECT_TRUE(control->SetImage(picture, 0));
    EXPECT_FALSE(control->SetImage(picture, 0));
    EXPECT_TRUE(control->SetImage(picture, 1));
    // No shown copy before a value change, and nothing drawn.
    EXPECT_FALSE(control->GetShownImage());
    // The control has value 0 only.
    EXPECT_FALSE(control->SetValue(3, true, false, false, 1, 0));
    EXPECT_FALSE(control->GetShownImage());
}

}  // namespace

// Text buttons: which text each value shows, and the text drawn over the
// tile in the built-in font, fainter when the button is disabled.

#include "toolkit/views/controls/text_button.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "tests/toolkit/views/controls/button_fixture.h"
#include "tests/toolkit/views/controls/tile_strip.h"
#include "toolkit/fonts/builtin_fonts.h"
#include "toolkit/fonts/font.h"
#include "toolkit/fonts/font_cache.h"

namespace {

using namespace button_test;

class TextButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        GFont::ShutdownFonts();
        GRegisterBuiltInFonts();
        GStartupFonts fonts;
        ASSERT_TRUE(GRegisterStartupFonts(fonts));
    }
    void TearDown() override { GFont::ShutdownFonts(); }

    // The strongest difference from the tile over the button (10, 10) - (90, 40).
    static int Ink(RootFixture& f, const GRGB& tile) {
        f.root.RunUpdate();
        int strongest = 0;
        for (long y = 10; y < 40; ++y) {
            for (long x = 10; x < 90; ++x) {
                const GRGB c = PixelOf(f.root.GetScreenImage(), x, y);
                strongest =
                    std::max({strongest, std::abs(c.r - tile.r), std::abs(c.g - tile.g), std::abs(c.b - tile.b)});
            }
        }
        return strongest;
    }
};

TEST_F(TextButtonTest, TheSecondKindShowsItsOffAndOnTexts) {
    struct Case {
        const char* off;
        const char* on;
        long value;
        const char* expected;
    };
    // Over 0..2 with the value text "7" and the unit " dB".
    const Case cases[] = {
        {"", "", 1, "7 dB"},  {"Off", "On", 0, "Off"}, {"Off", "On", 2, "On"}, {"", "On", 0, "On"},
        {"Off", "", 2, "Off"}, {"Off", "On", 1, ""},
    };
    for (const Case& c : cases) {
        RootFixture f;
        auto* button = new GTextButton2(&f.root, Frame(5, 10, 10, 80, 30), 7, GButton::kToggle);
        button->SetValueRange(c.value, 0, 2, 0);
        button->SetValue(c.value, false, false, false, 0, 0);
        button->SetValueTextAndUnit("7", " dB", 0);
        button->SetOffText(c.off);
        button->SetOnText(c.on);
        EXPECT_EQ(button->ChooseText(), c.expected) << c.off << "/" << c.on << " at " << c.value;
    }
    RootFixture f;
    auto* button = new GTextButton2(&f.root, Frame(5, 10, 10, 80, 30), 7, GButton::kToggle);
    EXPECT_TRUE(button->SetOffText("Off"));
    EXPECT_FALSE(button->SetOffText("Off"));
    EXPECT_TRUE(button->SetOnText("On"));
    EXPECT_EQ(button->GetOnText(), "On");
}

TEST_F(TextButtonTest, TextIsDrawnOverTheTileAndFadesWhenDisabled) {
    RootFixture f;
    auto* button = new GTextButton(&f.root, Frame(5, 10, 10, 80, 30), 7, {0, 0, 80, 30}, GButton::kToggle);
    button->SetImage(0, MakeStrip(7, 1, 80, 30), 0);
    button->SetFrameIndex(0);
    f.Open();
    f.root.RedrawAll();
    EXPECT_EQ(Ink(f, TileColour(0, 0)), 0) << "no text yet";
    button->SetValueTextAndUnit("12", " dB", 0);
    button->Invalidate();
    const int enabled = Ink(f, TileColour(0, 0));
    EXPECT_GT(enabled, 100);
    button->Disable(true);
    const int disabled = Ink(f, TileColour(3, 0));
    EXPECT_GT(disabled, 0);
    EXPECT_LT(disabled, enabled / 3) << "alpha 32 of 255";
}

TEST_F(TextButtonTest, TheSecondKindDrawsNoTextBetweenItsEnds) {
    RootFixture f;
    auto* button = new GTextButton2(&f.root, Frame(5, 10, 10, 80, 30), 7, GButton::kToggle);
    button->SetImage(0, MakeStrip(7, 1, 80, 30), 0);
    button->SetFrameIndex(0);
    button->SetValueRange(0, 0, 2, 0);
    button->SetOffText("Off");
    f.Open();
    f.root.RedrawAll();
    EXPECT_GT(Ink(f, TileColour(0, 0)), 100);
    button->SetValue(1, true, false, false, 0, 0);
    EXPECT_EQ(Ink(f, TileColour(0, 0)), 0);
}

}  // namespace

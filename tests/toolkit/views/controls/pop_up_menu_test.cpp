// Pop-up menu controls in a root on a scripted menu host: where the menu
// opens and what it marks, the choice becoming value 0 and its text with
// the exact messages, step mode, option-click reset, and the tiles and
// text drawn, told apart by strips of flat-coloured tiles made here.

#include "toolkit/views/controls/pop_up_menu.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/toolkit/views/core/menu_chooser_host.h"
#include "tests/toolkit/views/core/view_spy.h"
#include "toolkit/drawing/image_port.h"
#include "toolkit/fonts/builtin_fonts.h"
#include "toolkit/fonts/font.h"
#include "toolkit/fonts/font_cache.h"

namespace {

namespace appkit = platform::appkit;
using Strings = std::vector<std::string>;
using Rect = GGeoRect<float>;

constexpr long kViewId = 6;
constexpr long kSenderId = 8;
constexpr GRGB kTextColour(255, 250, 250, 250);

// "id:sub:value" and " force" on final value messages.
struct MessageSpy : GListener {
    Strings log;
    void Message(GChangeMessage& m) override {
        std::string line = std::to_string(m.GetId()) + ":" + std::to_string(m.GetValueId()) + ":" +
                           std::to_string(m.GetValue());
        if (m.GetId() > 0 && m.IsFinal()) line += " force";
        log.push_back(line);
    }
};

// Tile (column, row) has a flat colour of its own.
GRGB TileColour(long column, long row) {
    return GRGB(255, static_cast<uint8_t>(20 + 30 * column), static_cast<uint8_t>(20 + 60 * row), 77);
}

// A multi-image of columns x rows flat tiles, framed by one-pixel lines of
// the key colour as decoded pictures are.
GRP<GImage> MakeStrip(long columns, long rows, long tw, long th) {
    GRP<GImage> strip = GImage::CreateBlank(columns * (tw + 1) + 1, rows * (th + 1) + 1, kPixelFormatARGB);
    strip->Fill(kImageKeyColour);
    const GMode copy(kModeSrc, 255);
    for (long row = 0; row < rows; ++row)
        for (long column = 0; column < columns; ++column)
            for (long y = 0; y < th; ++y)
                for (long x = 0; x < tw; ++x)
                    strip->SetPixel(column * (tw + 1) + 1 + x, row * (th + 1) + 1 + y, TileColour(column, row), copy);
    strip->SetTileGrid(columns, rows, tw, th);
    return strip;
}

GRGB PixelAt(const GRP<GImage>& image, long x, long y) {
    GRGB colour;
    EXPECT_TRUE(image->GetPixel(x, y, colour)) << x << "," << y;
    return colour;
}

GView::TInfo Info(long id, long left, long top, long width, long height) {
    GView::TInfo info;
    info.Set(id, left, top, width, height, true, true, false, false, false, false);
    return info;
}

appkit::MouseEvent Mouse(double x, double y, appkit::Modifiers keys = {}) {
    appkit::MouseEvent event;
    event.location = {x, y};
    event.modifiers = keys;
    return event;
}

// A 100 x 20 pop-up at (20, 10) in a 200 x 100 root; its menu holds the
// steps of a filter parameter as the editor shell fills it (path, key text
// = the step's text, command = the step index); image 0 is a 7 x 3 strip.
template <class PopUp = GPopUpMenu>
struct PopUpFixture {
    CMenuChooserHost host;
    CRecordingRoot root{200, 100};
    PopUp* popUp;
    MessageSpy spy;

    explicit PopUpFixture(bool useValue = true, bool atMouse = false, bool stepOnClick = false)
        : popUp(new PopUp(&root, Info(kViewId, 20, 10, 100, 20), kSenderId, Rect{0, 0, 100, 20}, {0, 3}, useValue,
                          atMouse, stepOnClick)) {
        popUp->AddItem("Filter:Off", "Off", 0, GMenu::kItemEnabled);
        popUp->AddItem("Filter:Low", "Filter:Low", 1, GMenu::kItemEnabled);
        popUp->AddItem("Filter:High", nullptr, 2, GMenu::kItemEnabled);
        popUp->UpdateRangeFromMenu();
        popUp->SetImage(0, MakeStrip(7, 3, 100, 20), 1);
        popUp->SetImageRow(1);
        root.AttachToHost(&host);
        root.Open(true, true, true);
        root.SetWindowActive(true);
        popUp->AddListener(&spy);
    }
    void Press(double x, double y, appkit::Modifiers keys = {}) {
        root.OnHostMouseDown(GMouseDownEvent(Mouse(x, y, keys)));
    }
    void Click(double x, double y, appkit::Modifiers keys = {}) {
        Press(x, y, keys);
        root.OnHostMouseUp(GMouseUpEvent(Mouse(x, y, keys)));
    }
    GRGB ScreenAt(long x, long y) {
        root.RedrawAll();
        return PixelAt(root.GetScreenImage(), x, y);
    }
};

TEST(PopUpMenuLookUp, TheRootFindsPopUpsAsMenusAndNotAsControls) {
    PopUpFixture<> f;
    EXPECT_TRUE(f.root.HasPopUpMenuWithId(kViewId));
    EXPECT_FALSE(f.root.HasControlWithId(kViewId));
    EXPECT_TRUE(f.root.HasPopUpMenuAt({50, 20}, false, false));
    EXPECT_FALSE(f.root.HasControlAt({50, 20}, false, false));
    EXPECT_FALSE(f.root.HasPopUpMenuAt({150, 20}, false, false));
    EXPECT_FALSE(f.root.HasPopUpMenuWithId(99));
}

TEST(PopUpMenuChoice, TheMenuOpensAtTheCornerAndTheChoiceBecomesTheValue) {
    PopUpFixture<> f;
    EXPECT_EQ(f.popUp->GetMaxValue(0), 2);
    f.popUp->SetValue(1, false, false, false, 0, GControl::kDiscreteEdit);
    f.host.choices = {2};
    f.Click(50, 20);
    ASSERT_EQ(f.host.popUps.size(), 1u);
    const CMenuChooserHost::PopUp& shown = f.host.popUps[0];
    // The corner plus the offset (0, 3), through the host's view (10, 20)
    // and window (100, 50) offsets.
    EXPECT_EQ(shown.screenPoint.x, 20 + 10 + 100);
    EXPECT_EQ(shown.screenPoint.y, 10 + 3 + 20 + 50);
    EXPECT_EQ(shown.itemUnderPointer, 1);
    ASSERT_EQ(shown.items.size(), 1u);
    ASSERT_EQ(shown.items[0].items.size(), 3u);
    EXPECT_TRUE(shown.items[0].items[1].checked);

    EXPECT_EQ(f.popUp->GetValue(0), 2);
    EXPECT_EQ(f.popUp->GetValueText(0), "High");
    const std::string view = std::to_string(kViewId);
    const std::string sender = std::to_string(kSenderId);
    EXPECT_EQ(f.spy.log, (Strings{"-14:" + view + ":0", sender + ":0:2 force", sender + ":0:2 force",
                                  "-15:" + view + ":0"}));
    EXPECT_EQ(f.popUp->GetPressedState(), 0);
    // The menu took the release: the host is asked for one.
    f.root.RunUpdate();
    EXPECT_EQ(f.host.mouseUps.size(), 1u);
}

TEST(PopUpMenuChoice, KeyTextsNoChoiceAndAMenuWithoutTheValue) {
    PopUpFixture<> f;
    f.host.choices = {1, 0, std::nullopt};
    f.Click(50, 20);
    EXPECT_EQ(f.popUp->GetValueText(0), "Filter:Low") << "the key text is the value text";
    EXPECT_EQ(f.popUp->GetDisplayText(), "Low");
    f.Click(50, 20);
    EXPECT_EQ(f.popUp->GetValueText(0), "Off");
    f.spy.log.clear();
    f.Click(50, 20);
    EXPECT_EQ(f.popUp->GetValue(0), 0);
    EXPECT_EQ(f.popUp->GetValueText(0), "Off");
    EXPECT_TRUE(f.spy.log.empty());
    EXPECT_EQ(f.popUp->GetPressedState(), 0);

    PopUpFixture<> g(false, true, false);
    g.host.choices = {1};
    g.Click(50, 20);
    ASSERT_EQ(g.host.popUps.size(), 1u);
    // At the pointer, first line under it, nothing marked.
    EXPECT_EQ(g.host.popUps[0].screenPoint.x, 50 + 10 + 100);
    EXPECT_EQ(g.host.popUps[0].screenPoint.y, 20 + 3 + 20 + 50);
    EXPECT_EQ(g.host.popUps[0].itemUnderPointer, 0);
    for (const auto& line : g.host.popUps[0].items[0].items) EXPECT_FALSE(line.checked);
    EXPECT_EQ(g.popUp->GetValue(0), 1);
    EXPECT_EQ(g.spy.log, (Strings{std::to_string(kSenderId) + ":0:1 force"}));
}

TEST(PopUpMenuStep, AClickStepsAndWrapsWithoutAMenu) {
    struct Case {
        long value;
        long next;
    };
    for (const Case& c : {Case{0, 1}, Case{1, 2}, Case{2, 0}}) {
        PopUpFixture<> f(true, false, true);
        f.popUp->SetValue(c.value, false, false, false, 0, GControl::kDiscreteEdit);
        f.Press(50, 20);
        EXPECT_EQ(f.popUp->GetValue(0), c.next) << c.value;
        EXPECT_EQ(f.popUp->GetPressedState(), 2) << "pressed until the release";
        EXPECT_EQ(f.spy.log, (Strings{std::to_string(kSenderId) + ":0:" + std::to_string(c.next) + " force"}));
        f.root.OnHostMouseUp(GMouseUpEvent(Mouse(50, 20)));
        EXPECT_EQ(f.popUp->GetPressedState(), 0);
        EXPECT_TRUE(f.host.popUps.empty());
    }
}

TEST(PopUpMenuReset, OptionAloneResetsAndOptionWithShiftOpensTheMenu) {
    PopUpFixture<> f;
    f.popUp->SetResetToDefaultEnabled(true);
    f.popUp->SetResetValue(1, 0);
    f.popUp->SetValue(2, false, false, false, 0, GControl::kDiscreteEdit);
    f.Click(50, 20, appkit::Modifiers{false, true, false, false});
    EXPECT_TRUE(f.host.popUps.empty());
    EXPECT_EQ(f.popUp->GetValue(0), 1);
    const std::string view = std::to_string(kViewId);
    const std::string sender = std::to_string(kSenderId);
    EXPECT_EQ(f.spy.log, (Strings{"-14:" + view + ":0", sender + ":0:1 force", sender + ":0:1 force",
                                  "-15:" + view + ":0"}));

    f.spy.log.clear();
    f.popUp->SetResetRequestEnabled(true);
    f.Click(50, 20, appkit::Modifiers{false, true, false, false});
    EXPECT_EQ(f.spy.log, (Strings{"-17:" + view + ":0"}));

    f.Click(50, 20, appkit::Modifiers{false, true, false, true});
    EXPECT_EQ(f.host.popUps.size(), 1u);
}

TEST(PopUpMenuLook, TheLookPicksTheColumnAndTheImageRowTheRow) {
    PopUpFixture<> f;
    f.popUp->SetValueTextAndUnit("", "", 0);
    EXPECT_EQ(f.ScreenAt(25, 15), TileColour(0, 1)) << "idle";
    f.root.OnHostMouseMoved(GMouseEvent(appkit::Point{50, 20}, {}));
    EXPECT_EQ(f.ScreenAt(25, 15), TileColour(5, 1)) << "hovered, with seven looks";
    f.popUp->SetImageRow(-1);
    EXPECT_EQ(f.ScreenAt(25, 15), TileColour(5, 0)) << "a negative row draws row 0";
    f.popUp->SetImageRow(2);
    f.popUp->Disable(false);
    EXPECT_EQ(f.ScreenAt(25, 15), TileColour(3, 2)) << "disabled";
    EXPECT_EQ(f.ScreenAt(15, 15), PixelAt(f.root.GetScreenImage(), 5, 5)) << "nothing drawn outside the control";
}

TEST(PopUpMenuLook, APathChoiceIsDrawnByItsLastName) {
    GFont::ShutdownFonts();
    GRegisterBuiltInFonts();
    GStartupFonts fonts;
    ASSERT_TRUE(GRegisterStartupFonts(fonts));
    {
        PopUpFixture<> f;
        f.popUp->SetTextColor(kTextColour, 0, 0);
        f.popUp->SetTextStyle(kAlignCentre, 0, 0);
        f.popUp->SetActiveState(2, false);
        f.popUp->SetValueTextAndUnit("Filter:Low", "", 0);
        f.root.RedrawAll();
        const GRP<GImage>& screen = f.root.GetScreenImage();

        // The same tile with "Low" written by a port of the same style.
        GRP<GImage> expected = GImage::CreateBlank(100, 20, kPixelFormatARGB);
        expected->Fill(TileColour(0, 1));
        GImagePort port(expected);
        GIText style = f.popUp->GetTextInfo(0, 0);
        port.GIText::Assign(style);
        port.GIFill::SetColor(kTextColour);
        port.DrawText(Rect{0, 0, 100, 20}, {0, 0}, "Low");
        long textPixels = 0;
        long mismatches = 0;
        for (long y = 0; y < 20; ++y) {
            for (long x = 0; x < 100; ++x) {
                const GRGB want = PixelAt(expected, x, y);
                textPixels += want != TileColour(0, 1);
                mismatches += PixelAt(screen, 20 + x, 10 + y) != want;
            }
        }
        EXPECT_GT(textPixels, 20) << "the word is written";
        EXPECT_EQ(mismatches, 0);
    }
    GFont::ShutdownFonts();
}

TEST(ImagePopUpMenuLook, TheRowFollowsTheValueAndTheColumnTheLook) {
    struct Case {
        const char* name;
        long columns;
        bool enabled;
        bool hovered;
        long value;
        long column;
    };
    const Case cases[] = {
        {"idle", 4, true, false, 2, 0},
        {"hovered", 4, true, true, 1, 1},
        {"disabled", 4, false, false, 2, 3},
        {"disabled, two looks", 2, false, false, 1, 1},
    };
    for (const Case& c : cases) {
        PopUpFixture<GImagePopUpMenu> f;
        f.popUp->SetImage(0, MakeStrip(c.columns, 3, 100, 20), 0);
        f.popUp->SetValue(c.value, false, false, false, 0, GControl::kDiscreteEdit);
        if (c.hovered) f.root.OnHostMouseMoved(GMouseEvent(appkit::Point{50, 20}, {}));
        if (!c.enabled) f.popUp->Disable(false);
        long column = -1;
        long row = -1;
        EXPECT_TRUE(f.popUp->GetImageFrame(&column, &row)) << c.name;
        EXPECT_EQ(column, c.column) << c.name;
        EXPECT_EQ(row, c.value) << c.name;
        EXPECT_EQ(f.ScreenAt(60, 25), TileColour(c.column, c.value)) << c.name;
    }
    PopUpFixture<GImagePopUpMenu> f;
    f.popUp->RemoveImage(0);
    long column = -1;
    long row = -1;
    EXPECT_FALSE(f.popUp->GetImageFrame(&column, &row));
    EXPECT_EQ(column, 0);
    EXPECT_EQ(row, 0);
}

}  // namespace

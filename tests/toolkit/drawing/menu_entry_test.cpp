#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recording_port.h"
#include "toolkit/drawing/menu_entry.h"
#include "toolkit/drawing/port.h"
#include "toolkit/images/image.h"

namespace {

constexpr GRGB kClear(0, 0, 0, 0);
constexpr GRGB kBlack(255, 0, 0, 0);
constexpr GRGB kGrey(255, 128, 128, 128);

// A font that measures every character as 6 by 10 and records what it draws.
class FakeFont : public GPortFont {
public:
    struct Drawn {
        GGeoPoint<float> origin;
        std::string text;
        GRGB colour;
    };
    GRGB colour;
    std::vector<Drawn> drawn;
    void ApplyTextColour(const GRGB& c) override { colour = c; }
    void ApplyTextSize(float) override {}
    bool MeasureText(const std::string& text, float, GGeoPoint<float>& extent) override {
        extent = {6.0f * static_cast<float>(text.size()), 10};
        return true;
    }
    bool HasSystemHandle() const override { return false; }
    void DrawText(GPort&, const GGeoPoint<float>& origin, const std::string& text) override {
        drawn.push_back({origin, text, colour});
    }
    void ReleaseFont() override {}
};

FakeFont gFont;
constexpr long kFontId = 3;
GPortFont* LookUp(long id) { return id == kFontId ? &gFont : nullptr; }

// Symbols: 2 columns (enabled, disabled) by 2 rows (arrow, check) of 8 by
// 8 tiles inside one-pixel grid lines, each tile one opaque colour of its own.
GRGB TileColour(long column, long row) {
    return GRGB(255, static_cast<uint8_t>(40 + 100 * column), static_cast<uint8_t>(30 + 120 * row), 7);
}

GRP<GImage> MakeSymbols() {
    GRP<GImage> symbols = GImage::CreateBlank(19, 19, kPixelFormatARGB);
    symbols->SetTileGrid(2, 2, 8, 8);
    for (long row = 0; row < 2; ++row)
        for (long column = 0; column < 2; ++column) {
            GGeoRect<long> tile;
            EXPECT_TRUE(symbols->GetTileRect(column, row, tile));
            const GRGB c = TileColour(column, row);
            for (long y = tile.top; y < tile.bottom; ++y)
                for (long x = tile.left; x < tile.right; ++x) {
                    uint8_t* p = symbols->GetPtr(x, y);
                    p[0] = c.a, p[1] = c.r, p[2] = c.g, p[3] = c.b;
                }
        }
    return symbols;
}

class MenuEntries : public ::testing::Test {
protected:
    void SetUp() override {
        GSetPortFontLookup(LookUp);
        gFont = FakeFont();
        savedText_ = gDefaultText;
        gDefaultText.SetFont(kFontId);
    }
    void TearDown() override {
        GSetPortFontLookup(nullptr);
        GMenuSymbolsImage() = GRP<GImage>();
        gDefaultText = savedText_;
    }
    GIText savedText_;
};

TEST_F(MenuEntries, ConstructionDefaults) {
    GMenuTextEntry empty;
    EXPECT_EQ(empty.GetText(), nullptr);
    EXPECT_EQ(empty.GetKeyEquivalent(), nullptr);
    EXPECT_EQ(empty.GetTag(), -1);
    EXPECT_EQ(empty.GetFlags(), 20u);
    EXPECT_TRUE(empty.IsEnabled());
    EXPECT_EQ(empty.GetMargins(), GGeoPoint<float>(13, 1));

    GMenuTextEntry save("Save", "S", 42);
    EXPECT_STREQ(save.GetText(), "Save");
    EXPECT_STREQ(save.GetKeyEquivalent(), "S");
    EXPECT_EQ(save.GetTag(), 42);

    GMenuItem sub("Recent");
    GMenuTextEntry withArrow(&sub, true), withoutArrow(&sub, false);
    EXPECT_STREQ(withArrow.GetText(), "Recent");
    EXPECT_EQ(withArrow.GetSubMenu(), &sub);
    EXPECT_EQ(withArrow.GetTag(), -1);
    EXPECT_EQ(withArrow.GetFlags(), 20u);
    EXPECT_EQ(withoutArrow.GetFlags(), 4u);

    GMenuSeparator separator(9);
    EXPECT_EQ(separator.GetTag(), 9);
    EXPECT_EQ(separator.GetText(), nullptr);
    EXPECT_EQ(separator.GetSize(), GGeoPoint<float>(29, 5));
}

TEST_F(MenuEntries, FlagsTextsAndSizes) {
    GMenuTextEntry entry("Open", nullptr, 1);
    entry.SetMarked(true);
    entry.SetFramed(true);
    entry.SetHighlighted(true);
    entry.SetEnabled(false);
    EXPECT_EQ(entry.GetFlags(), 1u | 2u | 8u | 16u);
    EXPECT_TRUE(entry.IsMarked() && entry.IsFramed() && entry.IsHighlighted() && !entry.IsEnabled());

    // Measured with the default text font: 4 characters of 6 by 10.
    EXPECT_EQ(entry.GetContentSize(), GGeoPoint<float>(24, 10));
    EXPECT_EQ(entry.GetSize(), GGeoPoint<float>(24 + 26, 10 + 2));
    // New texts: a null keeps what is there; the size is measured anew.
    entry.SetTexts(nullptr, "O");
    EXPECT_STREQ(entry.GetText(), "Open");
    EXPECT_STREQ(entry.GetKeyEquivalent(), "O");
    entry.SetText("Open Recent");
    EXPECT_EQ(entry.GetContentSize(), GGeoPoint<float>(66, 10));
    entry.SetValue(7);
    EXPECT_EQ(entry.GetValue(), 7);
}

// Records where each symbol tile is drawn.
class SymbolPort : public RecordingPort {
public:
    struct Symbol {
        GGeoPoint<float> at;
        long column, row;
    };
    std::vector<Symbol> symbols;
    void DrawDrawable(GImage* image, float) override {
        symbols.push_back({image->GetPosition(), image->GetCurrentTileColumn(), image->GetCurrentTileRow()});
    }
};

TEST_F(MenuEntries, TextEntryDrawingByState) {
    GMenuSymbolsImage() = MakeSymbols();
    GMenuItem sub("More");
    struct Case {
        bool enabled, highlighted, framed, checked;
        bool expectFill;
        GRGB expectText;
        long expectColumn;
    };
    const Case cases[] = {
        {true, true, false, true, true, kBlack, 0},
        {true, false, false, true, false, kBlack, 0},
        {false, true, false, true, false, kGrey, 1},  // disabled: no highlight
    };
    for (const Case& c : cases) {
        gFont.drawn.clear();
        GMenuTextEntry entry(&sub, true);
        entry.SetValue(1);
        entry.SetEnabled(c.enabled);
        entry.SetHighlighted(c.highlighted);
        entry.SetFramed(c.framed);
        entry.SetMarked(c.checked);
        entry.SetFrame({4, 3, 64, 21});
        SymbolPort port;
        port.GIText::SetFont(kFontId);
        port.GIText::SetColor(GRGB(255, 1, 2, 3));
        entry.Draw(&port);

        const bool filled = !port.pixels.empty();
        EXPECT_EQ(filled, c.expectFill);
        if (filled) {
            RecordingPort reference;
            reference.FillRect({4, 3, 64, 21});
            EXPECT_EQ(port.Positions(), reference.Positions());
            EXPECT_EQ(port.pixels.front().colour, GRGB(200, 128, 128, 128));
            EXPECT_EQ(port.pixels.front().mode.mode, static_cast<uint32_t>(kModeAddition));
        }
        ASSERT_EQ(gFont.drawn.size(), 1u);
        EXPECT_EQ(gFont.drawn[0].origin, GGeoPoint<float>(4 + 13, 3 + 1));
        EXPECT_EQ(gFont.drawn[0].text, "More");
        EXPECT_EQ(gFont.drawn[0].colour, c.expectText);
        // Check mark at the left, arrow at the right, both centred: y = 3 + (18 - 8) / 2.
        ASSERT_EQ(port.symbols.size(), 2u);
        EXPECT_EQ(port.symbols[0].at, GGeoPoint<float>(6, 8));
        EXPECT_EQ(port.symbols[0].row, 1);
        EXPECT_EQ(port.symbols[0].column, c.expectColumn);
        EXPECT_EQ(port.symbols[1].at, GGeoPoint<float>(64 - 10, 8));
        EXPECT_EQ(port.symbols[1].row, 0);
        EXPECT_EQ(port.symbols[1].column, c.expectColumn);
        // The port's own attributes come back.
        EXPECT_EQ(port.GetTextColor(), GRGB(255, 1, 2, 3));
        EXPECT_FALSE(port.GetFillColor() == GRGB(200, 128, 128, 128));
    }
}

TEST_F(MenuEntries, FramedEntriesGetTheShadedFrameOnlyWhenEnabled) {
    RecordingPort reference;
    reference.FrameRectLightDark({0, 0, 40, 14});
    for (bool enabled : {true, false}) {
        GMenuTextEntry entry("Framed", nullptr, 1);
        entry.SetValue(1);
        entry.SetFramed(true);
        entry.SetEnabled(enabled);
        entry.SetFrame({0, 0, 40, 14});
        RecordingPort port;
        port.GIText::SetFont(kFontId);
        entry.Draw(&port);
        if (enabled) EXPECT_EQ(port.Positions(), reference.Positions());
        else EXPECT_TRUE(port.pixels.empty());
    }
}

TEST_F(MenuEntries, SymbolsNeedTheImageTheMarkAndTheArrowFlag) {
    GMenuItem sub("More");
    GMenuTextEntry noImage("Plain", nullptr, 1);
    noImage.SetValue(1);
    noImage.SetMarked(true);
    noImage.SetFrame({0, 0, 50, 12});
    SymbolPort port;
    port.GIText::SetFont(kFontId);
    noImage.Draw(&port);
    EXPECT_TRUE(port.symbols.empty());
    EXPECT_EQ(gFont.drawn.size(), 1u);

    GMenuSymbolsImage() = MakeSymbols();
    GMenuTextEntry noArrow(&sub, false);
    noArrow.SetValue(1);
    noArrow.Draw(&port);
    EXPECT_TRUE(port.symbols.empty());

    // Value 0: the plain text at the frame's corner, nothing else.
    GMenuTextEntry plain(&sub, true);
    plain.SetMarked(true);
    plain.SetHighlighted(true);
    plain.SetFrame({5, 6, 80, 30});
    port.GIText::SetAlignment(kAlignCentre);
    gFont.drawn.clear();
    plain.Draw(&port);
    ASSERT_EQ(gFont.drawn.size(), 1u);
    EXPECT_EQ(gFont.drawn[0].origin, GGeoPoint<float>(5, 6));
    EXPECT_TRUE(port.symbols.empty());
    EXPECT_TRUE(port.pixels.empty());
}

TEST_F(MenuEntries, DrawnIntoAnImage) {
    GMenuSymbolsImage() = MakeSymbols();
    GMenuItem sub("More");
    GRP<GImage> image = GImage::CreateBlank(70, 40, kPixelFormatARGB);
    image->Fill(kClear, kChannelsAll);
    GRP<GPort> port = GPort::CreateForImage(image);
    port->GIText::SetFont(kFontId);

    GMenuTextEntry entry(&sub, true);
    entry.SetValue(1);
    entry.SetMarked(true);
    entry.SetFrame({4, 3, 64, 21});
    entry.Draw(port.Get());
    GMenuSeparator separator;
    separator.SetFrame({4.7f, 24, 64.2f, 33});
    separator.Draw(port.Get());

    // Opaque symbol tiles land unchanged: the check mark's tile (0, 1) at
    // (6, 8), the arrow's tile (0, 0) at (54, 8).
    GRGB c;
    for (long y = 0; y < 8; ++y)
        for (long x = 0; x < 8; ++x) {
            ASSERT_TRUE(image->GetPixel(6 + x, 8 + y, c));
            EXPECT_EQ(c, TileColour(0, 1)) << x << "," << y;
            ASSERT_TRUE(image->GetPixel(54 + x, 8 + y, c));
            EXPECT_EQ(c, TileColour(0, 0)) << x << "," << y;
        }

    // The separator is the port's etched line from 4 + 2 to 64 - 2 at
    // trunc((24 + 33) / 2) = 28; everything else stays clear.
    GRP<GImage> expected = GImage::CreateBlank(70, 40, kPixelFormatARGB);
    expected->Fill(kClear, kChannelsAll);
    GRP<GPort> reference = GPort::CreateForImage(expected);
    reference->DrawHLineDarkLight(6, 62, 28);
    for (long y = 22; y < 40; ++y)
        for (long x = 0; x < 70; ++x) {
            GRGB want;
            ASSERT_TRUE(image->GetPixel(x, y, c));
            ASSERT_TRUE(expected->GetPixel(x, y, want));
            EXPECT_EQ(c, want) << x << "," << y;
        }
    ASSERT_TRUE(image->GetPixel(6, 28, c));
    EXPECT_NE(c, kClear);
    ASSERT_TRUE(image->GetPixel(5, 28, c));
    EXPECT_EQ(c, kClear);
}

}  // namespace

// The two fonts built into the program: found by name through the start-up
// registration, each record's checksum is the toolkit CRC of its bytes,
// every glyph of the Type 1 font agrees with the source font's own metrics
// file, and text in both fonts matches a picture kept beside the test, and
// draws the same again after the fonts are shut down and started again.
//
// data/builtin_fonts_text.png was written once from this test's own output
// (builtin_fonts_text_actual.png in the build folder) after it had been
// inspected by eye: every line reads correctly in its font, on one
// baseline, evenly spaced and smoothed. When a change is meant to move
// pixels, inspect the new picture by eye before replacing the file.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/toolkit/golden_png.h"
#include "toolkit/drawing/port.h"
#include "toolkit/fonts/builtin_fonts.h"
#include "toolkit/fonts/font_bitmap.h"
#include "toolkit/fonts/font_cache.h"
#include "toolkit/fonts/type1_font.h"
#include "toolkit/foundation/file_ref.h"
#include "toolkit/foundation/resource_format.h"
#include "toolkit/foundation/stream.h"

namespace {

// The advance width of every named glyph in the source font's metrics file.
std::map<std::string, float> AdvancesByName() {
    std::map<std::string, float> out;
    std::ifstream in("/usr/share/fonts/type1/urw-base35/NimbusSans-Regular.afm");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("C ", 0) != 0) continue;
        std::istringstream fields(line);
        std::string word, name;
        float wx = -1;
        while (fields >> word) {
            if (word == "WX") fields >> wx;
            else if (word == "N") fields >> name;
        }
        if (!name.empty() && wx >= 0) out[name] = wx;
    }
    return out;
}

class BuiltInFonts : public ::testing::Test {
protected:
    void SetUp() override {
        GFont::ShutdownFonts();
        GRegisterBuiltInFonts();
        ASSERT_TRUE(GRegisterStartupFonts(ids));
    }
    void TearDown() override { GFont::ShutdownFonts(); }
    GStartupFonts ids;
};

TEST_F(BuiltInFonts, StartUpFindsBothByNameWithTheirChecksums) {
    ASSERT_GT(ids.bitmap, 0);
    ASSERT_GT(ids.type1, ids.bitmap);
    const GRP<GFont> bitmap = GFontCache::Instance()->Find("arial");
    const GRP<GFont> type1 = GFontCache::Instance()->Find("u004322t");
    ASSERT_TRUE(bitmap && type1);
    EXPECT_EQ(bitmap->GetKind(), GFont::kKindBitmap);
    EXPECT_EQ(type1->GetKind(), GFont::kKindType1);
    EXPECT_EQ(GFontCache::Instance()->Find(ids.bitmap).Get(), bitmap.Get());
    EXPECT_EQ(GFontCache::Instance()->Find(ids.type1).Get(), type1.Get());
    for (const GResFormat* record : {&GBuiltInBitmapFont(), &GBuiltInType1Font()})
        EXPECT_EQ(record->GetChecksum(), GCalcCRC(record->GetData(), record->GetLength())) << record->GetName();

    // The bitmap font has every size it was rendered at, and each printable
    // glyph's rectangle lies inside its strip with room for its width.
    const auto& sizes = static_cast<GFontBitmap*>(bitmap.Get())->Sizes();
    for (int pixels : {9, 10, 11, 12, 13, 14, 16, 18, 20, 24}) {
        ASSERT_TRUE(sizes.count(pixels)) << pixels;
        const GFontBitmap::Size& size = sizes.at(pixels);
        ASSERT_TRUE(size.strip);
        for (int code = 33; code < 127; ++code) {
            const GFontBitmap::Glyph& g = size.glyphs[code];
            EXPECT_GT(g.width, 0) << pixels << " " << char(code);
            EXPECT_EQ(g.strip.right - g.strip.left, g.width) << pixels << " " << char(code);
            EXPECT_GE(g.strip.left, 0);
            EXPECT_LE(g.strip.right, size.strip->GetWidth());
            EXPECT_EQ(g.strip.bottom, size.strip->GetHeight());
        }
        EXPECT_GT(size.glyphs[' '].Advance(), 0) << pixels;
    }
}

TEST_F(BuiltInFonts, EveryTypeOneGlyphMatchesTheSourceMetrics) {
    auto* font = static_cast<GFontType1*>(GFontCache::Instance()->Find(ids.type1).Get());
    ASSERT_NE(font, nullptr);
    const auto advances = AdvancesByName();
    ASSERT_GT(advances.size(), 300u);
    int compared = 0;
    for (int code = 32; code < 256; ++code) {
        GType1Glyph& glyph = *font->GetGlyph(code);
        const auto known = advances.find(glyph.GetName());
        if (known == advances.end()) continue;
        ++compared;
        EXPECT_TRUE(font->HasGlyph(code)) << glyph.GetName();
        // The advance ends at the width from the glyph's origin.
        EXPECT_NEAR(glyph.advanceEnd - font->GetMetrics().boxLeft, known->second, 0.5f) << glyph.GetName();
    }
    // All of ASCII and most of the upper half carry names the font has.
    EXPECT_GT(compared, 190);
}

// The outline font is the standard font that graph texts fall back on;
// they measure at their own size whether or not one was ever given to the
// font itself.
TEST_F(BuiltInFonts, TheOutlineFontIsAStandardFontAndMeasuresBeforeAnySizeIsSet) {
    EXPECT_EQ(GStandardFontId(kStandardOutlineFont), ids.type1);
    EXPECT_EQ(GStandardFontId(kStandardBitmapFont), ids.bitmap);
    EXPECT_EQ(GStandardFontId(6), 0);
    EXPECT_EQ(GStandardFontId(-1), 0);

    long id = 0;
    const GRP<GFont> fresh = GFont::LoadFromResource("u004322t", id);
    ASSERT_TRUE(fresh);
    auto* font = static_cast<GFontType1*>(fresh.Get());
    ASSERT_EQ(font->GetTextSize(), 0.0f);
    GGeoPoint<float> extent{0, 0};
    ASSERT_TRUE(font->GetTextExtend("l", extent, 9));
    // Font units scaled so that a line is the asked size high.
    const float line = font->GetLineHeight();
    GType1Glyph& glyph = *font->GetGlyph('l');
    EXPECT_NEAR(extent.x, (glyph.advanceEnd - glyph.leftEdge) * 9 / line, 1e-4f);
    EXPECT_NEAR(extent.y, std::max(line, glyph.GetBounds().bottom) * 9 / line, 1e-4f);
    EXPECT_GE(extent.y, 9.0f);
}

TEST_F(BuiltInFonts, TextMatchesTheKeptPicture) {
    constexpr long kWidth = 260, kHeight = 110;
    GRP<GImage> image = GImage::CreateBlank(kWidth, kHeight, kPixelFormatARGB);
    GRP<GPort> port = GPort::CreateForImage(image);
    port->Clear(GRGB(255, 255, 255, 255));
    port->GIText::SetAlignment(kAlignTopLeft);
    struct Line {
        long font;
        float size;
        GRGB colour;
        const char* text;
    };
    const Line lines[] = {
        {ids.bitmap, 9, GRGB(255, 0, 0, 0), "Track 12 (Index 3) 04:32:17"},
        {ids.bitmap, 12, GRGB(255, 20, 30, 120), "Gain -0.5 dB, Ratio 4:1"},
        {ids.bitmap, 20, GRGB(255, 0, 0, 0), "Senvola @ 96 kHz"},
        {ids.type1, 12, GRGB(255, 0, 0, 0), "Threshold & Release: 120 ms?"},
        {ids.type1, 22, GRGB(255, 120, 20, 30), "Mastering {AVWay}"},
    };
    float top = 2;
    for (const Line& line : lines) {
        port->GIText::SetFont(line.font);
        port->GIText::SetColor(line.colour);
        port->GIText::SetSize(line.size);
        port->DrawText({4, top, kWidth - 4.0f, top + line.size + 8}, {0, 0}, line.text);
        top += line.size + 7;
    }

    const std::vector<uint8_t> actual = golden_png::ToRGBA(*image);
    golden_png::WritePng(std::string(SENVOLA_BINARY_DIR) + "/builtin_fonts_text_actual.png", actual, kWidth, kHeight);
    std::vector<uint8_t> expected;
    long width = 0, height = 0;
    ASSERT_TRUE(golden_png::ReadPng(std::string(SENVOLA_SOURCE_DIR) + "/tests/toolkit/fonts/data/builtin_fonts_text.png",
                                    expected, width, height));
    ASSERT_EQ(width, kWidth);
    ASSERT_EQ(height, kHeight);
    long differing = 0, first = -1;
    for (size_t i = 0; i < actual.size(); i += 4) {
        if (std::equal(actual.begin() + i, actual.begin() + i + 4, expected.begin() + i)) continue;
        if (first < 0) first = static_cast<long>(i / 4);
        ++differing;
    }
    EXPECT_EQ(differing, 0) << "first at x " << first % kWidth << ", y " << first / kWidth;
}

// GTextArea is where a view must redraw to wipe a text it drew: every pixel
// the text touches lies inside it, whatever the box, alignment and font,
// also where the letters reach past a box shorter than they are.
TEST_F(BuiltInFonts, TextDrawsOnlyInsideItsTextArea) {
    constexpr long kWidth = 160, kHeight = 60;
    struct Case {
        long font;
        float size;
        long alignment;
        GGeoRect<float> box;
        const char* text;
    };
    const Case cases[] = {
        {ids.type1, 11, kAlignTopLeft, {20, 20, 129, 32}, "maj chord"},
        {ids.type1, 11, kAlignTopLeft, {20, 20, 129, 32}, "user scale"},
        {ids.type1, 11, kAlignBottomRight, {20, 20, 60, 32}, "jpgqy|"},
        {ids.type1, 22, kAlignCentre, {40, 24, 120, 36}, "{AVWay} fff"},
        {ids.type1, 9, kAlignTopCentre, {70, 10, 90, 16}, "Wj"},
        {ids.bitmap, 12, kAlignTopLeft, {20, 20, 129, 30}, "Gain, Ratio: jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        GRP<GImage> image = GImage::CreateBlank(kWidth, kHeight, kPixelFormatARGB);
        image->Fill(GRGB(0, 0, 0, 0));
        GRP<GPort> port = GPort::CreateForImage(image);
        port->GIText::SetFont(c.font);
        port->GIText::SetSize(c.size);
        port->GIText::SetAlignment(c.alignment);
        port->GIText::SetColor(GRGB(255, 0, 0, 0));
        port->GIFill::SetColor(GRGB(255, 0, 0, 0));
        // Before the drawing, which leaves the glyphs' attributes in the port.
        const GGeoRect<float> area = GTextArea(*port, c.box, {0, 0}, c.text);
        port->DrawText(c.box, {0, 0}, c.text);
        ASSERT_FALSE(area.IsEmpty());
        long touched = 0, outside = 0, below = 0;
        for (long y = 0; y < kHeight; ++y)
            for (long x = 0; x < kWidth; ++x) {
                GRGB pixel;
                if (!image->GetPixel(x, y, pixel) || pixel.a == 0) continue;
                ++touched;
                outside += x < area.left || x >= area.right || y < area.top || y >= area.bottom;
                below += y >= c.box.bottom;
            }
        EXPECT_GT(touched, 10) << "no text drawn";
        EXPECT_EQ(outside, 0) << "pixels outside (" << area.left << ", " << area.top << ", " << area.right << ", "
                              << area.bottom << ")";
        // Where letters do reach past the box, the area says so.
        if (below > 0) EXPECT_GT(area.bottom, c.box.bottom);
    }
}

// The drawing test's lines, in the start-up fonts, into a fresh image.
std::vector<uint8_t> DrawLines(const GStartupFonts& ids) {
    GRP<GImage> image = GImage::CreateBlank(200, 60, kPixelFormatARGB);
    GRP<GPort> port = GPort::CreateForImage(image);
    port->Clear(GRGB(255, 255, 255, 255));
    port->GIText::SetAlignment(kAlignTopLeft);
    port->GIText::SetColor(GRGB(255, 0, 0, 0));
    port->GIText::SetFont(ids.bitmap);
    port->GIText::SetSize(11);
    port->DrawText({2, 2, 198, 20}, {0, 0}, "Gain -12 dB, Softknee");
    port->GIText::SetFont(ids.type1);
    port->GIText::SetSize(16);
    port->DrawText({2, 22, 198, 58}, {0, 0}, "Choice: One {Two} Three?");
    return golden_png::ToRGBA(*image);
}

TEST_F(BuiltInFonts, RestartedFontsDrawTheSameAndLeaveNothingBehind) {
    const std::vector<uint8_t> first = DrawLines(ids);
    GRP<GFont> type1 = GFontCache::Instance()->Find(ids.type1);
    ASSERT_TRUE(type1);
    GFont::ShutdownFonts();
    EXPECT_FALSE(GFontCache::Exists());
    EXPECT_EQ(type1->GetRefCount(), 1);  // ours only: the cache let go
    type1.Reset();

    GRegisterBuiltInFonts();
    GStartupFonts again;
    ASSERT_TRUE(GRegisterStartupFonts(again));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(again.system[i], ids.system[i]);
    EXPECT_EQ(again.bitmap, ids.bitmap);
    EXPECT_EQ(again.type1, ids.type1);
    EXPECT_EQ(DrawLines(again), first);
}

// Glyph paths are built on demand, in code order whatever order they are
// asked for in, since the charstring interpreter's state carries from one
// glyph to the next. Against the same record read from a file, with every
// glyph built at once before any is looked at.
TEST_F(BuiltInFonts, TypeOneGlyphsAreTheSameInWhateverOrderTheyAreAskedFor) {
    auto* lazy = static_cast<GFontType1*>(GFontCache::Instance()->Find(ids.type1).Get());
    ASSERT_NE(lazy, nullptr);
    const GResFormat& record = GBuiltInType1Font();
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("toolkit-builtin-type1-" + std::to_string(::getpid()));
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(record.GetData()), static_cast<std::streamsize>(record.GetLength()));
    GFontType1 eager;
    const bool loaded = eager.LoadFromFile(GFileRef(file));
    std::filesystem::remove(file);
    ASSERT_TRUE(loaded);
    eager.GetGlyph(255);

    std::vector<int> order;
    for (unsigned char c : std::string("x~ A\xe9!z")) order.push_back(c);
    for (int code = 255; code >= 32; --code) order.push_back(code);
    for (int code : order) {
        const GType1Glyph& a = *lazy->GetGlyph(code);
        const GType1Glyph& b = *eager.GetGlyph(code);
        EXPECT_EQ(lazy->HasGlyph(code), eager.HasGlyph(code)) << code;
        EXPECT_EQ(a.GetName(), b.GetName()) << code;
        EXPECT_EQ(a.Contours(), b.Contours()) << code;
        EXPECT_EQ(a.leftEdge, b.leftEdge) << code;
        EXPECT_EQ(a.advanceEnd, b.advanceEnd) << code;
    }
    EXPECT_EQ(lazy->GetLineHeight(), eager.GetLineHeight());
    EXPECT_EQ(lazy->GetMetrics().xHeight, eager.GetMetrics().xHeight);
    EXPECT_EQ(lazy->GetMetrics().descenderLine, eager.GetMetrics().descenderLine);
}

}  // namespace

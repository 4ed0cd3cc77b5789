// The Type 1 reader and glyphs against a free font from the fonts-urw-base35
// package, checked against an independent decoding in Python
// (type1_fixture.py) and against the font's own AFM metrics, and against
// small synthetic programs for the cases a real font does not show.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "tests/toolkit/fonts/type1_fixtures.h"
#include "toolkit/fonts/type1_font.h"
#include "toolkit/fonts/type1_reader.h"
#include "toolkit/foundation/file_ref.h"
#include "toolkit/foundation/stream.h"

namespace {

using namespace type1_fixtures;
namespace fs = std::filesystem;

std::map<std::string, std::string> DecodedFacts(std::map<std::string, std::pair<int, int>>& glyphs) {
    std::map<std::string, std::string> facts;
    std::ifstream in(Fixtures().path / "decoded.txt");
    std::string key, rest;
    while (in >> key) {
        if (key == "glyph") {
            std::string name;
            int sbx, wx;
            in >> name >> sbx >> wx;
            glyphs[name] = {sbx, wx};
        } else {
            in >> rest;
            facts[key] = rest;
        }
    }
    return facts;
}

class FreeType1Font : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(FontFile())) GTEST_SKIP() << "fonts-urw-base35 is not installed";
        ASSERT_TRUE(fs::exists(Fixtures().path / "font.pfb")) << "the fixtures need python3";
        ASSERT_TRUE(font.LoadFromFile(GFileRef(Fixtures().path / "font.pfb")));
    }
    GFontType1 font;
};

TEST_F(FreeType1Font, ReadsNamesAndCountsOfTheDictionary) {
    EXPECT_EQ(font.GetPostScriptName(), "NimbusSans-Regular");
    EXPECT_EQ(font.GetFamilyName(), "Nimbus Sans");
    EXPECT_EQ(font.GetFullName(), "Nimbus Sans");
    EXPECT_EQ(font.GetVersion(), "1.00");
    EXPECT_EQ(font.GetWeight(), "Regular");
    EXPECT_EQ(font.GetCopyright(), "Copyright (URW)++,Copyright 2014 by (URW)++ Design & Development");
    EXPECT_EQ(font.GetVendor(), "URW");
    EXPECT_EQ(font.GetMaker(), "Adobe Systems Inc.");
    EXPECT_EQ(font.GetFormat(), "Postcript Type I Font");
    EXPECT_FALSE(font.IsFixedPitch());
    EXPECT_EQ(font.GetItalicAngle(), 0.0f);
    EXPECT_EQ(font.GetMetrics().boxLeft, 210);
    EXPECT_EQ(font.GetMetrics().boxTop, 1075);

    std::map<std::string, std::pair<int, int>> glyphs;
    const auto facts = DecodedFacts(glyphs);
    EXPECT_EQ(std::to_string(font.GetSubrCount()), facts.at("subrs"));
    // Only charstrings whose names the toolkit's table knows are kept: the
    // ones of the codes 32..255 and the seven named codes below 32.
    std::set<std::string> known = {"Eth", "Scaron", "scaron", "Thorn", "thorn", "Zcaron", "zcaron"};
    for (int code = 32; code < 256; ++code)
        if (!font.GetGlyph(code)->GetName().empty()) known.insert(font.GetGlyph(code)->GetName());
    int expected = 0;
    for (const auto& entry : glyphs) expected += known.count(entry.first) ? 1 : 0;
    EXPECT_GT(std::stoi(facts.at("charstrings")), expected);
    EXPECT_EQ(font.GetCharStringCount(), expected);
}

TEST_F(FreeType1Font, DecryptionAgreesWithTheIndependentDecoding) {
    std::map<std::string, std::pair<int, int>> glyphs;
    const auto facts = DecodedFacts(glyphs);

    // eexec: the first bytes of the private part.
    const std::vector<uint8_t> file = ReadFile(FontFile());
    const std::string text(file.begin(), file.end());
    size_t start = text.find("eexec") + 5;
    while (text[start] == '\r' || text[start] == '\n') ++start;
    std::vector<uint8_t> part(file.begin() + static_cast<long>(start), file.begin() + static_cast<long>(start) + 32);
    GType1Decrypt(part.data(), part.size(), kType1EexecKey);
    std::ostringstream hex;
    for (uint8_t b : part) hex << std::hex << (b >> 4) << (b & 15);
    EXPECT_EQ(hex.str(), facts.at("eexec"));

    // Charstrings: every glyph's hsbw gives its advance.
    int compared = 0;
    for (int code = 32; code < 256; ++code) {
        GType1Glyph& glyph = *font.GetGlyph(code);
        const auto found = glyphs.find(glyph.GetName());
        if (found == glyphs.end() || !font.HasGlyph(code)) continue;
        const auto [sbx, wx] = found->second;
        EXPECT_EQ(glyph.Advance(), static_cast<float>(wx - std::min(sbx, 0))) << glyph.GetName();
        ++compared;
    }
    EXPECT_GT(compared, 150);
}

TEST_F(FreeType1Font, GlyphOutlinesFitTheAfmBoxes) {
    const auto afm = ReadAfm(AfmFile());
    const float left = font.GetMetrics().boxLeft, top = font.GetMetrics().boxTop;
    for (char c : std::string("AHOSagjlox&@8?")) {
        const AfmChar& m = afm.at(static_cast<unsigned char>(c));
        GType1Glyph& glyph = *font.GetGlyph(static_cast<unsigned char>(c));
        const GGeoRect<float>& b = glyph.GetBounds();
        // Glyph space: x moved right by |llx|, y down from the box top.
        EXPECT_NEAR(b.left, left + m.llx, 1.5f) << c;
        EXPECT_NEAR(b.right, left + m.urx, 1.5f) << c;
        EXPECT_NEAR(b.top, top - m.ury, 1.5f) << c;
        EXPECT_NEAR(b.bottom, top - m.lly, 1.5f) << c;
        // A glyph reaching left of its origin ("j") advances by that much more.
        if (m.llx >= 0) {
            EXPECT_EQ(glyph.Advance(), m.wx) << c;
        }
    }
    // Without heights in the dictionary they come from the glyphs "x", "l"
    // and "j": x height 524, ascender 729, descender -218 in the AFM.
    const auto& metrics = font.GetMetrics();
    EXPECT_EQ(metrics.xHeight, 524);
    EXPECT_EQ(metrics.ascender, 729);
    EXPECT_EQ(metrics.descender, -218);
    EXPECT_EQ(font.GetLineHeight(), (1075 + 218 + 16) - (1075 - 729));
}

TEST_F(FreeType1Font, MeasuresTextFromTheAdvanceWidths) {
    const auto afm = ReadAfm(AfmFile());
    font.SetSize(24);
    EXPECT_FLOAT_EQ(font.OnLineHeight(), 24);
    const std::string text = "Senvola, 1-2 (AV)";
    float units = 0;
    for (char c : text) units += afm.at(static_cast<unsigned char>(c)).wx;
    GGeoPoint<float> extent;
    ASSERT_TRUE(font.GetTextExtend(text.c_str(), extent, 0));
    EXPECT_NEAR(extent.x, units * 24 / font.GetLineHeight(), 1e-3);
    // With an explicit size the line height is the unit.
    ASSERT_TRUE(font.GetTextExtend(text.c_str(), extent, 48));
    EXPECT_NEAR(extent.x, units * 48 / font.GetLineHeight(), 1e-3);
    EXPECT_GE(extent.y, 48);
    // Bytes 128..255 are not drawn and take no room.
    ASSERT_TRUE(font.GetTextExtend("\xe9\xfc", extent, 0));
    EXPECT_EQ(extent.x, 0);
    EXPECT_FLOAT_EQ(extent.y, 24);
    EXPECT_FALSE(font.GetTextExtend("", extent, 0));
}

TEST(Type1Wrappers, PlainTextAndDamagedSegmentsAreRefused) {
    if (!fs::exists(FontFile())) GTEST_SKIP() << "fonts-urw-base35 is not installed";
    GFontType1 font;
    // The .t1 file itself has no wrapper before "%!".
    EXPECT_FALSE(font.LoadFromFile(GFileRef(FontFile())));
    const std::vector<uint8_t> pfb = ReadFile(Fixtures().path / "font.pfb");
    ASSERT_TRUE(font.ReadProgram(pfb.data(), pfb.size()));
    std::vector<uint8_t> cut(pfb.begin(), pfb.begin() + static_cast<long>(pfb.size() / 2));
    EXPECT_FALSE(font.ReadProgram(cut.data(), cut.size()));
    EXPECT_FALSE(font.HasGlyph('A'));
    std::vector<uint8_t> longer = pfb;
    longer[5] = 0x7F;  // a text segment far longer than the file
    EXPECT_FALSE(font.ReadProgram(longer.data(), longer.size()));
}

// ---- Synthetic programs ----

std::string Program(const std::string& encoding, const std::string& charStrings, const std::string& extra = "") {
    return "%!PS-AdobeFont-1.0: Test 1\n/FontName /Test def\n/Notice (Made by Bitstream (tests)) def\n"
           "/FontBBox {-100 -200 900 800} readonly def\n" +
           encoding + extra + "\n/Private 8 dict dup begin /lenIV 4 def\n/CharStrings 6 dict dup begin\n" +
           charStrings + "end\nend\n";
}

GFontType1& Read(GFontType1& font, const std::string& program) {
    const std::vector<uint8_t> data = Segments(program);
    EXPECT_TRUE(font.ReadProgram(data.data(), data.size()));
    return font;
}

constexpr int kHsbw = 13, kRmoveto = 21, kRlineto = 5, kClosepath = 9, kEndchar = 14, kSeac = 32 + 6;

std::vector<std::vector<int>> Square(int sbx, int wx, int side) {
    return {{sbx, wx, kHsbw}, {0, 0, kRmoveto},   {side, 0, kRlineto}, {0, side, kRlineto},
            {-side, 0, kRlineto}, {kClosepath}, {kEndchar}};
}

TEST(Type1Synthetic, EncodingUnknownNamesSpacesAndSideBearings) {
    const std::string charStrings = CharString("B", Square(50, 600, 300)) +
                                    CharString("nosuchglyph", Square(0, 100, 10)) +
                                    CharString("space", {{0, 250, kHsbw}, {kEndchar}}) +
                                    CharString("C", Square(-40, 500, 200));
    GFontType1 font;
    Read(font, Program("/Encoding 256 array 0 1 255 {1 index exch /.notdef put} for\n"
                       "dup 65 /B put dup 32 /space put dup 67 /C put readonly def",
                       charStrings, "\n/Ascender 700 def /Descender -150 def\nStartKernPairs 1 KPX A B -20 EndKernPairs"));
    EXPECT_EQ(font.GetVendor(), "Bitstream Corp.");
    // Code 65 draws the glyph named "B"; the unknown name disturbed nothing.
    ASSERT_TRUE(font.HasGlyph(65));
    EXPECT_FALSE(font.HasGlyph(66));
    EXPECT_EQ(font.GetCharStringCount(), 3);
    const GGeoRect<float>& b = font.GetGlyph(65)->GetBounds();
    EXPECT_EQ(b.left, 100 + 50);
    EXPECT_EQ(b.bottom, 800);
    EXPECT_EQ(b.right, 100 + 50 + 300);
    EXPECT_EQ(b.top, 800 - 300);
    EXPECT_EQ(font.GetGlyph(65)->Advance(), 600);
    // A space: no path, an advance of wx.
    EXPECT_TRUE(font.GetGlyph(32)->IsEmpty());
    EXPECT_EQ(font.GetGlyph(32)->Advance(), 250);
    // A negative side bearing widens the advance: wx - sbx.
    EXPECT_EQ(font.GetGlyph(67)->leftEdge, 100 - 40);
    EXPECT_EQ(font.GetGlyph(67)->advanceEnd, 100 + 500);
    EXPECT_EQ(font.GetGlyph(67)->Advance(), 540);
    // Heights from the dictionary: no derivation from glyphs.
    EXPECT_EQ(font.GetMetrics().ascender, 700);
    EXPECT_EQ(font.GetLineHeight(), (800 + 150 + 16) - (800 - 700));
    font.SetSize(12);
    EXPECT_FLOAT_EQ(font.OnLineHeight(), 12);
}

TEST(Type1Synthetic, AccentedCharacterHoldsBothOutlines) {
    // seac with the standard codes of "A" (65) and "acute" (194): the
    // accent is placed 100 right and 500 up.
    const std::string charStrings = CharString("A", Square(0, 600, 400)) +
                                    CharString("acute", Square(0, 300, 100)) +
                                    CharString("Aacute", {{0, 600, kHsbw}, {0, 100, 500, 65, 194, kSeac}});
    GFontType1 font;
    Read(font, Program("/Encoding StandardEncoding def", charStrings));
    ASSERT_TRUE(font.HasGlyph(200));  // "Aacute" is toolkit code 200
    const GType1Glyph& glyph = *font.GetGlyph(200);
    ASSERT_EQ(glyph.Contours().size(), 2u);
    GType1Glyph copy = glyph;
    const GGeoRect<float>& b = copy.GetBounds();
    EXPECT_EQ(b.left, 100);
    EXPECT_EQ(b.right, 100 + 400);
    EXPECT_EQ(b.top, 800 - 600);  // the accent's top: 500 up plus its own 100
    EXPECT_EQ(b.bottom, 800);
    EXPECT_EQ(glyph.Advance(), 600);
}

void ExpectBounds(GType1Glyph& glyph, const GGeoRect<float>& expected) {
    const GGeoRect<float>& b = glyph.GetBounds();
    EXPECT_EQ(b.left, expected.left);
    EXPECT_EQ(b.top, expected.top);
    EXPECT_EQ(b.right, expected.right);
    EXPECT_EQ(b.bottom, expected.bottom);
}

// The box of the points is kept between changes of the outline, through the
// transforms text gives each glyph it draws.
TEST(Type1Glyph, BoundsFollowTheContoursAsTheyChange) {
    GType1Glyph glyph;
    glyph.AddMoveTo({10, 20});
    glyph.AddLineTo({110, 20});
    glyph.AddLineTo({60, 220});
    glyph.ClosePath();
    ExpectBounds(glyph, {10, 20, 110, 220});
    GMatrix3 placement;
    placement.Translate(3.5f, 7.25f);
    placement.Scale(0.02f, 0.02f);
    glyph.ResetTransform(false);
    glyph.Transform(placement, true);
    ExpectBounds(glyph, {10, 20, 110, 220});

    glyph.AddMoveTo({-30, 250});
    glyph.AddLineTo({0, 300});
    ExpectBounds(glyph, {-30, 20, 110, 300});
    glyph.Clear();
    ExpectBounds(glyph, {0, 0, 0, 0});
    glyph.AddLineTo({200, 230});
    glyph.AddLineTo({210, 200});
    ExpectBounds(glyph, {200, 200, 210, 230});
}

TEST(Type1Synthetic, SelfCallingSubroutineStops) {
    // Subroutine 0 calls itself; reading must end, with the glyph intact.
    const std::vector<uint8_t> plain = {0, 0, 0, 0, 139, 10, 11};  // 0 callsubr return
    const std::vector<uint8_t> cipher = Encrypt(plain, 4330);
    const std::string subrs = "/Subrs 1 array\ndup 0 " + std::to_string(cipher.size()) + " RD " +
                              std::string(cipher.begin(), cipher.end()) + " NP\nND\n";
    std::vector<std::vector<int>> square = Square(0, 500, 100);
    square.insert(square.begin() + 1, {0, 10});  // 0 callsubr
    GFontType1 font;
    Read(font, Program("", CharString("A", square), "\n" + subrs));
    EXPECT_EQ(font.GetGlyph('A')->Contours().size(), 1u);
}

TEST(Type1Synthetic, GlyphsAskedForOutOfOrderKeepTheStateCarriedBetweenThem) {
    // "A" never ends: its width stays set, so the hsbw of "B", the next
    // glyph in code order, gives B no width of its own. "C" starts after
    // B's endchar as usual.
    std::vector<std::vector<int>> unended = Square(0, 600, 100);
    unended.pop_back();
    const std::string charStrings = CharString("A", unended) + CharString("B", Square(50, 900, 200)) +
                                    CharString("C", Square(0, 500, 300));
    const std::string program = Program("/Encoding StandardEncoding def", charStrings);
    GFontType1 asked, inOrder;
    Read(asked, program);
    Read(inOrder, program);
    inOrder.GetGlyph(255);  // every glyph, in code order, before any is looked at

    EXPECT_EQ(asked.GetGlyph('B')->Advance(), 0);
    EXPECT_EQ(asked.GetGlyph('C')->Advance(), 500);
    EXPECT_EQ(asked.GetGlyph('A')->Advance(), 600);
    for (int code : {'A', 'B', 'C'}) {
        EXPECT_EQ(asked.GetGlyph(code)->Contours(), inOrder.GetGlyph(code)->Contours()) << char(code);
        EXPECT_EQ(asked.GetGlyph(code)->leftEdge, inOrder.GetGlyph(code)->leftEdge) << char(code);
        EXPECT_EQ(asked.GetGlyph(code)->advanceEnd, inOrder.GetGlyph(code)->advanceEnd) << char(code);
    }
}

TEST(Type1Tokenizer, RadixNumbersStringsAndKeywords) {
    GFontType1 font;
    const std::string text = "8#17 16#1F -2.5e1 (a (b) c) /RD -| |- foo % comment\n/Name";
    GType1Reader reader(font, std::vector<uint8_t>(text.begin(), text.end()));
    ASSERT_EQ(reader.Next(), GType1Reader::kNumber);
    EXPECT_EQ(reader.Number(), 15);
    ASSERT_EQ(reader.Next(), GType1Reader::kNumber);
    EXPECT_EQ(reader.Number(), 31);
    ASSERT_EQ(reader.Next(), GType1Reader::kNumber);
    EXPECT_EQ(reader.Number(), -25);
    ASSERT_EQ(reader.Next(), GType1Reader::kString);
    EXPECT_EQ(reader.Text(), "a (b) c");
    EXPECT_EQ(reader.Next(), GType1Reader::kRD);
    EXPECT_EQ(reader.Next(), GType1Reader::kRD);
    EXPECT_EQ(reader.Next(), GType1Reader::kND);
    EXPECT_EQ(reader.Next(), GType1Reader::kUnknownWord);
    EXPECT_EQ(reader.Next(), GType1Reader::kName);
    EXPECT_EQ(reader.Text(), "Name");
    EXPECT_EQ(reader.Next(), GType1Reader::kEnd);
}

}  // namespace

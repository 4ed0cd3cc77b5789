// Glyph fills painted from kept coverage runs come out byte for byte as
// the same fills rasterised afresh: text drawn again where it was, a
// fraction of a pixel or a whole pixel away, in another colour, size or
// image; a glyph whose outline changed after it was drawn; a gradient fill.
// The store of runs stays within its bound.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/toolkit/golden_png.h"
#include "toolkit/drawing/gradient.h"
#include "toolkit/drawing/port.h"
#include "toolkit/drawing/rasterizer.h"
#include "toolkit/fonts/builtin_fonts.h"
#include "toolkit/fonts/font_cache.h"
#include "toolkit/fonts/glyph_run_cache.h"
#include "toolkit/fonts/type1_glyph.h"

namespace {

const GRGB kWhite(255, 255, 255, 255);
const GRGB kBlack(255, 0, 0, 0);

// Turns kept coverage on or off for one scope, and on again after it.
class CoverageReuse {
public:
    explicit CoverageReuse(bool on) { GType1Glyph::reuseCoverage = on; }
    ~CoverageReuse() { GType1Glyph::reuseCoverage = true; }
};

std::vector<uint8_t> Blank(long width, long height) {
    GRP<GImage> image = GImage::CreateBlank(width, height, kPixelFormatARGB);
    GRP<GPort> port = GPort::CreateForImage(image);
    port->Clear(kWhite);
    return golden_png::ToRGBA(*image);
}

struct TextDraw {
    float x, y, size;
    GRGB colour;
    long width = 220, height = 70;
};

std::vector<uint8_t> DrawText(long font, const TextDraw& draw) {
    GRP<GImage> image = GImage::CreateBlank(draw.width, draw.height, kPixelFormatARGB);
    GRP<GPort> port = GPort::CreateForImage(image);
    port->Clear(kWhite);
    port->GIText::SetAlignment(kAlignTopLeft);
    port->GIText::SetFont(font);
    port->GIText::SetColor(draw.colour);
    port->GIText::SetSize(draw.size);
    port->DrawText({draw.x, draw.y, draw.x + 210, draw.y + draw.size + 8}, {0, 0}, "Gain {AVWay} -0.5 dB?");
    return golden_png::ToRGBA(*image);
}

class KeptGlyphCoverage : public ::testing::Test {
protected:
    void SetUp() override {
        GFont::ShutdownFonts();
        GRegisterBuiltInFonts();
        ASSERT_TRUE(GRegisterStartupFonts(ids));
        GGlyphRunCache::Instance().Clear();
    }
    void TearDown() override { GFont::ShutdownFonts(); }
    GStartupFonts ids;
};

// Each case draws its first text to fill the store, then its second with
// kept coverage and again rasterised afresh.
TEST_F(KeptGlyphCoverage, TextDrawsAsRasterisedAfresh) {
    const TextDraw at{4, 4, 18, kBlack};
    struct Case {
        const char* name;
        TextDraw first, second;
    };
    const Case cases[] = {
        {"the same text at the same place", at, at},
        {"a quarter pixel to the right", at, {4.25f, 4, 18, kBlack}},
        {"half a pixel down", at, {4, 4.5f, 18, kBlack}},
        {"a whole pixel right and down", at, {5, 5, 18, kBlack}},
        {"another colour", at, {4, 4, 18, GRGB(255, 200, 30, 60)}},
        {"a translucent colour", at, {4, 4, 18, GRGB(100, 0, 0, 255)}},
        {"another size", at, {4, 4, 19, kBlack}},
        {"small text, through the gamma table", {4, 4, 10, kBlack}, {4, 4, 10, kBlack}},
        {"large text", {4, 4, 44, kBlack, 480, 70}, {4, 4, 44, kBlack, 480, 70}},
        {"an image that cuts the text off", at, {4, 4, 18, kBlack, 60, 14}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GGlyphRunCache::Instance().Clear();
        DrawText(ids.type1, c.first);
        ASSERT_GT(GGlyphRunCache::Instance().FillCount(), 0u);
        const std::vector<uint8_t> kept = DrawText(ids.type1, c.second);
        std::vector<uint8_t> afresh;
        {
            CoverageReuse off(false);
            afresh = DrawText(ids.type1, c.second);
        }
        ASSERT_NE(afresh, Blank(c.second.width, c.second.height));
        EXPECT_EQ(kept, afresh);
    }
}

// A glyph of two squares placed at a fraction of a pixel, as text places
// its glyphs, filled black.
GType1Glyph TwoSquares() {
    GType1Glyph glyph;
    glyph.GIFill::SetColor(kBlack);
    for (float left : {0.0f, 500.0f}) {
        glyph.AddMoveTo({left, 0});
        glyph.AddLineTo({left + 400, 0});
        glyph.AddLineTo({left + 400, 400});
        glyph.AddLineTo({left, 400});
        glyph.ClosePath();
    }
    GMatrix3 placement;
    placement.Translate(3.3f, 2.6f);
    placement.Scale(0.03f, 0.03f);
    glyph.ResetTransform(false);
    glyph.Transform(placement, true);
    return glyph;
}

void AddTriangle(GType1Glyph& glyph) {
    glyph.AddMoveTo({100, 0});
    glyph.AddCurveTo({300, 100}, {500, 300}, {700, 800});
    glyph.AddLineTo({0, 800});
    glyph.ClosePath();
}

std::vector<uint8_t> DrawGlyph(GType1Glyph& glyph) {
    GRP<GImage> image = GImage::CreateBlank(40, 40, kPixelFormatARGB);
    GRP<GPort> port = GPort::CreateForImage(image);
    port->Clear(kWhite);
    glyph.DrawInPort(port.Get());
    return golden_png::ToRGBA(*image);
}

std::vector<uint8_t> DrawGlyphAfresh(GType1Glyph& glyph) {
    CoverageReuse off(false);
    return DrawGlyph(glyph);
}

TEST(KeptGlyphCoverageOfAnOutline, AChangedOutlineDrawsItsNewShape) {
    struct Case {
        const char* name;
        // Changes the glyph drawn, or a copy made after it was drawn; returns
        // the glyph to draw again at the same transform.
        GType1Glyph& (*change)(GType1Glyph& drawn, GType1Glyph& copy);
    };
    const Case cases[] = {
        {"cleared and given a new path",
         [](GType1Glyph& drawn, GType1Glyph&) -> GType1Glyph& {
             drawn.Clear();
             AddTriangle(drawn);
             return drawn;
         }},
        {"a copy given a further contour",
         [](GType1Glyph& drawn, GType1Glyph& copy) -> GType1Glyph& {
             copy = drawn;
             AddTriangle(copy);
             return copy;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GType1Glyph glyph = TwoSquares(), copy;
        const std::vector<uint8_t> before = DrawGlyph(glyph);
        ASSERT_NE(before, Blank(40, 40));
        GType1Glyph& changed = c.change(glyph, copy);
        const std::vector<uint8_t> kept = DrawGlyph(changed);
        EXPECT_NE(kept, before);
        EXPECT_EQ(kept, DrawGlyphAfresh(changed));
    }
}

// A gradient is laid over the bounds of the edges fed, which kept runs do
// not carry: such a fill still paints its gradient.
TEST(KeptGlyphCoverageOfAnOutline, AGradientFillPaintsItsGradient) {
    GType1Glyph glyph = TwoSquares();
    GRP<GGradient> gradient = GGradient::Create();
    gradient->SetStop(GRGB(255, 250, 20, 20), 0, 0.0f);
    gradient->SetStop(GRGB(255, 20, 20, 250), 1, 1.0f);
    gradient->SetType(kGradientHorizontal);
    glyph.GIFill::SetGradient(gradient);
    const std::vector<uint8_t> first = DrawGlyph(glyph);
    EXPECT_NE(first, Blank(40, 40));
    EXPECT_EQ(first, DrawGlyphAfresh(glyph));
    EXPECT_EQ(DrawGlyph(glyph), first);
}

TEST(GlyphRunCache, StaysWithinItsBoundOfFills) {
    GGlyphRunCache& cache = GGlyphRunCache::Instance();
    cache.Clear();
    GRasterizer rasterizer;
    const GMatrix3 identity;
    const uint64_t fills = GGlyphRunCache::kMaxFills + 10;
    for (uint64_t outline = 1; outline <= fills; ++outline)
        cache.Keep(GGlyphRunCache::MakeKey(outline, identity), rasterizer);
    EXPECT_LE(cache.FillCount(), GGlyphRunCache::kMaxFills);
    std::span<const GCoverageRun> runs;
    EXPECT_TRUE(cache.Find(GGlyphRunCache::MakeKey(fills, identity), runs));
    cache.Clear();
}

}  // namespace

// Bitmap fonts: the record written and read back through the resource
// loader, size selection, and where glyphs land when drawn and measured.

#include <gtest/gtest.h>

#include <vector>

#include "tests/toolkit/drawing/recording_port.h"
#include "toolkit/fonts/font_bitmap.h"
#include "toolkit/fonts/font_cache.h"
#include "toolkit/foundation/exceptions.h"
#include "toolkit/foundation/resource_format.h"
#include "toolkit/foundation/stream.h"

namespace {

// Glyph 'A' (lb 1, width 5, rb 2) and 'B' (lb 3, width 4, rb 1) in a strip
// per size; the strip of each size is as tall as the size.
GFontBitmap::Size MakeSize(int pixels) {
    GFontBitmap::Size size;
    size.metrics = {float(pixels), 1, 2, 3};
    size.glyphs['A'] = {1, 5, 2, {0, 0, 5, float(pixels)}};
    size.glyphs['B'] = {3, 4, 1, {5, 1, 9, float(pixels - 1)}};
    size.glyphs[200] = {7, 7, 7, {0, 0, 1, 1}};
    size.strip = GImage::CreateMask(10, pixels, kPixelFormatGray);
    for (long x = 0; x < 10; ++x) size.strip->SetPixel(x, 0, GRGB(255, uint8_t(x * 20), 0, 0), GMode());
    return size;
}

std::vector<uint8_t> Written(const GFontBitmap& font) {
    std::vector<uint8_t> bytes(1 << 16);
    GMemoryStream out(bytes.data(), static_cast<uint32_t>(bytes.size()), 1);
    font.Write(out);
    bytes.resize(out.GetPosition());
    return bytes;
}

std::vector<uint8_t> TwoSizeRecord() {
    GFontBitmap font;
    font.Sizes()[9] = MakeSize(9);
    font.Sizes()[12] = MakeSize(12);
    return Written(font);
}

class BitmapFont : public ::testing::Test {
protected:
    void SetUp() override {
        GFont::ShutdownFonts();
        bytes = TwoSizeRecord();
    }
    void TearDown() override { GFont::ShutdownFonts(); }
    GRP<GFont> Load(const char* name = "bitmap") {
        GResFormatFontBitmap record(name, 0, static_cast<uint32_t>(bytes.size()), bytes.data());
        return GFont::LoadFromResource(record, id);
    }
    std::vector<uint8_t> bytes;
    long id = -5;
};

TEST_F(BitmapFont, RecordRoundTripsThroughTheResourceLoader) {
    GRP<GFont> font = Load();
    ASSERT_TRUE(font);
    EXPECT_EQ(id, 1);
    EXPECT_EQ(font->GetKind(), GFont::kKindBitmap);
    EXPECT_EQ(font->GetFontName(), "bitmap");
    auto* bitmap = static_cast<GFontBitmap*>(font.Get());
    ASSERT_EQ(bitmap->Sizes().size(), 2u);
    const GFontBitmap::Size& twelve = bitmap->Sizes().at(12);
    EXPECT_EQ(twelve.metrics[0], 12);
    EXPECT_EQ(twelve.glyphs['B'].strip.top, 1);
    EXPECT_EQ(twelve.strip->GetHeight(), 12);
    const GFontBitmap::Size source = MakeSize(12);
    for (long x = 0; x < 10; ++x) {
        GRGB read, made;
        twelve.strip->GetPixel(x, 0, read);
        source.strip->GetPixel(x, 0, made);
        EXPECT_EQ(read, made) << x;
    }
    // Written again it gives the same bytes (the font id in its text part
    // aside, which registration set).
    bitmap->GIText::SetFont(0);
    EXPECT_EQ(Written(*bitmap), bytes);
}

TEST_F(BitmapFont, DamagedRecordsAreRefused) {
    struct Case {
        const char* what;
        size_t offset;  // from the end of the font header
        int32_t value;
    };
    // Header, then "fnbm", version, count, key, 4 metrics, first, end.
    std::vector<uint8_t> header;
    {
        GFontBitmap empty;
        std::vector<uint8_t> buffer(4096);
        GMemoryStream out(buffer.data(), 4096, 1);
        empty.WriteHeader(out);
        header.assign(buffer.begin(), buffer.begin() + out.GetPosition());
    }
    const Case cases[] = {{"tag", 0, 0x666E626E}, {"version", 4, 2},      {"first code 256", 32, 256},
                          {"end code 257", 36, 257}, {"negative count", 8, -1}};
    for (const Case& c : cases) {
        bytes = TwoSizeRecord();
        std::memcpy(bytes.data() + header.size() + c.offset, &c.value, 4);
        GFont::ShutdownFonts();
        id = -5;
        EXPECT_FALSE(Load()) << c.what;
        EXPECT_EQ(id, 0) << c.what;
    }
    bytes = TwoSizeRecord();
    bytes.resize(bytes.size() - 3);  // the last strip cut short
    EXPECT_FALSE(Load("short"));
    // A record of another type leaves the identifier alone.
    GResFormat image(kResTypeImage, GFourCC("png "), 0, "x", 0, 0, nullptr);
    id = 77;
    EXPECT_FALSE(GFont::LoadFromResource(image, id));
    EXPECT_EQ(id, 77);
}

TEST_F(BitmapFont, SizeSelection) {
    GRP<GFont> font = Load();
    ASSERT_TRUE(font);
    const struct {
        float requested, chosen;
    } cases[] = {{10, 9}, {8, 9}, {20, 12}, {12.4f, 12.4f}, {11, 9}, {1e30f, 12}};
    for (const auto& c : cases) {
        font->SetSize(c.requested);
        EXPECT_EQ(font->GetTextSize(), c.chosen) << c.requested;
    }
    // Drawing at 10.6 looks for 11, then 10, then 9.
    GGeoPoint<float> extent;
    ASSERT_TRUE(font->GetTextExtend("A", extent, 10.6f));
    EXPECT_EQ(extent.y, 9);
    EXPECT_FALSE(font->GetTextExtend("A", extent, 8));  // nothing at 8 or below
    // A size far above all present finds the largest at once.
    ASSERT_TRUE(font->GetTextExtend("A", extent, 3e9f));
    EXPECT_EQ(extent.y, 12);
}

TEST_F(BitmapFont, DrawsAndMeasuresByBearingsAndWidths) {
    GRP<GFont> font = Load();
    ASSERT_TRUE(font);
    font->SetSize(12);
    font->SetColor(GRGB(255, 10, 20, 30));
    RecordingPort port;
    font->Draw(&port, {100, 50}, "AB");
    ASSERT_EQ(port.images.size(), 2u);
    // The first glyph lands two left bearings right of the origin.
    EXPECT_EQ(port.images[0].x, 102);
    EXPECT_EQ(port.images[0].y, 50);
    EXPECT_EQ(port.images[0].w, 5);
    EXPECT_EQ(port.images[0].h, 12);
    EXPECT_EQ(port.images[1].x, 101 + 8 + 3);
    EXPECT_EQ(static_cast<GFontBitmap*>(font.Get())->Sizes().at(12).strip->GetKeyColour(), GRGB(255, 10, 20, 30));

    GGeoPoint<float> extent;
    ASSERT_TRUE(font->GetTextExtend("AB", extent, 0));
    EXPECT_EQ(extent.x, 1 + 8 + 8);
    EXPECT_EQ(extent.y, 12);

    // Codes 128 and above: skipped without moving the pen, and a leading
    // one adds no bearing.
    port.images.clear();
    font->Draw(&port, {0, 0}, "\xc8\xc8");
    EXPECT_TRUE(port.images.empty());
    ASSERT_TRUE(font->GetTextExtend("\xc8\xc8", extent, 0));
    EXPECT_EQ(extent.x, 0);
    EXPECT_EQ(extent.y, 0);
    font->Draw(&port, {0, 0}, "\xc8" "A");
    ASSERT_EQ(port.images.size(), 1u);
    EXPECT_EQ(port.images[0].x, 1);
}

TEST_F(BitmapFont, PortsDrawTextThroughTheCache) {
    ASSERT_TRUE(GFont::InitFonts());
    GRP<GFont> font = Load();
    ASSERT_TRUE(font);
    RecordingPort port(200, 100);
    port.GIText::SetFont(id);
    port.GIText::SetSize(12);
    port.GIText::SetAlignment(kAlignTopLeft);
    port.DrawText({10, 10, 190, 90}, {0, 0}, "AB");
    EXPECT_EQ(port.images.size(), 2u);
    port.images.clear();
    port.GIText::SetFont(99);  // no such font
    port.DrawText({10, 10, 190, 90}, {0, 0}, "AB");
    EXPECT_TRUE(port.images.empty());
}

}  // namespace

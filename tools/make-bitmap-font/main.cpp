// Renders the toolkit's built-in bitmap font: for each pixel size, the
// glyphs of codes 32 to 126 of a scalable font, anti-aliased, side by side
// in one grey strip with the baseline on a common row, written as the
// toolkit's bitmap font record (the font header, then the sizes).
//
//   senvola-make-bitmap-font <font file> <output> <size> [<size> ...]

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "toolkit/fonts/font_bitmap.h"
#include "toolkit/foundation/stream.h"

namespace {

constexpr int kFirstCode = 32;
constexpr int kEndCode = 127;
// One empty column between glyphs, so that a glyph's rectangle never takes
// in a neighbour's ink.
constexpr int kGap = 1;

struct Rendered {
    int leftBearing = 0;
    int advance = 0;
    int width = 0;
    int rows = 0;
    int top = 0;  // rows above the baseline
    std::vector<uint8_t> coverage;
};

bool Render(FT_Face face, int code, Rendered& out) {
    const FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(code));
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL) != 0) return false;
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return false;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    out.leftBearing = face->glyph->bitmap_left;
    out.advance = static_cast<int>((face->glyph->advance.x + 32) >> 6);
    out.width = static_cast<int>(bitmap.width);
    out.rows = static_cast<int>(bitmap.rows);
    out.top = face->glyph->bitmap_top;
    out.coverage.assign(size_t(out.width) * out.rows, 0);
    for (int y = 0; y < out.rows; ++y)
        for (int x = 0; x < out.width; ++x) out.coverage[size_t(y) * out.width + x] = bitmap.buffer[y * bitmap.pitch + x];
    return true;
}

// One size: the strip is as tall as the font's ascent plus descent at this
// size; every glyph rectangle spans its full height.
bool MakeSize(FT_Face face, int pixels, GFontBitmap::Size& size) {
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels)) != 0) return false;
    const int ascent = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
    const int descent = static_cast<int>((-face->size->metrics.descender + 63) >> 6);
    const int height = ascent + descent;
    std::vector<Rendered> glyphs(kEndCode - kFirstCode);
    int stripWidth = 0;
    for (int code = kFirstCode; code < kEndCode; ++code) {
        if (!Render(face, code, glyphs[code - kFirstCode])) return false;
        stripWidth += glyphs[code - kFirstCode].width + kGap;
    }
    size.strip = GImage::CreateMask(stripWidth, height, kPixelFormatGray);
    if (!size.strip) return false;
    size.metrics = {float(pixels), float(ascent), float(descent), float(height)};
    int left = 0;
    for (int code = kFirstCode; code < kEndCode; ++code) {
        const Rendered& glyph = glyphs[code - kFirstCode];
        for (int y = 0; y < glyph.rows; ++y) {
            const int row = ascent - glyph.top + y;
            if (row < 0 || row >= height) continue;
            for (int x = 0; x < glyph.width; ++x)
                *size.strip->GetPtr(left + x, row) = glyph.coverage[size_t(y) * glyph.width + x];
        }
        GFontBitmap::Glyph& record = size.glyphs[code];
        record.leftBearing = float(glyph.leftBearing);
        record.width = float(glyph.width);
        record.rightBearing = float(glyph.advance - glyph.leftBearing - glyph.width);
        record.strip = {float(left), 0, float(left + glyph.width), float(height)};
        left += glyph.width + kGap;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <font file> <output> <size> [<size> ...]\n", argv[0]);
        return 2;
    }
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, argv[1], 0, &face) != 0) {
        std::fprintf(stderr, "%s: cannot open the font %s\n", argv[0], argv[1]);
        return 1;
    }
    GFontBitmap font;
    for (int i = 3; i < argc; ++i) {
        const int pixels = std::atoi(argv[i]);
        if (pixels < 1 || pixels > 200 || !MakeSize(face, pixels, font.Sizes()[pixels])) {
            std::fprintf(stderr, "%s: cannot render size %s\n", argv[0], argv[i]);
            return 1;
        }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);

    std::vector<uint8_t> bytes(64u << 20);
    GMemoryStream stream(bytes.data(), static_cast<uint32_t>(bytes.size()), 1);
    font.Write(stream);
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(stream.GetPosition()));
    if (!out) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}

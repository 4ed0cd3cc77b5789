// Draws the images of one resource bundle from its manifest and writes them
// as PNG files named after the images. See README.md.
//
//   senvola-bundle-images <manifest> <output folder> [<labels>]

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "toolkit/drawing/image_port.h"
#include "toolkit/fonts/builtin_fonts.h"
#include "toolkit/fonts/font.h"
#include "toolkit/images/image.h"
#include "tools/bundle-images/artwork.h"
#include "tools/bundle-images/label_art.h"
#include "tools/bundle-images/labels.h"
#include "tools/bundle-images/manifest.h"

namespace {

namespace fs = std::filesystem;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    void Put(int x, int y, const GRGB& c) {
        uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = c.a;
    }
};

// The separator lines of a tile grid in the key colour GImage looks for.
void DrawKeyGrid(Picture& picture, const bundle_manifest::Row& row) {
    for (int c = 0; c <= row.columns; ++c)
        for (int y = 0; y < picture.height; ++y) picture.Put(c * (row.width + 1), y, kImageKeyColour);
    for (int r = 0; r <= row.rows; ++r)
        for (int x = 0; x < picture.width; ++x) picture.Put(x, r * (row.height + 1), kImageKeyColour);
}

bool DrawPicture(const bundle_manifest::Row& row, long font, GPortFont& fontObject, const std::vector<bundle_labels::Label>& labels,
                 Picture& picture, std::string& error) {
    picture.width = row.PictureWidth();
    picture.height = row.PictureHeight();
    picture.rgba.assign(static_cast<size_t>(picture.width) * picture.height * 4, 0);
    if (row.IsGrid()) DrawKeyGrid(picture, row);
    const int offset = row.IsGrid() ? 1 : 0;
    for (int line = 0; line < row.rows; ++line)
        for (int column = 0; column < row.columns; ++column) {
            GRP<GImage> tile = GImage::CreateBlank(row.width, row.height, kPixelFormatARGB);
            if (!tile) {
                error = "out of memory";
                return false;
            }
            // Made by the factory, which gives the port its clip: the whole tile.
            GRP<GPort> port = GPort::CreateForImage(tile);
            if (!port || !bundle_art::DrawTile(*port, {row, column, line, font}, error)) return false;
            if (!bundle_art::DrawControlLabels(*port, {row, column, line, font}, fontObject, labels, error)) return false;
            const int left = offset + column * (row.width + 1), top = offset + line * (row.height + 1);
            for (int y = 0; y < row.height; ++y)
                for (int x = 0; x < row.width; ++x) {
                    GRGB c;
                    tile->GetPixel(x, y, c);
                    // A tile never shows the key colour, or it would read as a separator.
                    if (c.r == kImageKeyColour.r && c.g == kImageKeyColour.g && c.b == kImageKeyColour.b) c.b = 254;
                    picture.Put(left + x, top + y, c);
                }
        }
    return true;
}

// Fixed settings and no time chunk, so the same picture gives the same bytes.
bool WritePng(const fs::path& file, const Picture& picture) {
    FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(out);
        return false;
    }
    png_init_io(png, out);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < picture.height; ++y)
        png_write_row(png, &picture.rgba[static_cast<size_t>(y) * picture.width * 4]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(out) == 0;
}

// A label for a name the manifest lacks, or for an image other than a
// background or a panel's plate of one tile,
// is a slip in the labels file that would otherwise vanish unseen.
bool LabelsNameBackgrounds(const std::vector<bundle_manifest::Row>& rows,
                           const std::vector<bundle_labels::Label>& labels, std::string& error) {
    for (const bundle_labels::Label& label : labels) {
        bool found = false;
        for (const bundle_manifest::Row& row : rows)
            if (row.name == label.background && (row.kind == "back" || row.kind == "plate") && !row.IsGrid()) found = true;
        if (!found) {
            error = "label line " + std::to_string(label.line) + ": " + label.background +
                    " is no one-tile background or plate of the manifest";
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: senvola-bundle-images <manifest> <output folder> [<labels>]\n");
        return 2;
    }
    std::vector<bundle_manifest::Row> rows;
    std::vector<bundle_labels::Label> labels;
    std::string error;
    if (!bundle_manifest::Read(argv[1], rows, error) || (argc == 4 && !bundle_labels::Read(argv[3], labels, error)) ||
        !LabelsNameBackgrounds(rows, labels, error)) {
        std::fprintf(stderr, "senvola-bundle-images: %s\n", error.c_str());
        return 1;
    }
    GRegisterBuiltInFonts();
    long font = 0;
    const GRP<GFont> held = GFont::InitFonts() ? GFont::LoadFromResource(GBuiltInBitmapFont(), font) : GRP<GFont>();
    if (!held) {
        std::fprintf(stderr, "senvola-bundle-images: the built-in font does not load\n");
        return 1;
    }
    const fs::path folder = argv[2];
    std::error_code ec;
    fs::create_directories(folder, ec);
    for (const bundle_manifest::Row& row : rows) {
        Picture picture;
        if (!DrawPicture(row, font, *held, labels, picture, error)) {
            std::fprintf(stderr, "senvola-bundle-images: %s:%d: %s: %s\n", argv[1], row.line, row.name.c_str(),
                         error.c_str());
            return 1;
        }
        // Written beside and renamed, so a failed run leaves no half picture.
        const fs::path file = folder / (row.name + ".png"), partial = folder / (row.name + ".png.part");
        if (!WritePng(partial, picture) || (fs::rename(partial, file, ec), ec)) {
            fs::remove(partial, ec);
            std::fprintf(stderr, "senvola-bundle-images: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    return 0;
}

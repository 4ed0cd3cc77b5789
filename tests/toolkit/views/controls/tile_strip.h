#pragma once
// Image strips made in the test: a tiled image whose every tile is one flat
// colour, so that a pixel of the screen tells which tile was drawn.

#include <cstdint>

#include "toolkit/images/image.h"

namespace button_test {

// Tile (column, row): red counts the column, green the row.
inline GRGB TileColour(long column, long row) {
    return GRGB(255, static_cast<uint8_t>(20 + 30 * column), static_cast<uint8_t>(40 + 100 * row), 200);
}

inline void FillRect(const GRP<GImage>& image, const GGeoRect<long>& r, const GRGB& colour) {
    for (long y = r.top; y < r.bottom; ++y) {
        for (long x = r.left; x < r.right; ++x) {
            uint8_t* p = image->GetPtr(x, y);
            p[0] = colour.a, p[1] = colour.r, p[2] = colour.g, p[3] = colour.b;
        }
    }
}

// columns x rows tiles of width x height framed by one-pixel lines of the
// key colour, as a tiled picture is laid out; tile (c, r) is colour(c, r).
template <typename Colour>
GRP<GImage> MakeStrip(long columns, long rows, long width, long height, Colour colour) {
    const long imageWidth = (width + 1) * columns + 1, imageHeight = (height + 1) * rows + 1;
    GRP<GImage> image = GImage::CreateBlank(imageWidth, imageHeight, kPixelFormatARGB);
    FillRect(image, {0, 0, imageWidth, imageHeight}, kImageKeyColour);
    image->SetTileGrid(columns, rows, width, height);
    for (long r = 0; r < rows; ++r) {
        for (long c = 0; c < columns; ++c) {
            GGeoRect<long> tile;
            image->GetTileRect(c, r, tile);
            FillRect(image, tile, colour(c, r));
        }
    }
    return image;
}

inline GRP<GImage> MakeStrip(long columns, long rows, long width, long height) {
    return MakeStrip(columns, rows, width, height, TileColour);
}

// A plain image of one colour.
inline GRP<GImage> MakeFlat(long width, long height, const GRGB& colour) {
    GRP<GImage> image = GImage::CreateBlank(width, height, kPixelFormatARGB);
    FillRect(image, {0, 0, width, height}, colour);
    return image;
}

inline GRGB PixelOf(const GRP<GImage>& image, long x, long y) {
    GRGB c;
    if (!image || !image->GetPixel(x, y, c)) return GRGB(0, 1, 2, 3);
    return c;
}

}  // namespace button_test

#include <ostream>

// Readable colours in failure messages.
inline void PrintTo(const GRGB& c, std::ostream* os) {
    *os << "(" << int(c.a) << ", " << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
}

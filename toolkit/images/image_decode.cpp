// Images made from a codec, and the tile grid that a picture announces by
// the key colour in its first pixel.

#include "toolkit/images/image.h"
#include "toolkit/images/image_file.h"

namespace {

struct SeparatorScan {
    long count = 0;
    long tileSize = 0;
};

bool IsKey(const GImage& image, long x, long y) {
    GRGB c(255, 0, 0, 0);  // outside the image: opaque black
    if (!image.GetPixel(x, y, c)) c = GRGB(255, 0, 0, 0);
    const GRGB& key = image.GetKeyColour();
    return c.r == key.r && c.g == key.g && c.b == key.b;
}

// Single key-coloured pixels along a line (row 1 or column 1): the lines
// that frame the tiles. The tile size is the gap between the first two.
SeparatorScan ScanLine(const GImage& image, bool alongRow) {
    SeparatorScan scan;
    const long length = alongRow ? image.GetWidth() : image.GetHeight();
    long afterFirst = 0;
    auto key = [&](long i) { return alongRow ? IsKey(image, i, 1) : IsKey(image, 1, i); };
    for (long i = 0; i < length; ++i) {
        if (!key(i) || key(i - 1) || key(i + 1)) continue;
        ++scan.count;
        if (scan.count == 1) afterFirst = i + 1;
        else if (scan.count == 2) scan.tileSize = i - afterFirst;
    }
    return scan;
}

}  // namespace

void GImage::DetectTileGrid() {
    if (format_ != kPixelFormatARGB || !IsKey(*this, 0, 0)) return;
    const SeparatorScan across = ScanLine(*this, true);
    const SeparatorScan down = ScanLine(*this, false);
    // A key-coloured corner without a frame of separators is just a picture.
    if (across.count < 2 || down.count < 2) return;
    SetTileGrid(across.count - 1, down.count - 1, across.tileSize, down.tileSize);
}

GRP<GImage> GImage::CreateFromDecoder(GImageFile& codec, long) {
    if (!codec.ReadHeader()) return {};
    int32_t format;
    switch (codec.GetBitsPerPixel()) {
    case 8: format = kPixelFormatGray; break;
    case 32: format = kPixelFormatARGB; break;
    default: return {};
    }
    GRP<GImage> image = CreateFromTInfo({codec.GetWidth(), codec.GetHeight(), format, std::string()});
    if (!image || !codec.Read(image.Get())) return {};
    image->DetectTileGrid();
    return image;
}

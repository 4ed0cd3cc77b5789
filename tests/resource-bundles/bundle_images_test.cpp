// The bundles' images as the toolkit reads them: found through the bundles
// the toolkit loads at start, decoded at the manifest's size and tile grid,
// knob pointers at the angle of their frame; and a contact sheet of them all.

#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <string>

#include "tests/resource-bundles/bundle_fixture.h"
#include "tests/resource-bundles/bundle_images_fixture.h"
#include "toolkit/foundation/main.h"
#include "toolkit/images/image.h"

namespace {

using bundle_test::Bundle;
using bundle_test::Bundles;
namespace fs = std::filesystem;

TEST_F(BundleImages, TheToolkitLoadsEveryBundle) {
    std::set<std::string> loaded;
    for (const GBundle& bundle : GMain::Instance()->Bundles()) loaded.insert(bundle.path.stem().string());
    for (const Bundle& b : Bundles()) EXPECT_TRUE(loaded.count(b.name)) << b.name;
}

TEST_F(BundleImages, EveryImageDecodesAtItsSizeAndGrid) {
    for (const Bundle& b : Bundles())
        for (const auto& row : b.rows) {
            SCOPED_TRACE(row.name);
            GRP<GImage> image;
            ASSERT_NO_THROW(image = GImage::Create(row.name.c_str()));
            ASSERT_TRUE(image);
            EXPECT_EQ(image->GetFormat(), kPixelFormatARGB);
            EXPECT_EQ(image->GetWidth(), row.PictureWidth());
            EXPECT_EQ(image->GetHeight(), row.PictureHeight());
            if (row.IsGrid()) {
                ASSERT_EQ(image->GetTilingKind(), kTilingTiled);
                EXPECT_EQ(image->GetTileColumns(), row.columns);
                EXPECT_EQ(image->GetTileRows(), row.rows);
                EXPECT_EQ(image->GetTileWidth(), row.width);
                EXPECT_EQ(image->GetTileHeight(), row.height);
            } else {
                EXPECT_NE(image->GetTilingKind(), kTilingTiled);
            }
        }
}

// The bright pointer's centre of mass seen from the knob's centre, in
// degrees counter-clockwise from three o'clock.
double MeasuredPointerAngle(const GImage& strip, const GGeoRect<long>& tile) {
    const double cx = (tile.left + tile.right) / 2.0, cy = (tile.top + tile.bottom) / 2.0;
    double sx = 0, sy = 0, weight = 0;
    for (long y = tile.top; y < tile.bottom; ++y)
        for (long x = tile.left; x < tile.right; ++x) {
            GRGB c;
            strip.GetPixel(x, y, c);
            const double luma = 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
            if (c.a < 128 || luma < 215) continue;
            sx += x + 0.5 - cx;
            sy += y + 0.5 - cy;
            weight += 1;
        }
    if (weight == 0) return NAN;
    return std::atan2(-sy, sx) * 180 / M_PI;
}

double AngleDifference(double a, double b) {
    double d = std::fmod(a - b, 360.0);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return std::fabs(d);
}

TEST_F(BundleImages, KnobPointersTurnFromTheFirstAngleToTheLast) {
    int knobs = 0;
    for (const Bundle& b : Bundles())
        for (const auto& row : b.rows) {
            if (row.kind != "knob") continue;
            SCOPED_TRACE(row.name);
            ++knobs;
            double from = 0, to = 0;
            ASSERT_TRUE(bundle_manifest::ParseAngles(row.extra, from, to));
            GRP<GImage> strip = GImage::Create(row.name.c_str());
            const int frames = row.Frames();
            ASSERT_GE(frames, 2);
            for (int k = 0; k < frames; ++k) {
                GGeoRect<long> tile;
                ASSERT_TRUE(strip->GetTileRect(k % row.columns, k / row.columns, tile));
                const double expected = from + (to - from) * k / (frames - 1);
                const double measured = MeasuredPointerAngle(*strip, tile);
                ASSERT_FALSE(std::isnan(measured)) << "frame " << k << " shows no pointer";
                EXPECT_LT(AngleDifference(measured, expected), 4.0) << "frame " << k << ": " << measured;
            }
        }
    EXPECT_GT(knobs, 0);
}

// The segments a seven-segment character lights, bits 0 to 6 for a (top),
// b, c (right, upper then lower), d (bottom), e, f (left, lower then upper)
// and g (middle), as such displays define them.
unsigned StandardSegments(const std::string& character) {
    static const unsigned digits[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    if (character == "minus") return 0x40;
    return digits[character[0] - '0'];
}

// The sum of red, green and blue of a "#rrggbb" colour.
int Brightness(const std::string& hex) {
    const unsigned long v = std::stoul(hex.substr(1), nullptr, 16);
    return int((v >> 16) & 0xFF) + int((v >> 8) & 0xFF) + int(v & 0xFF);
}

// Lit means clearly brighter than the faint unlit segments: half the
// row's colour at least.
bool IsLit(const GImage& image, long x, long y, int brightness) {
    GRGB c;
    image.GetPixel(x, y, c);
    return c.r + c.g + c.b >= brightness / 2;
}

TEST_F(BundleImages, SegmentCharactersLightExactlyTheirSegments) {
    int characters = 0;
    for (const Bundle& b : Bundles())
        for (const auto& row : b.rows) {
            if (row.kind != "segment") continue;
            SCOPED_TRACE(row.name);
            ++characters;
            GRP<GImage> image = GImage::Create(row.name.c_str());
            ASSERT_TRUE(image);
            const int colour = Brightness(row.colour);
            const long w = row.width, h = row.height;
            if (row.extra == "dot") {
                // A dot low in the middle, clear of both edges.
                EXPECT_TRUE(IsLit(*image, w / 2, h - 2, colour));
                EXPECT_FALSE(IsLit(*image, 0, h - 2, colour));
                EXPECT_FALSE(IsLit(*image, w - 1, h - 2, colour));
                if (h > 4) EXPECT_FALSE(IsLit(*image, w / 2, h / 2, colour));
                continue;
            }
            const long inside[7][2] = {{w / 2, 1},         {w - 2, h / 4}, {w - 2, 3 * h / 4}, {w / 2, h - 2},
                                       {1, 3 * h / 4},     {1, h / 4},     {w / 2, h / 2}};
            unsigned lit = 0;
            for (int s = 0; s < 7; ++s)
                if (IsLit(*image, inside[s][0], inside[s][1], colour)) lit |= 1u << s;
            EXPECT_EQ(lit, StandardSegments(row.extra)) << row.extra;
        }
    EXPECT_GT(characters, 0);
}

// A marker dot is round and see-through round it: clear corners, an
// opaque middle lighter than its own colour.
TEST_F(BundleImages, DotsAreOpaqueDiscsOnAClearTile) {
    int dots = 0;
    for (const Bundle& b : Bundles())
        for (const auto& row : b.rows) {
            if (row.kind != "dot") continue;
            SCOPED_TRACE(row.name);
            ++dots;
            GRP<GImage> image = GImage::Create(row.name.c_str());
            ASSERT_TRUE(image);
            GRGB corner, middle;
            ASSERT_TRUE(image->GetPixel(0, 0, corner));
            ASSERT_TRUE(image->GetPixel(row.width / 2, row.height / 2, middle));
            EXPECT_EQ(corner.a, 0);
            EXPECT_EQ(middle.a, 255);
            EXPECT_GT(middle.r + middle.g + middle.b, Brightness(row.colour));
        }
    EXPECT_GT(dots, 0);
}

// The share of a tile's pixels that differ clearly between two tiles.
double ChangedShare(const GImage& image, const GGeoRect<long>& a, const GGeoRect<long>& b) {
    long changed = 0;
    const long w = a.right - a.left, h = a.bottom - a.top;
    for (long y = 0; y < h; ++y)
        for (long x = 0; x < w; ++x) {
            GRGB p, q;
            image.GetPixel(a.left + x, a.top + y, p);
            image.GetPixel(b.left + x, b.top + y, q);
            changed += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60;
        }
    return static_cast<double>(changed) / static_cast<double>(w * h);
}

// A light button's lit looks (columns 5 and 6) stand out from its plain
// off and on looks (columns 0 and 2) in every frame.
TEST_F(BundleImages, LightButtonsShowTheirLightInTheLitLooks) {
    int buttons = 0;
    for (const Bundle& b : Bundles())
        for (const auto& row : b.rows) {
            if (row.kind != "lightbutton") continue;
            SCOPED_TRACE(row.name);
            ++buttons;
            ASSERT_EQ(row.columns, 7);
            GRP<GImage> image = GImage::Create(row.name.c_str());
            ASSERT_TRUE(image);
            for (int frame = 0; frame < row.rows; ++frame) {
                GGeoRect<long> tiles[7];
                for (int c = 0; c < 7; ++c) ASSERT_TRUE(image->GetTileRect(c, frame, tiles[c]));
                EXPECT_GT(ChangedShare(*image, tiles[0], tiles[5]), 0.1) << "frame " << frame << " off";
                EXPECT_GT(ChangedShare(*image, tiles[2], tiles[6]), 0.1) << "frame " << frame << " on";
                EXPECT_GT(ChangedShare(*image, tiles[0], tiles[2]), 0.1) << "frame " << frame << " off and on";
            }
        }
    EXPECT_GT(buttons, 0);
}

// Every image on one sheet, a row per bundle, kept as the test's artefact.
TEST_F(BundleImages, ContactSheetOfEveryImage) {
    constexpr int kGap = 6, kWidth = 1600;
    struct Placed {
        GRP<GImage> image;
        int x, y;
    };
    std::vector<Placed> placed;
    int x = kGap, y = kGap, rowHeight = 0;
    for (const Bundle& b : Bundles()) {
        for (const auto& row : b.rows) {
            GRP<GImage> image = GImage::Create(row.name.c_str());
            const int w = std::min(image->GetWidth(), kWidth - 2 * kGap), h = image->GetHeight();
            if (x + w > kWidth - kGap) {
                x = kGap;
                y += rowHeight + kGap;
                rowHeight = 0;
            }
            placed.push_back({image, x, y});
            x += w + kGap;
            rowHeight = std::max(rowHeight, h);
        }
        x = kGap;
        y += rowHeight + 3 * kGap;
        rowHeight = 0;
    }
    const int height = y;
    std::vector<uint8_t> rgba(static_cast<size_t>(kWidth) * height * 4, 0);
    for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = rgba[i + 1] = rgba[i + 2] = 200, rgba[i + 3] = 255;
    long lit = 0;
    for (const Placed& p : placed)
        for (int iy = 0; iy < p.image->GetHeight(); ++iy)
            for (int ix = 0; ix < p.image->GetWidth() && p.x + ix < kWidth; ++ix) {
                GRGB c;
                p.image->GetPixel(ix, iy, c);
                uint8_t* d = &rgba[(static_cast<size_t>(p.y + iy) * kWidth + p.x + ix) * 4];
                for (int k = 0; k < 3; ++k) {
                    const uint8_t s = k == 0 ? c.r : k == 1 ? c.g : c.b;
                    d[k] = static_cast<uint8_t>((s * c.a + d[k] * (255 - c.a)) / 255);
                }
                if (c.a > 0) ++lit;
            }
    EXPECT_GT(lit, 0);
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = kWidth;
    png.height = static_cast<png_uint_32>(height);
    png.format = PNG_FORMAT_RGBA;
    const std::string sheet = std::string(SENVOLA_BINARY_DIR) + "/resource_bundles_contact_sheet.png";
    ASSERT_TRUE(png_image_write_to_file(&png, sheet.c_str(), 0, rgba.data(), 0, nullptr)) << sheet;
}

}  // namespace

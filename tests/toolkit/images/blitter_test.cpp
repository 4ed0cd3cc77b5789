#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "tests/toolkit/images/top_down_copy.h"
#include "toolkit/foundation/stream.h"
#include "toolkit/images/blitter.h"
#include "toolkit/images/image.h"
#include "toolkit/images/image_rect_copy.h"

namespace {

GRGB Pattern(long x, long y, int salt) {
    return GRGB(uint8_t((x * 53 + y * 31 + salt) % 256), uint8_t((x * 17 + y * 101 + salt * 3) % 256),
                uint8_t((x * 211 + y * 7 + salt * 5) % 256), uint8_t((x * 29 + y * 59 + salt * 7) % 256));
}

GRP<GImage> PatternImage(long w, long h, int salt) {
    GRP<GImage> image = GImage::CreateBlank(w, h, kPixelFormatARGB);
    for (long y = 0; y < h; ++y)
        for (long x = 0; x < w; ++x) *reinterpret_cast<GRGB*>(image->GetPtr(x, y)) = Pattern(x, y, salt);
    return image;
}

GRP<GImage> GreyImage(long w, long h, int salt) {
    GRP<GImage> image = GImage::CreateBlank(w, h, kPixelFormatGray);
    for (long y = 0; y < h; ++y)
        for (long x = 0; x < w; ++x) *image->GetPtr(x, y) = uint8_t((x * 37 + y * 11 + salt) % 256);
    return image;
}

GRGB PixelAt(const GImage& image, long x, long y) { return *reinterpret_cast<const GRGB*>(image.GetPtr(x, y)); }

// Every blend mode and channel mask through the row walker agrees with the
// per-pixel dispatcher applied to the clipped overlap: a 5x4 source at
// (3, -1) on a 6x5 destination draws columns 3..5 and rows 0..2.
TEST(Blitter, ColourRowsMatchThePixelDispatcherInEveryMode) {
    for (uint8_t channels : {uint8_t{15}, uint8_t{7}, uint8_t{8}}) {
        for (uint32_t mode = 0; mode < kModeCount; ++mode) {
            for (bool topDown : {false, true}) {
                GRP<GImage> destination = PatternImage(6, 5, 1);
                GRP<GImage> source = PatternImage(5, 4, 2);
                if (topDown) destination = TopDownCopy(*destination);
                GRGB user(0, 30, 60, 90);
                GMode blend(mode, channels, 170);
                blend.userData = &user;
                source->SetFillMode(blend);
                source->SetPosition(3, -1);

                // Dissolve draws from the shared generator: both start from one state.
                GMode reseed(kModeDissolve, 255);
                reseed.Begin(GModeRect{0, 0, 1, 1});
                GRP<GImage> expected = PatternImage(6, 5, 1);
                for (long y = 0; y < 3; ++y) {
                    for (long x = 3; x < 6; ++x) {
                        GRGB* out = reinterpret_cast<GRGB*>(expected->GetPtr(x, y));
                        const GRGB src = Pattern(x - 3, y + 1, 2);
                        // Jitter rows count x from the start of the row.
                        BlendPixel(blend, out, out, &src, int(x - 3), int(y));
                    }
                }
                reseed.Begin(GModeRect{0, 0, 1, 1});
                source->DrawInto(destination);
                for (long y = 0; y < 5; ++y)
                    for (long x = 0; x < 6; ++x)
                        ASSERT_EQ(PixelAt(*destination, x, y), PixelAt(*expected, x, y))
                            << "mode " << mode << " channels " << int(channels) << " top down " << topDown
                            << " at " << x << "," << y;
            }
        }
    }
}

TEST(Blitter, HalfOpaqueSourceOverFollowsTheNormalMix) {
    GRP<GImage> destination = GImage::CreateBlank(2, 1, kPixelFormatARGB);
    destination->Fill(GRGB(255, 0, 100, 200), 15);
    GRP<GImage> source = GImage::CreateBlank(1, 1, kPixelFormatARGB);
    source->Fill(GRGB(255, 255, 0, 100), 15);
    source->SetFillMode(GMode(kModeSrcOver, 128));
    ASSERT_TRUE(source->Blit(destination, 1, 0, 0, 0, 1, 1));
    // b = (128 x 256) >> 8 = 128; each colour (b (s + 1) + (255 - b)(d + 1)) >> 8.
    auto mix = [](int s, int d) { return uint8_t((128 * (s + 1) + 127 * (d + 1)) >> 8); };
    EXPECT_EQ(PixelAt(*destination, 1, 0), GRGB(255, mix(255, 0), mix(0, 100), mix(100, 200)));
    EXPECT_EQ(PixelAt(*destination, 0, 0), GRGB(255, 0, 100, 200));
}

TEST(Blitter, ClippingDrawsNothingOutsideTheAreas) {
    GRP<GImage> destination = PatternImage(4, 4, 1);
    GRP<GImage> source = PatternImage(4, 4, 2);
    source->SetFillMode(GMode(kModeSrc, 255));
    EXPECT_FALSE(source->Blit(destination, 0, 0, -5, 0, 4, 4));  // source start left of the source
    EXPECT_FALSE(source->Blit(destination, 10, 0, 0, 0, 4, 4));
    destination->ClipToImage(GGeoRect<long>(9, 9, 12, 12));
    EXPECT_FALSE(source->Blit(destination, 0, 0, 0, 0, 4, 4));
    for (long y = 0; y < 4; ++y)
        for (long x = 0; x < 4; ++x) EXPECT_EQ(PixelAt(*destination, x, y), Pattern(x, y, 1));

    // A clip rectangle limits the destination area; the source follows it.
    destination->ClipToImage(GGeoRect<long>(2, 1, 4, 3));
    ASSERT_TRUE(source->Blit(destination, 1, 0, 0, 0, 4, 4));
    for (long y = 0; y < 4; ++y) {
        for (long x = 0; x < 4; ++x) {
            const bool drawn = x >= 2 && y >= 1 && y < 3;
            EXPECT_EQ(PixelAt(*destination, x, y), drawn ? Pattern(x - 1, y, 2) : Pattern(x, y, 1)) << x << "," << y;
        }
    }
}

TEST(Blitter, TiledImagesDrawTheirCurrentTile) {
    GRP<GImage> strip = PatternImage(23, 12, 3);
    strip->SetTileGrid(2, 1, 10, 10);
    strip->SelectTile(1, 0);
    strip->SetFillMode(GMode(kModeSrc, 255));
    strip->SetPosition(2, 3);
    GRP<GImage> destination = GImage::CreateBlank(20, 20, kPixelFormatARGB);
    ASSERT_TRUE(strip->DrawInto(destination));
    EXPECT_EQ(PixelAt(*destination, 2, 3), Pattern(12, 1, 3));
    EXPECT_EQ(PixelAt(*destination, 11, 12), Pattern(21, 10, 3));
    EXPECT_EQ(PixelAt(*destination, 12, 12), GRGB());
    strip->SetTilingKind(kTilingStorage);
    EXPECT_FALSE(strip->DrawInto(destination));
}

TEST(Blitter, MaskBytesBecomeTheKeyColoursAlpha) {
    // A glyph's width and one wider than any glyph, over two rows.
    for (const long width : {3L, 300L}) {
        SCOPED_TRACE("width " + std::to_string(width));
        GRP<GImage> mask = GImage::CreateMask(width, 2, kPixelFormatGray);
        const uint8_t coverage[3] = {255, 128, 0};
        for (long y = 0; y < 2; ++y)
            for (long x = 0; x < width; ++x) *mask->GetPtr(x, y) = coverage[(x + y) % 3];
        const GRGB key(200, 10, 20, 30);
        mask->SetKeyColour(key);
        mask->SetFillMode(GMode(kModeSrc, 255));  // Src copies the generated row as it is
        GRP<GImage> destination = GImage::CreateBlank(width, 2, kPixelFormatARGB);
        ASSERT_TRUE(mask->DrawInto(destination));
        for (long y = 0; y < 2; ++y)
            for (long x = 0; x < width; ++x) {
                // The key colour's alpha scaled by the coverage: (a + 1) x c / 256.
                const auto alpha = uint8_t((key.a + 1) * coverage[(x + y) % 3] / 256);
                ASSERT_EQ(PixelAt(*destination, x, y), GRGB(alpha, 10, 20, 30)) << x << "," << y;
            }

        GRP<GImage> greyDestination = GImage::CreateBlank(width, 2, kPixelFormatGray);
        mask->DrawInto(greyDestination);
        EXPECT_EQ(*greyDestination->GetPtr(0, 0), 0);  // masks paint only colour images
    }
}

// Text draws its glyph masks with source over: rows of no coverage, rows of
// some and of full coverage must each give what the pixel dispatcher gives
// the key colour under the coverage, in every channel mask and opacity.
TEST(Blitter, MasksUnderSourceOverMatchThePixelDispatcher) {
    const uint8_t rowCoverage[4][3] = {{0, 0, 0}, {0, 90, 0}, {255, 255, 255}, {255, 128, 1}};
    for (const long width : {3L, 300L}) {
        for (uint32_t mode : {kModeSrcOver, kModeNormal}) {
            for (uint8_t channels : {uint8_t{15}, uint8_t{7}, uint8_t{8}}) {
                for (uint8_t opacity : {uint8_t{255}, uint8_t{170}}) {
                    SCOPED_TRACE("width " + std::to_string(width) + " mode " + std::to_string(mode) + " channels " +
                                 std::to_string(channels) + " opacity " + std::to_string(opacity));
                    GRP<GImage> mask = GImage::CreateMask(width, 4, kPixelFormatGray);
                    for (long y = 0; y < 4; ++y)
                        for (long x = 0; x < width; ++x) *mask->GetPtr(x, y) = rowCoverage[y][x % 3];
                    const GRGB key(230, 10, 200, 30);
                    mask->SetKeyColour(key);
                    const GMode blend(mode, channels, opacity);
                    mask->SetFillMode(blend);
                    GRP<GImage> destination = PatternImage(width, 4, 4);
                    GRP<GImage> expected = PatternImage(width, 4, 4);
                    ASSERT_TRUE(mask->DrawInto(destination));
                    for (long y = 0; y < 4; ++y) {
                        for (long x = 0; x < width; ++x) {
                            GRGB* out = reinterpret_cast<GRGB*>(expected->GetPtr(x, y));
                            const GRGB src(uint8_t((key.a + 1) * rowCoverage[y][x % 3] / 256), key.r, key.g, key.b);
                            BlendPixel(blend, out, out, &src, int(x), int(y));
                            ASSERT_EQ(PixelAt(*destination, x, y), *out) << x << "," << y;
                        }
                    }
                }
            }
        }
    }
}

TEST(Blitter, GreyRowsHandleOnlyTheirModes) {
    struct Case {
        uint32_t mode;
        uint8_t opacity;
        bool changes;
    };
    const Case cases[] = {{kModeScreen, 255, false}, {kModeDissolve, 255, false}, {kModeLighten, 255, true},
                          {kModeSrc, 200, false},    {kModeSrc, 255, true},        {kModeMultiply, 90, true}};
    for (const Case& c : cases) {
        GRP<GImage> destination = GreyImage(3, 2, 5);
        GRP<GImage> source = GreyImage(3, 2, 80);
        source->SetFillMode(GMode(c.mode, c.opacity));
        source->DrawInto(destination);
        GRP<GImage> expected = GreyImage(3, 2, 5);
        for (long y = 0; y < 2; ++y) {
            for (long x = 0; x < 3; ++x) {
                uint8_t* out = expected->GetPtr(x, y);
                BlendGrayPixel(GMode(c.mode, c.opacity), out, out, source->GetPtr(x, y));
                EXPECT_EQ(*destination->GetPtr(x, y), *out) << "mode " << c.mode;
            }
        }
        EXPECT_EQ(GImage::SameGeometry(*destination, *expected), true);
        bool changed = false;
        GRP<GImage> original = GreyImage(3, 2, 5);
        for (long y = 0; y < 2; ++y)
            for (long x = 0; x < 3; ++x) changed |= *destination->GetPtr(x, y) != *original->GetPtr(x, y);
        EXPECT_EQ(changed, c.changes) << "mode " << c.mode;
    }

    // Grey onto colour uses the grey-to-colour row; colour onto grey draws nothing.
    GRP<GImage> colour = GImage::CreateBlank(1, 1, kPixelFormatARGB);
    GRP<GImage> grey = GreyImage(1, 1, 77);
    grey->SetFillMode(GMode(kModeSrcOver, 255));
    grey->DrawInto(colour);
    EXPECT_EQ(PixelAt(*colour, 0, 0), GRGB(255, 77, 77, 77));
    GRP<GImage> greyDestination = GreyImage(1, 1, 5);
    colour->SetFillMode(GMode(kModeSrc, 255));
    colour->DrawInto(greyDestination);
    EXPECT_EQ(*greyDestination->GetPtr(0, 0), 5);
}

TEST(Blitter, CallbackSeesEveryRowAndPixel) {
    struct Log {
        int rows = 0, pixels = 0;
        std::vector<int> rowNumbers;
    } log;
    GMode mode(kModeCallback, 255);
    mode.userData = &log;
    mode.callback = [](void* data, GModeCallbackRecord* record) {
        Log& l = *static_cast<Log*>(data);
        if (record->kind == 2) { ++l.rows; l.rowNumbers.push_back(record->second); }
        if (record->kind == 3) ++l.pixels;
    };
    GRP<GImage> source = PatternImage(3, 2, 1);
    source->SetFillMode(mode);
    source->SetPosition(1, 4);
    GRP<GImage> destination = GImage::CreateBlank(8, 8, kPixelFormatARGB);
    source->DrawInto(destination);
    EXPECT_EQ(log.rows, 2);
    EXPECT_EQ(log.pixels, 6);
    EXPECT_EQ(log.rowNumbers, (std::vector<int>{4, 5}));
}

}  // namespace

namespace {

// Src at full opacity copies rows as they are: every width from one pixel
// to past the narrow-row moves (16 pixels), over row counts that leave each
// remainder of the steps of two and four rows, into images stored bottom up
// (as blank images are) and top down, up to a column past the destination's
// edge, and from an image into itself a pixel to the right, each row
// overlapping itself.
TEST(Blitter, SrcCopiesRowsOfEveryWidthExactly) {
    constexpr long kSize = 24;
    for (const bool bottomUp : {false, true}) {
        for (long width = 1; width <= 20; ++width) {
            SCOPED_TRACE(std::string(bottomUp ? "bottom up, " : "top down, ") + std::to_string(width) + " wide");
            for (const long rows : {1L, 2L, 3L, 17L, 18L, 19L, 20L}) {
                SCOPED_TRACE(std::to_string(rows) + " rows");
                GRP<GImage> destination = PatternImage(kSize, kSize, 1);
                if (!bottomUp) destination = TopDownCopy(*destination);
                GRP<GImage> source = PatternImage(kSize, kSize, 2);
                source->SetFillMode(GMode(kModeSrc, 255));
                const long x = kSize - width - 1 + width % 3, sx = 1;  // up to a column past the edge
                ASSERT_TRUE(source->Blit(destination, x, 3, sx, 2, width, rows));
                for (long y = 0; y < kSize; ++y)
                    for (long dx = 0; dx < kSize; ++dx) {
                        const bool drawn = dx >= x && dx < x + width && y >= 3 && y < 3 + rows;
                        const GRGB expected = drawn ? PixelAt(*source, dx - x + sx, y - 3 + 2) : Pattern(dx, y, 1);
                        ASSERT_EQ(PixelAt(*destination, dx, y), expected) << dx << "," << y;
                    }
            }

            GRP<GImage> itself = PatternImage(kSize, kSize, 3);
            itself->SetFillMode(GMode(kModeSrc, 255));
            ASSERT_TRUE(itself->Blit(itself, 2, 1, 1, 1, width, 20));
            for (long y = 0; y < kSize; ++y)
                for (long dx = 0; dx < kSize; ++dx) {
                    const bool drawn = dx >= 2 && dx < 2 + width && y >= 1 && y < 21;
                    ASSERT_EQ(PixelAt(*itself, dx, y), drawn ? Pattern(dx - 1, y, 3) : Pattern(dx, y, 3))
                        << dx << "," << y;
                }
        }
    }
}

}  // namespace

namespace {

using CopyFunction = bool (*)(GImage*, GImage*, long, long, long, long, long, long);

struct CopyCase {
    long x, y, sx, sy, w, h;
};

// A straight copy stands for BlitRect in Src at full opacity, whatever the
// source's own mode: every case, in both row orders, with and without a
// destination clip and from an image into itself, gives the same pixels and
// the same answer.
void ExpectCopiesAsSrcBlit(CopyFunction copy, std::initializer_list<CopyCase> cases) {
    for (const bool bottomUp : {false, true})
        for (const bool clipped : {false, true})
            for (const bool itself : {false, true})
                for (const CopyCase& c : cases) {
                    SCOPED_TRACE(::testing::Message() << bottomUp << clipped << itself << " at " << c.x << ","
                                                      << c.y << " from " << c.sx << "," << c.sy << " " << c.w << "x"
                                                      << c.h);
                    GRP<GImage> copied = PatternImage(13, 11, 1), blitted = PatternImage(13, 11, 1);
                    if (!bottomUp) copied = TopDownCopy(*copied), blitted = TopDownCopy(*blitted);
                    GRP<GImage> source = itself ? copied : PatternImage(10, 9, 2);
                    GRP<GImage> twin = itself ? blitted : PatternImage(10, 9, 2);
                    if (clipped)
                        for (GImage* image : {copied.Get(), blitted.Get()})
                            image->ClipToImage(GGeoRect<long>(1, 2, 9, 8));
                    source->SetFillMode(GMode(kModeSrcOver, 128));
                    twin->SetFillMode(GMode(kModeSrc, 255));
                    const bool copiedAny = copy(copied.Get(), source.Get(), c.x, c.y, c.sx, c.sy, c.w, c.h);
                    EXPECT_EQ(copiedAny, twin->Blit(blitted, c.x, c.y, c.sx, c.sy, c.w, c.h));
                    for (long y = 0; y < 11; ++y)
                        for (long x = 0; x < 13; ++x)
                            ASSERT_EQ(PixelAt(*copied, x, y), PixelAt(*blitted, x, y)) << x << "," << y;
                }
}

// Areas inside, across every edge of both images, beyond them, and empty;
// a grey source is refused untouched.
TEST(Blitter, CopyRectDrawsWhatBlitRectDrawsInSrc) {
    ExpectCopiesAsSrcBlit(&GBlitter::CopyRect,
                          {{2, 3, 1, 1, 5, 4}, {-3, 2, 0, 0, 6, 6}, {9, -2, 2, 3, 7, 9}, {0, 0, -2, 1, 5, 5},
                           {4, 4, 8, 7, 6, 6}, {1, 1, 0, 0, 30, 30}, {14, 0, 0, 0, 4, 4}, {0, 0, 12, 0, 3, 3},
                           {3, 2, 5, 1, 0, 4}, {6, 5, 3, 3, 1, 1}});

    GRP<GImage> destination = PatternImage(6, 6, 1);
    GRP<GImage> grey = GreyImage(6, 6, 2);
    EXPECT_FALSE(GCopyImageAreaInside(destination.Get(), grey.Get(), 0, 0, 0, 0, 6, 6));
    EXPECT_FALSE(GBlitter::CopyRect(destination.Get(), grey.Get(), 0, 0, 0, 0, 6, 6));
    EXPECT_FALSE(GBlitter::CopyRect(grey.Get(), destination.Get(), 0, 0, 0, 0, 6, 6));
    for (long y = 0; y < 6; ++y)
        for (long x = 0; x < 6; ++x) ASSERT_EQ(PixelAt(*destination, x, y), Pattern(x, y, 1));
}

// A source area already inside the 10 x 9 source: areas touching each of
// its far edges, the whole source, single pixels, placed across every edge
// of the destination and beyond it.
TEST(Blitter, CopyAreaInsideDrawsWhatBlitRectDrawsInSrc) {
    ExpectCopiesAsSrcBlit(&GCopyImageAreaInside,
                          {{2, 3, 1, 1, 5, 4}, {-3, 2, 0, 0, 6, 6}, {9, -2, 2, 3, 7, 6}, {4, 4, 4, 3, 6, 6},
                           {0, 0, 0, 0, 10, 9}, {12, 0, 9, 8, 1, 1}, {-9, -8, 0, 0, 10, 9}, {13, 3, 0, 0, 4, 4},
                           {5, 11, 3, 2, 2, 7}, {6, 5, 3, 3, 1, 1}});
}

}  // namespace

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "toolkit/images/image.h"

namespace {

GRGB At(const GImage& image, long x, long y) {
    GRGB c;
    image.GetPixel(x, y, c);
    return c;
}

// Pixel (x, y) of a w x h picture is (255, x, y, 0): every pixel says where it came from.
GRP<GImage> Labelled(long w, long h) {
    GRP<GImage> image = GImage::CreateBlank(w, h, kPixelFormatARGB);
    for (long y = 0; y < h; ++y)
        for (long x = 0; x < w; ++x) image->SetPixel(x, y, GRGB(255, uint8_t(x), uint8_t(y), 0), GMode(kModeSrc, 255));
    return image;
}

TEST(PixelAccess, SpansAreClampedToTheImage) {
    GRP<GImage> image = Labelled(10, 10);
    struct Case {
        long x, count;
        std::vector<uint8_t> columns;
    };
    const Case cases[] = {{-2, 5, {0, 1, 2}}, {15, 5, {9}}, {8, 5, {8, 9}}, {3, 2, {3, 4}}, {-9, 5, {}}};
    for (const Case& c : cases) {
        std::vector<uint8_t> buffer(8, 0xEE);
        ASSERT_TRUE(image->GetChannelRow(c.x, 4, buffer.data(), c.count, 1)) << c.x;
        for (size_t i = 0; i < c.columns.size(); ++i) EXPECT_EQ(buffer[i], c.columns[i]) << c.x;
        EXPECT_EQ(buffer[c.columns.size()], 0xEE) << "nothing past the span, x " << c.x;
    }
    std::vector<uint8_t> column(8, 0xEE);
    ASSERT_TRUE(image->GetChannelColumn(2, 0, column.data(), 3, 2));
    EXPECT_EQ(column, (std::vector<uint8_t>{0, 1, 2, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}));

    uint8_t scratch[64];
    EXPECT_FALSE(image->GetChannelRow(0, 10, scratch, 2, 1));
    EXPECT_FALSE(image->GetChannelColumn(-1, 0, scratch, 2, 1));
    EXPECT_FALSE(image->GetChannelRow(0, 0, scratch, 2, 3));
    EXPECT_FALSE(image->GetChannelRow(0, 0, nullptr, 2, 1));
}

TEST(PixelAccess, ChannelMasksMoveTheirBytes) {
    GRP<GImage> image = GImage::CreateBlank(2, 1, kPixelFormatARGB);
    image->Fill(GRGB(1, 2, 3, 4), 15);
    uint8_t rgb[7];
    std::memset(rgb, 0xAA, sizeof rgb);
    ASSERT_TRUE(image->GetChannelRow(0, 0, rgb, 2, 7));
    EXPECT_EQ(std::vector<uint8_t>(rgb, rgb + 7), (std::vector<uint8_t>{0xAA, 2, 3, 4, 2, 3, 4}));
    const uint8_t newRgb[7] = {99, 10, 11, 12, 20, 21, 22};
    ASSERT_TRUE(image->SetChannelRow(0, 0, newRgb, 2, 7));
    EXPECT_EQ(At(*image, 0, 0), GRGB(1, 10, 11, 12));
    EXPECT_EQ(At(*image, 1, 0), GRGB(1, 20, 21, 22));

    const uint8_t alpha[2] = {50, 60};
    ASSERT_TRUE(image->SetChannelRow(0, 0, alpha, 2, 8));
    uint8_t whole[8];
    ASSERT_TRUE(image->GetChannelRow(0, 0, whole, 2, 15));
    EXPECT_EQ(std::vector<uint8_t>(whole, whole + 8), (std::vector<uint8_t>{50, 10, 11, 12, 60, 20, 21, 22}));

    GRP<GImage> grey = GImage::CreateBlank(3, 3, kPixelFormatGray);
    const uint8_t bytes[3] = {7, 8, 9};
    ASSERT_TRUE(grey->SetChannelColumn(1, 0, bytes, 3, 16));
    uint8_t row[3];
    ASSERT_TRUE(grey->GetRawRow(0, 2, row, 3));
    EXPECT_EQ(std::vector<uint8_t>(row, row + 3), (std::vector<uint8_t>{0, 9, 0}));
    EXPECT_FALSE(grey->GetChannelRow(0, 0, row, 1, 7));  // colour masks need 4-byte pixels
}

TEST(PixelAccess, BlendRowsUseTheirOwnColumnsAndRows) {
    GRP<GImage> image = GImage::CreateBlank(4, 2, kPixelFormatARGB);
    const GRGB source[3] = {GRGB(255, 1, 1, 1), GRGB(255, 2, 2, 2), GRGB(255, 3, 3, 3)};
    ASSERT_TRUE(image->BlendRow(2, 1, source, 3, GMode(kModeSrcOver, 255)));
    EXPECT_EQ(At(*image, 2, 1), source[0]);
    EXPECT_EQ(At(*image, 3, 1), source[1]);
    const uint8_t grey[2] = {40, 50};
    ASSERT_TRUE(image->BlendGrayRow(-1, 0, grey, 2, GMode(kModeSrcOver, 255)));
    EXPECT_EQ(At(*image, 0, 0), GRGB(255, 40, 40, 40));
    EXPECT_EQ(At(*image, 1, 0), GRGB());
    EXPECT_TRUE(image->BlendGrayColumn(0, 0, grey, 2, GMode()));
    EXPECT_EQ(At(*image, 0, 1), GRGB());
}

TEST(PixelAccess, MirrorFlipAndHalfTurnMovePixels) {
    GRP<GImage> image = Labelled(3, 2);
    image->Mirror();
    EXPECT_EQ(At(*image, 0, 1), GRGB(255, 2, 1, 0));
    image->Flip();
    EXPECT_EQ(At(*image, 0, 0), GRGB(255, 2, 1, 0));
    image->Mirror();
    image->Flip();
    image->ReversePixels();
    EXPECT_EQ(At(*image, 0, 0), GRGB(255, 2, 1, 0));
    EXPECT_EQ(At(*image, 2, 1), GRGB(255, 0, 0, 0));

    GRP<GImage> grey = GImage::CreateBlank(3, 2, kPixelFormatGray);
    *grey->GetPtr(0, 0) = 5;
    grey->Mirror();
    EXPECT_EQ(*grey->GetPtr(2, 0), 5);
    grey->ReversePixels();  // padded one-byte rows are left alone
    EXPECT_EQ(*grey->GetPtr(2, 0), 5);
}

TEST(PixelAccess, QuarterTurnsAreClockwiseAndCounterClockwise) {
    GRP<GImage> image = Labelled(3, 2);
    image->SetName("dial");
    image->Rotate90(false);
    ASSERT_EQ(image->GetWidth(), 2);
    ASSERT_EQ(image->GetHeight(), 3);
    EXPECT_EQ(image->GetName(), "dial");
    // Top row: the source's left column read bottom to top.
    EXPECT_EQ(At(*image, 0, 0), GRGB(255, 0, 1, 0));
    EXPECT_EQ(At(*image, 1, 0), GRGB(255, 0, 0, 0));
    EXPECT_EQ(At(*image, 0, 2), GRGB(255, 2, 1, 0));
    image->Rotate270(false);
    for (long y = 0; y < 2; ++y)
        for (long x = 0; x < 3; ++x) EXPECT_EQ(At(*image, x, y), GRGB(255, uint8_t(x), uint8_t(y), 0));

    image->Rotate180(false);
    EXPECT_EQ(image->GetWidth(), 3);
    EXPECT_EQ(image->GetHeight(), 2);
    EXPECT_EQ(At(*image, 0, 0), GRGB(255, 2, 1, 0));

    GRP<GImage> square = Labelled(2, 2);
    square->Rotate(GGeoPoint<float>{1, 1}, 1.5707964f, true);  // exactly a quarter turn
    EXPECT_EQ(At(*square, 1, 0), GRGB(255, 0, 0, 0));
    EXPECT_EQ(At(*square, 0, 0), GRGB(255, 0, 1, 0));
}

TEST(PixelAccess, FreeRotationFillsUncoveredPixelsWithTheKeyColour) {
    GRP<GImage> image = GImage::CreateBlank(8, 8, kPixelFormatARGB);
    image->Fill(GRGB(255, 200, 100, 50), 15);
    image->SetPixel(0, 0, GRGB(0, 1, 2, 3), GMode(kModeSrc, 255));
    // Just short of a quarter turn: the free path, not the exact turn.
    image->Rotate(GGeoPoint<float>{4, 4}, 1.5707963f, true);
    const GRGB outside(0, kImageKeyColour.r, kImageKeyColour.g, kImageKeyColour.b);
    long outsideCount = 0, opaque = 0;
    for (long y = 0; y < 8; ++y) {
        for (long x = 0; x < 8; ++x) {
            const GRGB c = At(*image, x, y);
            if (c == outside) ++outsideCount;
            if (c == GRGB(255, 200, 100, 50)) ++opaque;
        }
    }
    // Sampling at whole coordinates leaves one border line uncovered.
    EXPECT_GE(outsideCount, 7);
    EXPECT_GT(opaque, 40);

    GRP<GImage> still = Labelled(4, 4);
    still->Rotate(GGeoPoint<float>{2, 2}, 6.2831855f, false);
    EXPECT_EQ(At(*still, 3, 0), GRGB(255, 3, 0, 0));
    GRP<GImage> grey = GImage::CreateBlank(4, 4, kPixelFormatGray);
    grey->RotateFree(GGeoPoint<float>{2, 2}, 0.5f, false);
    EXPECT_EQ(grey->GetWidth(), 4);

    // Not kept: the turned corners' box, shrunk by 2 on every side.
    GRP<GImage> grown = Labelled(10, 4);
    grown->RotateAboutCentre(0.3f, false);
    const double c = std::cos(0.3), s = std::sin(0.3);
    EXPECT_EQ(grown->GetWidth(), long(std::ceil(10 * c + 4 * s - 4)));
    EXPECT_EQ(grown->GetHeight(), long(std::ceil(10 * s + 4 * c - 4)));
}

}  // namespace

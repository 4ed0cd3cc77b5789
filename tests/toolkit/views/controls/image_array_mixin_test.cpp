#include <gtest/gtest.h>

#include <string>

#include "toolkit/drawing/image_port.h"
#include "toolkit/foundation/exceptions.h"
#include "toolkit/views/controls/image_array_mixin.h"

namespace {

using Point = GGeoPoint<float>;

constexpr GRGB kBackground(255, 1, 2, 3);

// Tile (column, row) of a strip has one flat colour of its own.
GRGB TileColour(long column, long row) {
    return GRGB(255, static_cast<uint8_t>(40 + 50 * column), static_cast<uint8_t>(40 + 50 * row), 99);
}

// A multi-image of columns x rows flat tiles of tw x th, framed by the
// one-pixel separator lines of the key colour, as decoded pictures are.
GRP<GImage> MakeStrip(long columns, long rows, long tw, long th, const std::string& name) {
    GRP<GImage> strip = GImage::CreateBlank(columns * (tw + 1) + 1, rows * (th + 1) + 1, kPixelFormatARGB);
    strip->Fill(kImageKeyColour);
    const GMode copy(kModeSrc, 255);
    for (long row = 0; row < rows; ++row)
        for (long column = 0; column < columns; ++column)
            for (long y = 0; y < th; ++y)
                for (long x = 0; x < tw; ++x)
                    strip->SetPixel(column * (tw + 1) + 1 + x, row * (th + 1) + 1 + y, TileColour(column, row), copy);
    strip->SetTileGrid(columns, rows, tw, th);
    strip->SetName(name);
    return strip;
}

GRP<GImage> MakeTarget(long width, long height) {
    GRP<GImage> target = GImage::CreateBlank(width, height, kPixelFormatARGB);
    target->Fill(kBackground);
    return target;
}

GRGB PixelAt(const GRP<GImage>& image, long x, long y) {
    GRGB colour;
    EXPECT_TRUE(image->GetPixel(x, y, colour)) << x << "," << y;
    return colour;
}

TEST(ImageArrayMixin, AnIdWithoutAnEntryAnswersANullImageByValue) {
    GImageArrayMixin table;
    GRP<GImage> missing = table.GetImage(5);
    EXPECT_FALSE(missing);
    // Writing through the answer reaches nobody else.
    missing = GImage::CreateBlank(2, 2, kPixelFormatARGB);
    EXPECT_FALSE(table.GetImage(5));
    EXPECT_FALSE(table.GetImageOrNull(6));
    EXPECT_FALSE(table.HasImage(5));

    EXPECT_EQ(table.GetImageFrame(5), -1);
    EXPECT_EQ(table.GetImageOffset(5), Point(0, 0));
    table.SetImageFrame(5, 3);
    table.SetImageOffset(5, Point(1, 2));
    table.SetImageColor(5, TileColour(0, 0));
    EXPECT_FALSE(table.HasImage(5));

    const GRP<GImage> target = MakeTarget(4, 4);
    EXPECT_FALSE(table.DrawImage(target, Point(0, 0), 5));
    GImagePort port(target);
    EXPECT_FALSE(table.DrawImageInPort(&port, Point(0, 0), 5));
    EXPECT_FALSE(table.DrawImagePanel(&port, 5, 0L, 0L, 4L, 4L));
    EXPECT_FALSE(table.HitTest(Point(0, 0), 5, 0, 0));
    EXPECT_EQ(PixelAt(target, 0, 0), kBackground);
}

TEST(ImageArrayMixin, SetImageReplacesTheWholeEntry) {
    GImageArrayMixin table;
    const GRP<GImage> first = MakeStrip(1, 1, 4, 4, "table_first");
    table.SetImage(1, first, 2);
    table.SetImageOffset(1, Point(3, 4));
    table.SetImageColor(1, TileColour(1, 1));
    table.SetImageMode(1, GMode(kModeSrcOver, 0));
    GRGB colour;
    EXPECT_TRUE(table.GetImageColor(1, colour));
    EXPECT_EQ(colour, TileColour(1, 1));
    EXPECT_EQ(table.GetImageFrame(1), 2);
    EXPECT_EQ(table.GetImage(1).Get(), first.Get());

    const GRP<GImage> second = MakeStrip(1, 1, 4, 4, "table_second");
    table.SetImage(1, second, 0);
    EXPECT_EQ(table.GetImage(1).Get(), second.Get());
    EXPECT_EQ(table.GetImageFrame(1), 0);
    EXPECT_EQ(table.GetImageOffset(1), Point(0, 0));
    EXPECT_FALSE(table.GetImageColor(1, colour));
    // The mode is back to the default, so the image shows.
    const GRP<GImage> target = MakeTarget(6, 6);
    ASSERT_TRUE(table.DrawImage(target, Point(1, 1), 1));
    EXPECT_EQ(PixelAt(target, 1, 1), TileColour(0, 0));
    EXPECT_EQ(PixelAt(target, 0, 0), kBackground);

    table.RemoveImage(1);
    EXPECT_FALSE(table.GetImage(1));
}

TEST(ImageArrayMixin, DrawingUsesTheEntrysBlendMode) {
    GImageArrayMixin table;
    table.SetImage(0, MakeStrip(1, 1, 4, 4, "table_mode"), 0);
    table.SetImageMode(0, GMode(kModeSrcOver, 0));  // fully transparent
    const GRP<GImage> target = MakeTarget(4, 4);
    table.DrawImage(target, Point(0, 0), 0);
    EXPECT_EQ(PixelAt(target, 2, 2), kBackground);
}

TEST(ImageArrayMixin, APointHitsAtAlpha192AndAbove) {
    // Tile 0 is one pixel short of the threshold, tile 1 exactly at it.
    GRP<GImage> strip = MakeStrip(2, 1, 4, 4, "table_hits");
    const GMode copy(kModeSrc, 255);
    for (long y = 1; y <= 4; ++y)
        for (long x = 1; x <= 4; ++x) {
            strip->SetPixel(x, y, GRGB(191, 9, 9, 9), copy);
            strip->SetPixel(x + 5, y, GRGB(192, 9, 9, 9), copy);
        }
    GImageArrayMixin table;
    table.SetImage(0, strip, 0);
    struct Case {
        Point point;
        long column;
        bool hit;
    };
    const Case cases[] = {
        {{0, 0}, 0, false},    {{3.9f, 3.9f}, 0, false}, {{0, 0}, 1, true},  {{3.9f, 3.9f}, 1, true},
        {{4, 0}, 1, false},    {{0, 4}, 1, false},       {{-1, 0}, 1, false}, {{2, 2}, 9, true},  // clamped to 1
    };
    for (const Case& c : cases) {
        EXPECT_EQ(table.HitTest(c.point, 0, c.column, 0), c.hit)
            << "(" << c.point.x << ", " << c.point.y << ") on column " << c.column;
    }
    EXPECT_FALSE(table.HitTestNorm(Point(1, 1), 0, 0.49f, 0));
    EXPECT_TRUE(table.HitTestNorm(Point(1, 1), 0, 0.5f, 0));
}

TEST(ImageArrayMixin, NormalisedPositionsTruncateIntoImagesAndRoundIntoPorts) {
    GImageArrayMixin table;
    table.SetImage(0, MakeStrip(3, 2, 4, 4, "table_norm"), 0);
    struct Case {
        float u, v;
        long column;    // into an image: truncated
        long portColumn;  // into a port: rounded
        long row, portRow;
    };
    const Case cases[] = {
        {0.5f, 0.0f, 1, 2, 0, 0},
        {0.3f, 0.3f, 0, 1, 0, 1},
        {1.0f, 1.0f, 2, 2, 1, 1},  // past the last tile: clamped
        {0.0f, 0.2f, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "u " << c.u << " v " << c.v);
        const GRP<GImage> target = MakeTarget(8, 8);
        ASSERT_TRUE(table.DrawImageFrameNorm(target, Point(2, 2), 0, c.u, c.v));
        EXPECT_EQ(PixelAt(target, 2, 2), TileColour(c.column, c.row));
        EXPECT_EQ(PixelAt(target, 5, 5), TileColour(c.column, c.row));
        EXPECT_EQ(PixelAt(target, 6, 6), kBackground);

        const GRP<GImage> ported = MakeTarget(8, 8);
        GImagePort port(ported);
        ASSERT_TRUE(table.DrawImageFrameNormInPort(&port, Point(2, 2), 0, c.u, c.v));
        EXPECT_EQ(PixelAt(ported, 3, 3), TileColour(c.portColumn, c.portRow));
    }
}

TEST(ImageArrayMixin, FramesAndTilesChooseWhatIsDrawn) {
    GImageArrayMixin table;
    table.SetImage(0, MakeStrip(3, 2, 4, 4, "table_frames"), 1);

    const GRP<GImage> target = MakeTarget(8, 8);
    GImagePort port(target);
    ASSERT_TRUE(table.DrawImageInPort(&port, Point(0, 0), 0));  // tile (0, frame)
    EXPECT_EQ(PixelAt(target, 0, 0), TileColour(0, 1));
    ASSERT_TRUE(table.DrawImageFrameInPort(&port, Point(4, 4), 0, 2, 0));
    EXPECT_EQ(PixelAt(target, 7, 7), TileColour(2, 0));
    EXPECT_EQ(PixelAt(target, 3, 3), TileColour(0, 1));

    ASSERT_TRUE(table.DrawImageFrame(target, Point(0, 0), 0, 1, 1));
    EXPECT_EQ(PixelAt(target, 0, 0), TileColour(1, 1));
    ASSERT_TRUE(table.DrawImage(target, Point(4, 0), 0));  // the tile selected last
    EXPECT_EQ(PixelAt(target, 4, 0), TileColour(1, 1));

    GRP<GImage> tile;
    ASSERT_TRUE(table.ExtractTile(tile, 0, 2, 1));
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->GetWidth(), 4);
    EXPECT_EQ(tile->GetHeight(), 4);
    EXPECT_EQ(PixelAt(tile, 3, 3), TileColour(2, 1));

    GRP<GImage> whole;
    ASSERT_TRUE(table.DrawImageInto(whole, 0));
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->GetWidth(), 16);
    EXPECT_EQ(whole->GetHeight(), 11);
    EXPECT_EQ(PixelAt(whole, 0, 0), TileColour(2, 1));
}

// What a 3x3 frame of 10 x 10 tiles gives on a 100 x 40 panel: corners,
// edges and centre, with the edges starting exactly one tile from the far side.
TEST(ImageArrayMixin, ANineTilePanelIsAFrame) {
    GImageArrayMixin table;
    table.SetImage(0, MakeStrip(3, 3, 10, 10, "table_panel9"), 0);
    const GRP<GImage> target = MakeTarget(110, 50);
    GImagePort port(target);
    ASSERT_TRUE(table.DrawImagePanel(&port, 0, 3L, 4L, 100L, 40L));
    struct Probe {
        long x, y, column, row;
    };
    const Probe probes[] = {
        {0, 0, 0, 0},  {50, 0, 1, 0},  {89, 9, 1, 0},  {90, 0, 2, 0},  {99, 9, 2, 0},
        {0, 10, 0, 1}, {9, 29, 0, 1},  {10, 10, 1, 1}, {89, 29, 1, 1}, {90, 10, 2, 1},
        {0, 30, 0, 2}, {10, 30, 1, 2}, {89, 39, 1, 2}, {90, 30, 2, 2}, {99, 39, 2, 2},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(PixelAt(target, 3 + p.x, 4 + p.y), TileColour(p.column, p.row)) << p.x << "," << p.y;
    EXPECT_EQ(PixelAt(target, 2, 4), kBackground);
    EXPECT_EQ(PixelAt(target, 103, 44), kBackground);

    // A size that is no multiple of the tiles: the far edges move with it.
    const GRP<GImage> odd = MakeTarget(40, 30);
    GImagePort oddPort(odd);
    ASSERT_TRUE(table.DrawImagePanel(&oddPort, 0, 0.9f, 0.0f, 35.7f, 25.2f));  // truncated to 0, 0, 35, 25
    EXPECT_EQ(PixelAt(odd, 24, 14), TileColour(1, 1));
    EXPECT_EQ(PixelAt(odd, 25, 15), TileColour(2, 2));
    EXPECT_EQ(PixelAt(odd, 34, 24), TileColour(2, 2));
    EXPECT_EQ(PixelAt(odd, 35, 24), kBackground);
}

TEST(ImageArrayMixin, RowsColumnsAndRefusedTileSets) {
    struct Case {
        long columns, rows;
        bool drawn;
        long x, y;      // a probe
        GRGB expected;  // kBackground: the panel is blank there
    };
    const Case cases[] = {
        {3, 1, true, 5, 5, TileColour(0, 0)},   {3, 1, true, 20, 5, TileColour(1, 0)},
        {3, 1, true, 35, 5, TileColour(2, 0)},  {3, 1, true, 20, 15, kBackground},
        {1, 3, true, 5, 5, TileColour(0, 0)},   {1, 3, true, 5, 15, TileColour(0, 1)},
        {1, 3, true, 5, 25, TileColour(0, 2)},  {1, 3, true, 20, 15, kBackground},
        {1, 1, true, 5, 5, kBackground},        {2, 1, false, 5, 5, kBackground},
        {3, 2, false, 5, 5, kBackground},       {4, 4, false, 5, 5, kBackground},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.columns << "x" << c.rows << " at " << c.x << "," << c.y);
        GImageArrayMixin table;
        table.SetImage(0, MakeStrip(c.columns, c.rows, 10, 10, "table_panel_set"), 0);
        const GRP<GImage> target = MakeTarget(40, 30);
        GImagePort port(target);
        EXPECT_EQ(table.DrawImagePanel(&port, 0, 0L, 0L, 40L, 30L), c.drawn);
        EXPECT_EQ(PixelAt(target, c.x, c.y), c.expected);
    }
}

TEST(ImageArrayMixin, APlainImageIsRepeatedOverAPanel) {
    // Left half and right half of a 10 x 10 picture in two colours.
    GRP<GImage> plain = GImage::CreateBlank(10, 10, kPixelFormatARGB);
    plain->Fill(TileColour(0, 0));
    for (long y = 0; y < 10; ++y)
        for (long x = 5; x < 10; ++x) plain->SetPixel(x, y, TileColour(1, 0), GMode(kModeSrc, 255));
    GImageArrayMixin table;
    table.SetImage(0, plain, 0);
    const GRP<GImage> target = MakeTarget(30, 20);
    GImagePort port(target);
    ASSERT_TRUE(table.DrawImagePanel(&port, 0, 0L, 0L, 25L, 15L));
    EXPECT_EQ(PixelAt(target, 14, 14), TileColour(0, 0));
    EXPECT_EQ(PixelAt(target, 15, 14), TileColour(1, 0));
    EXPECT_EQ(PixelAt(target, 24, 0), TileColour(0, 0));
    EXPECT_EQ(PixelAt(target, 25, 0), kBackground);
    EXPECT_EQ(PixelAt(target, 0, 15), kBackground);

    EXPECT_FALSE(table.DrawImagePanel(&port, 0, 0L, 0L, 0L, 15L));
    EXPECT_FALSE(table.DrawImagePanel(&port, 0, 0.0f, 0.0f, 1e30f, 15.0f));
}

TEST(ImageArrayMixin, ScalingStartsAgainFromTheCachedOriginal) {
    GRP<GImage> original = GImage::CreateBlank(6, 4, kPixelFormatARGB);
    original->Fill(TileColour(1, 1));
    original->SetName("table_scaled_original");
    ASSERT_TRUE(GImage::AddToCache(original) || GImage::HasCachedImage("table_scaled_original"));
    GRP<GImage> uncached = GImage::CreateBlank(3, 3, kPixelFormatARGB);
    uncached->SetName("table_scaled_nowhere");

    GImageArrayMixin table;
    table.SetImage(0, original, 0);
    table.SetImage(1, uncached, 0);
    table.ScaleImages(2.0f);
    table.ScaleImages(2.0f);
    const GRP<GImage> scaled = table.GetImage(0);
    EXPECT_EQ(scaled->GetWidth(), 12);
    EXPECT_EQ(scaled->GetHeight(), 8);
    EXPECT_EQ(PixelAt(scaled, 6, 4), TileColour(1, 1));
    EXPECT_EQ(original->GetWidth(), 6);  // the shared original is untouched
    EXPECT_EQ(table.GetImage(1).Get(), uncached.Get());

    table.ScaleImages(0.5f);
    EXPECT_EQ(table.GetImage(0)->GetWidth(), 3);
}

TEST(ImageArrayMixin, RecolouringTakesTheCachedVariantAndItsName) {
    GRP<GImage> red = GImage::CreateBlank(2, 2, kPixelFormatARGB);
    red->Fill(GRGB(255, 200, 0, 0));
    red->SetName("table_recolour");
    GImageArrayMixin table;
    table.SetImage(0, red, 0);
    table.RecolorImage(0, 120, "green");
    const GRP<GImage> recoloured = table.GetImage(0);
    ASSERT_TRUE(recoloured);
    EXPECT_NE(recoloured.Get(), red.Get());
    EXPECT_EQ(recoloured->GetName(), "table_recolour_green");
    const GRGB pixel = PixelAt(recoloured, 0, 0);
    EXPECT_GT(pixel.g, pixel.r);  // a third of the way round the hue circle: from red to green
    EXPECT_EQ(PixelAt(red, 0, 0), GRGB(255, 200, 0, 0));

    // The entry's name follows, so a later rescale starts from the variant.
    table.ScaleImages(2.0f);
    EXPECT_EQ(table.GetImage(0)->GetWidth(), 4);
    EXPECT_GT(PixelAt(table.GetImage(0), 1, 1).g, 100);
}

TEST(ImageArrayMixin, AMissingNameIsAnErrorThatChangesNothing) {
    GImageArrayMixin table;
    const GRP<GImage> kept = MakeStrip(1, 1, 2, 2, "table_kept");
    table.SetImage(3, kept, 0);
    EXPECT_THROW(table.SetImageByName(3, "table_no_such_picture", 0, false), GResException);
    EXPECT_THROW(table.SetImageByName(3, nullptr, 0, false), GResException);
    EXPECT_EQ(table.GetImage(3).Get(), kept.Get());
    table.SetImageFromResource(3, nullptr, 1, false);
    EXPECT_EQ(table.GetImage(3).Get(), kept.Get());
    EXPECT_EQ(table.GetImageFrame(3), 0);
}

}  // namespace

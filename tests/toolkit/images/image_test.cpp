#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "toolkit/foundation/exceptions.h"
#include "toolkit/foundation/stream.h"
#include "toolkit/images/image.h"
#include "toolkit/images/image_opacity.h"
#include "toolkit/images/palette.h"
#include "toolkit/images/platform_image.h"

namespace {

struct GeometryCase {
    long width, height;
    int32_t format;
    int32_t rowBytes, padding, length, bytesPerPixel;
};

TEST(Image, RowsArePaddedToFourBytes) {
    const GeometryCase cases[] = {
        {3, 2, kPixelFormatARGB, 12, 0, 24, 4},
        {3, 2, kPixelFormatGray, 4, 1, 8, 1},
        {5, 1, kPixelFormatGray, 8, 3, 8, 1},
        {4, 3, kPixelFormatGray, 4, 0, 12, 1},
        {3, 2, kPixelFormatFloat, 12, 0, 24, 4},
    };
    for (const GeometryCase& c : cases) {
        GRP<GImage> image = GImage::CreateBlank(c.width, c.height, c.format);
        ASSERT_TRUE(image) << c.width << "x" << c.height << " format " << c.format;
        EXPECT_EQ(image->GetRowBytes(), c.rowBytes);
        EXPECT_EQ(image->GetRowPadding(), c.padding);
        EXPECT_EQ(image->GetBufferLength(), c.length);
        EXPECT_EQ(image->GetBytesPerPixel(), c.bytesPerPixel);
        EXPECT_EQ(image->GetClip(), GGeoRect<long>(0, 0, c.width, c.height));
        EXPECT_EQ(image->GetName(), "noname_" + std::to_string(c.width) + "_" + std::to_string(c.height));
        EXPECT_EQ(image->GetRefCount(), 1);
    }
}

TEST(Image, FactoriesRefuseWhatTheyCannotMake) {
    EXPECT_FALSE(GImage::CreateBlank(2, 2, kPixelFormatNone));
    EXPECT_FALSE(GImage::CreateBlank(2, 2, 4));
    EXPECT_FALSE(GImage::CreateBlank(-2, 2, kPixelFormatARGB));
    EXPECT_FALSE(GImage::CreateMask(2, 2, kPixelFormatARGB));
    EXPECT_FALSE(GImage::CreateFromRect(GGeoRect<long>(5, 5, 5, 9), kPixelFormatARGB));
    EXPECT_FALSE(GImage::CreateTiled(0, 2, 10, 10, kPixelFormatARGB));
    EXPECT_FALSE(GImage::CreateStorage(0, 3, kPixelFormatGray));
    EXPECT_FALSE(GImage::CreateBlank(70000, 70000, kPixelFormatARGB));  // more than 32-bit lengths hold
    EXPECT_FALSE(GImage::CreateLike(GRP<GImage>()));

    GRP<GImage> mask = GImage::CreateMask(4, 4, kPixelFormatGray);
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->GetTilingKind(), kTilingMask);
    EXPECT_EQ(mask->GetName(), "noname_mask_4_4");
    GRP<GImage> like = GImage::CreateLike(mask);
    ASSERT_TRUE(like);
    EXPECT_EQ(like->GetName(), "Copy of noname_mask_4_4");
    EXPECT_EQ(like->GetWidth(), 4);
    EXPECT_EQ(like->GetFormat(), kPixelFormatGray);
    GRP<GImage> floats = GImage::CreateFromTInfo({-3, -2, kPixelFormatFloat, "f"});
    ASSERT_TRUE(floats);
    EXPECT_EQ(floats->GetWidth(), 3);
    EXPECT_EQ(floats->GetCGImage(), nullptr);
}

TEST(Image, GreyAndColourImagesAreStoredBottomUpBehindGetPtr) {
    GRP<GImage> image = GImage::CreateBlank(3, 4, kPixelFormatGray);
    ASSERT_TRUE(image);
    ASSERT_NE(image->GetCGImage(), nullptr);
    const GPlatformImageLayout& layout = image->GetCGImage()->GetLayout();
    EXPECT_EQ(layout.rowBytes, 4);
    EXPECT_EQ(layout.bitsPerPixel, 8);
    EXPECT_EQ(layout.alphaInfo, GPlatformImageLayout::kAlphaNone);
    EXPECT_EQ(image->GetPtr(0, 0), image->GetData() + 3 * 4);
    EXPECT_EQ(image->GetPtr(2, 3), image->GetData() + 2);
    EXPECT_EQ(image->GetPtr(3, 0), nullptr);
    EXPECT_EQ(image->GetPtr(0, -1), nullptr);

    GRP<GImage> colour = GImage::CreateBlank(2, 2, kPixelFormatARGB);
    EXPECT_EQ(colour->GetCGImage()->GetLayout().alphaInfo, GPlatformImageLayout::kAlphaFirst);
    image->Reset();
    EXPECT_FALSE(static_cast<GImageCG*>(image.Get())->HasPixels());
    EXPECT_EQ(image->GetCGImage(), nullptr);
}

TEST(Image, PixelsReadAndBlendByFormat) {
    GRP<GImage> colour = GImage::CreateBlank(2, 2, kPixelFormatARGB);
    colour->SetPixel(1, 1, GRGB(255, 10, 20, 30), GMode(kModeSrc, 255));
    GRGB read;
    ASSERT_TRUE(colour->GetPixel(1, 1, read));
    EXPECT_EQ(read, GRGB(255, 10, 20, 30));
    EXPECT_FALSE(colour->GetPixel(2, 0, read));

    GRP<GImage> grey = GImage::CreateBlank(2, 2, kPixelFormatGray);
    grey->SetPixel(0, 1, uint8_t{77}, GMode(kModeSrc, 255));
    GRGB spread(9, 0, 0, 0);
    ASSERT_TRUE(grey->GetPixel(0, 1, spread));
    EXPECT_EQ(spread, GRGB(9, 77, 77, 77));  // alpha untouched
    grey->SetPixel(1, 0, GRGB(255, 100, 100, 100), GMode(kModeSrcOver, 255));
    EXPECT_EQ(*grey->GetPtr(1, 0), GRGB::Luma(GRGB(255, 100, 100, 100)));

    GRP<GImage> floats = GImage::CreateBlank(1, 1, kPixelFormatFloat);
    EXPECT_FALSE(floats->GetPixel(0, 0, read));
}

TEST(Image, TilesAreFramedBySeparatorLines) {
    GRP<GImage> image = GImage::CreateBlank(23, 12, kPixelFormatARGB);
    image->SetTileGrid(2, 1, 10, 10);
    EXPECT_EQ(image->GetClip(), GGeoRect<long>(1, 1, 11, 11));
    ASSERT_TRUE(image->SelectTile(5, 0));
    EXPECT_EQ(image->GetCurrentTileColumn(), 1);
    EXPECT_EQ(image->GetClip(), GGeoRect<long>(12, 1, 22, 11));

    image->SetPixel(12, 1, GRGB(42, 0, 0, 0), GMode(kModeSrc, 255));
    uint8_t alpha = 0;
    ASSERT_TRUE(image->GetAPixel(0, 0, alpha));
    EXPECT_EQ(alpha, 42);
    EXPECT_FALSE(image->GetAPixel(10, 0, alpha));
    EXPECT_FALSE(image->GetAPixel(-1, 0, alpha));

    GGeoRect<long> rect;
    EXPECT_TRUE(image->GetTileRect(1, 0, rect));
    EXPECT_EQ(rect, GGeoRect<long>(12, 1, 22, 11));
    EXPECT_FALSE(image->GetTileRect(2, 0, rect));
    EXPECT_EQ(rect, GGeoRect<long>());

    GRP<GImage> plain = GImage::CreateBlank(4, 4, kPixelFormatARGB);
    EXPECT_FALSE(plain->SelectTile(0, 0));

    // Made tiled: no room for the separator lines, the first tile's clip cut by the image.
    GRP<GImage> made = GImage::CreateTiled(2, 1, 10, 10, kPixelFormatARGB);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->GetWidth(), 20);
    EXPECT_EQ(made->GetHeight(), 10);
    EXPECT_EQ(made->GetTilingKind(), kTilingTiled);
    EXPECT_EQ(made->GetClip(), GGeoRect<long>(1, 1, 11, 10));
    EXPECT_EQ(GImage::CreateStorage(3, 3, kPixelFormatGray)->GetTilingKind(), kTilingStorage);
}

TEST(Image, FillHonoursTheChannelMask) {
    GRP<GImage> grey = GImage::CreateBlank(3, 2, kPixelFormatGray);
    grey->Fill(GRGB(255, 90, 10, 10), 1);
    EXPECT_EQ(*grey->GetPtr(0, 0), 0);
    grey->Fill(GRGB(255, 90, 10, 10), 15);
    for (long y = 0; y < 2; ++y)
        for (long x = 0; x < 3; ++x) EXPECT_EQ(*grey->GetPtr(x, y), 90);

    GRP<GImage> colour = GImage::CreateBlank(2, 2, kPixelFormatARGB);
    colour->Fill(GRGB(1, 2, 3, 4), 15);
    colour->Fill(GRGB(0, 0, 99, 0), 2);
    GRGB read;
    colour->GetPixel(1, 1, read);
    EXPECT_EQ(read, GRGB(1, 2, 99, 4));
    colour->Fill(GRGB(200, 0, 0, 0), 8);
    colour->Fill(GRGB(0, 0, 0, 0), 3);  // not a mask Fill knows
    colour->GetPixel(0, 0, read);
    EXPECT_EQ(read, GRGB(200, 2, 99, 4));
}

// A whole-pixel fill writes one row and copies it, or sets bytes when all
// four are equal: every pixel of every row must come out the colour.
TEST(Image, WholePixelFillReachesEveryPixel) {
    const GRGB colours[] = {GRGB(0, 0, 0, 0), GRGB(7, 7, 7, 7), GRGB(1, 2, 3, 4), GRGB(255, 0, 128, 255)};
    const long sizes[][2] = {{1, 1}, {5, 3}, {67, 4}};
    for (const auto& size : sizes) {
        for (const GRGB& colour : colours) {
            GRP<GImage> image = GImage::CreateBlank(size[0], size[1], kPixelFormatARGB);
            image->Fill(GRGB(9, 8, 7, 6));
            image->Fill(colour);
            for (long y = 0; y < size[1]; ++y) {
                for (long x = 0; x < size[0]; ++x) {
                    GRGB read;
                    ASSERT_TRUE(image->GetPixel(x, y, read));
                    ASSERT_EQ(read, colour) << x << "," << y << " of " << size[0] << "x" << size[1];
                }
            }
        }
    }
}

TEST(Image, CopyTakesPixelsTilesAndBlitterButNotTheTypeWord) {
    GRP<GImage> source = GImage::CreateBlank(23, 12, kPixelFormatARGB);
    source->SetTileGrid(2, 1, 10, 10);
    source->SetPixel(5, 6, GRGB(255, 1, 2, 3), GMode(kModeSrc, 255));
    source->SetTypeWord(7);
    source->SetName("knob");
    GRP<GImage> copy = GImage::CreateBlank(1, 1, kPixelFormatGray);
    copy->Copy(*source);
    EXPECT_EQ(copy->GetFormat(), kPixelFormatARGB);
    EXPECT_EQ(copy->GetTileColumns(), 2);
    EXPECT_EQ(copy->GetClip(), source->GetClip());
    EXPECT_EQ(copy->GetBlitter().Get(), source->GetBlitter().Get());
    EXPECT_EQ(copy->GetName(), "knob");
    EXPECT_EQ(copy->GetTypeWord(), 0);
    GRGB read;
    copy->GetPixel(5, 6, read);
    EXPECT_EQ(read, GRGB(255, 1, 2, 3));
    EXPECT_FALSE(GImage::SameKind(*copy, *source));
    EXPECT_TRUE(GImage::SameGeometry(*copy, *source));

    // The copy constructor makes a plain image, rows top down, of the same picture.
    GRP<GImage> constructed(new GImage(*source));
    EXPECT_EQ(constructed->GetCGImage(), nullptr);
    ASSERT_TRUE(constructed->GetPixel(5, 6, read));
    EXPECT_EQ(read, GRGB(255, 1, 2, 3));

    copy->Reset();
    EXPECT_EQ(copy->GetData(), nullptr);
    EXPECT_EQ(copy->GetWidth(), 0);
    EXPECT_EQ(copy->GetTileColumns(), 1);
    EXPECT_EQ(copy->GetKeyColour(), kImageKeyColour);
}

TEST(Image, LuminanceAndColourCounts) {
    GRP<GImage> colour = GImage::CreateBlank(2, 2, kPixelFormatARGB);
    colour->Fill(GRGB(0, 10, 20, 30), 15);
    colour->SetPixel(0, 0, GRGB(7, 10, 20, 31), GMode(kModeSrc, 255));
    colour->SetPixel(1, 0, GRGB(99, 10, 20, 30), GMode(kModeSrc, 255));  // alpha does not count
    EXPECT_EQ(colour->CountColours(), 2);
    const double expected = (3 * (325 * 10 + 525 * 20 + 150 * 30) + (325 * 10 + 525 * 20 + 150 * 31)) / 1000.0;
    EXPECT_DOUBLE_EQ(colour->SumLuminance(GGeoRect<long>(-5, -5, 50, 50)), expected);
    EXPECT_DOUBLE_EQ(colour->SumLuminance(GGeoRect<long>(5, 5, 9, 9)), 0);

    GRP<GImage> grey = GImage::CreateBlank(3, 1, kPixelFormatGray);
    grey->Fill(GRGB(0, 4, 0, 0), 16);
    EXPECT_DOUBLE_EQ(grey->SumLuminance(GGeoRect<long>(1, 0, 3, 1)), 8);
    EXPECT_EQ(grey->CountColours(), 1);
}

TEST(Image, EnsureSizeGrowsAndPlacesAtTheOrigin) {
    GRP<GImage> holder;
    ASSERT_TRUE(GImage::EnsureSize(holder, GGeoRect<long>(0, 0, 4, 3), kPixelFormatARGB));
    GImage* first = holder.Get();
    holder->SetPosition(5, 5);
    ASSERT_TRUE(GImage::EnsureSize(holder, GGeoRect<long>(0, 0, 2, 2), kPixelFormatARGB));
    EXPECT_EQ(holder.Get(), first);
    EXPECT_EQ(holder->GetPosition(), (GGeoPoint<float>{0, 0}));
    ASSERT_TRUE(GImage::EnsureSize(holder, GGeoRect<long>(0, 0, 2, 8), kPixelFormatARGB));
    EXPECT_EQ(holder->GetWidth(), 4);
    EXPECT_EQ(holder->GetHeight(), 8);
}

TEST(Image, RecordRoundTripRestoresEverything) {
    GRP<GImage> source = GImage::CreateBlank(23, 12, kPixelFormatARGB);
    source->SetTileGrid(2, 1, 10, 10);
    source->SelectTile(1, 0);
    source->SetKeyColour(GRGB(255, 1, 2, 3));
    for (long y = 0; y < 12; ++y) source->SetPixel(3, y, GRGB(255, uint8_t(y), 0, 0), GMode(kModeSrc, 255));
    std::vector<uint8_t> buffer(4096);
    GMemoryStream out(static_cast<void*>(buffer.data()), static_cast<uint32_t>(buffer.size()), kBigEndian);
    out << *source;

    GMemoryStream in(static_cast<const void*>(buffer.data()), out.GetPosition(), kBigEndian);
    GRP<GImage> read(new GImage);
    in >> *read;
    EXPECT_EQ(read->GetFormat(), kPixelFormatARGB);
    EXPECT_EQ(read->GetTilingKind(), kTilingTiled);
    EXPECT_EQ(read->GetCurrentTileColumn(), 1);
    EXPECT_EQ(read->GetTileWidth(), 10);
    EXPECT_EQ(read->GetClip(), source->GetClip());
    EXPECT_EQ(read->GetKeyColour(), GRGB(255, 1, 2, 3));
    for (long y = 0; y < 12; ++y) {
        GRGB pixel;
        read->GetPixel(3, y, pixel);
        EXPECT_EQ(pixel.r, y) << "rows must read back upright";
    }
}

// Bytes of the image's drawable record, which opens its stream record.
uint32_t DrawableRecordLength(const GImage& image) {
    std::vector<uint8_t> buffer(1024);
    GMemoryStream out(static_cast<void*>(buffer.data()), static_cast<uint32_t>(buffer.size()), kBigEndian);
    out << static_cast<const GDrawable&>(image);
    return out.GetPosition();
}

TEST(Image, RecordOpensWithTheDrawableRecordAndKeepsNameAndBounds) {
    GRP<GImage> source = GImage::CreateBlank(3, 2, kPixelFormatARGB);
    source->SetName("knob");
    source->SetPosition(5, 7);
    source->SetFillMode(GMode(kModeSrcOver, kChannelsAll, 90));
    std::vector<uint8_t> buffer(1024);
    GMemoryStream out(static_cast<void*>(buffer.data()), static_cast<uint32_t>(buffer.size()), kBigEndian);
    out << *source;

    // The leading bytes read as a drawable on their own, then the image's tag follows.
    GMemoryStream drawablePart(static_cast<const void*>(buffer.data()), out.GetPosition(), kBigEndian);
    GDrawable drawable;
    drawablePart >> drawable;
    EXPECT_EQ(drawablePart.GetPosition(), DrawableRecordLength(*source));
    EXPECT_EQ(drawable.GetName(), "knob");
    EXPECT_EQ(drawable.GetBounds(), GGeoRect<float>(5, 7, 8, 9));
    EXPECT_EQ(static_cast<uint32_t>(GReadInt32(drawablePart)), GImage::kRecordTag);

    GMemoryStream in(static_cast<const void*>(buffer.data()), out.GetPosition(), kBigEndian);
    GRP<GImage> read(new GImage);
    in >> *read;
    EXPECT_EQ(in.GetPosition(), out.GetPosition());
    EXPECT_EQ(read->GetName(), "knob");
    EXPECT_EQ(read->GetBounds(), GGeoRect<float>(5, 7, 8, 9));
    EXPECT_EQ(read->GetPosition(), (GGeoPoint<float>{5, 7}));
    EXPECT_EQ(read->GetFillMode().opacity, 90);
    EXPECT_EQ(read->GetWidth(), 3);
}

TEST(Image, DamagedRecordsThrowAndLeaveTheImageReset) {
    GRP<GImage> source = GImage::CreateBlank(4, 4, kPixelFormatGray);
    std::vector<uint8_t> buffer(1024);
    GMemoryStream out(static_cast<void*>(buffer.data()), static_cast<uint32_t>(buffer.size()), kBigEndian);
    out << *source;
    const uint32_t length = out.GetPosition();
    // Offsets below count from the image's own part, after the drawable record
    // whose last 4 + 32 + 72 bytes are flags, bounds and matrices.
    const size_t drawable = DrawableRecordLength(*source);
    auto put = [&](long at, int32_t value) {
        const size_t offset = static_cast<size_t>(static_cast<long>(drawable) + at);
        std::vector<uint8_t> copy(buffer.begin(), buffer.begin() + length);
        for (int i = 0; i < 4; ++i) copy[offset + i] = uint8_t(uint32_t(value) >> (24 - 8 * i));
        return copy;
    };
    struct Damage {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const Damage damages[] = {
        {"version 4", put(4, 4)},
        {"wrong tag", put(0, 0x494D4148)},
        {"length disagrees", put(80, 999)},
        {"unknown format", put(12, 9)},
        {"huge size", put(64, 0x40000000)},
        {"bytes per pixel disagree", put(72, 4)},
        {"truncated", std::vector<uint8_t>(buffer.begin(), buffer.begin() + length - 3)},
        {"drawable version 2", put(-112, 2)},
        {"drawable tag", put(-116, 0x44524158)},
    };
    for (const Damage& d : damages) {
        GRP<GImage> image = GImage::CreateBlank(2, 2, kPixelFormatARGB);
        GMemoryStream in(static_cast<const void*>(d.bytes.data()), static_cast<uint32_t>(d.bytes.size()), kBigEndian);
        EXPECT_THROW(in >> *image, GSystemException) << d.what;
        EXPECT_EQ(image->GetData(), nullptr) << d.what;
    }
}

TEST(Image, QuantizeMapsColoursToPaletteIndices) {
    GRP<GImage> image = GImage::CreateBlank(2, 1, kPixelFormatARGB);
    image->SetPixel(0, 0, GRGB(10, 255, 0, 0), GMode(kModeSrc, 255));
    image->SetPixel(1, 0, GRGB(255, 0, 0, 255), GMode(kModeSrc, 255));
    GPalette palette(16);
    ASSERT_TRUE(GImage::AddToPalette(palette, *image));
    GRGB table[256];
    int count = 0;
    palette.FillTable(palette.Root(), table, count);
    ASSERT_EQ(count, 2);
    GRP<GImage> indices = GImage::Quantize(palette, *image);
    ASSERT_TRUE(indices);
    EXPECT_EQ(indices->GetFormat(), kPixelFormatGray);
    const uint8_t first = *indices->GetPtr(0, 0), second = *indices->GetPtr(1, 0);
    EXPECT_EQ(table[first].r, 255);
    EXPECT_EQ(table[second].b, 255);

    GRP<GImage> grey = GImage::CreateBlank(2, 1, kPixelFormatGray);
    EXPECT_FALSE(GImage::AddToPalette(palette, *grey));
    EXPECT_FALSE(GImage::Quantize(palette, *grey));
}

}  // namespace

// One pixel short of opaque anywhere in any row makes the image not
// opaque: in any pixel of a load of two or four, in the blocks of eight
// or sixteen, in the loads after the last whole block and in a last load
// that overlaps the one before it; in the first, a middle or the last row
// of a block of rows checked together, and in a block after the first.
// Grey images never count.
TEST(ImageOpacity, OnePixelShortOfOpaqueAnywhereMakesTheImageNotOpaque) {
    const GRGB opaque(255, 10, 20, 30);
    for (long height : {3L, 17L, 33L})
        for (long width : {1L, 2L, 3L, 4L, 5L, 7L, 8L, 9L, 16L, 17L, 22L, 31L, 33L, 60L}) {
            GRP<GImage> image = GImage::CreateBlank(width, height, kPixelFormatARGB);
            image->Fill(opaque);
            EXPECT_TRUE(GImageIsOpaque(*image)) << width << " x " << height;
            for (long y = 0; y < height; ++y)
                for (long x = 0; x < width; ++x)
                    for (uint8_t alpha : {uint8_t{0}, uint8_t{254}}) {
                        image->SetPixel(x, y, GRGB(alpha, 10, 20, 30), GMode(kModeSrc, 255));
                        EXPECT_FALSE(GImageIsOpaque(*image))
                            << width << " x " << height << ": " << x << ", " << y << " alpha " << int(alpha);
                        image->SetPixel(x, y, opaque, GMode(kModeSrc, 255));
                    }
            EXPECT_TRUE(GImageIsOpaque(*image)) << width << " x " << height;
        }
    GRP<GImage> grey = GImage::CreateBlank(4, 4, kPixelFormatGray);
    grey->Fill(GRGB(255, 255, 255, 255));
    EXPECT_FALSE(GImageIsOpaque(*grey));
}

// An area of an image is opaque when every pixel inside it is, whatever lies
// outside it; an area reaching past the image is not.
TEST(ImageOpacity, AnAreaIsOpaqueWhenEveryPixelInsideItIs) {
    GRP<GImage> image = GImage::CreateBlank(20, 6, kPixelFormatARGB);
    image->Fill(GRGB(255, 10, 20, 30));
    image->SetPixel(11, 3, GRGB(254, 10, 20, 30), GMode(kModeSrc, 255));
    const struct {
        GGeoRect<long> area;
        bool opaque;
    } cases[] = {
        {{0, 0, 11, 6}, true},    // up to the pixel's column, its right edge outside
        {{12, 0, 20, 6}, true},   // from the column after it
        {{0, 0, 20, 3}, true},    // the rows above it
        {{0, 4, 20, 6}, true},    // the rows below it
        {{11, 3, 12, 4}, false},  // the pixel alone
        {{2, 1, 18, 5}, false},   // around it
        {{5, 5, 5, 6}, true},     // no pixel at all
        {{20, 0, 20, 6}, true},   // none, at the right edge
        {{-1, 0, 5, 6}, false},   // past the left edge
        {{15, 0, 21, 6}, false},  // past the right edge
        {{0, 4, 5, 7}, false},    // past the bottom
    };
    for (const auto& c : cases)
        EXPECT_EQ(GImageAreaIsOpaque(*image, c.area), c.opaque)
            << c.area.left << ", " << c.area.top << ", " << c.area.right << ", " << c.area.bottom;
}

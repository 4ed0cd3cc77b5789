#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "tests/toolkit/images/png_fixtures.h"
#include "toolkit/foundation/stream.h"
#include "toolkit/images/image.h"
#include "toolkit/images/image_file_png.h"

namespace {

namespace fs = std::filesystem;
using png_fixtures::Folder;
using png_fixtures::ReadFile;

GRP<GImage> DecodeBytes(const std::vector<uint8_t>& bytes) {
    GMemoryStream stream(static_cast<const void*>(bytes.data()), static_cast<uint32_t>(bytes.size()), kNativeOrder);
    GImageFilePNG codec(&stream);
    return GImage::CreateFromDecoder(codec);
}

std::vector<uint8_t> Pixels(const GImage& image) {
    std::vector<uint8_t> out;
    for (long y = 0; y < image.GetHeight(); ++y) {
        const uint8_t* row = image.GetPtr(0, y);
        out.insert(out.end(), row, row + image.GetWidth() * 4);
    }
    return out;
}

TEST(PngCodec, EveryColourTypeDecodesToArgb) {
    ASSERT_TRUE(fs::exists(Folder() / "rgb8.png")) << "the fixtures need python3";
    const char* names[] = {"grey1",       "grey2",        "grey4",        "grey8",         "grey16",
                           "grey8_trns",  "rgb8",         "rgb16",        "rgb8_trns",     "grey_alpha8",
                           "grey_alpha16", "rgba8",       "rgba16",       "palette1",      "palette2",
                           "palette4",    "palette8",     "rgba8_interlaced"};
    for (const char* name : names) {
        const png_fixtures::Expected expected = png_fixtures::ReadArgb(Folder() / (std::string(name) + ".argb"), false);
        GRP<GImage> image = DecodeBytes(ReadFile(Folder() / (std::string(name) + ".png")));
        ASSERT_TRUE(image) << name;
        EXPECT_EQ(image->GetFormat(), kPixelFormatARGB) << name;
        EXPECT_EQ(image->GetWidth(), static_cast<int32_t>(expected.width)) << name;
        EXPECT_EQ(image->GetHeight(), static_cast<int32_t>(expected.height)) << name;
        EXPECT_EQ(Pixels(*image), expected.argb) << name;
        EXPECT_EQ(image->GetTilingKind(), kTilingPlain) << name;
        EXPECT_TRUE(image->GetName().empty()) << name;
    }
}

TEST(PngCodec, DamagedPngsAreRefused) {
    const char* names[] = {"damaged_crc",  "damaged_truncated",   "damaged_short_data",
                           "damaged_huge", "damaged_colour_type", "damaged_signature"};
    for (const char* name : names) {
        const std::vector<uint8_t> bytes = ReadFile(Folder() / (std::string(name) + ".png"));
        ASSERT_FALSE(bytes.empty()) << name;
        EXPECT_FALSE(DecodeBytes(bytes)) << name;
    }
    // Every cut of a good file is refused too.
    const std::vector<uint8_t> good = ReadFile(Folder() / "rgba8.png");
    for (size_t cut = 0; cut < good.size(); cut += 7) {
        EXPECT_FALSE(DecodeBytes(std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(cut)))) << cut;
    }

    const std::vector<uint8_t> bad = ReadFile(Folder() / "damaged_signature.png");
    GMemoryStream stream(static_cast<const void*>(bad.data()), static_cast<uint32_t>(bad.size()), kNativeOrder);
    GImageFilePNG codec(&stream);
    EXPECT_FALSE(codec.ReadHeader());
    EXPECT_FALSE(codec.HasLibraryState());
    EXPECT_FALSE(GImageFilePNG(static_cast<GStream*>(nullptr)).ReadHeader());
}

// A memory stream that notes the most memory the allocator held in mapped
// blocks (where large allocations go) whenever it is read.
class CMappedMemoryWatch : public GMemoryStream {
public:
    using GMemoryStream::GMemoryStream;
    bool ReadRaw(void* buffer, uint32_t count, uint32_t& actual) override {
        most = std::max(most, mallinfo2().hblkhd);
        return GMemoryStream::ReadRaw(buffer, count, actual);
    }
    size_t most = 0;
};

TEST(PngCodec, AnOverlongUnusedChunkIsNeverReadIntoMemory) {
    // A good file's signature and header, then a suggested palette that says
    // it holds 256 MB, of which 16 bytes follow.
    const std::vector<uint8_t> good = ReadFile(Folder() / "rgba8.png");
    ASSERT_GE(good.size(), 33u);
    std::vector<uint8_t> bytes(good.begin(), good.begin() + 33);
    const uint8_t chunk[] = {0x10, 0x00, 0x00, 0x00, 's', 'P', 'L', 'T'};
    bytes.insert(bytes.end(), std::begin(chunk), std::end(chunk));
    bytes.insert(bytes.end(), 16, 's');
    CMappedMemoryWatch stream(static_cast<const void*>(bytes.data()), static_cast<uint32_t>(bytes.size()),
                              kNativeOrder);
    GImageFilePNG codec(&stream);
    EXPECT_FALSE(GImage::CreateFromDecoder(codec));
    EXPECT_LT(stream.most, size_t{16} << 20);
}

TEST(PngCodec, ReadsFromWhereAnOpenStreamStands) {
    std::vector<uint8_t> bytes(100, 0xAB);
    const std::vector<uint8_t> png = ReadFile(Folder() / "grey8.png");
    bytes.insert(bytes.end(), png.begin(), png.end());
    GMemoryStream stream(static_cast<const void*>(bytes.data()), static_cast<uint32_t>(bytes.size()), kNativeOrder);
    stream.Open();
    stream.Seek(100, kSeekFromStart);
    GImageFilePNG codec(&stream);
    GRP<GImage> image = GImage::CreateFromDecoder(codec);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetWidth(), 5);
    EXPECT_TRUE(stream.IsOpen());
    EXPECT_EQ(codec.GetRowBytes(), 20);
    EXPECT_EQ(codec.GetDataSize(), 60);
}

TEST(PngCodec, KeyColouredFramesBecomeTileGrids) {
    GRP<GImage> tiles = DecodeBytes(ReadFile(Folder() / "tiles.png"));
    ASSERT_TRUE(tiles);
    EXPECT_EQ(tiles->GetTilingKind(), kTilingTiled);
    EXPECT_EQ(tiles->GetTileColumns(), 2);
    EXPECT_EQ(tiles->GetTileRows(), 2);
    EXPECT_EQ(tiles->GetTileWidth(), 10);
    EXPECT_EQ(tiles->GetTileHeight(), 10);
    EXPECT_EQ(tiles->GetCurrentTileColumn(), 0);
    EXPECT_EQ(tiles->GetClip(), GGeoRect<long>(1, 1, 11, 11));

    GRP<GImage> plain = DecodeBytes(ReadFile(Folder() / "tiles_no_corner.png"));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->GetTilingKind(), kTilingPlain);

    // A cyan picture without a frame stays a plain picture.
    GRP<GImage> cyan = GImage::CreateBlank(6, 6, kPixelFormatARGB);
    cyan->Fill(kImageKeyColour, 15);
    const fs::path file = Folder() / "cyan.png";
    GImageFilePNG writer(GFileRef(file), true);
    ASSERT_TRUE(writer.Write(cyan.Get()));
    GImageFilePNG reader(GFileRef(file), false);
    GRP<GImage> read = GImage::CreateFromDecoder(reader);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetTilingKind(), kTilingPlain);
}

TEST(PngCodec, WritesGreyAsGreyAndColourWithAlpha) {
    GRP<GImage> grey = GImage::CreateBlank(5, 3, kPixelFormatGray);
    for (long y = 0; y < 3; ++y)
        for (long x = 0; x < 5; ++x) *grey->GetPtr(x, y) = uint8_t(x * 50 + y);
    GRP<GImage> colour = GImage::CreateBlank(4, 3, kPixelFormatARGB);
    for (long y = 0; y < 3; ++y)
        for (long x = 0; x < 4; ++x)
            *reinterpret_cast<GRGB*>(colour->GetPtr(x, y)) = GRGB(uint8_t(x * 60), uint8_t(y * 90), 7, uint8_t(x + y));

    struct Case {
        GImage* image;
        const char* file;
        uint32_t colourType;
    };
    for (const Case& c : {Case{grey.Get(), "written_grey.png", 0}, Case{colour.Get(), "written_colour.png", 6}}) {
        const fs::path file = Folder() / c.file;
        GImageFilePNG writer(GFileRef(file), true);
        ASSERT_TRUE(writer.Write(c.image)) << c.file;
        const std::vector<uint8_t> bytes = ReadFile(file);
        ASSERT_GT(bytes.size(), 26u);
        EXPECT_EQ(bytes[24], 8) << "bit depth";
        EXPECT_EQ(bytes[25], c.colourType) << c.file;

        const png_fixtures::Expected decoded = png_fixtures::DecodeWithPython(file);
        EXPECT_EQ(decoded.colourType, c.colourType);
        ASSERT_EQ(decoded.width, static_cast<uint32_t>(c.image->GetWidth()));
        std::vector<uint8_t> expected;
        for (long y = 0; y < c.image->GetHeight(); ++y) {
            for (long x = 0; x < c.image->GetWidth(); ++x) {
                GRGB p(255, 0, 0, 0);
                c.image->GetPixel(x, y, p);
                expected.insert(expected.end(), {p.a, p.r, p.g, p.b});
            }
        }
        EXPECT_EQ(decoded.argb, expected) << c.file;

        GRP<GImage> back = DecodeBytes(bytes);
        ASSERT_TRUE(back);
        EXPECT_EQ(Pixels(*back), expected) << c.file;
    }

    // Written over a longer file, the file ends with the new picture.
    const fs::path over = Folder() / "written_colour.png";
    GRP<GImage> tiny = GImage::CreateBlank(1, 1, kPixelFormatGray);
    ASSERT_TRUE(GImageFilePNG(GFileRef(over), true).Write(tiny.Get()));
    const std::vector<uint8_t> bytes = ReadFile(over);
    ASSERT_GT(bytes.size(), 12u);
    EXPECT_EQ(std::string(bytes.end() - 8, bytes.end() - 4), "IEND");

    GRP<GImage> floats = GImage::CreateBlank(2, 2, kPixelFormatFloat);
    std::vector<uint8_t> buffer(1024);
    GMemoryStream out(static_cast<void*>(buffer.data()), 1024, kNativeOrder);
    EXPECT_FALSE(GImageFilePNG(&out).Write(floats.Get()));
}

TEST(PngCodec, ATargetOfAnotherSizeIsRefused) {
    const std::vector<uint8_t> bytes = ReadFile(Folder() / "rgb8.png");
    GMemoryStream stream(static_cast<const void*>(bytes.data()), static_cast<uint32_t>(bytes.size()), kNativeOrder);
    GImageFilePNG codec(&stream);
    GRP<GImage> small = GImage::CreateBlank(2, 2, kPixelFormatARGB);
    EXPECT_FALSE(codec.Read(small.Get()));
}

}  // namespace

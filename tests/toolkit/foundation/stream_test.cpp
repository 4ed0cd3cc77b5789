#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <zlib.h>

#include "toolkit/foundation/exceptions.h"
#include "toolkit/foundation/file_stream.h"
#include "toolkit/foundation/stream.h"

namespace {

namespace fs = std::filesystem;

TEST(Streams, MemoryStreamClampsAtItsLength) {
    uint8_t buffer[10] = {};
    GMemoryStream stream(static_cast<void*>(buffer), 10, kBigEndian);
    EXPECT_TRUE(stream.Seek(8, kSeekFromStart));
    const uint8_t four[4] = {1, 2, 3, 4};
    uint32_t actual = 0;
    EXPECT_FALSE(stream.WriteRaw(four, 4, actual));
    EXPECT_EQ(actual, 2u);
    EXPECT_EQ(stream.GetPosition(), 10u);
    EXPECT_EQ(buffer[8], 1);
    EXPECT_EQ(buffer[9], 2);

    GMemoryStream seeker(static_cast<void*>(buffer), 10, kBigEndian);
    seeker.SetLength(20);
    EXPECT_TRUE(seeker.Seek(5, kSeekFromEnd));
    EXPECT_EQ(seeker.GetPosition(), 15u);
    EXPECT_FALSE(seeker.Seek(25, kSeekFromStart));
    EXPECT_EQ(seeker.GetPosition(), 20u);
    EXPECT_FALSE(seeker.Seek(-30, kSeekRelative));  // wraps as unsigned, clamps
    EXPECT_EQ(seeker.GetPosition(), 20u);
    seeker.SetLength(6);
    EXPECT_EQ(seeker.GetPosition(), 6u);
    EXPECT_TRUE(seeker.WriteAll(four, 0));
    EXPECT_FALSE(seeker.ReadAll(buffer, 0));
}

TEST(Streams, TypedIntegersFollowTheByteOrder) {
    const uint8_t bytes[] = {0x12, 0x34, 0x56};
    struct Case {
        int order;
        uint16_t expected;
    };
    for (const Case c : {Case{kBigEndian, 0x1234}, Case{kLittleEndian, 0x3412}}) {
        GMemoryStream stream(static_cast<const void*>(bytes), 3, c.order);
        uint16_t value = 0;
        EXPECT_TRUE(stream.ReadInteger(&value, 2));
        EXPECT_EQ(value, c.expected);
    }
    GMemoryStream stream(static_cast<const void*>(bytes), 3, kBigEndian);
    uint32_t value = 0;
    EXPECT_FALSE(stream.ReadInteger(&value, 3));
    EXPECT_EQ(stream.GetPosition(), 0u);

    uint8_t out[8] = {};
    GMemoryStream writer(static_cast<void*>(out), 8, kBigEndian);
    GWriteInt32(writer, 0x01020304);
    GWriteFloat32(writer, 1.0f);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[3], 4);
    EXPECT_EQ(out[4], 0x3F);  // 1.0f is 0x3F800000, most significant byte first
    EXPECT_EQ(out[5], 0x80);
    GMemoryStream reader(static_cast<void*>(out), 8, kBigEndian);
    EXPECT_EQ(GReadInt32(reader), 0x01020304);
    EXPECT_EQ(GReadFloat32(reader), 1.0f);
    EXPECT_THROW(GReadInt32(reader), GSystemException);
}

TEST(Streams, ConstantBuffersAreNeverWritten) {
    const uint8_t bytes[4] = {9, 9, 9, 9};
    GMemoryStream stream(static_cast<const void*>(bytes), 4, kNativeOrder);
    uint32_t actual = 5;
    EXPECT_FALSE(stream.WriteRaw("ab", 2, actual));
    EXPECT_EQ(actual, 0u);
    EXPECT_EQ(bytes[0], 9);
}

TEST(Streams, ChecksumIsCrc32WithoutFinalInversion) {
    GChecksumStream stream;
    EXPECT_TRUE(stream.WriteAll("abc", 3));
    EXPECT_EQ(stream.GetChecksum(), 0xCADBBE3Du);
    EXPECT_EQ(stream.GetPosition(), 0u);
    const std::string text = "The quick brown fox jumps over the lazy dog";
    const uint32_t reference = static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())));
    EXPECT_EQ(GCalcCRC(text.data(), static_cast<uint32_t>(text.size())), ~reference);
    uint8_t sink[1];
    uint32_t actual = 7;
    EXPECT_FALSE(stream.ReadRaw(sink, 1, actual));
    EXPECT_EQ(actual, 0u);
}

TEST(Streams, StringsRoundTripAndDamagedLengthsThrow) {
    uint8_t buffer[64] = {};
    GMemoryStream writer(static_cast<void*>(buffer), 64, kBigEndian);
    writer << std::string("knob") << std::string();
    GMemoryStream reader(static_cast<void*>(buffer), 64, kBigEndian);
    std::string a = "x", b = "y";
    reader >> a >> b;
    EXPECT_EQ(a, "knob");
    EXPECT_EQ(b, "");

    const uint8_t huge[] = {0x7F, 0xFF, 0xFF, 0xFF, 'a'};
    GMemoryStream damaged(static_cast<const void*>(huge), sizeof huge, kBigEndian);
    EXPECT_THROW(damaged >> a, GSystemException);
    const uint8_t negative[] = {0xFF, 0xFF, 0xFF, 0xFE};
    GMemoryStream minus(static_cast<const void*>(negative), sizeof negative, kBigEndian);
    EXPECT_THROW(minus >> a, GSystemException);
}

class FileStreams : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("toolkit-streams-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }
    fs::path folder_;
};

TEST_F(FileStreams, OpenWriteReadAndReopen) {
    const GFileRef ref(folder_ / "data.bin");
    GFileStream stream(ref, kStreamCreate | kStreamRead | kStreamWrite);
    EXPECT_TRUE(stream.Open());
    EXPECT_THROW(stream.Open(), GSystemException);
    EXPECT_TRUE(stream.WriteAll("hello world", 11));
    EXPECT_EQ(stream.GetLength(), 11u);
    EXPECT_TRUE(stream.Seek(6, kSeekFromStart));
    char text[6] = {};
    EXPECT_TRUE(stream.ReadAll(text, 5));
    EXPECT_STREQ(text, "world");
    EXPECT_TRUE(stream.Close());
    EXPECT_THROW(stream.Close(), GSystemException);
    EXPECT_TRUE(stream.Open());
    EXPECT_EQ(stream.GetLength(), 11u);  // creating an existing file keeps it
    EXPECT_TRUE(stream.Close());

    GFileStream readOnly(ref, kStreamRead);
    EXPECT_TRUE(readOnly.Open());
    uint32_t actual = 0;
    EXPECT_FALSE(readOnly.WriteRaw("x", 1, actual));
    EXPECT_TRUE(readOnly.Close());
    GFileStream missing(GFileRef(folder_ / "absent"), kStreamRead);
    EXPECT_FALSE(missing.Open());
}

// The data-fork file: create keeps an existing file, positions are 64-bit
// and counted by the seek mode, and position and length are answered.
TEST_F(FileStreams, ForkFileCreatesSeeksAndTellsIn64Bits) {
    const GFileRef ref(folder_ / "fork.bin");
    {
        std::ofstream out(ref.Path(), std::ios::binary);
        out << "0123456789";
    }
    GStreamForkFile file(ref);
    EXPECT_TRUE(file.Create());
    EXPECT_EQ(std::filesystem::file_size(ref.Path()), 10u) << "creating an existing file leaves it alone";
    GStreamForkFile missing(GFileRef(folder_ / "none" / "x"));
    EXPECT_FALSE(missing.Create());
    EXPECT_FALSE(missing.Open(kStreamRead));

    int64_t position = -1, length = -1;
    EXPECT_FALSE(file.Tell(position));
    EXPECT_FALSE(file.GetLength(length));
    EXPECT_FALSE(file.Seek(0, kSeekFromStart)) << "a closed file seeks nowhere";
    ASSERT_TRUE(file.Open(kStreamRead | kStreamWrite));
    EXPECT_TRUE(file.GetLength(length));
    EXPECT_EQ(length, 10);
    const struct {
        int64_t position;
        long mode;
        bool ok;
        int64_t expected;  // where the file stands afterwards
    } seeks[] = {
        {4, kSeekFromStart, true, 4},  {3, 0, true, 3},         {-2, kSeekFromEnd, true, 8},
        {-3, kSeekRelative, true, 5},  {-6, kSeekRelative, false, 5}, {-11, kSeekFromEnd, false, 5},
        {INT64_MAX, kSeekRelative, false, 5},
    };
    for (const auto& seek : seeks) {
        EXPECT_EQ(file.Seek(seek.position, seek.mode), seek.ok) << seek.position << " mode " << seek.mode;
        EXPECT_TRUE(file.Tell(position));
        EXPECT_EQ(position, seek.expected) << seek.position << " mode " << seek.mode;
    }
    // Past 4 GiB the position is kept whole, not cut to 32 bits.
    const int64_t far = (int64_t{1} << 32) + 3;
    EXPECT_TRUE(file.Seek(far, kSeekFromStart));
    EXPECT_TRUE(file.Tell(position));
    EXPECT_EQ(position, far);
    file.Close();
    file.Close();  // a second close does nothing
    EXPECT_FALSE(file.Tell(position));
}

TEST_F(FileStreams, LinesSkipCarriageReturns) {
    {
        std::ofstream out(folder_ / "lines.txt", std::ios::binary);
        out << "ab\r\ncd";
    }
    GStreamForkFile file(GFileRef(folder_ / "lines.txt"));
    ASSERT_TRUE(file.Open(kStreamRead));
    EXPECT_EQ(file.CountLines(), 1);
    char line[16];
    EXPECT_EQ(file.ReadLine(line, sizeof line), 2);
    EXPECT_STREQ(line, "ab");
    EXPECT_EQ(file.ReadLine(line, sizeof line), 2);
    EXPECT_STREQ(line, "cd");
    EXPECT_TRUE(file.SetPosition(0));
    char small[3];
    EXPECT_EQ(file.ReadLine(small, sizeof small), 2);  // the byte read at the limit is dropped
    EXPECT_EQ(file.SetPosition(0), true);
    char block[16];
    EXPECT_EQ(file.ReadLines(block, sizeof block), 4);
    EXPECT_STREQ(block, "ab\r\n");
    EXPECT_EQ(file.Position(), 4);
    file.Close();

    GStreamForkFile writer(GFileRef(folder_ / "out.txt"));
    ASSERT_TRUE(writer.Open(kStreamCreate | kStreamWrite));
    EXPECT_TRUE(writer.WriteLine("x"));
    writer.Close();
    std::ifstream in(folder_ / "out.txt", std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "x\r\n");
}

}  // namespace

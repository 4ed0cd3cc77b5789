#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/document/overview/sequencer_overview.h"
#include "platform/carbon/finder_info.h"
#include "platform/carbon/resource_fork.h"

namespace {

namespace carbon = platform::carbon;
using Bytes = std::vector<uint8_t>;

void putLE32(Bytes& out, uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(v >> shift));
}
void putBE32(Bytes& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}
void putCode(Bytes& out, const char* code) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(code[i]));
}

// An overview's bytes: length, stamp, then (lower, upper) per entry.
Bytes overviewBytes(uint32_t length, const std::vector<std::pair<int8_t, int8_t>>& entries, bool littleEndian) {
    Bytes out;
    (littleEndian ? putLE32 : putBE32)(out, length);
    (littleEndian ? putLE32 : putBE32)(out, 0x12345678);
    for (auto [lower, upper] : entries) {
        out.push_back(static_cast<uint8_t>(lower));
        out.push_back(static_cast<uint8_t>(upper));
    }
    return out;
}

struct Chunk {
    const char* code;
    Bytes data;
    bool pad = true;  // a zero byte after odd-sized data
};

Bytes riffFile(const std::vector<Chunk>& chunks) {
    Bytes body;
    putCode(body, "WAVE");
    for (const auto& chunk : chunks) {
        putCode(body, chunk.code);
        putLE32(body, static_cast<uint32_t>(chunk.data.size()));
        body.insert(body.end(), chunk.data.begin(), chunk.data.end());
        if (chunk.pad && chunk.data.size() % 2 == 1) body.push_back(0);
    }
    Bytes out;
    putCode(out, "RIFF");
    putLE32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

class SequencerOverviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "svcxwv-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::string write(const std::string& name, const Bytes& bytes, const char* finderType = nullptr) {
        const std::string path = (folder / name).string();
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        if (finderType != nullptr) {
            carbon::TypeAndCreator codes;
            codes.type = carbon::fourCharCode(*reinterpret_cast<const char(*)[5]>(finderType));
            EXPECT_TRUE(carbon::succeeded(carbon::setTypeAndCreator(path, codes)));
        }
        return path;
    }
    std::filesystem::path folder;
};

TEST(SequencerOverviewDecode, TakesOneEntryPer256FramesForEvery147) {
    SvSequencerOverview overview;
    overview.length = 1000;  // floor(1000 / 147) = 6 values
    for (int8_t upper : {64, 32, 16, 8})
        overview.entries.insert(overview.entries.end(), {static_cast<uint8_t>(-upper / 2), static_cast<uint8_t>(upper)});
    std::vector<int16_t> left(10, 99), right(10, 99);
    SvDecodeSequencerOverview(overview, left.data(), right.data(), 10);
    // Value k takes entry floor(147 k / 256): 0, 0, 1, 1, 2, 2.
    EXPECT_EQ(left, (std::vector<int16_t>{-16384, -16384, -8192, -8192, -4096, -4096, 0, 0, 0, 0}));
    EXPECT_EQ(right, (std::vector<int16_t>{-8192, -8192, -4096, -4096, -2048, -2048, 0, 0, 0, 0}));
}

TEST(SequencerOverviewDecode, StaysInsideTheEntriesAndTheValueRange) {
    SvSequencerOverview overview;
    overview.length = 0xFFFFFFFF;  // claims far more than the one entry present
    overview.entries = {0x80, 0x80};
    std::vector<int16_t> left(4, 99);
    SvDecodeSequencerOverview(overview, left.data(), nullptr, 4);
    // -(-128 * 256) does not fit; it is held at the largest value.
    EXPECT_EQ(left, (std::vector<int16_t>{32767, 32767, 0, 0}));
}

TEST_F(SequencerOverviewTest, ChunkWalkStepsOverPadBytesAndKeepsTheLastMatch) {
    const Bytes first = overviewBytes(147, {{0, 1}}, true);
    const Bytes second = overviewBytes(147, {{0, 2}}, true);
    const struct {
        const char* what;
        bool pad;
    } cases[] = {{"with a pad byte", true}, {"without a pad byte", false}};
    for (const auto& c : cases) {
        const auto path = write("take.wav", riffFile({{"fmt ", Bytes(3, 7), c.pad},
                                                      {"CXWV", first},
                                                      {"data", Bytes(5, 1), c.pad},
                                                      {"CXWV", second}}));
        SvChunkData chunk;
        ASSERT_EQ(SvFindChunk(path, carbon::fourCharCode("WAVE"), carbon::fourCharCode("CXWV"), chunk), 1) << c.what;
        EXPECT_EQ(chunk.mData, second) << c.what;
        EXPECT_EQ(chunk.nextCkFilePos, static_cast<int64_t>(riffFile({{"fmt ", Bytes(3, 7), c.pad},
                                                                      {"CXWV", first},
                                                                      {"data", Bytes(5, 1), c.pad},
                                                                      {"CXWV", second}})
                                                                 .size()))
            << c.what;
    }
}

TEST_F(SequencerOverviewTest, ChunkWalkRefusesWhatItCannotRead) {
    Bytes cut = riffFile({{"CXWV", overviewBytes(1000, {{0, 1}, {0, 2}}, true)}});
    cut.resize(cut.size() - 2);
    SvChunkData chunk;
    EXPECT_EQ(SvFindChunk(write("cut.wav", cut), carbon::fourCharCode("WAVE"), carbon::fourCharCode("CXWV"), chunk), -5);
    EXPECT_TRUE(chunk.mData.empty());
    EXPECT_EQ(SvFindChunk(write("text.wav", Bytes(40, 'x')), carbon::fourCharCode("WAVE"), carbon::fourCharCode("CXWV"),
                          chunk),
              -2);
    EXPECT_EQ(SvFindChunk((folder / "missing.wav").string(), 0, 0, chunk), -1);
    const auto plain = write("plain.wav", riffFile({{"data", Bytes(4, 0)}}));
    EXPECT_EQ(SvFindChunk(plain, carbon::fourCharCode("WAVE"), carbon::fourCharCode("CXWV"), chunk), 0);
}

TEST_F(SequencerOverviewTest, EachFileTypeLooksInItsOwnPlace) {
    const Bytes bigEndianOverview = overviewBytes(294, {{-4, 8}, {-4, 8}}, false);
    carbon::ResourceFork fork;
    ASSERT_TRUE(carbon::succeeded(fork.add({carbon::fourCharCode("CXWV"), 128, "", 0, bigEndianOverview})));

    // A WAVE file: the chunk, its words little-endian.
    const auto wave = write("a.wav", riffFile({{"CXWV", overviewBytes(441, {{0, 1}}, true)}}), "WAVE");
    // Neither chunk-based nor of a chunk type, with a side file.
    const auto other = write("b.snd", Bytes(32, 0), "TEXT");
    write("b.ovw", bigEndianOverview);
    // Sound Designer II and a 'caff' without chunks: the resource, even
    // beside a side file.
    const auto sd2 = write("c.sd2", Bytes(32, 0), "Sd2f");
    write("c.ovw", overviewBytes(1, {}, false));
    ASSERT_TRUE(carbon::succeeded(fork.save(sd2)));
    const auto caf = write("d.caf", Bytes(32, 0), "caff");
    ASSERT_TRUE(carbon::succeeded(fork.save(caf)));

    const auto fromWave = SvLoadSequencerOverview(wave);
    ASSERT_TRUE(fromWave);
    EXPECT_EQ(fromWave->length, 441u);
    EXPECT_EQ(fromWave->timeStamp, 0x12345678u);
    for (const auto& path : {other, sd2, caf}) {
        const auto overview = SvLoadSequencerOverview(path);
        ASSERT_TRUE(overview) << path;
        EXPECT_EQ(overview->length, 294u) << path;
        EXPECT_EQ(overview->entries, (Bytes{0xFC, 8, 0xFC, 8})) << path;
    }
    EXPECT_FALSE(SvLoadSequencerOverview(write("e.wav", riffFile({{"data", Bytes(4, 0)}}), "WAVE")));
}

TEST_F(SequencerOverviewTest, ASplitPairTakesTheRightChannelFromTheRightFile) {
    const auto left = write("L.snd", Bytes(32, 0), "TEXT");
    write("L.ovw", overviewBytes(512, {{0, 64}, {0, 32}}, false));
    const auto right = write("R.snd", Bytes(32, 0), "TEXT");
    write("R.ovw", overviewBytes(512, {{0, 16}, {0, 8}}, false));
    std::vector<int16_t> b0(4, 99), b1(4, 99);
    SvImportSequencerOverview(left, right, b0.data(), b1.data(), 4);
    // 512 frames: three values, entries 0, 0, 1; channel 1 is the right
    // file's upper byte negated.
    EXPECT_EQ(b0, (std::vector<int16_t>{-16384, -16384, -8192, 0}));
    EXPECT_EQ(b1, (std::vector<int16_t>{-4096, -4096, -2048, 0}));

    // Without an overview the buffers are left as they were.
    std::vector<int16_t> untouched(4, 99);
    SvImportSequencerOverview((folder / "none.snd").string(), "", untouched.data(), nullptr, 4);
    EXPECT_EQ(untouched, std::vector<int16_t>(4, 99));
}

}  // namespace

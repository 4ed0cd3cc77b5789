#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/document/files/fs_spec.h"
#include "app/document/sd2_resources.h"
#include "platform/carbon/resource_fork.h"

namespace {

using Bytes = std::vector<uint8_t>;

void put16(Bytes& out, int v) {
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
    out.push_back(static_cast<uint8_t>(v & 0xFF));
}
void put32(Bytes& out, int64_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>((v >> shift) & 0xFF));
}

struct RecordSpec {
    int32_t start;
    int32_t stop;
    std::string name;
    int nameLengthByte = -1;  // the stored length byte, when it should differ from the name
};

Bytes regionList(const std::vector<RecordSpec>& records, int version = 1, int twelve = 12, int recordSize = 56) {
    Bytes out;
    put16(out, version);
    put32(out, twelve);
    put32(out, recordSize);
    put32(out, 0);
    put32(out, 0);
    int number = 0;
    for (const auto& record : records) {
        const size_t begin = out.size();
        put32(out, number++);
        put32(out, record.start);
        put32(out, record.stop);
        put32(out, 0);
        put32(out, 0);
        put32(out, 0);
        out.push_back(static_cast<uint8_t>(record.nameLengthByte >= 0 ? record.nameLengthByte : record.name.size()));
        out.insert(out.end(), record.name.begin(), record.name.end());
        out.resize(begin + 56, 0);
    }
    return out;
}

struct MarkerSpec {
    int type;
    int32_t position;
    int16_t id;
    std::string text;
    int64_t textLength = -1;  // the stored length, when it should differ from the text
};

Bytes markerList(const std::vector<MarkerSpec>& markers, int version = 1, int count = -1) {
    Bytes out;
    put16(out, version);
    put32(out, 0x7FFF0000);  // not read
    put16(out, count >= 0 ? count : static_cast<int>(markers.size()));
    for (const auto& marker : markers) {
        put16(out, marker.type);
        put16(out, 0xABCD);
        put32(out, marker.position);
        put32(out, -1);
        put16(out, 0x1234);
        put16(out, marker.id);
        put32(out, marker.textLength >= 0 ? marker.textLength : static_cast<int64_t>(marker.text.size()));
        out.insert(out.end(), marker.text.begin(), marker.text.end());
    }
    return out;
}

TEST(Sd2RegionList, AcceptsGoodRecordsAndNumbersThemInOrder) {
    const Bytes bytes = regionList({{0, 1000, "Intro"},
                                    {-5, 100, "Negative start"},
                                    {1500, 3000, "Verse"},
                                    {4000, 4000, "Empty"},
                                    {2500, 5000, ""},
                                    {6000, 7000, "Too long", 32}});
    ASSERT_EQ(bytes.size(), 18u + 6 * 56);
    std::vector<SvSd2Region> regions;
    ASSERT_EQ(SvReadSd2Regions(bytes, regions), SvSd2ListStatus::ok);
    ASSERT_EQ(regions.size(), 3u);
    EXPECT_EQ(regions[0].m_sd2RegionName, "Intro");
    EXPECT_EQ(regions[0].m_outlineIndex, 1);
    EXPECT_EQ(regions[0].m_prevTime, 0);
    EXPECT_EQ(regions[1].m_sd2RegionName, "Verse");
    EXPECT_EQ(regions[1].m_startTime, 1500);
    EXPECT_EQ(regions[1].m_stopTime, 3000);
    EXPECT_EQ(regions[1].m_prevTime, 1000);
    EXPECT_EQ(regions[1].prevLength(), 500);
    // An empty name gets the untitled name with the region's own number;
    // it overlaps the one before, so there is no gap.
    EXPECT_EQ(regions[2].m_sd2RegionName, "(Untitled SDII Region 3)");
    EXPECT_EQ(regions[2].m_outlineIndex, 3);
    EXPECT_EQ(regions[2].prevLength(), 0);
}

TEST(Sd2RegionList, RefusesDamagedLists) {
    Bytes oneExtraByte = regionList({{0, 10, "A"}});
    oneExtraByte.push_back(0);
    const Bytes good = regionList({{0, 10, "A"}});
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"header only", regionList({})},
        {"18 + 57 bytes", oneExtraByte},
        {"cut inside a record", Bytes(good.begin(), good.end() - 1)},
        {"version 2", regionList({{0, 10, "A"}}, 2)},
        {"second constant not 12", regionList({{0, 10, "A"}}, 1, 13)},
        {"record size not 56", regionList({{0, 10, "A"}}, 1, 12, 57)},
    };
    for (const auto& c : cases) {
        std::vector<SvSd2Region> regions(1);
        EXPECT_EQ(SvReadSd2Regions(c.bytes, regions), SvSd2ListStatus::damaged) << c.what;
        EXPECT_TRUE(regions.empty()) << c.what;
    }
}

TEST(Sd2MarkerList, SkipsOtherTypesAndNegativePositionsButReadsOn) {
    const std::string longText(300, 'x');
    const Bytes bytes = markerList({{1, 100, 7, "First"},
                                    {3, 200, 8, "Other type"},
                                    {2, -1, 9, "Before the file"},
                                    {2, 300, 10, ""},
                                    {1, 400, 11, longText}});
    std::vector<SvSd2Marker> markers;
    ASSERT_EQ(SvReadSd2Markers(bytes, markers), SvSd2ListStatus::ok);
    ASSERT_EQ(markers.size(), 3u);
    EXPECT_EQ(markers[0].m_text, "First");
    EXPECT_EQ(markers[0].m_position, 100);
    EXPECT_EQ(markers[0].MarkerID, 7);
    EXPECT_EQ(markers[0].MarkerType, 1);
    EXPECT_EQ(markers[0].m_outlineIndex, 1);
    EXPECT_EQ(markers[1].m_text, "(Untitled SDII Marker 2)");
    EXPECT_EQ(markers[1].m_position, 300);
    EXPECT_EQ(markers[1].MarkerType, 2);
    EXPECT_EQ(markers[2].m_text, std::string(255, 'x'));  // at most 255 bytes of text
    EXPECT_EQ(markers[2].m_outlineIndex, 3);
}

TEST(Sd2MarkerList, StopsAfterTheCountAndIgnoresOtherVersions) {
    std::vector<SvSd2Marker> markers;
    // Bytes after the counted markers are not markers.
    Bytes counted = markerList({{1, 100, 1, "Kept"}}, 1, 1);
    counted.insert(counted.end(), {0xFF, 0xFF, 0xFF});
    ASSERT_EQ(SvReadSd2Markers(counted, markers), SvSd2ListStatus::ok);
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_EQ(markers[0].m_text, "Kept");

    for (const Bytes& none : {markerList({{1, 100, 1, "A"}}, 2), markerList({{1, 100, 1, "A"}}, 1, 0),
                              markerList({{1, 100, 1, "A"}}, 1, 0x8000)}) {
        EXPECT_EQ(SvReadSd2Markers(none, markers), SvSd2ListStatus::ok);
        EXPECT_TRUE(markers.empty());
    }
}

TEST(Sd2MarkerList, RefusesDamagedListsWhole) {
    const Bytes good = markerList({{1, 100, 1, "Good"}, {1, 200, 2, "Text"}});
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"shorter than its header", Bytes(good.begin(), good.begin() + 7)},
        {"count beyond the markers", markerList({{1, 100, 1, "Good"}}, 1, 2)},
        {"text cut short", Bytes(good.begin(), good.end() - 1)},
        {"marker header cut short", Bytes(good.begin(), good.begin() + 8 + 24 + 10)},
        {"negative text length", markerList({{1, 100, 1, "Good"}, {1, 200, 2, "", 0x80000000LL}})},
        {"text length past the end", markerList({{1, 100, 1, "Good"}, {1, 200, 2, "ab", 0x7FFFFFFFLL}})},
    };
    for (const auto& c : cases) {
        std::vector<SvSd2Marker> markers(1);
        EXPECT_EQ(SvReadSd2Markers(c.bytes, markers), SvSd2ListStatus::damaged) << c.what;
        EXPECT_TRUE(markers.empty()) << c.what;
    }
}

TEST(Sd2Markers, BelongToEveryRegionThatHoldsThemBeforeItsStop) {
    std::vector<SvSd2Region> regions(3);
    regions[0].m_startTime = 0, regions[0].m_stopTime = 1000;
    regions[1].m_startTime = 500, regions[1].m_stopTime = 1500;
    regions[2].m_startTime = 5000, regions[2].m_stopTime = 6000;
    std::vector<SvSd2Marker> markers(3);
    markers[0].m_position = 0, markers[0].m_text = "start";
    markers[1].m_position = 700, markers[1].m_text = "overlap";
    markers[2].m_position = 1000, markers[2].m_text = "at the stop";
    SvSortSd2MarkersByRegion(regions, markers);
    auto texts = [](const SvSd2Region& region) {
        std::vector<std::string> out;
        for (const auto& marker : region.m_sd2RgnMarkers) out.push_back(marker.m_text);
        return out;
    };
    EXPECT_EQ(texts(regions[0]), (std::vector<std::string>{"start", "overlap"}));
    EXPECT_EQ(texts(regions[1]), (std::vector<std::string>{"overlap", "at the stop"}));
    EXPECT_TRUE(regions[2].m_sd2RgnMarkers.empty());
}

TEST(Sd2RegionListWriter, LaysOutTwoWholeFileRecords) {
    const std::string sixty = "Bounce of the final master for the album, second version.aif";
    ASSERT_EQ(sixty.size(), 60u);
    // 44100 = 0x0000AC44.
    Bytes expected = {0x00, 0x01,              // version
                      0x00, 0x00, 0x00, 0x0C,  // 12
                      0x00, 0x00, 0x00, 0x38,  // record size 56
                      0, 0, 0, 0, 0, 0, 0, 0};
    const Bytes record1 = {0, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0xAC, 0x44,  0, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0};
    const Bytes record2 = {0, 0, 0, 1,  0, 0, 0, 0,  0, 0, 0xAC, 0x44,  0, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0};
    expected.insert(expected.end(), record1.begin(), record1.end());
    expected.insert(expected.end(), 32, 0);  // empty name
    expected.insert(expected.end(), record2.begin(), record2.end());
    expected.push_back(31);
    expected.insert(expected.end(), sixty.begin(), sixty.begin() + 31);
    ASSERT_EQ(expected.size(), 130u);

    EXPECT_EQ(SvSd2RegionResourceBytes(sixty, 44100), expected);
}

TEST(Sd2RegionListWriter, CutsNamesAtACharacterAndRefusesLengthsOutOfRange) {
    // 30 ASCII bytes then a two-byte character: 32 bytes, cut before it.
    const std::string name = std::string(30, 'a') + "\xC3\xA9";
    const Bytes bytes = SvSd2RegionResourceBytes(name, 10);
    ASSERT_EQ(bytes.size(), 130u);
    EXPECT_EQ(bytes[18 + 56 + 24], 30);
    EXPECT_EQ(bytes[18 + 56 + 25 + 30], 0);

    for (int64_t length : {int64_t{0}, int64_t{-1}, int64_t{0x80000000LL}})
        EXPECT_TRUE(SvSd2RegionResourceBytes("x", length).empty()) << length;
}

TEST(Sd2RegionListWriter, StoresTheListInTheForkAndReadsBack) {
    std::string pattern = ::testing::TempDir() + "svsd2-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path folder = pattern;
    const std::filesystem::path file = folder / "Take.sd2";
    { std::ofstream(file, std::ios::binary) << "audio"; }
    const auto spec = SvFSSpecFromPath(file.string());
    ASSERT_TRUE(spec);
    // Writing twice replaces the list rather than failing on the first one.
    ASSERT_TRUE(SvWriteSd2RegionResource(*spec, 1000));
    ASSERT_TRUE(SvWriteSd2RegionResource(*spec, 88200));

    platform::carbon::ResourceFork fork;
    ASSERT_TRUE(platform::carbon::succeeded(platform::carbon::ResourceFork::load(file, fork)));
    const auto* resource = fork.find(kSvSd2RegionListType, kSvSd2ResourceId);
    ASSERT_NE(resource, nullptr);
    EXPECT_TRUE(resource->name.empty());
    std::vector<SvSd2Region> regions;
    ASSERT_EQ(SvReadSd2Regions(resource->data, regions), SvSd2ListStatus::ok);
    ASSERT_EQ(regions.size(), 2u);
    EXPECT_EQ(regions[0].m_sd2RegionName, "(Untitled SDII Region 1)");
    EXPECT_EQ(regions[1].m_sd2RegionName, "Take.sd2");
    EXPECT_EQ(regions[1].m_stopTime, 88200);
    std::filesystem::remove_all(folder);
}

}  // namespace

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "plugin-framework/numeric_controllers.h"
#include "plugin-framework/setting_data.h"
#include "tests/plugin-framework/test_shell.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Little-endian packing, written out by hand: the record is in the writing
// machine's order, and these tests run on little-endian machines.
static_assert(std::endian::native == std::endian::little);

void Put32(Bytes& bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
}
void Put16(Bytes& bytes, uint16_t value) {
    bytes.push_back(static_cast<unsigned char>(value));
    bytes.push_back(static_cast<unsigned char>(value >> 8));
}
void PutFloat(Bytes& bytes, float value) { Put32(bytes, std::bit_cast<uint32_t>(value)); }

struct RecordSpec {
    uint32_t totalLength;
    uint16_t version = 1;
    uint8_t subId = 0;
    int32_t count;
    uint32_t maker = 0x42525354;  // 'B' 'R' 'S' 'T'
    uint32_t tag = 0x50505354;    // 'P' 'P' 'S' 'T'
    int32_t id = CTestShell::kPlugInId;
    std::vector<float> values;    // slots 1 .. count-1
};

Bytes MakeRecord(const RecordSpec& spec) {
    Bytes bytes;
    Put32(bytes, spec.totalLength);
    Put16(bytes, spec.version);
    bytes.push_back(0);
    bytes.push_back(spec.subId);
    Put32(bytes, static_cast<uint32_t>(spec.count));
    Put32(bytes, spec.maker);
    Put32(bytes, spec.tag);
    Put32(bytes, static_cast<uint32_t>(spec.id));
    PutFloat(bytes, 0.0f);
    for (float value : spec.values) PutFloat(bytes, value);
    return bytes;
}

// The same record in the opposite byte order, marker set.
Bytes Foreign(const Bytes& native) {
    Bytes foreign(native);
    auto swap32 = [&](size_t at) { std::swap(foreign[at], foreign[at + 3]), std::swap(foreign[at + 1], foreign[at + 2]); };
    swap32(0);
    std::swap(foreign[4], foreign[5]);
    foreign[6] = 1;
    for (size_t at = 8; at < foreign.size(); at += 4) swap32(at);
    return foreign;
}

// Three parameters: 0..10 in 10 steps, 0..100 in 100, 0..1 in 4.
void BuildThree(CTestShell& shell) {
    shell.AddController(new CCTRLLinear("A", nullptr, "", 0, 10, 10, &shell, 0, "%f", 0));
    shell.AddController(new CCTRLLinear("B", nullptr, "", 0, 100, 100, &shell, 0, "%f", 0));
    shell.AddController(new CCTRLLinear("C", nullptr, "", 0, 1, 4, &shell, 0, "%f", 0));
    shell.IndexControllers();
    shell.SetDefaults({0.0, 1.0, 2.0, 0.25});
    shell.ResetParameters(0);
}

class SettingTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(shell.Start(host), 0); }
    std::vector<long> Steps() { return {shell.GetParameterStep(1), shell.GetParameterStep(2), shell.GetParameterStep(3)}; }
    CTestHost host;
    CTestShell shell{BuildThree};
};

TEST_F(SettingTest, WritesTheExactBytes) {
    shell.SetParameter(1, 3.0f);
    shell.SetParameter(2, 42.0f);
    shell.SetParameter(3, 0.75f);
    EXPECT_TRUE(shell.IsModified());
    const long size = shell.ExportSetting(nullptr);
    ASSERT_EQ(size, 24 + 4 * 4);
    Bytes written(size, 0xEE);
    EXPECT_EQ(shell.ExportSetting(written.data()), size);
    EXPECT_EQ(written, MakeRecord({.totalLength = 40, .count = 4, .values = {3.0f, 42.0f, 0.75f}}));
    EXPECT_FALSE(shell.IsModified()) << "an export into a buffer clears the modified mark";
    EXPECT_EQ(std::string(reinterpret_cast<char*>(&written[12]), 4), "TSRB") << "'BRST' as a little-endian word";
}

TEST_F(SettingTest, ReadsBackNativeAndForeignRecords) {
    const Bytes native = MakeRecord({.totalLength = 40, .count = 4, .values = {7.0f, 13.0f, 0.5f}});
    for (const Bytes& record : {native, Foreign(native)}) {
        CTestShell other(BuildThree);
        CTestHost otherHost;
        ASSERT_EQ(other.Start(otherHost), 0);
        other.SetModified(true);
        ASSERT_TRUE(other.AcceptsSetting(record.data(), static_cast<long>(record.size())));
        EXPECT_EQ(CPlugInShell::GetSettingPlugInID(record.data(), static_cast<long>(record.size())), CTestShell::kPlugInId);
        ASSERT_TRUE(other.ImportSetting(record.data(), static_cast<long>(record.size()), 0));
        EXPECT_EQ(other.GetParameterStep(1), 7);
        EXPECT_EQ(other.GetParameterStep(2), 13);
        EXPECT_EQ(other.GetParameterStep(3), 2);
        EXPECT_FALSE(other.IsModified());
        EXPECT_TRUE(other.IsSettingLoaded());
    }
    unsigned char header[24];
    const Bytes foreign = Foreign(native);
    EXPECT_TRUE(shell.SwapSettingHeader(header, foreign.data()));
    EXPECT_EQ(header[6], 0) << "the marker reads 0 after the swap";
    EXPECT_EQ(0, std::memcmp(header, native.data(), 24));
}

TEST_F(SettingTest, ShortRecordResetsTheRestAndLongRecordIgnoresExtras) {
    shell.SetParameter(1, 9.0f);
    shell.SetParameter(2, 99.0f);
    shell.SetParameter(3, 1.0f);
    const Bytes shortRecord = MakeRecord({.totalLength = 32, .count = 2, .values = {4.0f}});
    ASSERT_TRUE(shell.ImportSetting(shortRecord.data(), 32, 0));
    EXPECT_EQ(Steps(), (std::vector<long>{4, 2, 1})) << "parameters 2 and 3 take their defaults";

    const Bytes longRecord = MakeRecord({.totalLength = 48, .count = 6, .values = {5.0f, 6.0f, 0.5f, 1.0f, 2.0f}});
    ASSERT_TRUE(shell.ImportSetting(longRecord.data(), 48, 0));
    EXPECT_EQ(Steps(), (std::vector<long>{5, 6, 2}));
}

TEST_F(SettingTest, DamagedRecordsAreRefusedAndChangeNothing) {
    shell.SetParameter(1, 3.0f);
    shell.SetModified(true);
    const std::vector<long> before = Steps();
    const RecordSpec good{.totalLength = 40, .count = 4, .values = {7.0f, 13.0f, 0.5f}};
    // `whole`: the record passes the framework's own check, and only the
    // plug-in's reader refuses it.
    struct Case {
        std::string label;
        Bytes record;
        long size;
        bool whole;
    };
    std::vector<Case> cases;
    auto add = [&](std::string label, RecordSpec spec, bool whole) {
        Bytes record = MakeRecord(spec);
        const long size = static_cast<long>(record.size());
        cases.push_back({std::move(label), std::move(record), size, whole});
    };
    RecordSpec s = good;
    s.maker = 0x41424344;
    add("maker", s, false);
    s = good;
    s.tag = 0x41424344;
    add("tag", s, true);
    s = good;
    s.id = 999;
    add("plug-in ID", s, true);
    s = good;
    s.version = 2;
    add("version", s, true);
    s = good;
    s.totalLength = 44;
    add("length differs from size", s, false);
    s = good;
    s.count = 1000;
    add("count beyond the record", s, true);
    s = good;
    s.count = -5;
    add("negative count", s, true);
    Bytes truncated = MakeRecord(good);
    cases.push_back({"shorter than a header", Bytes(truncated.begin(), truncated.begin() + 10), 10, false});
    Bytes foreign = Foreign(MakeRecord(good));
    foreign[3] = 0x7F;  // total length in the foreign order no longer matches
    cases.push_back({"foreign length", foreign, 40, false});
    Bytes huge(kSettingMaxSize + 4, 0);
    const Bytes head = MakeRecord({.totalLength = static_cast<uint32_t>(huge.size()), .count = 4, .values = {1, 1, 1}});
    std::copy(head.begin(), head.end(), huge.begin());
    cases.push_back({"above one megabyte", huge, static_cast<long>(huge.size()), false});

    for (const Case& c : cases) {
        EXPECT_EQ(IsWholeSettingRecord(c.record.data(), c.size), c.whole) << c.label;
        EXPECT_FALSE(shell.ImportSetting(c.record.data(), c.size, 0)) << c.label;
        EXPECT_EQ(Steps(), before) << c.label;
        EXPECT_TRUE(shell.IsModified()) << c.label;
    }
    EXPECT_FALSE(shell.ImportSetting(nullptr, 40, 0));
    EXPECT_FALSE(IsWholeSettingRecord(nullptr, 40));
    EXPECT_TRUE(IsWholeSettingRecord(MakeRecord(good).data(), 40));
    EXPECT_TRUE(IsWholeSettingRecord(Foreign(MakeRecord(good)).data(), 40));
}

TEST(SettingVariants, SubIdAndFixedParametersAreChecked) {
    struct Case {
        long variant;
        uint8_t subId;
        float fixedInRecord;  // the fixed parameter 2 holds 50
        bool accepted;
    };
    const Case cases[] = {
        {34, 34, 50.0f, true},  {34, 0, 50.0f, true},    {34, 1, 50.0f, false},
        {34, 34, 50.2f, true},  // 0.4 %
        {34, 34, 50.5f, false}, // 1 %
        {0, 1, 80.0f, true},    // no variant: neither test runs
    };
    for (const Case& c : cases) {
        CTestHost host;
        CTestShell shell(BuildThree, c.variant);
        ASSERT_EQ(shell.Start(host), 0);
        shell.SetParameter(2, 50.0f);
        shell.GetController(2)->AddStateFlags(kCtrlFixed);
        const Bytes record = MakeRecord({.totalLength = 40, .subId = c.subId, .count = 4, .values = {6.0f, c.fixedInRecord, 0.5f}});
        EXPECT_EQ(shell.ImportSetting(record.data(), 40, 0), c.accepted) << c.variant << "/" << int(c.subId) << "/" << c.fixedInRecord;
        EXPECT_EQ(shell.GetParameterStep(1), c.accepted ? 6 : 1) << "the default step of A is 1";
        EXPECT_EQ(shell.GetParameterStep(2), 50) << "a fixed parameter is never set from a record";
    }
}

// A short record resets what it does not hold, except a variant's fixed
// parameters: they keep their fixed values, so that what the shell then
// exports another shell of the variant takes.
TEST(SettingVariants, AShortRecordLeavesFixedParametersAlone) {
    auto started = [](CTestHost& host, CTestShell& shell) {
        ASSERT_EQ(shell.Start(host), 0);
        shell.SetParameter(2, 50.0f);
        shell.GetController(2)->AddStateFlags(kCtrlFixed);
    };
    CTestHost host, otherHost;
    CTestShell shell(BuildThree, 34), other(BuildThree, 34);
    started(host, shell);
    started(otherHost, other);
    const Bytes record = MakeRecord({.totalLength = 32, .subId = 34, .count = 2, .values = {6.0f}});
    ASSERT_TRUE(shell.ImportSetting(record.data(), 32, 0));
    EXPECT_EQ(shell.GetParameterStep(1), 6);
    EXPECT_EQ(shell.GetParameterStep(2), 50) << "the fixed parameter keeps its fixed value";
    EXPECT_EQ(shell.GetParameterStep(3), 1) << "the rest takes its default";

    Bytes exported(static_cast<size_t>(shell.ExportSetting(nullptr)));
    shell.ExportSetting(exported.data());
    EXPECT_TRUE(other.ImportSetting(exported.data(), static_cast<long>(exported.size()), 0));
}

TEST(SettingChunks, WriterAndReaderRoundTrip) {
    unsigned char area[64];
    std::memset(area, 0xAB, sizeof area);
    TSettingChunkWriter writer(area, 40);
    ASSERT_TRUE(writer.BeginChunk(MakeFourCharCode('G', 'B', '4', 'x'), 16));
    writer.WriteLong(7);
    writer.WriteFloat(2.5f);
    writer.WriteLong(99);  // past the chunk: ignored
    ASSERT_TRUE(writer.BeginChunk(MakeFourCharCode('L', 'P', '8', 'x'), 16));
    const int32_t pair[2] = {-1, 4};
    EXPECT_EQ(writer.WriteLongs(pair, 3), 0) << "a run that does not fit is not written";
    EXPECT_EQ(writer.WriteLongs(pair, 2), 2);
    EXPECT_FALSE(writer.BeginChunk(MakeFourCharCode('L', 'X', '8', 'x'), 16)) << "does not fit";
    EXPECT_EQ(area[32], 0xAB) << "a refused chunk writes nothing";
    EXPECT_FALSE(writer.BeginChunk(MakeFourCharCode('L', 'X', '8', 'x'), 6));

    TSettingChunkReader reader(area, 32, false);
    const void* data = nullptr;
    unsigned long size = 0;
    ASSERT_TRUE(reader.FindChunk(MakeFourCharCode('L', 'P', '8', 'x'), &data, &size)) << "found behind another chunk";
    EXPECT_EQ(size, 16u);
    EXPECT_EQ(data, area + 24);
    EXPECT_EQ(reader.ReadLong(), -1);
    EXPECT_EQ(reader.ReadLong(), 4);
    EXPECT_EQ(reader.ReadLong(), 0) << "past the end of the chunk";
    ASSERT_TRUE(reader.FindChunk(MakeFourCharCode('G', 'B', '4', 'x'), nullptr, nullptr));
    EXPECT_EQ(reader.ReadLong(), 7);
    EXPECT_EQ(reader.ReadFloat(), 2.5f);
    EXPECT_FALSE(reader.HasChunk(MakeFourCharCode('L', 'X', '8', 'x')));
}

TEST(SettingChunks, ReaderStopsAtDamagedChunks) {
    struct Case {
        const char* label;
        int32_t firstSize;
    };
    for (const Case& c : {Case{"size 0", 0}, Case{"shorter than its header", 4}, Case{"beyond the area", 64},
                          Case{"not whole words", 10}, Case{"negative", -8}}) {
        int32_t area[8] = {};
        area[0] = static_cast<int32_t>(MakeFourCharCode('A', 'A', 'A', 'A'));
        area[1] = c.firstSize;
        area[4] = static_cast<int32_t>(MakeFourCharCode('B', 'B', 'B', 'B'));
        area[5] = 8;
        TSettingChunkReader reader(area, sizeof area, false);
        const void* data = area;
        unsigned long size = 1;
        EXPECT_FALSE(reader.FindChunk(MakeFourCharCode('B', 'B', 'B', 'B'), &data, &size)) << c.label;
        EXPECT_EQ(data, nullptr);
        EXPECT_EQ(size, 0u);
        EXPECT_EQ(reader.ReadLong(), 0);
    }
    TSettingChunkReader empty(nullptr, 100, false);
    EXPECT_FALSE(empty.HasChunk(0));
}

}  // namespace

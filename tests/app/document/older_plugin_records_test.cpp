#include "app/document/older_plugin_records.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

void put16(Bytes& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}
void put32(Bytes& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}
void putCode(Bytes& out, const char* code) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(code[i]));
}

const SvPiID kEq{0x45513031, 7, 2, 2};

struct SettingSpec {
    uint32_t uniqueID = kEq.m_uniqueID;
    uint8_t ins = 2, outs = 2;
    uint8_t flag = 1;
    std::vector<std::pair<int32_t, int32_t>> parameters = {{100, 5}, {24, -3}};  // range, value
    std::string name = "Warm";
    int64_t lengthDelta = 0;
};

Bytes settingRecord(const SettingSpec& s) {
    Bytes out;
    putCode(out, "PiL0");
    put32(out, static_cast<uint32_t>(18 + 12 * s.parameters.size() + s.name.size() + s.lengthDelta));
    put32(out, s.uniqueID);
    out.push_back(s.ins);
    out.push_back(s.outs);
    put16(out, static_cast<uint16_t>(s.parameters.size()));
    out.push_back(s.flag);
    out.push_back(static_cast<uint8_t>(s.name.size()));
    for (auto [range, value] : s.parameters) {
        put32(out, static_cast<uint32_t>(range));
        put32(out, static_cast<uint32_t>(value));
        put32(out, 0xDEADBEEF);  // not used
    }
    out.insert(out.end(), s.name.begin(), s.name.end());
    return out;
}

TEST(OlderPluginSetting, DecodesTheRecordMeantForThePlugin) {
    for (uint8_t flag : {0, 1}) {
        SettingSpec spec;
        spec.flag = flag;
        const auto setting = SvOlderPiSetting_Decode({true, settingRecord(spec)}, kEq);
        ASSERT_TRUE(setting) << int(flag);
        EXPECT_EQ(setting->m_name, "Warm");
        EXPECT_EQ(setting->m_piID, kEq);
        ASSERT_EQ(setting->m_PiParVctr.size(), 2u);
        EXPECT_EQ(setting->m_PiParVctr[1].m_range, 24);
        EXPECT_EQ(setting->m_PiParVctr[1].m_firstValue, -3);
    }
    SettingSpec nul;
    nul.name = std::string("ab\0cd", 5);
    EXPECT_EQ(SvOlderPiSetting_Decode({true, settingRecord(nul)}, kEq)->m_name, "ab");
    // A name that a document could not store again comes out empty.
    for (const char* bad : {"\xFF\xFEname", "tab\x01"}) {
        SettingSpec spec;
        spec.name = bad;
        EXPECT_EQ(SvOlderPiSetting_Decode({true, settingRecord(spec)}, kEq)->m_name, "") << bad;
    }
}

TEST(OlderPluginSetting, RefusesDamagedRecordsAndOtherPlugins) {
    auto with = [](auto change) {
        SettingSpec spec;
        change(spec);
        return settingRecord(spec);
    };
    Bytes cut = settingRecord({});
    cut.pop_back();
    Bytes wrongTag = settingRecord({});
    wrongTag[3] = '1';
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"flag 2", with([](SettingSpec& s) { s.flag = 2; })},
        {"two inputs stored, one wanted", with([](SettingSpec& s) { s.ins = 1; })},
        {"another output count", with([](SettingSpec& s) { s.outs = 1; })},
        {"another plug-in", with([](SettingSpec& s) { s.uniqueID = 1; })},
        {"length beyond the record", with([](SettingSpec& s) { s.lengthDelta = 1; })},
        {"cut short", cut},
        {"another tag", wrongTag},
        {"header only", Bytes(17, 0)},
    };
    for (const auto& c : cases) EXPECT_FALSE(SvOlderPiSetting_Decode({true, c.bytes}, kEq)) << c.what;
    EXPECT_FALSE(SvOlderPiSetting_Decode({false, {}}, kEq)) << "absent";
}

struct EntrySpec {
    uint32_t uniqueID;
    uint32_t storedManufacturer;
    const char* settingType;
    int16_t settingId;
    uint8_t ins, outs;
};

Bytes chainRecord(uint16_t first, uint16_t second, const std::vector<EntrySpec>& entries, int lengthDelta = 0) {
    Bytes out;
    putCode(out, "PiP0");
    put32(out, static_cast<uint32_t>(12 + 16 * entries.size() + lengthDelta));
    put16(out, first);
    put16(out, second);
    for (const auto& e : entries) {
        put32(out, e.uniqueID);
        put32(out, e.storedManufacturer);
        putCode(out, e.settingType);
        put16(out, static_cast<uint16_t>(e.settingId));
        out.push_back(e.ins);
        out.push_back(e.outs);
    }
    return out;
}

class OlderChainTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "svchain-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // A chain file with the chain record and settings 'PiL0' 1 (for kEq)
    // and 'PiL0' 2 (for a mono plug-in 'Lim1').
    std::unique_ptr<Sv2FileReader> chainFile(const Bytes& chain, const char* kind = "piPh") {
        SettingSpec mono;
        mono.uniqueID = 0x4C696D31;
        mono.ins = mono.outs = 1;
        mono.name = "";
        const std::vector<std::tuple<const char*, int32_t, Bytes>> chunks = {
            {"sV!3", 1000, chain}, {"PiL0", 1, settingRecord({})}, {"PiL0", 2, settingRecord(mono)}};
        Bytes body;
        for (const auto& [type, id, data] : chunks) {
            putCode(body, type);
            put32(body, static_cast<uint32_t>(id));
            put32(body, static_cast<uint32_t>(12 + data.size()));
            body.insert(body.end(), data.begin(), data.end());
        }
        Bytes file;
        putCode(file, "SVM2");
        putCode(file, kind);
        put32(file, 1);
        put32(file, static_cast<uint32_t>(16 + body.size()));
        file.insert(file.end(), body.begin(), body.end());
        const auto path = (folder / ("chain" + std::to_string(++counter))).string();
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
        return Sv2FileReader::open(path, platform::carbon::fourCharCode(*reinterpret_cast<const char(*)[5]>(kind)), 0);
    }
    std::filesystem::path folder;
    int counter = 0;
};

TEST_F(OlderChainTest, DecodesEntriesInChainOrderWithTheirSettings) {
    auto reader = chainFile(chainRecord(1, 1, {{kEq.m_uniqueID, 6, "PiL0", 1, 2, 2}, {0x4C696D31, 0, "PiL0", 2, 1, 1}}));
    ASSERT_NE(reader, nullptr);
    const auto chain = SvOlderPiChain_Decode(*reader, kSvOlderChainChunk, kSvOlderRecordChunkId);
    ASSERT_TRUE(chain);
    ASSERT_EQ(chain->size(), 2u);
    EXPECT_EQ((*chain)[0].m_piID, kEq);  // stored manufacturer 6 is 7
    EXPECT_EQ((*chain)[0].m_name, "Warm");
    EXPECT_EQ((*chain)[1].m_piID.m_manufacturerID, 1);  // stored 0 is 1
    EXPECT_EQ((*chain)[1].m_piID.m_numIns, 1);
}

TEST_F(OlderChainTest, BadRecordsGiveNoChainAndBadEntriesRefuseIt) {
    const EntrySpec good{kEq.m_uniqueID, 6, "PiL0", 1, 2, 2};
    // A record that does not add up is no chain at all: empty, not refused.
    for (const Bytes& record : {chainRecord(1, 1, {good}), chainRecord(1, 0, {good}, 4), Bytes{'P', 'i'}}) {
        auto reader = chainFile(record);
        ASSERT_NE(reader, nullptr);
        const auto chain = SvOlderPiChain_Decode(*reader, kSvOlderChainChunk, kSvOlderRecordChunkId);
        ASSERT_TRUE(chain);
        EXPECT_TRUE(chain->empty());
    }
    const struct {
        const char* what;
        EntrySpec bad;
    } cases[] = {
        {"no setting", {kEq.m_uniqueID, 6, "\0\0\0\0", 0, 2, 2}},
        {"setting not in the file", {kEq.m_uniqueID, 6, "PiL0", 9, 2, 2}},
        {"setting for other channel counts", {kEq.m_uniqueID, 6, "PiL0", 1, 1, 2}},
    };
    for (const auto& c : cases) {
        auto reader = chainFile(chainRecord(2, 0, {good, c.bad}));
        ASSERT_NE(reader, nullptr) << c.what;
        EXPECT_FALSE(SvOlderPiChain_Decode(*reader, kSvOlderChainChunk, kSvOlderRecordChunkId)) << c.what;
    }
}

TEST_F(OlderChainTest, ASettingFileIsTestedAgainstThePlugin) {
    chainFile({}, "piPr");  // a setting file needs its 'sV!4' chunk
    const auto settingFile = folder / "setting";
    Bytes file;
    putCode(file, "SVM2");
    putCode(file, "piPr");
    put32(file, 4);
    const Bytes record = settingRecord({});
    put32(file, static_cast<uint32_t>(16 + 12 + record.size()));
    putCode(file, "sV!4");
    put32(file, 1000);
    put32(file, static_cast<uint32_t>(12 + record.size()));
    file.insert(file.end(), record.begin(), record.end());
    std::ofstream(settingFile, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
    EXPECT_TRUE(SvOlderPiSetting_Test(kEq, settingFile.string()));
    EXPECT_FALSE(SvOlderPiSetting_Test({kEq.m_uniqueID, 7, 1, 2}, settingFile.string()));
    EXPECT_FALSE(SvOlderPiSetting_Test(kEq, (folder / "chain1").string())) << "no setting chunk";
}

}  // namespace

TEST_F(OlderChainTest, SettingsNamedOverAndOverAreBoundByTheFilesData) {
    // Setting 1 has 46 bytes; the file's chunks hold 12 + 16 n for the chain
    // and 46 + 42 for the two settings.
    const EntrySpec warm{kEq.m_uniqueID, 6, "PiL0", 1, 2, 2};
    auto three = chainFile(chainRecord(3, 0, {warm, warm, warm}));
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->dataSize(), 12 + 48 + 46 + 42);
    ASSERT_TRUE(SvOlderPiChain_Decode(*three, kSvOlderChainChunk, kSvOlderRecordChunkId));
    auto four = chainFile(chainRecord(4, 0, {warm, warm, warm, warm}));
    EXPECT_FALSE(SvOlderPiChain_Decode(*four, kSvOlderChainChunk, kSvOlderRecordChunkId)) << "184 bytes of 164";

    // A budget shared by several chains.
    auto one = chainFile(chainRecord(1, 0, {warm}));
    int64_t budget = 46 + 45;
    EXPECT_TRUE(SvOlderPiChain_Decode(*one, kSvOlderChainChunk, kSvOlderRecordChunkId, &budget));
    EXPECT_EQ(budget, 45);
    EXPECT_FALSE(SvOlderPiChain_Decode(*one, kSvOlderChainChunk, kSvOlderRecordChunkId, &budget));
}

// Decoding the previous version's plug-in setting and chain records.

#include "app/document/older_plugin_records.h"


#include "app/document/older_text.h"
#include "platform/carbon/big_endian.h"

namespace {

namespace be = platform::carbon::big_endian;

constexpr size_t kSettingHeaderSize = 18;
constexpr size_t kParameterSize = 12;
constexpr size_t kChainHeaderSize = 12;
constexpr size_t kChainEntrySize = 16;

constexpr platform::carbon::FourCharCode kSettingRecord = platform::carbon::fourCharCode("PiL0");
constexpr platform::carbon::FourCharCode kChainRecord = platform::carbon::fourCharCode("PiP0");

struct ChainEntry {
    SvPiID piID;
    platform::carbon::FourCharCode settingType = 0;
    int16_t settingId = 0;
};

// The entries of a 'PiP0' record whose length matches its size and counts.
std::optional<std::vector<ChainEntry>> chainEntries(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < kChainHeaderSize || be::read32(bytes, 0) != kChainRecord) return std::nullopt;
    const size_t count = size_t{be::read16(bytes, 8)} + be::read16(bytes, 10);
    const uint64_t length = be::read32(bytes, 4);
    if (length != bytes.size() || length != kChainHeaderSize + kChainEntrySize * count) return std::nullopt;
    std::vector<ChainEntry> entries;
    for (size_t i = 0; i < count; ++i) {
        const size_t at = kChainHeaderSize + i * kChainEntrySize;
        ChainEntry entry;
        entry.piID.m_uniqueID = be::read32(bytes, at);
        entry.piID.m_manufacturerID = static_cast<int32_t>(be::read32(bytes, at + 4) + 1u);
        entry.settingType = be::read32(bytes, at + 8);
        entry.settingId = static_cast<int16_t>(be::read16(bytes, at + 12));
        entry.piID.m_numIns = bytes[at + 14];
        entry.piID.m_numOuts = bytes[at + 15];
        entries.push_back(entry);
    }
    return entries;
}

}  // namespace

std::optional<Sv2Pi> SvOlderPiSetting_Decode(const SvChunkBuffer& buffer, const SvPiID& piID) {
    const auto& bytes = buffer.data;
    if (!buffer.present || bytes.size() < kSettingHeaderSize || be::read32(bytes, 0) != kSettingRecord)
        return std::nullopt;
    const size_t count = be::read16(bytes, 14);
    const size_t nameLength = bytes[17];
    const uint64_t length = be::read32(bytes, 4);
    if (length != bytes.size() || length != kSettingHeaderSize + kParameterSize * count + nameLength) return std::nullopt;
    if (bytes[16] > 1) return std::nullopt;
    if (be::read32(bytes, 8) != piID.m_uniqueID || bytes[12] != piID.m_numIns || bytes[13] != piID.m_numOuts)
        return std::nullopt;

    Sv2Pi setting;
    setting.m_piID = piID;
    for (size_t i = 0; i < count; ++i) {
        const size_t at = kSettingHeaderSize + i * kParameterSize;
        setting.m_PiParVctr.push_back(
            {static_cast<int32_t>(be::read32(bytes, at + 4)), static_cast<int32_t>(be::read32(bytes, at))});
    }
    setting.m_name = SvOlderText(std::span(bytes).subspan(kSettingHeaderSize + kParameterSize * count, nameLength));
    return setting;
}

bool SvOlderPiSetting_Test(const SvPiID& piID, const std::string& path) {
    auto reader = Sv2FileReader::open(path, kSvOlderSettingKind, 0);
    if (!reader) return false;
    const auto chunk = reader->loadChunk(kSvOlderSettingChunk, kSvOlderRecordChunkId);
    return chunk && SvOlderPiSetting_Decode(*chunk, piID).has_value();
}

std::optional<SvOlderChainRecord> SvOlderPiChain_ReadEntries(Sv2FileReader& reader,
                                                             platform::carbon::FourCharCode type, int32_t id,
                                                             int64_t* settingBudget) {
    int64_t ownBudget = reader.dataSize();
    int64_t& budget = settingBudget != nullptr ? *settingBudget : ownBudget;
    const auto chunk = reader.loadChunk(type, id);
    if (!chunk) return std::nullopt;
    SvOlderChainRecord record;
    const auto entries = chainEntries(chunk->data);
    if (!entries) return record;
    record.hasRecord = true;
    for (const auto& entry : *entries) {
        SvOlderChainEntry decoded{entry.piID, std::nullopt};
        if (entry.settingType != 0 || entry.settingId != 0) {
            const int64_t settingSize = reader.GetResSize(entry.settingType, entry.settingId);
            if (settingSize > budget) return std::nullopt;
            budget -= settingSize;
            if (const auto settingChunk = reader.loadChunk(entry.settingType, entry.settingId))
                decoded.m_setting = SvOlderPiSetting_Decode(*settingChunk, entry.piID);
        }
        record.entries.push_back(std::move(decoded));
    }
    return record;
}

std::optional<std::vector<Sv2Pi>> SvOlderPiChain_Decode(Sv2FileReader& reader, platform::carbon::FourCharCode type,
                                                        int32_t id, int64_t* settingBudget) {
    auto record = SvOlderPiChain_ReadEntries(reader, type, id, settingBudget);
    if (!record) return std::nullopt;
    std::vector<Sv2Pi> chain;
    for (auto& entry : record->entries) {
        if (!entry.m_setting) return std::nullopt;
        chain.push_back(std::move(*entry.m_setting));
    }
    return chain;
}

#pragma once
// The plug-in setting ('PiL0') and chain ('PiP0') records that the previous
// major version kept in its chunk files: setting files ('piPr', chunk
// 'sV!4' 1000), chain files ('piPh', chunk 'sV!3' 1000) and documents.
// Decoding checks every length and count against the chunk.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/document/older_chunk_file.h"
#include "app/document/plugin_identity.h"

inline constexpr platform::carbon::FourCharCode kSvOlderSettingChunk = platform::carbon::fourCharCode("sV!4");
inline constexpr platform::carbon::FourCharCode kSvOlderChainChunk = platform::carbon::fourCharCode("sV!3");
inline constexpr int32_t kSvOlderRecordChunkId = 1000;


// One stored parameter.
struct PiPar {
    int32_t m_firstValue = 0;
    int32_t m_range = 0;  // checked against the plug-in's own range
};

// One decoded setting.
struct Sv2Pi {
    std::string m_name;
    SvPiID m_piID;
    std::vector<PiPar> m_PiParVctr;
};

// A setting record meant for the plug-in of that identity; nothing when the
// record is damaged or stored for another plug-in (or channel counts).
std::optional<Sv2Pi> SvOlderPiSetting_Decode(const SvChunkBuffer& buffer, const SvPiID& piID);

// Whether the setting file holds a setting that decodes for that identity.
bool SvOlderPiSetting_Test(const SvPiID& piID, const std::string& path);

// The settings of a chain chunk, in chain order. Empty for a missing chunk
// or one whose record does not add up; nothing when an entry has no
// setting, its setting does not decode, or a chunk cannot be read.
//
// Entries may name the same setting chunk over and over, so the setting
// bytes decoded are counted against a budget: nothing once they would
// exceed it. The budget is the file's own chunk data unless the caller
// passes one that it shares across several chains.
std::optional<std::vector<Sv2Pi>> SvOlderPiChain_Decode(Sv2FileReader& reader, platform::carbon::FourCharCode type,
                                                        int32_t id, int64_t* settingBudget = nullptr);

// One entry of a chain record: the plug-in it names and its setting, none
// when the entry names no setting or its setting does not decode.
struct SvOlderChainEntry {
    SvPiID m_piID;
    std::optional<Sv2Pi> m_setting;
};

// A chain chunk entry by entry. `hasRecord` is false for a missing chunk or
// one whose record does not add up; nothing when the chunk cannot be read or
// the settings it names exceed the budget (as for the decoding above).
struct SvOlderChainRecord {
    bool hasRecord = false;
    std::vector<SvOlderChainEntry> entries;
};
std::optional<SvOlderChainRecord> SvOlderPiChain_ReadEntries(Sv2FileReader& reader,
                                                             platform::carbon::FourCharCode type, int32_t id,
                                                             int64_t* settingBudget = nullptr);

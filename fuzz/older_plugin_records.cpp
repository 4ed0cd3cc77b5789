// The previous version's plug-in setting and chain records, inside a chain
// file: a decoded setting matches the identity asked for and holds as many
// parameters as its record; a chain decodes entry by entry or not at all,
// and read entry by entry it names the same entries.

#include <cstddef>
#include <cstdint>

#include "app/document/older_plugin_records.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The raw bytes as one setting record, for the identity they name.
  SvChunkBuffer record{true, std::vector<uint8_t>(data, data + size)};
  if (size >= 14) {
    const SvPiID piID{static_cast<uint32_t>(data[8]) << 24 | static_cast<uint32_t>(data[9]) << 16 |
                          static_cast<uint32_t>(data[10]) << 8 | data[11],
                      1, data[12], data[13]};
    if (const auto setting = SvOlderPiSetting_Decode(record, piID)) {
      fuzz::Require(setting->m_piID == piID, "the setting keeps the identity asked for");
      fuzz::Require(18 + 12 * setting->m_PiParVctr.size() + setting->m_name.size() <= size,
                    "the parameters and name lie inside the record");
    }
  }

  // The same bytes as a chain file.
  const auto path = fuzz::ScratchDir() / "chain";
  fuzz::WriteFile(path, fuzz::AsText(data, size));
  if (auto reader = Sv2FileReader::open(path.string(), kSvOlderChainKind, 0)) {
    const auto chain = SvOlderPiChain_Decode(*reader, kSvOlderChainChunk, kSvOlderRecordChunkId);
    if (chain) fuzz::Require(12 + 16 * chain->size() <= size, "a chain has no more entries than its record holds");
    // Entry by entry: the same entries, each setting for its own plug-in.
    const auto record = SvOlderPiChain_ReadEntries(*reader, kSvOlderChainChunk, kSvOlderRecordChunkId);
    fuzz::Require(!chain || record.has_value(), "a chain that decodes reads entry by entry too");
    if (record) {
      fuzz::Require(record->hasRecord || record->entries.empty(), "no entries without a record");
      fuzz::Require(12 + 16 * record->entries.size() <= size, "no more entries than the record holds");
      for (const auto& entry : record->entries)
        if (entry.m_setting) fuzz::Require(entry.m_setting->m_piID == entry.m_piID, "a setting is for its entry");
      if (chain && record->hasRecord) fuzz::Require(chain->size() == record->entries.size(), "the same entries");
    }
  }
  return 0;
}

#pragma once
// Setting files of the sequencer product: the built-in plug-ins' setting
// format (a 24-byte header, then the values), in either byte order. The
// product's newer versions write the full format, tagged "PPST"; older
// versions wrote one 32-bit value per parameter behind the header. The
// reader takes the file's bytes as untrusted: every length is checked
// against what is really there before anything is used.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "app/document/plugin_identity.h"

class SvPluginInstance;
struct SKestinPlugin;

class SvCantrixPiPresetReader {
 public:
  static constexpr std::size_t kHeaderSize = 24;
  // Settings are small; a larger file is taken for something else.
  static constexpr std::size_t kMaxFileSize = 16u << 20;

  // Reads and checks the file's header and, when asked, its data. The
  // outcome is in the flags; a missing or unreadable file is no setting.
  SvCantrixPiPresetReader(const std::string& path, const SvPiID* piID, bool doReadData);
  // The same for bytes already in memory (the whole file).
  SvCantrixPiPresetReader(std::span<const std::uint8_t> file, bool doReadData);

  bool IsCantrixPreset() const { return m_isCantrixPreset; }
  bool IsCantrix5Format() const { return m_cantrix5_format; }
  // Header and data, exactly as in the file; empty when not read.
  const std::vector<std::uint8_t>& GetWholeData() const { return m_data; }
  std::int64_t GetWholeDataLen() const { return m_data.empty() ? 0 : m_dataLen + static_cast<std::int64_t>(kHeaderSize); }
  std::int64_t GetDataLen() const { return m_dataLen; }
  // The older format's values to apply, in host order.
  const std::vector<std::uint32_t>& GetChunkValues() const { return m_chunkValues; }
  std::int32_t GetNumChunks() const { return static_cast<std::int32_t>(m_chunkValues.size()); }

 private:
  void read(std::span<const std::uint8_t> file, bool doReadData);

  bool m_isCantrixPreset = false;
  bool m_cantrix5_format = false;
  std::vector<std::uint32_t> m_chunkValues;
  std::vector<std::uint8_t> m_data;
  std::int64_t m_dataLen = 0;
};

// Applies a sequencer setting file to the instance and names the instance's
// setting after the file. False, the plug-in unchanged, when the file is no
// such setting, has no data or values, or the plug-in refuses it; an
// older-format file that does not fit the plug-in also shows an alert.
bool SvCantrixSetting_Apply(const std::string& path, SvPluginInstance* instance);

// Whether the file is a sequencer setting the plug-in would take; changes
// nothing.
bool SvCantrixSetting_CanLoad(const std::string& path, const SvPiID* piID, SKestinPlugin* plugin);

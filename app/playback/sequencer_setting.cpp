#include "app/playback/sequencer_setting.h"

#include <filesystem>

#include "app/document/document_services.h"
#include "app/playback/plugin_instance.h"
#include "engine/engine_interface.h"
#include "platform/carbon/file_bytes.h"

namespace {

constexpr std::uint32_t kMakerCode = 0x42525354;  // "BRST"
constexpr std::uint32_t kFullFormatTag = 0x50505354;  // "PPST"

std::uint32_t read32(const std::uint8_t* p, bool bigEndian) {
  return bigEndian ? (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3]
                   : (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
}
std::uint16_t read16(const std::uint8_t* p, bool bigEndian) {
  return static_cast<std::uint16_t>(bigEndian ? (p[0] << 8) | p[1] : (p[1] << 8) | p[0]);
}

std::string settingNameOf(const std::string& path) { return std::filesystem::path(path).stem().string(); }

}  // namespace

SvCantrixPiPresetReader::SvCantrixPiPresetReader(const std::string& path, const SvPiID*, bool doReadData) {
  std::vector<std::uint8_t> bytes;
  if (platform::carbon::file_bytes::readAll(path, kMaxFileSize, bytes) != platform::carbon::Status::ok) return;
  read(bytes, doReadData);
}

SvCantrixPiPresetReader::SvCantrixPiPresetReader(std::span<const std::uint8_t> file, bool doReadData) {
  read(file, doReadData);
}

void SvCantrixPiPresetReader::read(std::span<const std::uint8_t> file, bool doReadData) {
  if (file.size() < kHeaderSize) return;
  const std::uint8_t* header = file.data();
  // The maker code tells the byte order: in file order it is big-endian;
  // a little-endian header stores it reversed.
  bool bigEndian = true;
  if (read32(header + 12, true) != kMakerCode) {
    bigEndian = false;
    if (read32(header + 12, false) != kMakerCode) return;
  }
  const std::uint32_t totalLength = read32(header, bigEndian);
  const std::uint16_t version = read16(header + 4, bigEndian);
  const std::uint32_t valueCount = read32(header + 8, bigEndian);
  const std::uint32_t tag = read32(header + 16, bigEndian);
  if (file.size() != totalLength) return;
  if (tag == kFullFormatTag) {
    m_cantrix5_format = true;
  } else if (tag == 0) {
    if (totalLength < kHeaderSize || std::uint64_t{totalLength} - kHeaderSize != std::uint64_t{valueCount} * 4) return;
  } else {
    return;
  }
  m_isCantrixPreset = true;
  if (!doReadData) return;

  m_dataLen = static_cast<std::int64_t>(totalLength) - static_cast<std::int64_t>(kHeaderSize);
  if (m_dataLen == 0) return;
  m_data.assign(file.begin(), file.end());
  if (!m_cantrix5_format) {
    // A version 0 file starts its values with one that is not applied.
    std::size_t first = version == 0 ? 1 : 0;
    const std::size_t count = static_cast<std::size_t>(m_dataLen / 4);
    for (std::size_t i = first; i < count; ++i) m_chunkValues.push_back(read32(header + kHeaderSize + 4 * i, bigEndian));
  }
}

bool SvCantrixSetting_Apply(const std::string& path, SvPluginInstance* instance) {
  if (!instance) return false;
  const SvCantrixPiPresetReader reader(path, instance->piID(), true);
  if (!reader.IsCantrixPreset()) return false;
  SKestinPlugin* plugin = instance->kestinPlugin();
  if (reader.IsCantrix5Format()) {
    const auto& whole = reader.GetWholeData();
    if (whole.empty()) return false;
    if (!KestinSetPluginSettingData(plugin, whole.data(), static_cast<std::int32_t>(whole.size()))) return false;
  } else {
    const auto& values = reader.GetChunkValues();
    const std::int32_t parameters = KestinGetParameterCount(plugin);
    if (values.empty() || parameters < static_cast<std::int32_t>(values.size()) + 1) {
      SvCurrentAlerts().showMessage("Senvola can only load plug-in settings that were saved with Cantrix 5 or later.",
                                    "Please save this setting again using Cantrix 5 or later.");
      return false;
    }
    // Parameter 0 is the bypass and stays as it is.
    for (std::size_t i = 0; i < values.size(); ++i)
      KestinSetParameterValue(KestinGetPluginParameter(plugin, static_cast<std::int32_t>(i + 1)), values[i]);
  }
  instance->setSettingName(settingNameOf(path));
  instance->updateOutlineView();
  return true;
}

bool SvCantrixSetting_CanLoad(const std::string& path, const SvPiID* piID, SKestinPlugin* plugin) {
  const SvCantrixPiPresetReader reader(path, piID, true);
  if (!reader.IsCantrixPreset()) return false;
  if (!reader.IsCantrix5Format()) return reader.GetNumChunks() > 0;
  const auto& whole = reader.GetWholeData();
  return !whole.empty() && KestinPluginAcceptsSetting(plugin, whole.data(), static_cast<std::int32_t>(whole.size()));
}

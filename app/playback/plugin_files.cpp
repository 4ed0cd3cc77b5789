#include "app/playback/plugin_files.h"

#include <filesystem>
#include <string_view>
#include <vector>

#include "app/playback/older_plugin_loading.h"
#include "app/playback/plugin_chain_owner.h"
#include "app/playback/plugin_instance.h"
#include "app/playback/sequencer_setting.h"
#include "engine/engine_interface.h"
#include "platform/carbon/file_bytes.h"
#include "platform/carbon/finder_info.h"

namespace fs = std::filesystem;
namespace carbon = platform::carbon;
namespace pf = platform::foundation;

namespace {

constexpr carbon::FourCharCode kSettingCreator = carbon::fourCharCode("BRST");
constexpr carbon::FourCharCode kSettingType = carbon::fourCharCode("BR9S");
constexpr carbon::FourCharCode kOlderChainCreator = carbon::fourCharCode("ZazU");
constexpr carbon::FourCharCode kOlderChainType = carbon::fourCharCode("sVPp");

std::optional<std::vector<std::uint8_t>> fileContents(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  if (carbon::file_bytes::readAll(path, kSvMaxPluginFileSize, bytes) != carbon::Status::ok) return std::nullopt;
  return bytes;
}

std::optional<pf::PropertyList> propertyListOf(const std::vector<std::uint8_t>& bytes) {
  return pf::parsePropertyList(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool hasCodes(const std::string& path, carbon::FourCharCode creator, carbon::FourCharCode type) {
  carbon::TypeAndCreator codes;
  return carbon::getTypeAndCreator(path, codes) == carbon::Status::ok && codes.creator == creator &&
         codes.type == type;
}

bool extensionIs(const std::string& path, std::string_view extension, bool anyCase) {
  std::string ext = fs::path(path).extension().string();
  if (ext.empty()) return false;
  ext.erase(0, 1);
  if (ext.size() != extension.size()) return false;
  for (std::size_t i = 0; i < ext.size(); ++i) {
    const char a = anyCase ? static_cast<char>(std::tolower(static_cast<unsigned char>(ext[i]))) : ext[i];
    if (a != extension[i]) return false;
  }
  return true;
}

const pf::PlistDictionary* chainDictionaryOf(const pf::PropertyList& plist) {
  const pf::PropertyList* data = plist.find(kSvPlugInPathData);
  return data ? data->asDictionary() : nullptr;
}

void removeQuietly(const std::string& path) {
  std::error_code ec;
  fs::remove(path, ec);
  const fs::path file(path);
  fs::remove(file.parent_path() / ("._" + file.filename().string()), ec);
}

}  // namespace

std::optional<pf::PropertyList> SvPi_PropertyListFromFile(const std::string& path) {
  const auto bytes = fileContents(path);
  if (!bytes) return std::nullopt;
  return propertyListOf(*bytes);
}

bool SvPiSettingFile_IsCantrixFile(const std::string& path) {
  return extensionIs(path, "pst", true) || hasCodes(path, kSettingCreator, kSettingType);
}

bool SvPiSettingFile_Load(const std::string& path, SvPluginInstance* instance) {
  if (path.empty() || !instance) return false;
  bool loaded = false;
  const auto bytes = fileContents(path);
  if (bytes && !bytes->empty() && propertyListOf(*bytes)) {
    loaded = KestinSetPluginSettingData(instance->kestinPlugin(), bytes->data(), static_cast<std::int32_t>(bytes->size()));
    if (loaded) instance->setSettingName(fs::path(path).stem().string());
  } else if (SvPiSettingFile_IsCantrixFile(path)) {
    loaded = SvCantrixSetting_Apply(path, instance);
  } else {
    loaded = SvOlderPiSetting_LoadIntoInstance(instance, path);
  }
  instance->updateOutlineView();
  return loaded;
}

bool SvPiSettingFile_CanLoad(const std::string& path, const SvPiID* piID, SKestinPlugin* plugin) {
  if (path.empty() || !plugin) return false;
  if (extensionIs(path, "aupreset", false)) return true;
  if (SvPiSettingFile_IsCantrixFile(path)) return SvCantrixSetting_CanLoad(path, piID, plugin);
  return piID && SvOlderPiSetting_Test(*piID, path);
}

bool SvPiSettingFile_Save(const std::string& path, SvPluginInstance* instance) {
  return SvPiSettingFile_Write(path, instance);
}

bool SvPiSettingFile_Write(const std::string& path, SvPluginInstance* instance) {
  if (path.empty() || !instance) return false;
  SKestinPlugin* plugin = instance->kestinPlugin();
  const std::int32_t size = KestinGetPluginSettingData(plugin, nullptr);
  if (size <= 0) return false;
  std::vector<std::uint8_t> data(static_cast<std::size_t>(size));
  // A plug-in that answers another size the second time is not trusted.
  if (KestinGetPluginSettingData(plugin, data.data()) != size) return false;
  if (carbon::file_bytes::replaceAtomically(path, data) != carbon::Status::ok) return false;
  if (carbon::setTypeAndCreator(path, {kSettingType, kSettingCreator}) != carbon::Status::ok) {
    removeQuietly(path);
    return false;
  }
  return true;
}

bool SvPiChainFile_IsChainFile(const std::string& path) {
  if (hasCodes(path, kOlderChainCreator, kOlderChainType)) return true;
  const auto plist = SvPi_PropertyListFromFile(path);
  if (!plist) return false;
  const pf::PlistDictionary* chain = chainDictionaryOf(*plist);
  if (!chain) return false;
  const auto array = chain->find(kSvPiPathArray);
  return array != chain->end() && array->second.isArray();
}

bool SvPiChainFile_Load(const std::string& path, SvPluginChainOwner* owner) {
  if (path.empty() || !owner) return false;
  if (hasCodes(path, kOlderChainCreator, kOlderChainType)) return SvOlderPiChain_LoadFile(path, *owner);
  const auto plist = SvPi_PropertyListFromFile(path);
  if (!plist) return false;
  const pf::PlistDictionary* chain = chainDictionaryOf(*plist);
  if (!chain) return false;
  bool someProblemOccured = false;
  return owner->setupWithDocDict(pf::PropertyList(*chain), &someProblemOccured);
}

bool SvPiChainFile_Save(const std::string& path, SvPluginChainOwner* owner) {
  if (path.empty() || !owner) return false;
  pf::PlistDictionary root;
  root.emplace(kSvPlugInPathData, owner->piPathDocDict());
  return pf::writePropertyListFile(path, pf::PropertyList(std::move(root)));
}

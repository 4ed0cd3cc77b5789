#include "app/playback/older_plugin_loading.h"

#include <algorithm>

#include "app/document/doc_data.h"
#include "app/playback/plugin_chains.h"
#include "app/playback/plugin_instance.h"

namespace {

constexpr int32_t kOlderMixChainId = 999;
constexpr int32_t kOlderFirstRegionChainId = 1000;

}  // namespace

bool SvPiSetting_ApplyOldParameters(SvPluginInstance* instance, const Sv2Pi* setting) {
  if (!instance || !setting) return false;
  SKestinPlugin* plugin = instance->kestinPlugin();
  const auto& stored = setting->m_PiParVctr;
  const int32_t count = KestinGetParameterCount(plugin);
  if (count < 0 || stored.size() > static_cast<size_t>(count)) return false;
  // Every range is checked before anything is set.
  for (size_t i = 0; i < stored.size(); ++i) {
    SKestinParameter* parameter = KestinGetPluginParameter(plugin, static_cast<int32_t>(i));
    if (!parameter || int64_t{KestinGetParameterMax(parameter)} != int64_t{stored[i].m_range}) return false;
  }
  for (size_t i = 1; i < stored.size(); ++i) {
    SKestinParameter* parameter = KestinGetPluginParameter(plugin, static_cast<int32_t>(i));
    KestinSetParameterValue(parameter, static_cast<uint32_t>(std::max(0, stored[i].m_firstValue)));
  }
  return true;
}

bool SvOlderPiSetting_LoadIntoInstance(SvPluginInstance* instance, const std::string& path) {
  if (!instance) return false;
  auto reader = Sv2FileReader::open(path, kSvOlderSettingKind, 0);
  if (!reader) return false;
  const auto chunk = reader->loadChunk(kSvOlderSettingChunk, kSvOlderRecordChunkId);
  if (!chunk) return false;
  const auto setting = SvOlderPiSetting_Decode(*chunk, *instance->piID());
  if (!setting || !SvPiSetting_ApplyOldParameters(instance, &*setting)) return false;
  instance->setSettingName(setting->m_name);
  return true;
}

bool SvOlderPiChain_LoadChunk(Sv2FileReader& reader, SvPluginChainOwner& owner, platform::carbon::FourCharCode type,
                              int32_t id) {
  const auto record = SvOlderPiChain_ReadEntries(reader, type, id);
  if (!record) return false;
  if (!record->hasRecord) return true;
  owner.deleteAllPlugins();
  bool everySettingUsable = true;
  for (const SvOlderChainEntry& entry : record->entries) {
    if (!entry.m_setting) {
      everySettingUsable = false;
      continue;
    }
    auto instance = SvPluginInstance::piWithID(&entry.m_piID, &owner);
    if (!instance) continue;
    // A setting that does not fit leaves the plug-in as it was made.
    SvPiSetting_ApplyOldParameters(instance.get(), &*entry.m_setting);
    owner.addPluginAtEnd(std::move(instance));
  }
  return everySettingUsable;
}

bool SvOlderPiChain_LoadFile(const std::string& path, SvPluginChainOwner& owner) {
  auto reader = Sv2FileReader::open(path, kSvOlderChainKind, 0);
  if (!reader) return false;
  return SvOlderPiChain_LoadChunk(*reader, owner, kSvOlderChainChunk, kSvOlderRecordChunkId);
}

bool SvOlderPiChain_LoadDocument(Sv2FileReader& reader, SvDocData& docData) {
  SvPluginChainRegistry& chains = SvPluginChainRegistry::shared();
  bool all = SvOlderPiChain_LoadChunk(reader, chains.mixChain(docData), kSvOlderChainChunk, kOlderMixChainId);
  int32_t id = kOlderFirstRegionChainId;
  for (const auto& region : docData.rgnArray())
    all = SvOlderPiChain_LoadChunk(reader, chains.regionChain(*region), kSvOlderChainChunk, id++) && all;
  return all;
}

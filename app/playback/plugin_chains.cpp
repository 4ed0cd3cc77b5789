#include "app/playback/plugin_chains.h"

#include "app/document/doc_data.h"
#include "app/document/region.h"
#include "platform/foundation/notification_center.h"

using platform::foundation::NotificationCenter;
using platform::foundation::PlistArray;
using platform::foundation::PlistDictionary;
using platform::foundation::PropertyList;

SvPluginChainRegistry& SvPluginChainRegistry::shared() {
  static SvPluginChainRegistry* registry = [] {
    auto* made = new SvPluginChainRegistry;  // lives as long as the process
    SvSetPluginChains(made);
    return made;
  }();
  return *registry;
}

SvPluginChainRegistry::~SvPluginChainRegistry() {
  for (const auto& [owner, chain] : m_chains) NotificationCenter::defaultCenter().removeObserver(chain.get());
}

SvPluginChainOwner& SvPluginChainRegistry::adopt(const void* owner, std::unique_ptr<SvPluginChainOwner> chain,
                                                 const PlistArray& stored) {
  // The stored plug-ins that cannot be made stay out of the live chain, as
  // when a document is read.
  bool problem = false;
  chain->setupWithDocDict(PropertyList(PlistDictionary{{kSvPiPathArray, PropertyList(stored)}}), &problem);
  SvPluginChainOwner& adopted = *chain;
  NotificationCenter::defaultCenter().addObserver(&adopted, SvNotification_invalidatePiPathRef, owner,
                                                  [this, owner](const auto&) { forget(owner); });
  m_chains[owner] = std::move(chain);
  return adopted;
}

SvPluginChainOwner& SvPluginChainRegistry::regionChain(SvRegion& region) {
  if (SvPluginChainOwner* chain = existingChain(&region)) return *chain;
  return adopt(&region, std::make_unique<SvRegionChainOwner>(region), region.piSpecs());
}

SvPluginChainOwner& SvPluginChainRegistry::mixChain(SvDocData& docData) {
  if (SvPluginChainOwner* chain = existingChain(&docData)) return *chain;
  return adopt(&docData, std::make_unique<SvMixChainOwner>(docData), docData.piSpecs());
}

SvPluginChainOwner* SvPluginChainRegistry::existingChain(const void* owner) const {
  auto it = m_chains.find(owner);
  return it == m_chains.end() ? nullptr : it->second.get();
}

void SvPluginChainRegistry::forget(const void* owner) {
  auto it = m_chains.find(owner);
  if (it == m_chains.end()) return;
  std::unique_ptr<SvPluginChainOwner> chain = std::move(it->second);
  m_chains.erase(it);
  NotificationCenter::defaultCenter().removeObserver(chain.get());
  // The owner is going away: its instances close their editors and release
  // their engine plug-ins without telling it.
}

void SvPluginChainRegistry::pluginOwnerNameWasChanged(const void* owner) {
  if (SvPluginChainOwner* chain = existingChain(owner)) chain->pluginOwnerNameWasChanged();
}

void SvPluginChainRegistry::closeEditors(const void* owner) {
  if (SvPluginChainOwner* chain = existingChain(owner)) chain->closeEditors();
}

void SvPluginChainRegistry::openEditorsIfPending(const void* owner) {
  if (SvPluginChainOwner* chain = existingChain(owner)) chain->openEditorsIfPending();
}

std::optional<PlistArray> SvPluginChainRegistry::storedChain(const void* owner) const {
  if (const SvPluginChainOwner* chain = existingChain(owner)) return chain->piPathArray();
  return std::nullopt;
}

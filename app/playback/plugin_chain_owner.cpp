#include "app/playback/plugin_chain_owner.h"

#include <algorithm>

#include "app/document/doc_data.h"
#include "app/document/plist_forms.h"
#include "app/document/region.h"

using platform::foundation::PlistArray;
using platform::foundation::PlistDictionary;
using platform::foundation::PropertyList;

namespace {

void refreshPlaylistOf(SvDocData* docData) {
  if (SvDocumentHost* document = docData ? docData->getDocument() : nullptr) document->refreshPlaylistIfPlaying();
}

}  // namespace

std::optional<SvPluginChain> SvPiPath_InstancesFromDocDict(const PropertyList& dict, SvPluginOwner* owner,
                                                           bool* someProblemOccured) {
  if (!someProblemOccured) return std::nullopt;
  SvPluginChain chain;
  *someProblemOccured = false;
  if (const PlistArray* entries = sv::getArray(dict, kSvPiPathArray)) {
    for (const PropertyList& entry : *entries) {
      if (auto instance = SvPluginInstance::piWithDocDict(entry, owner))
        chain.push_back(std::move(instance));
      else
        *someProblemOccured = true;
    }
  }
  return chain;
}

// ---- The chain ----

SvPluginChainOwner::~SvPluginChainOwner() = default;

std::vector<SvPluginInstance*> SvPluginChainOwner::instances() const {
  std::vector<SvPluginInstance*> list;
  for (const auto& instance : m_piSpecs) list.push_back(instance.get());
  return list;
}

PlistArray SvPluginChainOwner::piPathArray() const {
  PlistArray array;
  for (const auto& instance : m_piSpecs) array.push_back(PropertyList(instance->docDict()));
  return array;
}

PlistDictionary SvPluginChainOwner::piPathDocDict() const {
  PlistDictionary dict;
  sv::setArray(dict, kSvPiPathArray, piPathArray());
  return dict;
}

bool SvPluginChainOwner::setupWithDocDict(const PropertyList& dict, bool* someProblemOccured) {
  bool problem = false;
  auto chain = SvPiPath_InstancesFromDocDict(dict, this, &problem);
  if (someProblemOccured) *someProblemOccured = problem;
  if (!chain) return false;
  // The old instances go (closing their editors) before the new ones stand.
  m_piSpecs.clear();
  m_remembered.reset();
  m_piSpecs = std::move(*chain);
  chainDidChange();
  return true;
}

bool SvPluginChainOwner::addOnePlugin(std::unique_ptr<SvPluginInstance> instance, size_t index) {
  if (!instance || index > m_piSpecs.size()) return false;
  m_piSpecs.insert(m_piSpecs.begin() + static_cast<std::ptrdiff_t>(index), std::move(instance));
  chainDidChange();
  return true;
}

bool SvPluginChainOwner::addPluginAtEnd(std::unique_ptr<SvPluginInstance> instance) {
  return addOnePlugin(std::move(instance), m_piSpecs.size());
}

void SvPluginChainOwner::addPluginsAtIndex(size_t index, const PlistArray* docDicts) {
  if (!docDicts) return;
  size_t at = std::min(index, m_piSpecs.size());
  for (const PropertyList& dict : *docDicts) {
    auto instance = SvPluginInstance::piWithDocDict(dict, this);
    if (!instance) continue;
    SvPluginInstance* added = instance.get();
    if (!addOnePlugin(std::move(instance), at)) continue;
    if (sv::getBoolean(dict, kSvPiEditorIsOpen)) added->doOpenEditor();
    added->isInDrag = true;
    ++at;
  }
}

bool SvPluginChainOwner::deleteOnePlugin(const SvPluginInstance* instance) {
  if (!instance) return false;
  auto it = std::find_if(m_piSpecs.begin(), m_piSpecs.end(),
                         [instance](const auto& held) { return held.get() == instance; });
  if (it == m_piSpecs.end()) return false;
  forgetEditorMemoryOf(instance);
  // Out of the chain first, so that nothing reaches it while it goes.
  std::unique_ptr<SvPluginInstance> removed = std::move(*it);
  m_piSpecs.erase(it);
  removed.reset();
  chainDidChange();
  return true;
}

void SvPluginChainOwner::deletePlugins(const std::vector<SvPluginInstance*>& list) {
  for (SvPluginInstance* instance : list) deleteOnePlugin(instance);
}

void SvPluginChainOwner::deleteAllPlugins() {
  if (!m_piSpecs.empty()) deletePlugins(instances());
}

// ---- Editors ----

void SvPluginChainOwner::openAllEditors() {
  for (SvPluginInstance* instance : instances()) instance->doOpenEditor();
}

void SvPluginChainOwner::closeEditors() {
  for (SvPluginInstance* instance : instances()) instance->closeEditorWithoutClick();
}

void SvPluginChainOwner::openEditorsIfPending() {
  for (SvPluginInstance* instance : instances()) instance->openEditorIfPending();
}

void SvPluginChainOwner::appDidBecomeActive4() {
  for (SvPluginInstance* instance : instances()) instance->appDidBecomeActive5();
}

void SvPluginChainOwner::pluginOwnerNameWasChanged() {
  for (SvPluginInstance* instance : instances()) instance->pluginOwnerChangedName();
}

void SvPluginChainOwner::updateOutlineView() {
  if (!m_piSpecs.empty()) m_piSpecs.front()->updateOutlineView();
}

std::vector<const SvPluginInstance*>* SvPluginChainOwner::myNoRetainingArray() {
  if (!m_remembered) m_remembered.emplace();
  return &*m_remembered;
}

void SvPluginChainOwner::forgetEditorMemoryOf(const SvPluginInstance* instance) {
  // A later instance may be made at the same address: it must not inherit
  // the memory of an open editor.
  if (m_remembered) std::erase(*m_remembered, instance);
}

void SvPluginChainOwner::resignSelectedPluginOwner() {
  std::vector<const SvPluginInstance*>* remembered = myNoRetainingArray();
  if (!remembered) {
    closeEditors();
    return;
  }
  remembered->clear();
  for (SvPluginInstance* instance : instances()) {
    if (!instance->piEditorIsOpen()) continue;
    remembered->push_back(instance);
    instance->closeEditorWithoutClick();
  }
}

void SvPluginChainOwner::becomeSelectedPluginOwner() {
  std::vector<const SvPluginInstance*>* remembered = myNoRetainingArray();
  if (!remembered) {
    openAllEditors();
    return;
  }
  for (SvPluginInstance* instance : instances())
    if (std::find(remembered->begin(), remembered->end(), instance) != remembered->end()) instance->doOpenEditor();
}

// ---- The two owners ----

std::string SvRegionChainOwner::piPathOwnerName() const { return m_region.name(); }
SvDocData* SvRegionChainOwner::piPathDocData() const { return m_region.docData(); }
void SvRegionChainOwner::doPlayUpdate() { refreshPlaylistOf(m_region.docData()); }
int SvRegionChainOwner::chainChannels() const {
  return m_region.audioFile() ? m_region.audioFile()->getNumChannels() : SvPluginChainOwner::chainChannels();
}
void SvRegionChainOwner::chainDidChange() { m_region.setPiSpecs(piPathArray()); }

std::string SvMixChainOwner::piPathOwnerName() const { return m_docData.piPathOwnerName(); }
void SvMixChainOwner::doPlayUpdate() { refreshPlaylistOf(&m_docData); }
void SvMixChainOwner::chainDidChange() { m_docData.setPiSpecs(piPathArray()); }

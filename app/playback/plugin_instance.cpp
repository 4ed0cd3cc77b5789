#include "app/playback/plugin_instance.h"

#include "app/document/doc_data.h"
#include "app/playback/plugin_names.h"
#include "platform/foundation/string_tables.h"

using platform::foundation::PlistData;
using platform::foundation::PlistDictionary;
using platform::foundation::PropertyList;

namespace {

SvPluginEditorFactory& editorFactory() {
  static SvPluginEditorFactory factory;
  return factory;
}

// Editors that closed themselves: released once their close has returned,
// never from inside it.
std::unique_ptr<SvPluginEditor>& retiredEditor() {
  static std::unique_ptr<SvPluginEditor> editor;
  return editor;
}

}  // namespace

void SvPi_SetEditorFactory(SvPluginEditorFactory factory) { editorFactory() = std::move(factory); }

// ---- Creation ----

std::unique_ptr<SvPluginInstance> SvPluginInstance::piWithID(const SvPiID* id, SvPluginOwner* owner) {
  std::unique_ptr<SvPluginInstance> instance(new SvPluginInstance);
  if (!instance->initWithID_private(id, owner)) return nullptr;
  instance->updateBypassEffect();
  return instance;
}

std::unique_ptr<SvPluginInstance> SvPluginInstance::piWithDocDict(const PropertyList& dict, SvPluginOwner* owner) {
  std::unique_ptr<SvPluginInstance> instance(new SvPluginInstance);
  if (!instance->initWithDocDict_private(dict, owner)) return nullptr;
  instance->updateBypassEffect();
  return instance;
}

SvPluginInstance::~SvPluginInstance() {
  SvPi_UnregisterLiveInstance(this);
  if (m_kestinPlugin) {
    closeEditorWithoutClick();
    KestinReleasePlugin(m_kestinPlugin);
  }
}

bool SvPluginInstance::initWithID_private(const SvPiID* id, SvPluginOwner* owner) {
  if (!id) return false;
  m_pluginOwner = owner;
  m_piID = *id;
  SKestinDescriptor* descriptor = SvEngine_FindDescriptor(m_piID);
  if (!descriptor) return false;
  m_kestinPlugin = KestinCreatePlugin(descriptor);
  if (m_kestinPlugin && !KestinPreparePlugin(m_kestinPlugin, 0)) {
    KestinReleasePlugin(m_kestinPlugin);
    m_kestinPlugin = nullptr;
  }
  if (!m_kestinPlugin) return false;
  KestinSetPluginOwner(m_kestinPlugin, this);
  SvPi_RegisterLiveInstance(this);
  m_hasEditor = KestinDescriptorHasEditor(descriptor);
  auto name = SvPiName_PluginName(KestinGetDescriptorName(descriptor));
  if (!name) return false;
  m_piName = *name;
  m_piComm.clear();
  m_settingName = platform::foundation::localizedString("Default", platform::foundation::kStrLocalized, "Default");
  // Parameter 0 is the bypass and gets no row; hidden ones get none either.
  const int32_t count = KestinGetParameterCount(m_kestinPlugin);
  for (int32_t i = 1; i < count; ++i) {
    SKestinParameter* fader = KestinGetPluginParameter(m_kestinPlugin, i);
    if (!fader || KestinIsParameterHidden(fader)) continue;
    if (auto parameter = SvPluginParameter::piParamWithFader(fader)) m_piParamArray.push_back(*parameter);
  }
  return true;
}

bool SvPluginInstance::initWithDocDict_private(const PropertyList& dict, SvPluginOwner* owner) {
  bool foundMain = false, foundSub = false, foundIns = false, foundOuts = false;
  SvPiID id;
  id.m_uniqueID = static_cast<uint32_t>(sv::getLong(dict, kSvPiMainID, &foundMain));
  id.m_manufacturerID = sv::getLong(dict, kSvPiSubID, &foundSub);
  id.m_numIns = static_cast<uint8_t>(sv::getLong(dict, kSvPiNumIns, &foundIns));
  id.m_numOuts = static_cast<uint8_t>(sv::getLong(dict, kSvPiNumOuts, &foundOuts));
  if (!foundMain || !foundSub || !foundIns || !foundOuts) return false;
  if (!initWithID_private(&id, owner)) return false;

  if (const std::string* comment = sv::getString(dict, kSvPiComm)) m_piComm = *comment;
  if (const std::string* setting = sv::getString(dict, kSvPiSettingName)) m_settingName = *setting;
  if (const PlistData* data = sv::getData(dict, kSvPiSettingData)) setPresetData(data);  // a refusal keeps defaults
  bool found = false;
  const bool active = sv::getBoolean(dict, kSvPiActive, &found);
  if (found) m_noBypass = active;
  const bool open = sv::getBoolean(dict, kSvPiEditorIsOpen, &found);
  if (found) m_editorOpenPending = open;
  const bool expanded = sv::getBoolean(dict, kSvPiParsExpanded, &found);
  if (found) m_expandedRow = expanded;
  const sv::Rect frame = sv::getRect(dict, kSvPiEditorFrame, &found);
  if (found) m_editorRect = frame;
  return true;
}

// ---- Identity and names ----

std::optional<std::string> SvPluginInstance::catalogueName() const {
  SKestinDescriptor* descriptor = SvEngine_FindDescriptor(m_piID);
  if (!descriptor) return std::nullopt;
  return KestinGetDescriptorName(descriptor);
}

std::string SvPluginInstance::pluginOwnerName() const {
  return m_pluginOwner ? m_pluginOwner->piPathOwnerName() : std::string();
}

SvDocData* SvPluginInstance::docData() const { return m_pluginOwner ? m_pluginOwner->piPathDocData() : nullptr; }

std::optional<std::string> SvPluginInstance::manufacturerName() const {
  return SvPiName_ManufacturerName(catalogueName());
}

bool SvPluginInstance::isAudioUnit() const { return SvPiName_IsAudioUnit(catalogueName()); }

void SvPluginInstance::pluginOwnerChangedName() {
  if (m_piEditor) m_piEditor->resetPluginWindowTitle();
}

// ---- Setting data ----

std::optional<PlistData> SvPluginInstance::presetData() const {
  const int32_t size = KestinGetPluginSettingData(m_kestinPlugin, nullptr);
  if (size <= 0) return std::nullopt;
  PlistData data(static_cast<size_t>(size));
  // A second answer larger than the first means the setting changed in between.
  const int32_t written = KestinGetPluginSettingData(m_kestinPlugin, data.data());
  if (written <= 0 || written > size) return std::nullopt;
  data.resize(static_cast<size_t>(written));
  return data;
}

bool SvPluginInstance::setPresetData(const PlistData* data) {
  if (!data || data->empty() || data->size() > INT32_MAX) return false;
  return KestinSetPluginSettingData(m_kestinPlugin, data->data(), static_cast<int32_t>(data->size()));
}

bool SvPluginInstance::presetDataIsXML() const {
  auto data = presetData();
  if (!data) return false;
  return platform::foundation::parsePropertyList(
             std::string_view(reinterpret_cast<const char*>(data->data()), data->size()))
      .has_value();
}

std::optional<std::vector<std::string>> SvPluginInstance::calculateFactoryPresetsArray() const {
  const int32_t count = KestinGetFactoryPresetCount(m_kestinPlugin);
  if (count <= 0) return std::nullopt;
  std::vector<std::string> names;
  for (int32_t i = 0; i < count; ++i) {
    const std::string& name = KestinGetFactoryPresetName(m_kestinPlugin, i);
    if (!name.empty()) names.push_back(name);
  }
  return names;
}

void SvPluginInstance::openFactoryPresetAction(int32_t tag) {
  if (tag < 0 || tag >= KestinGetFactoryPresetCount(m_kestinPlugin)) return;
  KestinSelectFactoryPreset(m_kestinPlugin, tag);
  setSettingName(KestinGetFactoryPresetName(m_kestinPlugin, tag));
  updateOutlineView();
  if (SvDocData* doc = docData()) doc->setDocumentDirty(true);
}

// ---- Bypass ----

void SvPluginInstance::updateBypassEffect() {
  if (KestinGetParameterCount(m_kestinPlugin) <= 0) return;
  if (SKestinParameter* bypass = KestinGetPluginParameter(m_kestinPlugin, 0))
    KestinSetParameterValue(bypass, m_noBypass ? 0 : 1);
}

// ---- Editor ----

void SvPluginInstance::doOpenEditor() {
  if (m_piEditor) {
    m_piEditor->doSelectWindow();
    return;
  }
  if (!editorFactory()) return;
  m_piEditor = editorFactory()(*this, m_editorRect.origin);
}

void SvPluginInstance::closeEditorWithoutClick() {
  if (!m_piEditor) return;
  m_piEditor->close();
  retiredEditor().reset();  // its close has returned
}

void SvPluginInstance::editorWillClose() {
  if (!m_piEditor) return;
  m_editorRect = m_piEditor->getWindFrame();
  m_piEditor->doCloseEditor();
  retiredEditor() = std::move(m_piEditor);
}

void SvPluginInstance::openEditorIfPending() {
  if (!m_editorOpenPending) return;
  doOpenEditor();
  m_editorOpenPending = false;
}

sv::Rect SvPluginInstance::editorRect() {
  if (m_piEditor) m_editorRect = m_piEditor->getWindFrame();
  return m_editorRect;
}

void SvPluginInstance::moveEditorTo(sv::Point origin) {
  if (m_piEditor) m_piEditor->setWindOrigin(origin);
  m_editorRect.origin = origin;
}

void SvPluginInstance::appDidBecomeActive5() {
  if (m_piEditor) m_piEditor->doSelectWindow();
}

// ---- Stored form ----

PlistDictionary SvPluginInstance::docDict() {
  PlistDictionary dict;
  sv::setLong(dict, kSvPiMainID, static_cast<int32_t>(m_piID.m_uniqueID));
  sv::setLong(dict, kSvPiSubID, m_piID.m_manufacturerID);
  sv::setLong(dict, kSvPiNumIns, m_piID.m_numIns);
  sv::setLong(dict, kSvPiNumOuts, m_piID.m_numOuts);
  sv::setString(dict, kSvPiComm, m_piComm);
  sv::setString(dict, kSvPiSettingName, m_settingName);
  if (auto data = presetData()) sv::setData(dict, kSvPiSettingData, std::move(*data));
  sv::setBoolean(dict, kSvPiActive, m_noBypass);
  sv::setBoolean(dict, kSvPiEditorIsOpen, piEditorIsOpen());
  sv::setBoolean(dict, kSvPiParsExpanded, m_expandedRow);
  sv::setRect(dict, kSvPiEditorFrame, editorRect());
  return dict;
}

#pragma once
// One effect plug-in of a chain on the application side: it owns the engine
// plug-in and keeps what the document stores about it (identity, comment,
// setting name, active state, expanded rows, editor frame), and turns into
// and from the stored dictionary.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/document/plist_forms.h"
#include "app/playback/engine_glue.h"
#include "app/playback/plugin_parameter.h"

class SvDocData;

// Stored dictionary keys.
inline constexpr const char* kSvPiMainID = "sv_PiMainID";
inline constexpr const char* kSvPiSubID = "sv_PiSubID";
inline constexpr const char* kSvPiNumIns = "sv_PiNumIns";
inline constexpr const char* kSvPiNumOuts = "sv_PiNumOuts";
inline constexpr const char* kSvPiComm = "sv_PiComm";
inline constexpr const char* kSvPiSettingName = "sv_PiSettingName";
inline constexpr const char* kSvPiSettingData = "sv_PiSettingData";
inline constexpr const char* kSvPiActive = "sv_PiActive";
inline constexpr const char* kSvPiEditorIsOpen = "sv_PiEditorIsOpen";
inline constexpr const char* kSvPiParsExpanded = "sv_PiParsExpanded";
inline constexpr const char* kSvPiEditorFrame = "sv_PiEditorFrame";

// What a chain owner (a region or the document data) tells its plug-ins.
class SvPluginOwner {
 public:
  virtual ~SvPluginOwner() = default;
  virtual std::string piPathOwnerName() const = 0;
  virtual SvDocData* piPathDocData() const = 0;
};

class SvPluginInstance;

// The open editor window of an instance, as the instance sees it.
class SvPluginEditor {
 public:
  virtual ~SvPluginEditor() = default;
  virtual void doSelectWindow() = 0;
  virtual sv::Rect getWindFrame() const = 0;
  // Moves the open window's frame to `origin` (stored screen coordinates).
  virtual void setWindOrigin(sv::Point origin) { (void)origin; }
  // Closes the window; the closing then calls editorWillClose on the instance.
  virtual void close() = 0;
  // Closes the engine's editor inside the window.
  virtual void doCloseEditor() = 0;
  virtual void resetPluginWindowTitle() = 0;
};
// Makes the editor window of an instance at a screen position; none on failure.
using SvPluginEditorFactory = std::function<std::unique_ptr<SvPluginEditor>(SvPluginInstance&, sv::Point)>;
void SvPi_SetEditorFactory(SvPluginEditorFactory factory);

class SvPluginInstance {
 public:
  static std::unique_ptr<SvPluginInstance> piWithID(const SvPiID* id, SvPluginOwner* owner);
  static std::unique_ptr<SvPluginInstance> piWithDocDict(const platform::foundation::PropertyList& dict,
                                                         SvPluginOwner* owner);
  ~SvPluginInstance();
  SvPluginInstance(const SvPluginInstance&) = delete;
  SvPluginInstance& operator=(const SvPluginInstance&) = delete;

  const SvPiID* piID() const { return &m_piID; }
  const std::string& name() const { return m_piName; }
  SKestinPlugin* kestinPlugin() const { return m_kestinPlugin; }
  SvPluginOwner* pluginOwner() const { return m_pluginOwner; }
  std::string pluginOwnerName() const;
  SvDocData* docData() const;
  std::optional<std::string> manufacturerName() const;
  bool isAudioUnit() const;
  const std::string& settingName() const { return m_settingName; }
  void setSettingName(std::string name) { m_settingName = std::move(name); }
  const std::string& comment() const { return m_piComm; }
  void setComment(std::string comment) { m_piComm = std::move(comment); }
  void pluginOwnerChangedName();
  const std::vector<SvPluginParameter>& piParamArray() const { return m_piParamArray; }
  // A parameter changed (the engine's handler passes it on): its row is
  // redrawn when shown, and the owner's document is marked changed.
  void parameterWasChanged(int32_t index);
  bool hasEditor() const { return m_hasEditor; }

  // Setting data.
  std::optional<platform::foundation::PlistData> presetData() const;
  bool setPresetData(const platform::foundation::PlistData* data);
  bool presetDataIsXML() const;
  std::optional<std::vector<std::string>> calculateFactoryPresetsArray() const;
  void openFactoryPresetAction(int32_t tag);

  // Bypass: the engine's parameter 0, 1 bypassed.
  bool isActive() const { return m_noBypass; }
  void setActive(bool active) { m_noBypass = active; }
  void updateBypassEffect();

  // Rows in the chain list.
  bool isExpanded() const { return m_expandedRow; }
  void setExpandedRow(bool expanded) { m_expandedRow = expanded; }
  bool isInDrag = false;
  // The chain list showing the rows; not owned.
  void setOutlineView(SvParameterListView* view);
  void updateOutlineView();

  // Editor.
  bool piEditorIsOpen() const { return m_piEditor != nullptr; }
  bool editorOpenPending() const { return m_editorOpenPending; }
  void doOpenEditor();
  void closeEditorWithoutClick();
  void editorWillClose();
  void openEditorIfPending();
  sv::Rect editorRect();
  sv::Point editorPos() { return editorRect().origin; }
  void setEditorPos(sv::Point origin) { m_editorRect.origin = origin; }
  // Moves the open editor's window, or sets where a closed one will open.
  void moveEditorTo(sv::Point origin);
  void appDidBecomeActive5();

  platform::foundation::PlistDictionary docDict();

 private:
  SvPluginInstance() = default;
  bool initWithID_private(const SvPiID* id, SvPluginOwner* owner);
  bool initWithDocDict_private(const platform::foundation::PropertyList& dict, SvPluginOwner* owner);
  std::optional<std::string> catalogueName() const;

  SvPluginOwner* m_pluginOwner = nullptr;
  SvPiID m_piID;
  std::string m_piName;
  std::string m_piComm;
  std::string m_settingName;
  SKestinPlugin* m_kestinPlugin = nullptr;
  std::vector<SvPluginParameter> m_piParamArray;
  bool m_hasEditor = false;
  bool m_noBypass = true;
  bool m_editorOpenPending = false;
  bool m_expandedRow = false;
  sv::Rect m_editorRect;
  std::unique_ptr<SvPluginEditor> m_piEditor;
  SvParameterListView* m_outlineView = nullptr;
};

// Only live instances take parameter changes from the engine.
void SvPi_RegisterLiveInstance(const SvPluginInstance* instance);
void SvPi_UnregisterLiveInstance(const SvPluginInstance* instance);

#include "app/window/lists/plugin_chain_list.h"

#include <algorithm>
#include <cmath>

#include "app/document/doc_data.h"
#include "app/playback/plugin_chain_owner.h"
#include "app/playback/plugin_instance.h"
#include "engine/engine_interface.h"
#include "platform/appkit/menu.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/string_tables.h"

using platform::appkit::Menu;
using platform::appkit::MenuItem;
using platform::appkit::OutlineCell;
using platform::appkit::OutlineDrop;
using platform::appkit::OutlineEdit;
using platform::appkit::OutlineItem;
using platform::appkit::OutlinePasteboard;
using platform::foundation::PlistArray;

namespace {

std::string localized(const char* key) {
  return platform::foundation::localizedString(key, platform::foundation::kStrLocalized);
}

class ParameterRow final : public SvOutlineRowData {
 public:
  explicit ParameterRow(const SvPluginParameter* parameter) : m_parameter(parameter) {}
  const SvPluginParameter* parameter() const { return m_parameter; }
  int numChildRows() const override { return 0; }
  std::unique_ptr<SvOutlineRowData> dataSourceForChildRow(int) const override { return nullptr; }
  SvCellValue rowObjectForKey(const std::string& key, bool) const override {
    SKestinParameter* fader = m_parameter->kestinFader();
    if (!fader) return {};
    if (key == "pinCol_id") return KestinGetParameterCFName(fader);
    if (key == "ls_PinSetting") return int64_t{m_parameter->currFaderVal()};
    if (key == "ls_PinComm" || key == "ls_PinIsActive") return {};
    return std::string("--");
  }
  void setRowObject(const SvCellValue& value, const std::string& key, bool) override {
    if (key != "ls_PinSetting" || !m_parameter->kestinFader()) return;
    int64_t number = 0;
    if (const auto* i = std::get_if<int64_t>(&value))
      number = *i;
    else if (const auto* d = std::get_if<double>(&value))
      number = std::isfinite(*d) ? static_cast<int64_t>(std::clamp(*d, 0.0, 4294967295.0)) : 0;
    else
      return;
    number = std::clamp<int64_t>(number, 0, m_parameter->maxFaderVal());
    KestinSetParameterValue(m_parameter->kestinFader(), static_cast<uint32_t>(number));
  }
  void setOutlineView(SvParameterListView* view) override {
    const_cast<SvPluginParameter*>(m_parameter)->setOutlineView(view);
  }
  bool rowIsSelectable() const override { return true; }
  bool rowIsSelectableForSelectionType(int) const override { return true; }
  bool isExpanded() const override { return false; }
  void setExpandedRow(bool) override {}
  const void* identity() const override { return m_parameter; }

 private:
  const SvPluginParameter* m_parameter;
};

class PluginRow final : public SvOutlineRowData {
 public:
  explicit PluginRow(SvPluginInstance* instance) : m_instance(instance) {}
  SvPluginInstance* instance() const { return m_instance; }
  int numChildRows() const override { return static_cast<int>(m_instance->piParamArray().size()); }
  std::unique_ptr<SvOutlineRowData> dataSourceForChildRow(int index) const override {
    const auto& parameters = m_instance->piParamArray();
    if (index < 0 || index >= static_cast<int>(parameters.size())) return nullptr;
    return std::make_unique<ParameterRow>(&parameters[static_cast<size_t>(index)]);
  }
  SvCellValue rowObjectForKey(const std::string& key, bool) const override {
    if (key == "pinCol_id") return m_instance->name();
    if (key == "ls_PinSetting") return m_instance->settingName();
    if (key == "ls_PinComm") return m_instance->comment();
    if (key == "ls_PinIsActive") return m_instance->isActive();
    return std::string("--");
  }
  void setRowObject(const SvCellValue& value, const std::string& key, bool) override {
    if (key != "ls_PinIsActive") return;
    bool active = false;
    if (const auto* b = std::get_if<bool>(&value))
      active = *b;
    else if (const auto* i = std::get_if<int64_t>(&value))
      active = *i != 0;
    else
      return;
    m_instance->setActive(active);
    m_instance->updateBypassEffect();
  }
  std::optional<platform::foundation::PropertyList> pboardData() const override {
    return platform::foundation::PropertyList(m_instance->docDict());
  }
  void setOutlineView(SvParameterListView* view) override { m_instance->setOutlineView(view); }
  bool wantsToBeSelected1() override {
    const bool wanted = m_instance->isInDrag;
    m_instance->isInDrag = false;
    return wanted;
  }
  bool rowIsSelectable() const override { return true; }
  bool rowIsSelectableForSelectionType(int) const override { return true; }
  bool isExpanded() const override { return m_instance->isExpanded(); }
  void setExpandedRow(bool expanded) override { m_instance->setExpandedRow(expanded); }
  const void* identity() const override { return m_instance; }

 private:
  SvPluginInstance* m_instance;
};

// The document object whose going away ends a chain: its region, or the
// document data of a mix chain.
const void* modelObjectOf(SvPluginChainOwner* owner) {
  if (auto* regionChain = dynamic_cast<SvRegionChainOwner*>(owner)) return &regionChain->region();
  return owner->piPathDocData();
}

SvPluginInstance* instanceOf(const SvOutlineRowData& data) {
  const auto* row = dynamic_cast<const PluginRow*>(&data);
  return row ? row->instance() : nullptr;
}

const SvOutlineListRow* rowOf(OutlineItem item) { return static_cast<const SvOutlineListRow*>(item); }

// The one plug-in drag of the application.
struct PluginDrag {
  SvPiPathOutlineHandler* source = nullptr;
  PlistArray dictionaries;
  std::vector<SvPluginInstance*> instances;
};
std::optional<PluginDrag> pluginDrag;

// The value cell of a parameter row while the user drags it.
class ScrubCell final : public SvScrubberCell {
 public:
  void setIncrements(double, double, double) override {}
  void setMinValue(double value) override { m_min = value; }
  void setMaxValue(double value) override { m_max = value; }
  void setDoubleValue(double value) override { m_value = std::clamp(value, m_min, std::max(m_min, m_max)); }
  double doubleValue() const override { return m_value; }

 private:
  double m_min = 0, m_max = 0, m_value = 0;
};

}  // namespace

std::unique_ptr<SvOutlineRowData> SvOutlineRowData_ForPlugin(SvPluginInstance* instance) {
  if (!instance) return nullptr;
  return std::make_unique<PluginRow>(instance);
}

bool SvPiPath_AddPluginOfItem(SvPluginChainOwner* owner, const MenuItem& item) {
  SvPiID id;
  if (!owner || !SvPiMenu_GetPiIDOfItemForChain(&item, *owner, &id)) return false;
  auto instance = SvPluginInstance::piWithID(&id, owner);
  if (!instance || !owner->addPluginAtEnd(std::move(instance))) return false;
  owner->doPlayUpdate();
  if (SvDocData* doc = owner->piPathDocData()) doc->setDocumentDirty(true);
  return true;
}

SvPiPathOutlineHandler::SvPiPathOutlineHandler() : SvOutlineHandler(SvListKind::plugins, "pinCol_id", 150) {}

SvPiPathOutlineHandler::~SvPiPathOutlineHandler() {
  platform::foundation::NotificationCenter::defaultCenter().removeObserver(this);
  if (pluginDrag && pluginDrag->source == this) pluginDrag.reset();
  if (m_piPathOwner)
    for (SvPluginInstance* instance : m_piPathOwner->instances()) instance->setOutlineView(nullptr);
}

platform::appkit::OutlineView* SvPiPathOutlineHandler::makeView(platform::appkit::View& parent,
                                                                const platform::appkit::Rect& frame) {
  platform::appkit::OutlineView* view = SvOutlineHandler::makeView(parent, frame);
  view->setDragTypes({kSvPiPathPboardType});
  return view;
}

void SvPiPathOutlineHandler::updateWithPiPathOwner(SvPluginChainOwner* owner) {
  if (owner && owner == m_piPathOwner) {
    updateCurrentPiPath();
    return;
  }
  if (m_piPathOwner) {
    m_piPathOwner->resignSelectedPluginOwner();
    for (SvPluginInstance* instance : m_piPathOwner->instances()) instance->setOutlineView(nullptr);
    updateOutline({});
    platform::foundation::NotificationCenter::defaultCenter().removeObserver(this);
    m_piPathOwner = nullptr;
  }
  if (!owner) {
    enableButtons(false);
    return;
  }
  enableButtons(true);
  m_piPathOwner = owner;
  updateCurrentPiPath();
  platform::foundation::NotificationCenter::defaultCenter().addObserver(
      this, SvNotification_invalidatePiPathRef, modelObjectOf(owner),
      [this](const auto&) { receive_invalidatePiPathRef(); });
  owner->becomeSelectedPluginOwner();
}

void SvPiPathOutlineHandler::updateCurrentPiPath() {
  std::vector<std::unique_ptr<SvOutlineRowData>> rows;
  if (m_piPathOwner)
    for (SvPluginInstance* instance : m_piPathOwner->instances()) rows.push_back(SvOutlineRowData_ForPlugin(instance));
  updateOutline(std::move(rows));
  for (int i = 0; i < m_outlineData.numberOfMainRows(); ++i)
    m_outlineData.mainRowFromIndex(i)->dataSource().setOutlineView(this);
}

void SvPiPathOutlineHandler::updateAfterPiPathCommand() {
  if (m_piPathOwner) updateWithPiPathOwner(m_piPathOwner);
}

void SvPiPathOutlineHandler::receive_invalidatePiPathRef() {
  // The owner may be gone already: nothing of it is touched.
  platform::foundation::NotificationCenter::defaultCenter().removeObserver(this);
  if (pluginDrag && pluginDrag->source == this) pluginDrag.reset();
  m_piPathOwner = nullptr;
  updateOutline({});
  enableButtons(false);
}

void SvPiPathOutlineHandler::setNeedsDisplay() {
  if (outlineView()) outlineView()->setNeedsDisplay();
}

void SvPiPathOutlineHandler::display() {
  if (outlineView()) outlineView()->displayNow();
}

void SvPiPathOutlineHandler::markDocumentChanged() {
  if (m_piPathOwner)
    if (SvDocData* doc = m_piPathOwner->piPathDocData()) doc->setDocumentDirty(true);
}

// --- menus ---

void SvPiPathOutlineHandler::makeButtons(platform::appkit::View& parent, const platform::appkit::Rect& addFrame,
                                         const platform::appkit::Rect& chainFrame) {
  m_addPiButton = std::make_unique<SvPopUpButton>(parent, addFrame, localized("Add Plug-In"));
  m_piChainButton = std::make_unique<SvPopUpButton>(parent, chainFrame, localized("Plug-In Chain"));
  enableButtons(m_piPathOwner != nullptr);
}

void SvPiPathOutlineHandler::enableButtons(bool enabled) {
  if (m_addPiButton) m_addPiButton->setEnabled(enabled);
  if (m_piChainButton) m_piChainButton->setEnabled(enabled);
}

void SvPiPathOutlineHandler::setupAddPluginMenu1(const MenuItem::Handler& addAction) {
  if (m_addPiButton) SvPiMenu_SetupAddPluginMenu("addPlugin:", addAction, &m_addPiButton->menu(), false);
}

void SvPiPathOutlineHandler::updateAddPluginMenu1(const MenuItem::Handler& addAction) {
  if (m_addPiButton) SvPiMenu_SetupAddPluginMenu("addPlugin:", addAction, &m_addPiButton->menu(), true);
}

void SvPiPathOutlineHandler::setupPluginChainMenu1(const MenuItem::Handler& chainAction) {
  if (!m_piChainButton) return;
  m_piChainAction = chainAction;
  m_piChainButton->setSvPopUpDelegate(this);
}

void SvPiPathOutlineHandler::actionAtMouseDown(SvPopUpButton& button) {
  SvPiChainMenu_BuildWithFolders(&button.menu(), m_piChainAction, "piChainAction:");
}

void SvPiPathOutlineHandler::actionAtMouseUp(SvPopUpButton& button) { button.menu().removeAllItems(); }

std::unique_ptr<Menu> SvPiPathOutlineHandler::settingsMenu1() {
  auto menu = std::make_unique<Menu>("");
  menu->setAutoenablesItems(false);
  menu->addItem(std::make_unique<MenuItem>(localized("Open all Editors"), "openAllChainEditors:"))
      ->setHandler([this](MenuItem&) { openAllChainEditors(); });
  menu->addItem(std::make_unique<MenuItem>(localized("Close all Editors"), "closeAllChainEditors:"))
      ->setHandler([this](MenuItem&) { closeAllChainEditors(); });
  return menu;
}

void SvPiPathOutlineHandler::openAllChainEditors() {
  if (m_piPathOwner) m_piPathOwner->openAllEditors();
}

void SvPiPathOutlineHandler::closeAllChainEditors() {
  if (m_piPathOwner) m_piPathOwner->closeEditors();
}

void SvPiPathOutlineHandler::appDidBecomeActive3() {
  if (m_piPathOwner) m_piPathOwner->appDidBecomeActive4();
}

// --- actions ---

void SvPiPathOutlineHandler::deleteKeyWasPressed() {
  if (!m_piPathOwner) return;
  std::vector<SvPluginInstance*> doomed;
  for (SvOutlineRowData* data : selectedMainRows(true))
    if (SvPluginInstance* instance = instanceOf(*data)) doomed.push_back(instance);
  if (doomed.empty()) return;
  if (pluginDrag) pluginDrag.reset();  // the dragged instances may be among them
  m_piPathOwner->deletePlugins(doomed);
  m_piPathOwner->doPlayUpdate();
  updateCurrentPiPath();
  markDocumentChanged();
}

void SvPiPathOutlineHandler::outlineDoubleAction(SvOutlineListRow* row) {
  if (!row || !outlineView()) return;
  OutlineItem item = row;
  if (!row->isMainRow() && outlineView()->parentForItem(item)) item = outlineView()->parentForItem(item);
  if (SvPluginInstance* instance = instanceOf(rowOf(item)->dataSource())) instance->doOpenEditor();
}

bool SvPiPathOutlineHandler::isDraggingOutlineData() const { return pluginDrag.has_value(); }

// --- cells ---

const SvPluginParameter* SvPiPathOutlineHandler::parameterOf(OutlineItem item) const {
  if (!item) return nullptr;
  const auto* row = dynamic_cast<const ParameterRow*>(&rowOf(item)->dataSource());
  return row ? row->parameter() : nullptr;
}

OutlineCell SvPiPathOutlineHandler::cell(OutlineItem item, const std::string& column) {
  OutlineCell cell = SvOutlineHandler::cell(item, column);
  if (column == "ls_PinSetting")
    if (const SvPluginParameter* parameter = parameterOf(item)) {
      cell.text = SvCellSettingFormatter_String(parameter->kestinFader(), parameter->currFaderVal());
      cell.enabled = !parameter->isReadOnly();
    }
  if (column == "pinCol_id") cell.bold = rowOf(item)->isMainRow();
  return cell;
}

void SvPiPathOutlineHandler::setCellValue(OutlineItem item, const std::string& column, const OutlineEdit& edit) {
  // Typed text never becomes a value here; the cells act by themselves.
  if (std::holds_alternative<std::string>(edit)) return;
  SvOutlineHandler::setCellValue(item, column, edit);
}

Menu* SvPiPathOutlineHandler::pullDownMenu(OutlineItem item, const std::string& column) {
  if (column != "ls_PinSetting" || !item) return nullptr;
  SvPluginInstance* instance = instanceOf(rowOf(item)->dataSource());
  if (!instance) return nullptr;
  m_settingMenu = std::make_unique<Menu>("");
  m_settingMenu->addItem(std::make_unique<MenuItem>(instance->settingName()));
  // The chosen item acts on this row's plug-in; its name and values are drawn again after.
  auto choose = [this, instance](MenuItem& chosen) {
    SvPiSettingMenu_DoCommand(instance, chosen);
    setNeedsDisplay();
  };
  SvPiSettingMenu_Build(instance, m_settingMenu.get(), choose, "presetMenu_choosePiSettingCommand:",
                        SvPiSettingMenu_Folders(*instance), SvPiSettingMenu_Filter(*instance));
  return m_settingMenu.get();
}

void SvPiPathOutlineHandler::scrubBegan(OutlineItem item, const std::string&) {
  const SvPluginParameter* parameter = parameterOf(item);
  if (!parameter) return;
  m_scrubCell = std::make_unique<ScrubCell>();
  m_scrubCell->setMinValue(0);
  m_scrubCell->setMaxValue(parameter->maxFaderVal());
  m_scrubCell->setDoubleValue(parameter->currFaderVal());
  parameter->startScrubberAction(m_scrubCell.get());
}

void SvPiPathOutlineHandler::scrubTo(OutlineItem item, const std::string&, double value) {
  const SvPluginParameter* parameter = parameterOf(item);
  if (!parameter || !m_scrubCell || parameter->isReadOnly()) return;
  m_scrubCell->setDoubleValue(value);
  parameter->settingParamScrubbingAction(m_scrubCell.get());
}

void SvPiPathOutlineHandler::scrubEnded(OutlineItem item, const std::string&) {
  const SvPluginParameter* parameter = parameterOf(item);
  if (parameter && m_scrubCell) parameter->endScrubberAction(m_scrubCell.get());
  m_scrubCell.reset();
  if (outlineView()) outlineView()->setNeedsDisplay();
}

void SvPiPathOutlineHandler::stepValue(OutlineItem item, const std::string&, bool up) {
  const SvPluginParameter* parameter = parameterOf(item);
  if (!parameter) return;
  if (up)
    parameter->settingParamIncrementAction();
  else
    parameter->settingParamDecrementAction();
  if (outlineView()) outlineView()->setNeedsDisplay();
}

std::optional<std::pair<double, double>> SvPiPathOutlineHandler::scrubRange(OutlineItem item, const std::string&) {
  const SvPluginParameter* parameter = parameterOf(item);
  if (!parameter) return std::nullopt;
  return std::make_pair(0.0, static_cast<double>(parameter->maxFaderVal()));
}

double SvPiPathOutlineHandler::scrubValue(OutlineItem item, const std::string&) {
  const SvPluginParameter* parameter = parameterOf(item);
  return parameter ? parameter->currFaderVal() : 0.0;
}

// --- drag and drop ---

std::optional<OutlinePasteboard> SvPiPathOutlineHandler::writeItems(const std::vector<OutlineItem>& items) {
  PluginDrag drag;
  drag.source = this;
  std::string names;
  for (OutlineItem item : items) {
    const SvOutlineListRow* row = rowOf(item);
    if (!row || !row->isMainRow()) continue;
    SvPluginInstance* instance = instanceOf(row->dataSource());
    auto dict = row->dataSource().pboardData();
    if (!instance || !dict) continue;
    drag.dictionaries.push_back(*dict);
    drag.instances.push_back(instance);
    names += instance->name() + "\n";
  }
  if (drag.instances.empty()) return std::nullopt;
  pluginDrag = std::move(drag);
  return OutlinePasteboard{{kSvPiPathPboardType, ""}, {"text/plain", names}};
}

std::optional<int> SvPiPathOutlineHandler::validateDrop(const OutlineDrop& drop, OutlineItem parent, int childIndex) {
  if (!drop.pasteboard.contains(kSvPiPathPboardType) || !pluginDrag || !m_piPathOwner) return std::nullopt;
  if (parent) return m_outlineData.mainIndexFromRow(rowOf(parent));
  if (childIndex < 0) return m_outlineData.numberOfMainRows();
  return std::min(childIndex, m_outlineData.numberOfMainRows());
}

bool SvPiPathOutlineHandler::acceptDrop(const OutlineDrop& drop, int index) {
  if (!pluginDrag || !m_piPathOwner || !drop.pasteboard.contains(kSvPiPathPboardType)) return false;
  PluginDrag drag = std::move(*pluginDrag);
  pluginDrag.reset();
  SvPiPathOutlineHandler* source = drag.source;
  SvPluginChainOwner* sourceOwner = source ? source->m_piPathOwner : nullptr;
  SvPluginChainOwner* destination = m_piPathOwner;
  // Within one window a drop moves; into another window's list it copies.
  const bool sameWindow = sourceOwner && sourceOwner->piPathDocData() == destination->piPathDocData();
  const bool copy = drop.copyOnly || !sameWindow;

  destination->addPluginsAtIndex(static_cast<size_t>(std::max(0, index)), &drag.dictionaries);
  if (!copy && sourceOwner) {
    std::vector<SvPluginInstance*> stillThere;
    for (SvPluginInstance* instance : drag.instances)
      for (SvPluginInstance* live : sourceOwner->instances())
        if (live == instance) stillThere.push_back(instance);
    sourceOwner->deletePlugins(stillThere);
    if (sourceOwner != destination) sourceOwner->doPlayUpdate();
  }
  destination->doPlayUpdate();
  markDocumentChanged();
  updateCurrentPiPath();
  if (source && source != this) source->updateCurrentPiPath();

  std::set<int> chosen;
  for (int r = 0; r < rowCount(); ++r)
    if (rowAt(r)->wantsToBeSelected()) chosen.insert(r);
  selectOutlineRowIndexes(chosen);
  return true;
}

#include "au-cache/manager_model.h"

#include <algorithm>
#include <cctype>

#include "au-cache/cache.h"
#include "au-cache/localized.h"
#include "au-cache/plugin_info.h"
#include "au-cache/transformers.h"
#include "au-cache/user_dict.h"

namespace au = platform::audiounit;

namespace {

const std::uint32_t kEffect = au::fourCharCode("aufx");
const std::uint32_t kMusicEffect = au::fourCharCode("aumf");
const std::uint32_t kGenerator = au::fourCharCode("augn");

std::string lowered(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}
bool containsIgnoringCase(const std::string& text, const std::string& word) {
  return lowered(text).find(lowered(word)) != std::string::npos;
}
int compareIgnoringCase(const std::string& a, const std::string& b) { return lowered(a).compare(lowered(b)); }

std::string transformed(const char* transformer, std::int64_t value) {
  const PLVValueTransformer* t = PLVValueTransformerForName(transformer);
  return t ? t->transformedValue(PLVArchiveValue(value)) : std::string();
}

// Manufacturer, then name, both without regard to case, then type.
bool defaultOrder(const PLVPlugInInfo* a, const PLVPlugInInfo* b) {
  if (int c = compareIgnoringCase(a->manufacturer(), b->manufacturer())) return c < 0;
  if (int c = compareIgnoringCase(a->name(), b->name())) return c < 0;
  return a->typeID() < b->typeID();
}

}  // namespace

PLVManagerModel::PLVManagerModel(PLVCache& cache) : cache_(cache) { PLVRegisterValueTransformers(); }

bool PLVManagerModel::hostShowsNodeColumn(const std::string& hostID, const std::string& hostName) {
  return containsIgnoringCase(hostID, "cantrix") && containsIgnoringCase(hostName, "vitrex");
}

bool PLVManagerModel::hostShowsDebugArea(const std::string& hostName) {
  return containsIgnoringCase(hostName, "test") && containsIgnoringCase(hostName, "cache");
}

std::vector<PLVManagerColumn> PLVManagerModel::columns() const {
  std::vector<PLVManagerColumn> list{PLVManagerColumn::use};
  if (showsNodeColumn_) list.push_back(PLVManagerColumn::nodes);
  list.insert(list.end(),
              {PLVManagerColumn::name, PLVManagerColumn::manufacturer, PLVManagerColumn::type, PLVManagerColumn::status});
  return list;
}

std::string PLVManagerModel::columnTitle(PLVManagerColumn column) const {
  switch (column) {
    case PLVManagerColumn::use: return showsNodeColumn_ ? cache_.hostName() : PLVLocalized("Use");
    case PLVManagerColumn::nodes: return PLVLocalized("Nodes");
    case PLVManagerColumn::name: return PLVLocalized("Name");
    case PLVManagerColumn::manufacturer: return PLVLocalized("Manufacturer");
    case PLVManagerColumn::type: return PLVLocalized("Type");
    case PLVManagerColumn::status: return PLVLocalized("Compatibility");
  }
  return {};
}

std::string PLVManagerModel::instructionText() const {
  // The node variant keeps its "^P": its window replaces it itself.
  if (showsNodeColumn_) return PLVLocalized("Choose which Audio Units to make available in ^P and Nodes:");
  std::string text = PLVLocalized("Choose which Audio Units to make available in %@:");
  if (auto at = text.find("%@"); at != std::string::npos) text.replace(at, 2, cache_.hostName());
  return text;
}

void PLVManagerModel::beginRun() {
  enableChanges_ = 0;
  selection_.clear();
  rows_.clear();
  for (PLVPlugInInfo* unit : cache_.audioUnits()) {
    const PLVPropertiesInfo* info = unit->propertiesInfo();
    const bool hasEditor = info && (info->numCarbonViews() != 0 || info->numCocoaViews() != 0);
    if (unit->typeID() != kGenerator || hasEditor) rows_.push_back(unit);
  }
  sortDefault();
}

void PLVManagerModel::endRun() {
  rows_.clear();
  selection_.clear();
}

void PLVManagerModel::sortDefault() { std::stable_sort(rows_.begin(), rows_.end(), defaultOrder); }

void PLVManagerModel::sortByColumn(PLVManagerColumn column, bool ascending) {
  // The selection follows its units.
  const std::vector<PLVPlugInInfo*> selected = selectedUnits();
  sortDefault();
  auto key = [&](const PLVPlugInInfo* unit) { return lowered(cellText(*unit, column)); };
  const bool checkColumn = column == PLVManagerColumn::use || column == PLVManagerColumn::nodes;
  std::stable_sort(rows_.begin(), rows_.end(), [&](const PLVPlugInInfo* a, const PLVPlugInInfo* b) {
    const std::string ka = key(a), kb = key(b);
    // Ticked boxes ("1") come first in the ascending order.
    const bool less = checkColumn ? ka > kb : ka < kb;
    const bool greater = checkColumn ? ka < kb : ka > kb;
    return ascending ? less : greater;
  });
  selection_.clear();
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (std::find(selected.begin(), selected.end(), rows_[i]) != selected.end()) selection_.push_back(i);
}

std::vector<PLVPlugInInfo*> PLVManagerModel::selectedUnits() const {
  std::vector<PLVPlugInInfo*> units;
  for (std::size_t row : selection_)
    if (row < rows_.size()) units.push_back(rows_[row]);
  return units;
}

bool PLVManagerModel::enabledForUse(const PLVPlugInInfo& unit) {
  if (unit.auvalStatus() == kPLVNotYetValidated || !unit.propertiesInfo()) return false;
  return !unit.isDisabled();
}

bool PLVManagerModel::mayRunOnNode(const PLVPlugInInfo& unit) {
  return (unit.typeID() == kEffect || unit.typeID() == kMusicEffect) && enabledForUse(unit);
}

bool PLVManagerModel::enabledForNode(const PLVPlugInInfo& unit) const {
  return showsNodeColumn_ && mayRunOnNode(unit) && !unit.isDisabledForRemote();
}

std::string PLVManagerModel::typeText(const PLVPlugInInfo& unit) {
  return transformed("PLVTypeIDTransformer", unit.typeID());
}

std::string PLVManagerModel::compatibilityText(const PLVPlugInInfo& unit) {
  const std::int16_t properties = unit.propertiesStatus();
  if (properties != kPLVPropertiesNotRead && properties != kPLVPropertiesRead)
    return transformed("PLVOperationStatusTransformer", properties);
  return transformed("PLVOperationStatusTransformer", unit.auvalStatus());
}

bool PLVManagerModel::failedValidation(const PLVPlugInInfo& unit) {
  return unit.auvalStatus() < 0 || unit.propertiesStatus() < 0;
}

std::string PLVManagerModel::cellText(const PLVPlugInInfo& unit, PLVManagerColumn column) const {
  switch (column) {
    case PLVManagerColumn::use: return enabledForUse(unit) ? "1" : "0";
    case PLVManagerColumn::nodes: return enabledForNode(unit) ? "1" : "0";
    case PLVManagerColumn::name: return unit.name();
    case PLVManagerColumn::manufacturer: return unit.manufacturer();
    case PLVManagerColumn::type: return typeText(unit);
    case PLVManagerColumn::status: return compatibilityText(unit);
  }
  return {};
}

void PLVManagerModel::processMultipleSelection(PLVPlugInInfo& receiver, Setter setter, bool value) {
  if (processingMultiSelection_) return;
  const std::vector<PLVPlugInInfo*> selected = selectedUnits();
  if (selected.size() <= 1) return;
  processingMultiSelection_ = true;
  for (PLVPlugInInfo* unit : selected)
    if (unit != &receiver) (this->*setter)(*unit, value);
  processingMultiSelection_ = false;
}

void PLVManagerModel::setEnabledForUse(PLVPlugInInfo& unit, bool value) {
  processMultipleSelection(unit, &PLVManagerModel::setEnabledForUse, value);
  if (value == enabledForUse(unit)) return;
  ++enableChanges_;
  bool needsUpdate = false;
  if (value) {
    if (!unit.propertiesInfo()) {
      unit.setPropertiesStatus(kPLVPropertiesNotRead);
      needsUpdate = true;
    }
    if (!unit.hasPassedAuval()) {
      unit.setAuvalStatus(kPLVNotYetValidated);
      needsUpdate = true;
    }
  }
  // The unit is enabled before its update: a run passes over disabled units.
  unit.setDisabled(!value);
  unit.markUserModified();
  if (needsUpdate) updateAUs({&unit}, false);
}

void PLVManagerModel::setEnabledForNode(PLVPlugInInfo& unit, bool value) {
  if (!showsNodeColumn_) return;
  processMultipleSelection(unit, &PLVManagerModel::setEnabledForNode, value);
  if (!mayRunOnNode(unit) && !processingMultiSelection_) return;
  ++enableChanges_;
  unit.setDisabledForRemote(!value);
  unit.markUserModified();
}

void PLVManagerModel::disableFailed() {
  for (PLVPlugInInfo* unit : cache_.audioUnits()) {
    if (unit->auvalStatus() >= 0) continue;
    ++enableChanges_;
    unit->setDisabled(true);
  }
}

void PLVManagerModel::rescanSelected() {
  const std::vector<PLVPlugInInfo*> units = selectedUnits();
  for (PLVPlugInInfo* unit : units) {
    ++enableChanges_;
    unit->setAuvalStatus(kPLVNotYetValidated);
    unit->setPropertiesStatus(kPLVPropertiesNotRead);
    unit->setPrivPropCrashReported(false);
    unit->setPropertiesInfo(nullptr);
    unit->setDisabled(false);
    unit->setDisabledForRemote(false);
    unit->clearUserModified();
    if (PLVUserDictProxy* dict = unit->userDictionary()) dict->removeAllObjects();
  }
  updateAUs(units, true);
}

void PLVManagerModel::setUpdateHooks(std::function<void()> before, std::function<void()> after) {
  beforeUpdate_ = std::move(before);
  afterUpdate_ = std::move(after);
}

void PLVManagerModel::updateAUs(const std::vector<PLVPlugInInfo*>& units, bool disableFailedUnits) {
  if (beforeUpdate_) beforeUpdate_();
  autoDisableAUs_ = disableFailedUnits;
  cache_.performPendingValidationAndPropertyUpdatesForAudioUnits(units, this);
  if (afterUpdate_) afterUpdate_();
}

std::optional<PLVResultsView*> PLVManagerModel::plvcacheResultsViewForShowingAuvalOutput() {
  if (!resultsView_) return std::nullopt;
  return resultsView_;
}

#include "app/window/lists/column_setup.h"

#include <algorithm>
#include <array>
#include <map>

#include "platform/foundation/string_tables.h"

namespace fs = std::filesystem;
using platform::appkit::OutlineCellKind;
using platform::appkit::OutlineColumn;
using platform::foundation::PlistArray;
using platform::foundation::PlistDictionary;
using platform::foundation::PropertyList;

namespace {

constexpr std::array<const char*, 21> kTitleKeys = {
    "Pause",  "Index",    "Region",    "SCMS",   "Comment", "ISRC",     "Length",
    "PE",     "Start",    "Title",     "Fade In", "Fade Out", "File Name", "Gain L",
    "Gain R", "Gap",      "Peak At",   "Peak Val", "Begin Trim", "End Trim", "Setting"};

fs::path& resourceFolder() {
  static fs::path folder;
  return folder;
}

fs::path resourcesBesideProgram() {
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return program.parent_path() / "Resources";
}

fs::path folder() { return resourceFolder().empty() ? resourcesBesideProgram() : resourceFolder(); }

const char* setupName(SvListKind kind) {
  switch (kind) {
    case SvListKind::regions: return "RgnSetup";
    case SvListKind::tracks: return "TrkSetup";
    case SvListKind::plugins: return "PinSetup";
  }
  return "";
}

const char* columnsName(SvListKind kind) {
  switch (kind) {
    case SvListKind::regions: return "RgnColumns";
    case SvListKind::tracks: return "TrkColumns";
    case SvListKind::plugins: return "PinColumns";
  }
  return "";
}

std::optional<PropertyList> readResource(const char* name) {
  return platform::foundation::readPropertyListFile(folder() / (std::string(name) + ".plist"));
}

std::map<SvListKind, std::optional<PlistDictionary>>& keptDefinitions() {
  static std::map<SvListKind, std::optional<PlistDictionary>> kept;
  return kept;
}

double numberFor(const PlistDictionary& definition, const char* key, double fallback) {
  auto it = definition.find(key);
  if (it == definition.end()) return fallback;
  return it->second.numberValue().value_or(fallback);
}

bool flagFor(const PlistDictionary& definition, const char* key) {
  auto it = definition.find(key);
  if (it == definition.end()) return false;
  if (const bool* b = it->second.asBoolean()) return *b;
  return it->second.numberValue().value_or(0) != 0;
}

std::string localized(const std::string& key) {
  return platform::foundation::localizedString(key, platform::foundation::kStrLocalized);
}

}  // namespace

SvColumnSetup SvColumnSetup_FromPlist(const PropertyList& plist) {
  SvColumnSetup setup;
  const PlistArray* array = plist.asArray();
  if (!array) return setup;
  for (const PropertyList& entry : *array) {
    const PropertyList* name = entry.find("xj_colName");
    if (!name || !name->asString()) continue;
    const PropertyList* width = entry.find("xj_colWidth");
    setup.push_back({*name->asString(), width ? width->numberValue().value_or(0.0) : 0.0});
  }
  return setup;
}

PlistArray SvColumnSetup_ToPlist(const SvColumnSetup& setup) {
  PlistArray array;
  for (const auto& entry : setup)
    array.push_back(PlistDictionary{{"xj_colName", entry.name}, {"xj_colWidth", entry.width}});
  return array;
}

void SvOutlineSetup_SetResourceFolder(const fs::path& path) { resourceFolder() = path; }

SvColumnSetup SvOutlineSetup_DefaultSetup(SvListKind kind) {
  const auto plist = readResource(setupName(kind));
  return plist ? SvColumnSetup_FromPlist(*plist) : SvColumnSetup{};
}

const PlistDictionary* SvOutlineSetup_Definitions(SvListKind kind) {
  auto& kept = keptDefinitions();
  auto it = kept.find(kind);
  if (it == kept.end()) {
    std::optional<PlistDictionary> definitions;
    if (auto plist = readResource(columnsName(kind)); plist && plist->asDictionary())
      definitions = *plist->asDictionary();
    it = kept.emplace(kind, std::move(definitions)).first;
  }
  return it->second ? &*it->second : nullptr;
}

void SvOutlineSetup_ForgetDefinitions() { keptDefinitions().clear(); }

std::vector<std::string> SvOutlineSetup_ScmsItems() {
  return {localized("Free"), localized("Protected Original"), localized("Protected Copy")};
}

std::optional<OutlineColumn> SvOutlineSetup_Column(const std::string& identifier, const PlistDictionary* definitions,
                                                   double width) {
  if (!definitions) return std::nullopt;
  auto it = definitions->find(identifier);
  if (it == definitions->end() || !it->second.asDictionary()) return std::nullopt;
  const PlistDictionary& definition = *it->second.asDictionary();

  OutlineColumn column;
  column.identifier = identifier;
  if (const PropertyList* title = it->second.find("xk_title"); title && title->asString()) {
    const std::string& key = *title->asString();
    if (std::find(kTitleKeys.begin(), kTitleKeys.end(), key) != kTitleKeys.end()) column.title = localized(key);
  }
  column.width = width > 0 ? width : numberFor(definition, "xk_width", 80.0);
  column.minWidth = numberFor(definition, "xk_minWidth", 10.0);
  column.maxWidth = numberFor(definition, "xk_maxWidth", 1000.0);
  column.resizable = flagFor(definition, "xk_isResizable");
  if (flagFor(definition, "xk_mainRows")) {
    column.childRowsKind = OutlineCellKind::text;
    column.childRowsEditable = false;
  }
  switch (static_cast<int>(numberFor(definition, "xk_type", 0))) {
    case 1: column.kind = OutlineCellKind::time; break;
    case 4:
      column.kind = OutlineCellKind::popUp;
      column.popUpItems = SvOutlineSetup_ScmsItems();
      break;
    case 5:
      column.kind = OutlineCellKind::checkBox;
      column.editable = true;
      break;
    case 6:
      column.kind = OutlineCellKind::pullDown;
      column.childRowsKind = OutlineCellKind::scrubber;
      column.childRowsEditable = true;
      column.editable = true;
      break;
    default: column.kind = OutlineCellKind::text; break;
  }
  if (flagFor(definition, "xk_isEditable")) column.editable = true;
  return column;
}

std::vector<OutlineColumn> SvOutlineSetup_Columns(const PlistDictionary* definitions, const SvColumnSetup& setup) {
  std::vector<OutlineColumn> columns;
  for (const auto& entry : setup)
    if (auto column = SvOutlineSetup_Column(entry.name, definitions, entry.width)) columns.push_back(*column);
  return columns;
}

OutlineColumn SvOutlineSetup_OutlineColumn(const std::string& identifier, double width) {
  OutlineColumn column;
  column.identifier = identifier;
  column.width = width;
  column.editable = false;
  return column;
}

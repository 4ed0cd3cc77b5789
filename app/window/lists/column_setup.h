#pragma once
// The columns of the document window's lists, from two property lists per
// list kind among the program's resources: a set-up list (which columns
// after the outline column, in which order and how wide) and the column
// definitions (title, widths, resizing, editing and the kind of cell).
// Definitions are read once per kind and kept for the run.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/appkit/outline_view.h"
#include "platform/foundation/property_list.h"

enum class SvListKind { regions, tracks, plugins };

struct SvColumnSetupEntry {
  std::string name;
  double width = 0.0;  // 0 or less: the definition's width
  friend bool operator==(const SvColumnSetupEntry&, const SvColumnSetupEntry&) = default;
};
using SvColumnSetup = std::vector<SvColumnSetupEntry>;

// The array form kept in saved window state; entries that are not
// dictionaries with a name are passed over.
SvColumnSetup SvColumnSetup_FromPlist(const platform::foundation::PropertyList& plist);
platform::foundation::PlistArray SvColumnSetup_ToPlist(const SvColumnSetup& setup);

// Where the resources are read from; empty: "Resources" beside the program.
void SvOutlineSetup_SetResourceFolder(const std::filesystem::path& folder);
// The kind's default set-up, read each time; empty when missing or damaged.
SvColumnSetup SvOutlineSetup_DefaultSetup(SvListKind kind);
// The kind's definitions; none when missing or damaged.
const platform::foundation::PlistDictionary* SvOutlineSetup_Definitions(SvListKind kind);
// Drops the kept definitions (tests that change the resource folder).
void SvOutlineSetup_ForgetDefinitions();

// One column from its definition; nothing without definitions or entry.
std::optional<platform::appkit::OutlineColumn> SvOutlineSetup_Column(
    const std::string& identifier, const platform::foundation::PlistDictionary* definitions, double width);
// The columns of a set-up, in its order, leaving out undefined ones.
std::vector<platform::appkit::OutlineColumn> SvOutlineSetup_Columns(
    const platform::foundation::PlistDictionary* definitions, const SvColumnSetup& setup);
// The outline column of a list: not editable, bold text.
platform::appkit::OutlineColumn SvOutlineSetup_OutlineColumn(const std::string& identifier, double width);
// The SCMS pop-up's item titles.
std::vector<std::string> SvOutlineSetup_ScmsItems();

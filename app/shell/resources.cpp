#include "app/shell/resources.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/foundation/string_tables.h"

namespace fs = std::filesystem;

namespace {

fs::path& overrideFolder() {
  static fs::path folder;
  return folder;
}

// A resource name is one plain path component.
bool isPlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

}  // namespace

fs::path SvResources_Folder() {
  if (!overrideFolder().empty()) return overrideFolder();
  std::error_code ec;
  const fs::path program = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return program.parent_path() / "Resources";
}

void SvResources_SetFolder(const fs::path& folder) { overrideFolder() = folder; }

std::optional<fs::path> SvResources_Find(const std::string& name, const std::string& type, const std::string& subfolder) {
  const std::string file = type.empty() ? name : name + "." + type;
  if (!isPlainName(file)) return std::nullopt;
  fs::path folder = SvResources_Folder();
  if (!subfolder.empty()) {
    for (const auto& part : fs::path(subfolder))
      if (!isPlainName(part.string())) return std::nullopt;
    folder /= subfolder;
  }
  std::error_code ec;
  const fs::path candidate = folder / file;
  if (!fs::exists(candidate, ec)) return std::nullopt;
  return candidate;
}

bool SvResources_LoadStringTables() {
  return platform::foundation::StringTables::shared().loadFolder(SvResources_Folder());
}

platform::foundation::PlistDictionary SvResources_InfoDictionary() {
  std::ifstream in(SvResources_Folder() / "Info.plist", std::ios::binary);
  if (!in) return {};
  std::stringstream bytes;
  bytes << in.rdbuf();
  auto plist = platform::foundation::parsePropertyList(bytes.str());
  if (!plist || !plist->isDictionary()) return {};
  return *plist->asDictionary();
}

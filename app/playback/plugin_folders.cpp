#include "app/playback/plugin_folders.h"

#include <algorithm>
#include <system_error>

#include "app/document/files/folders.h"

namespace fs = std::filesystem;

namespace {

const char* const kProducts[] = {"Senvola", "Cantrix"};

// The folder at `path`: found, or made with its parents when allowed.
std::optional<fs::path> findOrMake(const fs::path& path, bool make) {
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (fs::exists(status)) return fs::is_directory(status) ? std::optional<fs::path>(path) : std::nullopt;
  if (!make) return std::nullopt;
  fs::create_directories(path, ec);
  if (ec || !fs::is_directory(path, ec)) return std::nullopt;
  return path;
}

SvFolderDomain domainOf(bool userDomain) { return userDomain ? SvFolderDomain::user : SvFolderDomain::local; }

}  // namespace

std::optional<std::string> SvPiFolder_FolderName(const std::string& name) {
  std::string folder = name;
  std::replace(folder.begin(), folder.end(), '/', '-');
  folder.erase(std::remove(folder.begin(), folder.end(), '\0'), folder.end());
  if (folder.empty() || folder == "." || folder == "..") return std::nullopt;
  return folder;
}

std::optional<fs::path> SvPiFolder_SettingsFolder(const std::string& pluginName, bool userDomain, SvPiProduct product) {
  const auto name = SvPiFolder_FolderName(pluginName);
  const auto support = SvFolders_SystemSupportFolder(domainOf(userDomain));
  if (!name || !support) return std::nullopt;
  const bool make = userDomain && product == SvPiProduct::senvola;
  return findOrMake(*support / kProducts[static_cast<int>(product)] / "Plug-In Settings" / *name, make);
}

std::optional<fs::path> SvPiFolder_UserSettingsFolder(const std::string& pluginName) {
  return SvPiFolder_SettingsFolder(pluginName, true, SvPiProduct::senvola);
}

std::optional<fs::path> SvPiFolder_AudioPresetsFolder(const std::string& manufacturer, const std::string& pluginName,
                                                      bool userDomain) {
  const auto maker = SvPiFolder_FolderName(manufacturer);
  const auto name = SvPiFolder_FolderName(pluginName);
  const auto presets = SvFolders_SystemAudioPresetsFolder(domainOf(userDomain));
  if (!maker || !name || !presets) return std::nullopt;
  return findOrMake(*presets / *maker / *name, userDomain);
}

std::optional<fs::path> SvPiFolder_UserChainFolder() {
  const auto support = SvFolders_SystemSupportFolder(SvFolderDomain::user);
  if (!support) return std::nullopt;
  return findOrMake(*support / "Senvola" / "Plug-In Paths", true);
}

std::optional<fs::path> SvPiFolder_LocalChainFolder() {
  const auto support = SvFolders_SystemSupportFolder(SvFolderDomain::local);
  if (!support) return std::nullopt;
  return findOrMake(*support / "Senvola" / "Plug-In Paths", false);
}

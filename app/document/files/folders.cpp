#include "app/document/files/folders.h"

#include <cstdlib>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

const char* const kProductFolders[] = {"Senvola", "Cantrix", "Vellora"};

bool isAbsolute(const char* path) { return path && *path == '/'; }

// A folder name is one path component: a name from outside (a plug-in's
// maker) must not lead out of the folder it is looked up in.
bool isPlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

// The candidate inside `parent`: a folder that exists, or one made now when
// asked to.
std::optional<fs::path> findOrMake(const fs::path& parent, const std::string& name, bool create,
                                   bool makeParent) {
  const fs::path candidate = parent / name;
  std::error_code ec;
  const fs::file_status status = fs::status(candidate, ec);
  if (fs::exists(status)) {
    if (fs::is_directory(status)) return candidate;
    return std::nullopt;
  }
  if (!create) return std::nullopt;
  // The parent's own creation is not checked: the candidate's tells. The
  // base folder is made with it, as writers of the XDG folders do.
  if (makeParent) fs::create_directories(parent, ec);
  if (!fs::create_directory(candidate, ec) || ec) return std::nullopt;
  return candidate;
}

}  // namespace

std::optional<fs::path> SvFolders_SystemSupportFolder(SvFolderDomain domain) {
  if (domain == SvFolderDomain::user) {
    if (const char* data = std::getenv("XDG_DATA_HOME"); isAbsolute(data)) return fs::path(data);
    if (const char* home = std::getenv("HOME"); isAbsolute(home)) return fs::path(home) / ".local" / "share";
    return std::nullopt;
  }
  if (const char* dirs = std::getenv("XDG_DATA_DIRS"); dirs && *dirs) {
    std::stringstream list(dirs);
    std::string first;
    std::getline(list, first, ':');
    if (!first.empty() && first.front() == '/') return fs::path(first);
    return std::nullopt;
  }
  return fs::path("/usr/local/share");
}

std::optional<fs::path> SvFolders_SystemAudioPresetsFolder(SvFolderDomain domain) {
  auto support = SvFolders_SystemSupportFolder(domain);
  if (!support) return std::nullopt;
  return *support / "audio-presets";
}

std::optional<fs::path> SvFolders_ProductSupportFolder(const std::string& name, bool create, int product) {
  if (!isPlainName(name) || product < 0 || product > 2) return std::nullopt;
  const auto support = SvFolders_SystemSupportFolder(create ? SvFolderDomain::user : SvFolderDomain::local);
  if (!support) return std::nullopt;
  const bool ours = product == 0;
  return findOrMake(*support / kProductFolders[product], name, create && ours, ours);
}

std::optional<fs::path> SvFolders_SupportFolder(const std::string& name, bool create) {
  return SvFolders_ProductSupportFolder(name, create, 0);
}

std::optional<fs::path> SvFolders_CachesFolder() { return SvFolders_SupportFolder("Caches", true); }

std::optional<fs::path> SvFolders_AudioPresetsFolder(const std::string& name, bool create) {
  if (!isPlainName(name)) return std::nullopt;
  const auto presets = SvFolders_SystemAudioPresetsFolder(create ? SvFolderDomain::user : SvFolderDomain::local);
  if (!presets) return std::nullopt;
  return findOrMake(*presets, name, create, false);
}

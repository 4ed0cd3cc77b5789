#include "platform/carbon/folders.h"

#include <cstdlib>
#include <system_error>

namespace platform::carbon {

namespace {

bool isAbsolute(const char* path) { return path && *path == '/'; }

}  // namespace

std::optional<std::filesystem::path> userCacheFolder() {
  if (const char* cache = std::getenv("XDG_CACHE_HOME"); isAbsolute(cache)) return std::filesystem::path(cache);
  if (const char* home = std::getenv("HOME"); isAbsolute(home)) return std::filesystem::path(home) / ".cache";
  return std::nullopt;
}

std::optional<std::filesystem::path> applicationCacheFolder() {
  const auto user = userCacheFolder();
  if (!user) return std::nullopt;
  const std::filesystem::path folder = *user / "senvola";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec || !std::filesystem::is_directory(folder, ec)) return std::nullopt;
  return folder;
}

}  // namespace platform::carbon

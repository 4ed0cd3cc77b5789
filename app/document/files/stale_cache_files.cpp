#include "app/document/files/stale_cache_files.h"

#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool isCacheFileName(const std::string& name) {
  if (name.size() != 8) return false;
  for (const char c : name)
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
  return true;
}

}  // namespace

int SvRemoveStaleCacheFiles(const fs::path& folder, std::chrono::hours age) {
  std::error_code error;
  fs::directory_iterator entries(folder, error);
  if (error) return 0;
  const fs::file_time_type cutoff = fs::file_time_type::clock::now() - age;
  int removed = 0;
  for (const fs::directory_entry& entry : entries) {
    if (!isCacheFileName(entry.path().filename().string())) continue;
    // A link is never followed: what it names is not ours to remove.
    if (!entry.is_regular_file(error) || entry.is_symlink(error)) continue;
    const fs::file_time_type written = entry.last_write_time(error);
    if (error || written >= cutoff) continue;
    if (fs::remove(entry.path(), error)) ++removed;
  }
  return removed;
}

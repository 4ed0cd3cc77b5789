#include "app/shell/open_documents.h"

#include <sys/stat.h>

#include <filesystem>
#include <optional>

#include "app/prefs/prefs_sv3.h"
#include "platform/carbon/alias_record.h"

using platform::carbon::AliasRecord;
using platform::carbon::FileRef;
using platform::carbon::Status;
using platform::foundation::PlistArray;
using platform::foundation::PlistData;

namespace {

namespace fs = std::filesystem;

// How far a moved document is looked for: from this many folders above the
// nearest folder of its old path that still exists, through at most this
// many entries, on its own volume only.
constexpr int kSearchLevelsUp = 1;
constexpr int kMaxEntriesSearched = 50000;

// The document the alias names, moved within its volume: the entry with the
// recorded device and inode and the recorded name's extension.
std::optional<fs::path> findMovedDocument(const AliasRecord& alias) {
  if (alias.device() == 0 && alias.inode() == 0) return std::nullopt;
  std::error_code ec;
  fs::path root = alias.path().parent_path();
  while (!root.empty() && root != root.root_path() && !fs::is_directory(root, ec)) root = root.parent_path();
  for (int level = 0; level < kSearchLevelsUp && root.has_parent_path() && root != root.root_path(); ++level)
    root = root.parent_path();
  if (root.empty() || root == root.root_path()) return std::nullopt;
  const std::string extension = fs::path(alias.name()).extension().string();
  int visited = 0;
  fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec);
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (++visited > kMaxEntriesSearched) break;
    struct stat info {};
    if (::lstat(it->path().c_str(), &info) != 0) continue;
    if (static_cast<std::uint64_t>(info.st_dev) != alias.device()) {
      it.disable_recursion_pending();  // another volume
      continue;
    }
    if (static_cast<std::uint64_t>(info.st_ino) == alias.inode() && it->path().extension() == extension)
      return it->path();
    // A document package is not searched inside.
    if (S_ISDIR(info.st_mode) && !extension.empty() && it->path().extension() == extension)
      it.disable_recursion_pending();
  }
  return std::nullopt;
}

}  // namespace

void SvOpenDocs_SaveList(const std::vector<std::string>& documentPaths, SvPrefsSv3& prefs) {
  PlistArray aliases;
  for (const std::string& path : documentPaths) {
    if (path.empty()) continue;
    AliasRecord alias;
    if (AliasRecord::fromPath(path, alias) != Status::ok) continue;
    const std::vector<std::uint8_t> bytes = alias.encode();
    if (bytes.empty()) continue;
    sv::addData(aliases, PlistData(bytes.begin(), bytes.end()));
  }
  prefs.set_documentsToOpenAtAppStart(&aliases);
}

std::vector<std::string> SvOpenDocs_ListedPaths(const SvPrefsSv3& prefs) {
  std::vector<std::string> paths;
  const PlistArray* list = prefs.get_documentsToOpenAtAppStart();
  if (!list) return paths;
  for (const auto& entry : *list) {
    const PlistData* bytes = entry.asData();
    if (!bytes || bytes->empty()) continue;
    AliasRecord alias;
    if (AliasRecord::decode(*bytes, alias) != Status::ok) continue;
    FileRef file;
    bool changed = false;
    if (alias.resolve(file, changed) == Status::ok && !changed) {
      paths.push_back(file.path().string());
      continue;
    }
    // Moved since the list was stored: found again by its identity; else
    // whatever now stands at the old path.
    if (auto moved = findMovedDocument(alias)) paths.push_back(moved->string());
    else if (file.isDefined()) paths.push_back(file.path().string());
  }
  return paths;
}

void SvOpenDocs_Reopen(const SvPrefsSv3& prefs, const std::function<bool(const std::string& path)>& open) {
  // Every path is found first, then the documents are opened.
  for (const std::string& path : SvOpenDocs_ListedPaths(prefs)) open(path);
}

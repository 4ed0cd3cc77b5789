#include "app/shell/open_documents.h"

#include "app/shell/prefs/prefs_sv3.h"
#include "platform/carbon/alias_record.h"

using platform::carbon::AliasRecord;
using platform::carbon::FileRef;
using platform::carbon::Status;
using platform::foundation::PlistArray;
using platform::foundation::PlistData;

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
    if (alias.resolve(file, changed) != Status::ok) continue;
    paths.push_back(file.path().string());
  }
  return paths;
}

void SvOpenDocs_Reopen(const SvPrefsSv3& prefs, const std::function<bool(const std::string& path)>& open) {
  // Every path is found first, then the documents are opened.
  for (const std::string& path : SvOpenDocs_ListedPaths(prefs)) open(path);
}

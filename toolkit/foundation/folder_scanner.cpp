#include "toolkit/foundation/folder_scanner.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "platform/carbon/finder_info.h"
#include "toolkit/foundation/exceptions.h"
#include "toolkit/foundation/text_conversions.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kFileNotFound = -43;
constexpr int32_t kIoError = -36;
constexpr int32_t kPermissionDenied = -54;
constexpr int32_t kDirectoryNotFound = -120;

GUserCancelCheck gCancelCheck = nullptr;

int32_t OSErrorFor(const std::error_code& error) {
    switch (error.value()) {
    case ENOENT:
    case ELOOP: return kFileNotFound;
    case EACCES:
    case EPERM: return kPermissionDenied;
    case ENOTDIR: return kDirectoryNotFound;
    default: return kIoError;
    }
}

void ThrowIfFailed(const std::error_code& error) {
    if (error) GThrowOSError(OSErrorFor(error));
}

// Sorted names of a folder's items, without the sidecars that hold the
// resource forks and Finder info of their neighbours.
std::vector<std::string> ListFolder(const fs::path& folder) {
    std::error_code error;
    fs::directory_iterator it(folder, error);
    ThrowIfFailed(error);
    std::vector<std::string> names;
    for (; it != fs::directory_iterator(); it.increment(error)) names.push_back(it->path().filename().string());
    ThrowIfFailed(error);
    std::sort(names.begin(), names.end());
    std::erase_if(names, [&](const std::string& name) {
        return name.size() > 2 && name.starts_with("._") &&
               std::binary_search(names.begin(), names.end(), name.substr(2));
    });
    return names;
}

void ReadCodes(const fs::path& item, GCatalogInfo& info) {
    platform::carbon::TypeAndCreator codes;
    // A damaged sidecar only costs the codes.
    if (platform::carbon::getTypeAndCreator(item, codes) == platform::carbon::Status::ok) {
        info.type = codes.type;
        info.creator = codes.creator;
    }
}

}  // namespace

void GSetUserCancelCheck(GUserCancelCheck check) { gCancelCheck = check; }

bool GFolderScanner::Scan(const fs::path& folder, long depthLimit) {
    std::error_code error;
    if (!fs::is_directory(folder, error)) return false;
    depthLimit_ = depthLimit;
    Iterate(folder);
    return true;
}

void GFolderScanner::Reset() {
    depth_ = 0;
    cancelled_ = false;
    walking_.clear();
}

bool GFolderScanner::CheckCancel() {
    const bool cancel = gCancelCheck != nullptr && gCancelCheck();
    if (cancel) cancelled_ = true;
    return cancel;
}

void GFolderScanner::OnFile(const GCatalogInfo&, const fs::path&) {}

void GFolderScanner::OnFolder(const GCatalogInfo&, const fs::path&) {}

bool GFolderScanner::IsBeingWalked(const fs::path& folder) const {
    struct stat status{};
    if (::stat(folder.c_str(), &status) != 0) return false;
    const std::pair<uint64_t, uint64_t> id{status.st_dev, status.st_ino};
    return std::find(walking_.begin(), walking_.end(), id) != walking_.end();
}

void GFolderScanner::Iterate(const fs::path& folder) {
    struct stat status{};
    if (::stat(folder.c_str(), &status) != 0) GThrowOSError(OSErrorFor(std::error_code(errno, std::generic_category())));
    // Depth and the folder's place on the walked path are undone on every
    // exit, thrown ones included.
    struct Level {
        GFolderScanner& scanner;
        Level(GFolderScanner& s, uint64_t device, uint64_t inode) : scanner(s) {
            ++scanner.depth_;
            scanner.walking_.emplace_back(device, inode);
        }
        ~Level() {
            --scanner.depth_;
            scanner.walking_.pop_back();
        }
    } level(*this, status.st_dev, status.st_ino);

    for (const std::string& name : ListFolder(folder)) {
        CheckCancel();
        if (cancelled_) return;
        VisitItem(folder / name);
    }
}

void GFolderScanner::VisitItem(const fs::path& item) {
    std::error_code error;
    const fs::file_status own = fs::symlink_status(item, error);
    // Gone between listing and visiting: nothing to see.
    if (error || own.type() == fs::file_type::not_found) return;

    GCatalogInfo info;
    info.name = item.filename().string();
    info.isAlias = fs::is_symlink(own);
    fs::path target = item;
    if (info.isAlias) {
        // Link chains are followed to their end; a broken one is an error.
        target = fs::canonical(item, error);
        ThrowIfFailed(error);
    }
    info.isFolder = fs::is_directory(target, error);
    ReadCodes(target, info);

    if (info.isAlias && info.isFolder) {
        if (depth_ > kAliasDepthLimit || IsBeingWalked(target)) return;
        Iterate(target);
        return;
    }
    if (info.isFolder) {
        if (depth_ < depthLimit_ || depthLimit_ == -1) {
            OnFolder(info, item);
            if (!cancelled_) Iterate(item);
        }
        return;
    }
    OnFile(info, item);
}

// ---- Finders ----

bool GFileFinder::Find(const GFileRef& searchRecord, const std::string& pattern, long depthLimit) {
    pattern_ = pattern;
    record_ = searchRecord;
    results_.clear();
    cursor_ = 0;
    Reset();
    try {
        Scan(record_.Path(), depthLimit);
    } catch (...) {
        Reset();
        return false;
    }
    return !results_.empty();
}

GFileRef GFileFinder::GetCurrent() const { return cursor_ < results_.size() ? results_[cursor_] : GFileRef(); }

bool GFileFinder::Next() {
    if (cursor_ < results_.size()) ++cursor_;
    return cursor_ < results_.size();
}

void GFileFinder::OnFile(const GCatalogInfo& info, const fs::path& item) {
    if (info.name != pattern_ && !GGlobMatches(pattern_, info.name)) return;
    AddIfTypeFits(info, item);
}

void GFileFinder::AddIfTypeFits(const GCatalogInfo& info, const fs::path& item) {
    const uint32_t wanted = record_.Type();
    if (wanted != kAnyType && wanted != info.type) return;
    results_.emplace_back(item, info.creator, info.type);
}

void GFolderFinder::OnFolder(const GCatalogInfo& info, const fs::path& item) {
    if (!GGlobMatches(GetPattern(), info.name)) return;
    AddIfTypeFits(info, item);
}

#include "app/document/package_tidy.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

int openFolder(const fs::path& folder) { return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC); }

// ".<package>.<purpose>-XXXXXX", as the save names its folders.
bool isFolderOfPackage(const std::string& entry, const std::string& package, const std::string& purpose) {
    const std::string prefix = "." + package + "." + purpose + "-";
    return entry.size() == prefix.size() + 6 && entry.compare(0, prefix.size(), prefix) == 0;
}

// The newest change of the folder or anything in it: a save copying a disc
// image changes the file it writes, not the folder above it.
fs::file_time_type newestChange(const fs::path& folder) {
    std::error_code ec;
    fs::file_time_type newest = fs::last_write_time(folder, ec);
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        const auto changed = fs::last_write_time(it->path(), ec);
        if (!ec && changed > newest) newest = changed;
        ec.clear();
    }
    return newest;
}

// The folder's lock, taken only when no save holds it; -1 otherwise.
int takeUnheldLock(const fs::path& folder) {
    const int descriptor = openFolder(folder);
    if (descriptor < 0) return -1;
    if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0) return descriptor;
    ::close(descriptor);
    return -1;
}

void makeFoldersWritable(const fs::path& folder) {
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return;
    ::chmod(folder.c_str(), (info.st_mode & 07777) | S_IRWXU);
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) makeFoldersWritable(entry.path());
}

}  // namespace

SvPackageStagingLock::SvPackageStagingLock(const fs::path& folder) : m_descriptor(openFolder(folder)) {
    if (m_descriptor >= 0) ::flock(m_descriptor, LOCK_EX);
}

SvPackageStagingLock::~SvPackageStagingLock() {
    if (m_descriptor >= 0) ::close(m_descriptor);
}

bool SvPackage_RemoveWhole(const fs::path& folder) {
    std::error_code ec;
    fs::remove_all(folder, ec);
    if (!fs::exists(fs::symlink_status(folder, ec))) return true;
    makeFoldersWritable(folder);
    fs::remove_all(folder, ec);
    return !fs::exists(fs::symlink_status(folder, ec));
}

void SvDocPackage_RemoveStaleStaging(const std::string& packagePath, std::chrono::seconds age) {
    const fs::path package = fs::path(packagePath).lexically_normal();
    const std::string name = package.filename().string();
    if (name.empty()) return;
    const fs::path parent = package.has_parent_path() ? package.parent_path() : fs::path(".");
    std::error_code ec;
    // An old package moved aside is the only copy while the package itself
    // is missing (a save killed between its two renames).
    const bool packageThere = fs::is_directory(fs::symlink_status(package, ec));
    const auto staleBefore = fs::file_time_type::clock::now() - age;
    for (const auto& entry : fs::directory_iterator(parent, ec)) {
        const std::string entryName = entry.path().filename().string();
        const bool staging = isFolderOfPackage(entryName, name, "saving");
        const bool previous = packageThere && isFolderOfPackage(entryName, name, "previous");
        if (!staging && !previous) continue;
        std::error_code kind;
        if (!fs::is_directory(fs::symlink_status(entry.path(), kind))) continue;
        if (newestChange(entry.path()) > staleBefore) continue;
        // Held while it goes, so that no save takes it meanwhile.
        const int lock = takeUnheldLock(entry.path());
        if (lock < 0) continue;
        const bool removed = SvPackage_RemoveWhole(entry.path());
        ::close(lock);
        if (!removed)
            std::fprintf(stderr, "senvola: a folder a stopped save left beside %s could not be removed: %s\n",
                         package.c_str(), entry.path().c_str());
    }
}

#include "app/document/files/fs_spec.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/document/files/resource_files.h"

namespace carbon = platform::carbon;

namespace {

std::string expandTilde(const std::string& path) {
    if (path == "~" || path.rfind("~/", 0) == 0) {
        if (const auto home = SvHomeFolderPath()) return *home + path.substr(1);
    }
    return path;
}

// Makes what was asked for at a path where nothing exists.
bool createAt(const std::string& path, bool asFolder) {
    if (asFolder) return ::mkdir(path.c_str(), 0777) == 0;
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor < 0) return false;
    const bool written = ::write(descriptor, " ", 1) == 1;
    ::close(descriptor);
    if (!written) ::unlink(path.c_str());
    return written;
}

}  // namespace

std::optional<std::string> SvFSSpec::path() const {
    if (!isValid()) return std::nullopt;
    std::filesystem::path folderPath;
    bool replaced = false;
    if (!carbon::succeeded(folder.resolve(folderPath, replaced)) || replaced) return std::nullopt;
    return (folderPath / name).string();
}

std::optional<SvFSSpec> SvFSSpecFromPath(const std::string& path) {
    if (path.empty() || path.back() == '/' || path.find('\0') != std::string::npos) return std::nullopt;
    const std::filesystem::path full(path);
    const std::string name = full.filename().string();
    if (name.empty() || name == "." || name == "..") return std::nullopt;
    const std::filesystem::path folderPath = full.has_parent_path() ? full.parent_path() : ".";
    SvFSSpec spec;
    if (!carbon::succeeded(carbon::FileRef::fromPath(folderPath, spec.folder)) || !spec.folder.isDirectory())
        return std::nullopt;
    spec.name = name;
    return spec;
}

std::optional<std::string> SvPathFromFSSpec(const SvFSSpec& spec) { return spec.path(); }

std::string SvStringWithFSSpec(const SvFSSpec& spec) {
    const auto path = spec.path();
    struct stat info {};
    if (!path || ::stat(path->c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return {};
    return *path;
}

SvFSSpec SvGetFSSpecForFolder(const std::string& rawPath, bool asFolder, bool create) {
    const std::string path = expandTilde(rawPath);
    struct stat info {};
    if (path.empty()) return {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno != ENOENT || !create || !createAt(path, asFolder)) return {};
    } else if (S_ISDIR(info.st_mode) != asFolder) {
        return {};
    }
    auto spec = SvFSSpecFromPath(path);
    return spec ? std::move(*spec) : SvFSSpec{};
}

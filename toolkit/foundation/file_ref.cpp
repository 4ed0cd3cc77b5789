#include "toolkit/foundation/file_ref.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

fs::path HomeFolder() {
    const char* home = std::getenv("HOME");
    return home && *home == '/' ? fs::path(home) : fs::path();
}

fs::path XdgFolder(const char* variable, const char* fallbackUnderHome) {
    const char* value = std::getenv(variable);
    if (value && *value == '/') return value;
    const fs::path home = HomeFolder();
    return home.empty() ? fs::path() : home / fallbackUnderHome;
}

fs::path gResourceFolderOverride;

// Relative paths use ":" or "/"; a leading separator adds nothing, and empty
// components or ".." never climb out of the base folder.
bool JoinRelative(const fs::path& base, const std::string& relative, fs::path& out) {
    fs::path result = base;
    std::string component;
    auto flush = [&]() -> bool {
        if (component == "..") return false;
        if (!component.empty() && component != ".") result /= component;
        component.clear();
        return true;
    };
    for (char c : relative) {
        if (c == ':' || c == '/') {
            if (!flush()) return false;
        } else {
            component.push_back(c);
        }
    }
    if (!flush()) return false;
    out = result;
    return true;
}

}  // namespace

GFileRef::GFileRef(fs::path path, uint32_t creator, uint32_t type, uint32_t spare)
    : path_(std::move(path)), creator_(creator), type_(type), spare_(spare) {}

bool GFileRef::operator==(const GFileRef& other) const {
    return path_.parent_path() == other.path_.parent_path() &&
           Lower(path_.filename().string()) == Lower(other.path_.filename().string());
}

bool GFileRef::Exists() const {
    std::error_code error;
    return !path_.empty() && fs::exists(path_, error);
}

bool GFileRef::Delete() const {
    std::error_code error;
    fs::remove(path_, error);
    return !error || error == std::errc::no_such_file_or_directory;
}

bool GFileRef::GetSize(uint64_t& size) const {
    std::error_code error;
    size = 0;
    if (!fs::is_regular_file(path_, error)) return false;
    const auto bytes = fs::file_size(path_, error);
    if (!error) size = bytes;
    return true;
}

bool GFileRef::FromFolder(GFolderKind kind) {
    fs::path folder;
    switch (kind) {
    case GFolderKind::kApplicationSupport: folder = XdgFolder("XDG_DATA_HOME", ".local/share"); break;
    case GFolderKind::kCaches: folder = XdgFolder("XDG_CACHE_HOME", ".cache"); break;
    case GFolderKind::kPreferences: folder = XdgFolder("XDG_CONFIG_HOME", ".config"); break;
    case GFolderKind::kTemporary: {
        const char* tmp = std::getenv("TMPDIR");
        folder = tmp && *tmp == '/' ? fs::path(tmp) : fs::path("/tmp");
        break;
    }
    }
    std::error_code error;
    if (folder.empty() || !fs::is_directory(folder, error)) return false;
    *this = GFileRef(folder);
    return true;
}

bool GFileRef::FromFolder(GFolderKind kind, const std::string& relativePath) {
    GFileRef folder;
    if (!folder.FromFolder(kind)) return false;
    if (!relativePath.empty() && !folder.ResolveRelative(relativePath)) return false;
    *this = folder;
    return true;
}

namespace {

bool FromBase(GFileRef& ref, const fs::path& base, const std::string& relativePath) {
    if (base.empty()) return false;
    GFileRef candidate(base);
    if (!relativePath.empty()) {
        if (!candidate.ResolveRelative(relativePath)) return false;
    } else if (!candidate.Exists()) {
        return false;
    }
    ref = candidate;
    return true;
}

}  // namespace

bool GFileRef::FromResources(const std::string& relativePath) { return FromBase(*this, GResourceFolder(), relativePath); }
bool GFileRef::FromBundle(const std::string& relativePath) { return FromBase(*this, GBundleFolder(), relativePath); }
bool GFileRef::FromExecutable(const std::string& relativePath) { return FromBase(*this, GExecutablePath(), relativePath); }

bool GFileRef::ResolveRelative(const std::string& relativePath) {
    fs::path joined;
    if (!JoinRelative(path_, relativePath, joined)) return false;
    std::error_code error;
    if (!fs::exists(joined, error)) return false;
    *this = GFileRef(joined);
    return true;
}

bool GFileRef::FromPath(const std::string& path) {
    if (path.empty()) return false;
    fs::path candidate;
    if (path.front() == '/') {
        candidate = fs::path(path).lexically_normal();
    } else if (!JoinRelative("/", path, candidate)) {
        return false;
    }
    std::error_code error;
    if (!fs::exists(candidate, error)) return false;
    *this = GFileRef(candidate);
    return true;
}

bool GFileRef::FromPosixPathForNewFile(const std::string& path) {
    if (path.empty() || path.front() != '/') return false;
    const fs::path candidate = fs::path(path).lexically_normal();
    std::error_code error;
    if (fs::exists(candidate, error) || fs::is_directory(candidate.parent_path(), error)) {
        if (candidate.filename().empty()) return false;
        *this = GFileRef(candidate);
        return true;
    }
    return false;
}

bool GFileRef::FromURLString(const std::string& text) {
    const std::string scheme = "file://";
    if (text.compare(0, scheme.size(), scheme) != 0) {
        *this = GFileRef();
        return false;
    }
    // Percent escapes are decoded; the host part must be empty or localhost.
    std::string rest = text.substr(scheme.size());
    if (rest.compare(0, 9, "localhost") == 0) rest.erase(0, 9);
    std::string decoded;
    for (size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] == '%' && i + 2 < rest.size() && std::isxdigit(static_cast<unsigned char>(rest[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(rest[i + 2]))) {
            decoded.push_back(static_cast<char>(std::stoi(rest.substr(i + 1, 2), nullptr, 16)));
            i += 2;
        } else {
            decoded.push_back(rest[i]);
        }
    }
    if (decoded.empty() || decoded.front() != '/' || decoded.find('\0') != std::string::npos ||
        !FromPath(decoded)) {
        *this = GFileRef();
        return false;
    }
    return true;
}

std::string GFileRef::GetFolderPath(const fs::path& folder) {
    std::string out;
    for (const fs::path& part : folder.relative_path()) {
        if (part.empty()) continue;
        out += part.string();
        out += ':';
    }
    return out;
}

bool GFileRef::GetPath(std::string& out, bool posix) const {
    if (path_.empty()) {
        out.clear();
        return false;
    }
    if (posix) {
        out = path_.string();
        return true;
    }
    out = GetFolderPath(path_.parent_path()) + path_.filename().string();
    return true;
}

bool GFileRef::GetFileName(std::string& out) const {
    out.clear();
    if (!Exists()) return false;
    out = path_.filename().string();
    return true;
}

std::string GFileRef::GetFolderName() const {
    const fs::path parent = path_.parent_path();
    if (parent.empty() || parent == parent.root_path()) return "";
    return parent.filename().string();
}

namespace {

struct ColonParts {
    std::string extension, baseName, parentPath;
};

ColonParts Split(const std::string& path) {
    ColonParts parts;
    std::string withoutExtension = path;
    const size_t dot = path.rfind('.');
    if (dot != std::string::npos) {
        parts.extension = path.substr(dot);
        withoutExtension = path.substr(0, dot);
    }
    const size_t colon = withoutExtension.rfind(':');
    if (colon != std::string::npos) {
        parts.parentPath = path.substr(0, colon + 1);
        std::string base = withoutExtension.substr(colon + 1);
        const size_t baseDot = base.rfind('.');
        if (baseDot != std::string::npos) base.erase(baseDot);
        parts.baseName = base;
    }
    return parts;
}

}  // namespace

bool GFileRef::GetExtension(std::string& out) const {
    std::string path;
    if (!GetPath(path, false)) return false;
    out = Split(path).extension;
    return true;
}

bool GFileRef::GetBaseName(std::string& out) const {
    std::string path;
    if (!GetPath(path, false)) return false;
    out = Split(path).baseName;
    return true;
}

bool GFileRef::GetParentPath(std::string& out) const {
    std::string path;
    if (!GetPath(path, false)) return false;
    out = Split(path).parentPath;
    return true;
}

fs::path GExecutablePath() {
    std::error_code error;
    const fs::path exe = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : exe;
}

fs::path GBundleFolder() {
    const fs::path exe = GExecutablePath();
    if (exe.empty()) return {};
    // An installed program lives in <prefix>/bin; a build folder holds it directly.
    const fs::path folder = exe.parent_path();
    return folder.filename() == "bin" ? folder.parent_path() : folder;
}

fs::path GResourceFolder() {
    if (!gResourceFolderOverride.empty()) return gResourceFolderOverride;
    const fs::path exe = GExecutablePath();
    if (exe.empty()) return {};
    const fs::path folder = exe.parent_path();
    if (folder.filename() == "bin") return folder.parent_path() / "share" / "senvola" / "Resources";
    return folder / "Resources";
}

void GSetResourceFolderForTesting(const fs::path& folder) { gResourceFolderOverride = folder; }

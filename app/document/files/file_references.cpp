#include "app/document/files/file_references.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "app/document/plist_forms.h"
#include "platform/carbon/alias_record.h"
#include "platform/carbon/finder_info.h"
#include "platform/carbon/folders.h"

using platform::foundation::PlistArray;
using platform::foundation::PlistData;
using platform::foundation::PlistDictionary;
using platform::foundation::PropertyList;

namespace {

std::string joinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string currentDocumentPath;

}  // namespace

std::optional<SvFileSpec> SvFileSpec::fileSpecWithPath(const std::string& path) {
    if (path.size() <= 1) return std::nullopt;
    return SvFileSpec(path);
}

std::optional<SvFileSpec> SvFileSpec::fileSpecWithFSRef(const platform::carbon::FileRef& ref) {
    if (!ref.isDefined()) return std::nullopt;
    return fileSpecWithPath(ref.path().string());
}

std::optional<SvFileSpec> SvFileSpec::fileSpecWithFSSpec(const SvFSSpec& spec) {
    const auto path = spec.path();
    if (!path) return std::nullopt;
    return fileSpecWithPath(*path);
}

bool SvFileSpec::isSameFileAsFSRef(const platform::carbon::FileRef& ref) const {
    const auto other = fileSpecWithFSRef(ref);
    return other && isSameFile(*other);
}

bool SvFileSpec::isSameFileAsFSSpec(const SvFSSpec& spec) const {
    const auto other = fileSpecWithFSSpec(spec);
    return other && isSameFile(*other);
}

bool SvFileSpec::setToFSRef(platform::carbon::FileRef& out) const {
    return platform::carbon::succeeded(platform::carbon::FileRef::fromPath(m_path, out));
}

bool SvFileSpec::setToFSSpec(SvFSSpec& out) const {
    auto spec = SvFSSpecFromPath(m_path);
    if (!spec) return false;
    out = std::move(*spec);
    return true;
}

platform::carbon::FourCharCode SvFileSpec::hfsTypeCode() const {
    platform::carbon::TypeAndCreator codes;
    return platform::carbon::succeeded(platform::carbon::getTypeAndCreator(m_path, codes)) ? codes.type : 0;
}

platform::carbon::FourCharCode SvFileSpec::hfsCreatorCode() const {
    platform::carbon::TypeAndCreator codes;
    return platform::carbon::succeeded(platform::carbon::getTypeAndCreator(m_path, codes)) ? codes.creator : 0;
}

std::string SvFileSpec::fileName() const { return sv::displayFileName(m_path); }

std::optional<SvFileAttributes> SvFileSpec::fileAttributes(const std::string& path) {
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0) return std::nullopt;
    SvFileAttributes attributes;
    attributes.type = S_ISREG(info.st_mode)   ? SvFileAttributes::Type::regular
                      : S_ISDIR(info.st_mode) ? SvFileAttributes::Type::directory
                                              : SvFileAttributes::Type::other;
    attributes.sizeBytes = static_cast<int64_t>(info.st_size);
    attributes.modificationDate = std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::seconds(info.st_mtim.tv_sec) + std::chrono::nanoseconds(info.st_mtim.tv_nsec)));
    attributes.posixPermissions = static_cast<uint32_t>(info.st_mode & 07777);
    return attributes;
}

int64_t SvFileSpec::fileSize() const {
    const auto attributes = fileAttributes();
    return attributes ? attributes->sizeBytes : -1;
}

std::optional<std::chrono::system_clock::time_point> SvFileSpec::modificationDate1() const {
    const auto attributes = fileAttributes();
    if (!attributes) return std::nullopt;
    return attributes->modificationDate;
}

bool SvFileSpec::isRegularFile() const { return SvIsRegularFileAtPath(m_path); }

bool SvFileSpec::isDirectory() const {
    const auto attributes = fileAttributes();
    return attributes && attributes->type == SvFileAttributes::Type::directory;
}

bool SvFileSpec::isSameFileAsPath(const std::string& path) const {
    const auto other = fileSpecWithPath(path);
    return other && isSameFile(*other);
}

bool SvIsRegularFileAtPath(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

int64_t SvDataForkSize(const std::string& path) {
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return -1;
    return static_cast<int64_t>(info.st_size);
}

std::optional<PlistData> SvAliasDataFromPath(const std::string& path) {
    platform::carbon::AliasRecord record;
    if (path.empty() || !platform::carbon::succeeded(platform::carbon::AliasRecord::fromPath(path, record)))
        return std::nullopt;
    return record.encode();
}

std::optional<PlistArray> SvAliasDataArrayFromPathArray(const std::vector<std::string>& paths) {
    if (paths.empty() || paths.size() > 2) return std::nullopt;
    PlistArray records;
    for (const auto& path : paths) {
        auto record = SvAliasDataFromPath(path);
        if (!record) return std::nullopt;
        records.emplace_back(std::move(*record));
    }
    return records;
}

std::optional<SvAliasInfo> SvAliasInfoFromData(const PlistData& data) {
    platform::carbon::AliasRecord record;
    if (!platform::carbon::succeeded(platform::carbon::AliasRecord::decode(data, record)) || record.name().empty())
        return std::nullopt;
    return SvAliasInfo{record.path().string(), record.name(), record.device(), record.inode()};
}

std::optional<std::string> SvResolveAliasData(const PlistData& data, bool& changed) {
    changed = false;
    platform::carbon::AliasRecord record;
    if (!platform::carbon::succeeded(platform::carbon::AliasRecord::decode(data, record))) return std::nullopt;
    platform::carbon::FileRef found;
    if (!platform::carbon::succeeded(record.resolve(found, changed)) || !SvIsRegularFileAtPath(found.path().string()))
        return std::nullopt;
    return found.path().string();
}

std::optional<std::string> SvResolveAliasInFolder(const PlistData& data, const std::string& folder) {
    platform::carbon::AliasRecord record;
    if (folder.empty() || !platform::carbon::succeeded(platform::carbon::AliasRecord::decode(data, record)))
        return std::nullopt;
    platform::carbon::FileRef found;
    if (!platform::carbon::succeeded(record.resolveInFolder(folder, found))) return std::nullopt;
    return found.path().string();
}

std::optional<std::string> SvUniqueFileNameInFolder(const std::string& folder) {
    if (folder.empty()) return std::nullopt;
    static std::atomic<uint32_t> counter{static_cast<uint32_t>(
        std::chrono::steady_clock::now().time_since_epoch().count() ^ static_cast<uint64_t>(::getpid())) | 1u};
    for (int attempt = 0; attempt < 100000; ++attempt) {
        char name[16];
        std::snprintf(name, sizeof name, "%08X", counter.fetch_add(1));
        const std::string path = joinPath(folder, name);
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 && errno == ENOENT) return path;
    }
    return std::nullopt;
}

std::optional<std::string> SvTemporaryFilePath() {
    const auto caches = platform::carbon::applicationCacheFolder();
    if (!caches) return std::nullopt;
    return SvUniqueFileNameInFolder(caches->string());
}

int SvTestDiskSpace(const std::string& folder, int64_t sizeBytes) {
    struct statvfs info {};
    if (folder.empty() || sizeBytes < 0 || ::statvfs(folder.c_str(), &info) != 0) return 6;
    if (info.f_flag & ST_RDONLY) return 3;
    // 64-bit arithmetic throughout: large disks and files must not wrap.
    const uint64_t blockSize = info.f_frsize != 0 ? info.f_frsize : info.f_bsize;
    const uint64_t blocks = info.f_bavail;
    if (blockSize == 0) return 6;
    const uint64_t needed = static_cast<uint64_t>(sizeBytes);
    if (blocks >= (needed + blockSize - 1) / blockSize) return 1;
    return 2;
}

void SvSetCurrentDocumentPath(const std::string& path) { currentDocumentPath = path; }
const std::string& SvCurrentDocumentPath() { return currentDocumentPath; }

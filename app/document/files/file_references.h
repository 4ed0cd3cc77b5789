#pragma once
// Files named by path, the alias records that find them again, and the
// file-system helpers of the document model: fork size, unique names, the
// disk-space test and the path of the document being read or written.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/document/files/fs_spec.h"
#include "platform/carbon/file_ref.h"
#include "platform/carbon/four_char_code.h"
#include "platform/foundation/property_list.h"

// What the file system tells of a file, links followed.
struct SvFileAttributes {
    enum class Type { regular, directory, other };
    Type type = Type::other;
    int64_t sizeBytes = 0;
    std::chrono::system_clock::time_point modificationDate;
    uint32_t posixPermissions = 0;
};

// A file named by its path.
class SvFileSpec {
public:
    // Nothing for an empty path or when nothing is there.
    static std::optional<SvFileAttributes> fileAttributes(const std::string& path);
    // Nothing for an empty path or one of a single character (the root).
    static std::optional<SvFileSpec> fileSpecWithPath(const std::string& path);
    static std::optional<SvFileSpec> fileSpecWithFSRef(const platform::carbon::FileRef& ref);
    static std::optional<SvFileSpec> fileSpecWithFSSpec(const SvFSSpec& spec);
    const std::string& filePath() const { return m_path; }
    std::string fileName() const;  // last component without extension
    int64_t fileSize() const;      // -1 when it cannot be read
    std::optional<SvFileAttributes> fileAttributes() const { return fileAttributes(m_path); }
    // The modification date attribute; nothing when it cannot be read.
    std::optional<std::chrono::system_clock::time_point> modificationDate1() const;
    bool isRegularFile() const;
    bool isDirectory() const;
    bool isSameFile(const SvFileSpec& other) const { return m_path == other.m_path; }
    bool isSameFileAsPath(const std::string& path) const;
    bool isSameFileAsFSRef(const platform::carbon::FileRef& ref) const;
    bool isSameFileAsFSSpec(const SvFSSpec& spec) const;
    // The reference of the file; false when nothing exists at the path.
    bool setToFSRef(platform::carbon::FileRef& out) const;
    // The file spec of the path; also for a file that does not exist yet.
    bool setToFSSpec(SvFSSpec& out) const;
    // The Finder codes; 0 when the file has none or they cannot be read.
    platform::carbon::FourCharCode hfsTypeCode() const;
    platform::carbon::FourCharCode hfsCreatorCode() const;

private:
    explicit SvFileSpec(std::string path) : m_path(std::move(path)) {}
    std::string m_path;
};

bool SvIsRegularFileAtPath(const std::string& path);
// Size of the file's data in bytes; -1 when it cannot be measured.
int64_t SvDataForkSize(const std::string& path);

// An alias record: enough to find a file again after it moved (its path,
// name, device and inode). Nothing when the file does not exist.
std::optional<platform::foundation::PlistData> SvAliasDataFromPath(const std::string& path);
std::optional<platform::foundation::PlistArray> SvAliasDataArrayFromPathArray(const std::vector<std::string>& paths);

struct SvAliasInfo {
    std::string path;  // where the file was when the record was made
    std::string name;  // its last path component
    uint64_t device = 0;
    uint64_t inode = 0;
};
// Nothing for a damaged record.
std::optional<SvAliasInfo> SvAliasInfoFromData(const platform::foundation::PlistData& data);
// Finds the file of a record: the recorded path when it still names a file
// (changed set when that is another file than the one recorded). Only ever
// looks; nothing is opened or run.
std::optional<std::string> SvResolveAliasData(const platform::foundation::PlistData& data, bool& changed);
// A file with the record's name in the folder, not a folder itself.
std::optional<std::string> SvResolveAliasInFolder(const platform::foundation::PlistData& data,
                                                  const std::string& folder);

// A path in the folder named by eight upper-case hexadecimal digits that does
// not exist yet; two calls never answer the same name.
std::optional<std::string> SvUniqueFileNameInFolder(const std::string& folder);
// A new unique path in the program's cache folder (created when missing);
// nothing when that folder cannot be made.
std::optional<std::string> SvTemporaryFilePath();

// Whether a file of the given size fits in the folder's file system: 1 fits,
// 2 disk full, 3 read-only, 6 any other error. Nothing is written.
int SvTestDiskSpace(const std::string& folder, int64_t sizeBytes);

void SvSetCurrentDocumentPath(const std::string& path);
const std::string& SvCurrentDocumentPath();

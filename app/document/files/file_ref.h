#pragma once
// A file named by a file-system reference, which can be kept as an alias
// record and found again after the file moved; and the conversions between
// paths, references and specs around it.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/document/files/fs_spec.h"
#include "platform/carbon/file_ref.h"
#include "platform/foundation/property_list.h"

class SvFileRef {
public:
    // An undefined reference.
    SvFileRef() = default;
    explicit SvFileRef(const platform::carbon::FileRef& ref) : m_fsRef(ref) {}
    // Resolves the record; the reference stays undefined when that fails.
    static SvFileRef fromAliasData(const platform::foundation::PlistData& data);

    const platform::carbon::FileRef& fsRef() const { return m_fsRef; }
    bool isDefined() const { return m_fsRef.isDefined(); }
    // Null undefines.
    void setFromFSRef(const platform::carbon::FileRef* ref);
    // Copies the reference out; nothing for null.
    void setToFSRef(platform::carbon::FileRef* out) const;
    void undefineRef() { m_fsRef = {}; }
    // The file spec of the file's path; also for a file that is gone, as long as
    // its folder exists. False for null or an undefined reference.
    bool setToFSSpec(SvFSSpec* out) const;

    // The alias record of the file; nothing for an undefined reference.
    std::optional<platform::foundation::PlistData> aliasData() const;
    // Resolves the record; null or a record that does not resolve undefines
    // the reference and answers false.
    bool setFromAliasData(const platform::foundation::PlistData* data);

    // The POSIX path; nothing when undefined or longer than 512 bytes.
    std::optional<std::string> filePath() const;
    // The last component, or without its extension.
    std::string fileName(bool withExtension) const;
    // True when the path names an existing file (links followed).
    bool setFromExistingFilePath(const std::string& path);
    // Whether both name the same file-system object.
    bool referToSameObject(const platform::carbon::FileRef* other) const;
    // Deletes the file; true on success.
    bool deleteObject() const;

private:
    platform::carbon::FileRef m_fsRef;
};

// The longest path a reference hands out.
inline constexpr size_t kSvMaxRefPathBytes = 512;

bool SvFSRefFromPath(const std::string& path, platform::carbon::FileRef& out);
// For a path that does not exist yet an empty file is made for the reference
// and removed again; the reference then keeps the path.
bool SvFSRefFromPathCreating(const std::string& path, platform::carbon::FileRef& out);
std::optional<std::string> SvPathFromFSRef(const platform::carbon::FileRef& ref);
std::string SvFileNameFromFSRef(const platform::carbon::FileRef& ref, bool withExtension);
std::vector<SvFileRef> SvFileRefArrayFromFSRefs(std::span<const platform::carbon::FileRef> refs);

// Alias records from references; nothing when any of them fails.
std::optional<platform::foundation::PlistData> SvAliasDataFromFSRef(const platform::carbon::FileRef& ref);
std::optional<platform::foundation::PlistArray> SvAliasDataArray(const platform::carbon::FileRef& first,
                                                                 const platform::carbon::FileRef* second);
std::optional<platform::foundation::PlistArray> SvAliasDataArrayFromPaths(const std::string& first,
                                                                          const std::string* second);
// Resolves a record by its recorded path; changed is set when another file
// than the recorded one lies there now.
bool SvResolveAliasData(const platform::foundation::PlistData& data, platform::carbon::FileRef& out, bool& changed);

#include "app/document/files/file_ref.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/document/plist_forms.h"
#include "platform/carbon/alias_record.h"

namespace carbon = platform::carbon;
using platform::foundation::PlistArray;
using platform::foundation::PlistData;

// ---- references ----------------------------------------------------------

SvFileRef SvFileRef::fromAliasData(const PlistData& data) {
    SvFileRef ref;
    ref.setFromAliasData(&data);
    return ref;
}

void SvFileRef::setFromFSRef(const carbon::FileRef* ref) { m_fsRef = ref != nullptr ? *ref : carbon::FileRef{}; }

void SvFileRef::setToFSRef(carbon::FileRef* out) const {
    if (out != nullptr) *out = m_fsRef;
}

bool SvFileRef::setToFSSpec(SvFSSpec* out) const {
    if (out == nullptr || !isDefined()) return false;
    auto spec = SvFSSpecFromPath(m_fsRef.path().string());
    if (!spec) return false;
    *out = std::move(*spec);
    return true;
}

std::optional<PlistData> SvFileRef::aliasData() const { return SvAliasDataFromFSRef(m_fsRef); }

bool SvFileRef::setFromAliasData(const PlistData* data) {
    carbon::FileRef found;
    bool changed = false;
    if (data == nullptr || !SvResolveAliasData(*data, found, changed)) {
        undefineRef();
        return false;
    }
    m_fsRef = found;
    return true;
}

std::optional<std::string> SvFileRef::filePath() const { return SvPathFromFSRef(m_fsRef); }

std::string SvFileRef::fileName(bool withExtension) const { return SvFileNameFromFSRef(m_fsRef, withExtension); }

bool SvFileRef::setFromExistingFilePath(const std::string& path) {
    carbon::FileRef found;
    if (!SvFSRefFromPath(path, found)) return false;
    m_fsRef = found;
    return true;
}

bool SvFileRef::referToSameObject(const carbon::FileRef* other) const {
    return other != nullptr && isDefined() && other->isDefined() && m_fsRef == *other;
}

bool SvFileRef::deleteObject() const { return isDefined() && carbon::succeeded(m_fsRef.deleteFile()); }

// ---- conversions ---------------------------------------------------------

bool SvFSRefFromPath(const std::string& path, carbon::FileRef& out) {
    return !path.empty() && carbon::succeeded(carbon::FileRef::fromPath(path, out));
}

bool SvFSRefFromPathCreating(const std::string& path, carbon::FileRef& out) {
    if (SvFSRefFromPath(path, out)) return true;
    if (path.empty()) return false;
    // O_EXCL: only a file made here is removed again.
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor < 0) return false;
    ::close(descriptor);
    const bool made = SvFSRefFromPath(path, out);
    ::unlink(path.c_str());
    return made;
}

std::optional<std::string> SvPathFromFSRef(const carbon::FileRef& ref) {
    if (!ref.isDefined()) return std::nullopt;
    std::string path = ref.path().string();
    if (path.size() > kSvMaxRefPathBytes) return std::nullopt;
    return path;
}

std::string SvFileNameFromFSRef(const carbon::FileRef& ref, bool withExtension) {
    const std::string name = ref.path().filename().string();
    return withExtension ? name : sv::displayFileName(name);
}

std::vector<SvFileRef> SvFileRefArrayFromFSRefs(std::span<const carbon::FileRef> refs) {
    return std::vector<SvFileRef>(refs.begin(), refs.end());
}

// ---- alias records -------------------------------------------------------

std::optional<PlistData> SvAliasDataFromFSRef(const carbon::FileRef& ref) {
    carbon::AliasRecord record;
    if (!carbon::succeeded(carbon::AliasRecord::fromFileRef(ref, record))) return std::nullopt;
    PlistData bytes = record.encode();
    if (bytes.empty()) return std::nullopt;
    return bytes;
}

std::optional<PlistArray> SvAliasDataArray(const carbon::FileRef& first, const carbon::FileRef* second) {
    PlistArray records;
    for (const carbon::FileRef* ref : {&first, second}) {
        if (ref == nullptr) continue;
        auto record = SvAliasDataFromFSRef(*ref);
        if (!record) return std::nullopt;
        records.emplace_back(std::move(*record));
    }
    return records;
}

std::optional<PlistArray> SvAliasDataArrayFromPaths(const std::string& first, const std::string* second) {
    carbon::FileRef firstRef;
    carbon::FileRef secondRef;
    if (!SvFSRefFromPathCreating(first, firstRef)) return std::nullopt;
    if (second != nullptr && !SvFSRefFromPathCreating(*second, secondRef)) return std::nullopt;
    return SvAliasDataArray(firstRef, second != nullptr ? &secondRef : nullptr);
}

bool SvResolveAliasData(const PlistData& data, carbon::FileRef& out, bool& changed) {
    changed = false;
    carbon::AliasRecord record;
    if (!carbon::succeeded(carbon::AliasRecord::decode(data, record))) return false;
    return carbon::succeeded(record.resolve(out, changed));
}

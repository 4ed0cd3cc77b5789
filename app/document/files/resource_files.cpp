#include "app/document/files/resource_files.h"

#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/carbon/finder_info.h"

namespace carbon = platform::carbon;

namespace {

// Seconds between 1 January 1904 and 1 January 1970.
constexpr int64_t kClassicEpochOffset = 2082844800;
constexpr carbon::FourCharCode kUnknownCode = 0x3F3F3F3F;  // '????'

uint32_t classicSeconds(int64_t unixSeconds) {
    const int64_t classic = unixSeconds + kClassicEpochOffset;
    if (classic < 0) return 0;
    if (classic > int64_t{UINT32_MAX}) return UINT32_MAX;
    return static_cast<uint32_t>(classic);
}

int codeFromErrno(int errorNumber) { return carbon::code(carbon::statusFromErrno(errorNumber)); }

// The test-file result for a file-system code.
int dummyResultFromCode(int code) {
    switch (code) {
        case 0: return 1;
        case -34: case -33: return 2;
        case -46: case -44: return 3;
        case -48: return 4;
        case -37: return 5;
        default: return 6;
    }
}

}  // namespace

bool SvResourceFile::save() const { return m_writable && carbon::succeeded(m_fork.save(m_path)); }

bool SvCreateResourceFile(const SvFSSpec& spec, carbon::FourCharCode creator, carbon::FourCharCode type) {
    const auto path = spec.path();
    if (!path) return false;
    const int descriptor = ::open(path->c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (descriptor < 0) return false;
    ::close(descriptor);
    carbon::ResourceFork existing;
    const carbon::Status loaded = carbon::ResourceFork::load(*path, existing);
    if (loaded == carbon::Status::ok && !existing.empty()) return true;  // keeps what is there
    if (loaded != carbon::Status::ok && loaded != carbon::Status::resourceFileNotFound) return false;
    if (!carbon::succeeded(carbon::ResourceFork{}.save(*path))) return false;
    return carbon::succeeded(carbon::setTypeAndCreator(*path, {type, creator}));
}

bool SvCreateResourceFileForFileSpec(const SvFileSpec& file, carbon::FourCharCode creator, carbon::FourCharCode type) {
    const auto spec = SvFSSpecFromPath(file.filePath());
    return spec && SvCreateResourceFile(*spec, creator, type);
}

std::optional<SvResourceFile> SvOpenResourceFork(const SvFSSpec& spec, bool write) {
    const auto path = spec.path();
    if (!path) return std::nullopt;
    if (!carbon::ResourceFork::exists(*path)) {
        carbon::TypeAndCreator codes;
        if (!carbon::succeeded(carbon::getTypeAndCreator(*path, codes)) || (codes.type == 0 && codes.creator == 0))
            codes = {kUnknownCode, kUnknownCode};
        if (!SvCreateResourceFile(spec, codes.creator, codes.type)) return std::nullopt;
    }
    carbon::ResourceFork fork;
    if (!carbon::succeeded(carbon::ResourceFork::load(*path, fork))) return std::nullopt;
    return SvResourceFile(*path, std::move(fork), write);
}

std::optional<SvResourceFile> SvOpenResourceForkOfFileSpec(const SvFileSpec& file, bool write) {
    const auto spec = SvFSSpecFromPath(file.filePath());
    if (!spec) return std::nullopt;
    return SvOpenResourceFork(*spec, write);
}

bool SvOpenDataFork(const SvFileSpec& file, bool write, carbon::DataFork& out) {
    return carbon::succeeded(
        out.open(file.filePath(), write ? carbon::ForkAccess::readWrite : carbon::ForkAccess::readOnly));
}

bool SvGetFileDates(const SvFSSpec& spec, uint32_t& created, uint32_t& modified) {
    created = modified = 0;
    const auto path = spec.path();
    struct statx info {};
    if (!path || ::statx(AT_FDCWD, path->c_str(), 0, STATX_MTIME | STATX_BTIME, &info) != 0) return false;
    modified = classicSeconds(info.stx_mtime.tv_sec);
    created = (info.stx_mask & STATX_BTIME) ? classicSeconds(info.stx_btime.tv_sec) : modified;
    return true;
}

bool SvRestoreModificationDate(const SvFileSpec& file, uint32_t modified) {
    const std::string& path = file.filePath();
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return false;
    if (classicSeconds(info.st_mtim.tv_sec) == modified) return true;
    struct timespec times[2] {};
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = static_cast<time_t>(int64_t{modified} - kClassicEpochOffset);
    return ::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

bool SvGetTypeAndCreator(const SvFSSpec& spec, carbon::FourCharCode& type, carbon::FourCharCode& creator) {
    const auto path = spec.path();
    carbon::TypeAndCreator codes;
    if (!path || !carbon::succeeded(carbon::getTypeAndCreator(*path, codes))) return false;
    type = codes.type;
    creator = codes.creator;
    return true;
}

bool SvGetTypeAndCreatorOfFileSpec(const SvFileSpec& file, carbon::FourCharCode& type,
                                   carbon::FourCharCode& creator) {
    const auto spec = SvFSSpecFromPath(file.filePath());
    return spec && SvGetTypeAndCreator(*spec, type, creator);
}

bool SvDeleteFSSpec(const SvFSSpec& spec) {
    const auto path = spec.path();
    carbon::FileRef ref;
    return path && carbon::succeeded(carbon::FileRef::fromPath(*path, ref)) && SvDeleteFSRef(ref);
}

bool SvDeleteFSRef(const carbon::FileRef& ref) { return ref.isDefined() && carbon::succeeded(ref.deleteFile()); }

std::optional<std::string> SvHomeFolderPath() {
    long bufferSize = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(bufferSize > 0 ? static_cast<size_t>(bufferSize) : 16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
        found->pw_dir == nullptr || found->pw_dir[0] == '\0')
        return std::nullopt;
    return std::string(found->pw_dir);
}

int SvCreateEmptyFile(const std::string& path, carbon::FileRef& out) {
    if (path.empty() || path.find('\0') != std::string::npos) return -1;
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (descriptor < 0) return -1;
    ::close(descriptor);
    const carbon::Status status = carbon::FileRef::fromPath(path, out);
    if (!carbon::succeeded(status)) {
        ::unlink(path.c_str());
        return carbon::code(status);
    }
    return 0;
}

int SvSetTestForkSize(const carbon::FileRef& ref, int64_t sizeBytes) {
    if (sizeBytes < 0 || !ref.isDefined()) return -1;
    const int descriptor = ::open(ref.path().c_str(), O_WRONLY | O_CLOEXEC);
    if (descriptor < 0) return -1;
    // Reserving the blocks, not only setting the length: a sparse file would
    // fit on any disk and prove nothing.
    int result = 0;
    if (sizeBytes > 0) {
        const int error = ::posix_fallocate(descriptor, 0, static_cast<off_t>(sizeBytes));
        if (error != 0) result = codeFromErrno(error);
    }
    if (::ftruncate(descriptor, 4) != 0 && result == 0) result = codeFromErrno(errno);
    ::close(descriptor);
    return result;
}

int SvCreateDummyFile(const std::string& path, carbon::FileRef& out, int64_t sizeBytes) {
    if (path.empty() || path.find('\0') != std::string::npos) return dummyResultFromCode(-37);
    int result = SvCreateEmptyFile(path, out);
    if (result == -1) result = codeFromErrno(errno);
    if (result == 0) {
        result = SvSetTestForkSize(out, sizeBytes);
        if (result == -34 || result == -33) ::unlink(path.c_str());
    }
    return dummyResultFromCode(result);
}

#include "app/document/package.h"

#include "app/document/package_tidy.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

using platform::foundation::PlistArray;
using platform::foundation::PlistDictionary;
using platform::foundation::PropertyList;
namespace fs = std::filesystem;

namespace {

constexpr const char* kAudioFolder = "Audio";
constexpr const char* kDocFolder = "SvDoc";
constexpr const char* kDocumentData = "documentData";
constexpr const char* kDisplayState = "displayState";
constexpr const char* kMasteringInfo = "masteringInfo";
constexpr const char* kBouncedAudio = "bouncedAudio";

void setError(std::string* error, const std::string& message) {
    if (error != nullptr) *error = message;
}

bool isRegularFile(const fs::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool isDirectory(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Reads one property list of the package; nothing when the file is missing,
// empty, too large or damaged.
std::optional<PropertyList> readList(const fs::path& path, std::string* error) {
    struct stat info {};
    if (!isRegularFile(path) || ::stat(path.c_str(), &info) != 0) {
        setError(error, "missing file " + path.filename().string());
        return std::nullopt;
    }
    if (info.st_size <= 0 || static_cast<uint64_t>(info.st_size) > platform::foundation::kMaxPropertyListBytes) {
        setError(error, "unusable size of " + path.filename().string());
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::string bytes(static_cast<size_t>(info.st_size), '\0');
    if (!in.read(bytes.data(), info.st_size)) {
        setError(error, "cannot read " + path.filename().string());
        return std::nullopt;
    }
    std::string parseError;
    auto list = platform::foundation::parsePropertyList(bytes, &parseError);
    if (!list) setError(error, path.filename().string() + ": " + (parseError.empty() ? "damaged" : parseError));
    return list;
}

void setFailure(SvDocPackageFailure* failure, int systemError, const std::string& description) {
    if (failure == nullptr) return;
    failure->systemError = systemError;
    failure->description = description;
}

void setFailureFromErrno(SvDocPackageFailure* failure, const std::string& what) {
    const int systemError = errno;
    setFailure(failure, systemError, what + ": " + std::strerror(systemError));
}

// The tests' stand-in for a disk that fills up or fails.
struct InjectedWriteFailure {
    int systemError = 0;
    int64_t bytesLeft = 0;
};
InjectedWriteFailure injectedFailure;

ssize_t writeSome(int fd, const char* data, size_t size) {
    if (injectedFailure.systemError != 0) {
        if (injectedFailure.bytesLeft <= 0) {
            errno = injectedFailure.systemError;
            return -1;
        }
        size = std::min(size, static_cast<size_t>(injectedFailure.bytesLeft));
    }
    const ssize_t written = ::write(fd, data, size);
    if (written > 0 && injectedFailure.systemError != 0) injectedFailure.bytesLeft -= written;
    return written;
}

// Every byte or false, with errno saying why.
bool writeAll(int fd, const char* data, size_t size) {
    size_t written = 0;
    while (written < size) {
        const ssize_t n = writeSome(fd, data + written, size - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        written += static_cast<size_t>(n);
    }
    return true;
}

// Flushes and closes a file written to; false when either fails.
bool syncAndClose(int fd, const fs::path& path, SvDocPackageFailure* failure) {
    if (::fsync(fd) != 0) {
        setFailureFromErrno(failure, "cannot flush " + path.string());
        ::close(fd);
        return false;
    }
    if (::close(fd) != 0) {
        setFailureFromErrno(failure, "cannot close " + path.string());
        return false;
    }
    return true;
}

bool writeFileFully(const fs::path& path, const std::string& bytes, SvDocPackageFailure* failure) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        setFailureFromErrno(failure, "cannot create " + path.string());
        return false;
    }
    if (!writeAll(fd, bytes.data(), bytes.size())) {
        setFailureFromErrno(failure, "cannot write " + path.string());
        ::close(fd);
        return false;
    }
    return syncAndClose(fd, path, failure);
}

// A complete copy on the disk, or false: a copy cut short by a full disk
// must never pass for the file.
bool copyFileFully(const fs::path& from, const fs::path& to, SvDocPackageFailure* failure) {
    const int source = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (source < 0) {
        setFailureFromErrno(failure, "cannot open " + from.string());
        return false;
    }
    const int target = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (target < 0) {
        setFailureFromErrno(failure, "cannot create " + to.string());
        ::close(source);
        return false;
    }
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const ssize_t n = ::read(source, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            setFailureFromErrno(failure, "cannot read " + from.string());
            break;
        }
        if (n == 0) {
            ::close(source);
            return syncAndClose(target, to, failure);
        }
        if (!writeAll(target, buffer.data(), static_cast<size_t>(n))) {
            setFailureFromErrno(failure, "cannot write " + to.string());
            break;
        }
    }
    ::close(source);
    ::close(target);
    return false;
}

// A fresh folder beside the destination, named after it; errno says why
// there is none.
std::optional<fs::path> makeSiblingFolder(const fs::path& destination, const char* purpose) {
    const fs::path parent = destination.has_parent_path() ? destination.parent_path() : fs::path(".");
    std::string pattern = (parent / ("." + destination.filename().string() + "." + purpose + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) return std::nullopt;
    return fs::path(pattern);
}

// The process's file mode mask, read without changing it (umask() would, for
// a moment, for every thread).
mode_t currentUmask() {
    std::FILE* status = std::fopen("/proc/self/status", "re");
    if (status == nullptr) return 022;
    char line[256];
    unsigned mask = 022;
    while (std::fgets(line, sizeof line, status) != nullptr)
        if (std::sscanf(line, "Umask: %o", &mask) == 1) break;
    std::fclose(status);
    return static_cast<mode_t>(mask);
}

// The staging folder is made private by mkdtemp; once it becomes the package
// it must be as open as any folder the user makes.
bool openUpPackageFolder(const fs::path& folder, SvDocPackageFailure* failure) {
    if (::chmod(folder.c_str(), 0777 & ~currentUmask()) == 0) return true;
    setFailureFromErrno(failure, "cannot set the permissions of " + folder.string());
    return false;
}

bool makeFolder(const fs::path& path, SvDocPackageFailure* failure) {
    if (::mkdir(path.c_str(), 0755) == 0) return true;
    setFailureFromErrno(failure, "cannot create " + path.string());
    return false;
}

bool writeList(const std::optional<PropertyList>& list, const fs::path& path, SvDocPackageFailure* failure) {
    if (!list) return true;
    const auto xml = SvPlist_ToXMLData(*list);
    return !xml || writeFileFully(path, *xml, failure);
}

bool writeContents(const SvDocPackageContents& contents, const fs::path& folder, bool discImage,
                   const std::string& documentXml, SvDocPackageFailure* failure) {
    if (!makeFolder(folder / kAudioFolder, failure) || !makeFolder(folder / kDocFolder, failure)) return false;
    if (discImage && !writeFileFully(folder / kAudioFolder / kBouncedAudio, std::string(), failure)) return false;
    return writeList(contents.masteringInfo, folder / kDocFolder / kMasteringInfo, failure) &&
           writeList(contents.displayState, folder / kDocFolder / kDisplayState, failure) &&
           writeFileFully(folder / kDocFolder / kDocumentData, documentXml, failure);
}

// Moves a file into the new package in place of one of that name; across
// file systems it is copied and the source is left for the caller.
bool moveIn(const fs::path& from, const fs::path& to, SvDocPackageFailure* failure) {
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
    if (errno != EXDEV) {
        setFailureFromErrno(failure, "cannot move " + from.string() + " into the package");
        return false;
    }
    if (::unlink(to.c_str()) != 0 && errno != ENOENT) {
        setFailureFromErrno(failure, "cannot replace " + to.string());
        return false;
    }
    return copyFileFully(from, to, failure);
}

bool samePackage(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    if (fs::equivalent(a, b, ec)) return true;
    return a.lexically_normal() == b.lexically_normal();
}

// The document's own audio goes into the new package (files the new package
// does not bring itself), so that saving never drops audio the document
// still plays from. Nothing of the own package is changed.
bool carryOwnAudio(const fs::path& ownPackage, const fs::path& staging, bool overItself, bool separateCopies,
                   SvDocPackageFailure* failure) {
    const fs::path ownAudio = ownPackage / kAudioFolder;
    if (!isDirectory(ownAudio)) return true;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(ownAudio, ec)) {
        const std::string name = entry.path().filename().string();
        if (!isRegularFile(entry.path()) || (!overItself && name.front() == '.')) continue;
        const fs::path target = staging / kAudioFolder / name;
        if (fs::exists(fs::symlink_status(target))) continue;
        if (!separateCopies && ::link(entry.path().c_str(), target.c_str()) == 0) continue;
        if (!copyFileFully(entry.path(), target, failure)) return false;
    }
    if (ec) {
        setFailure(failure, ec.value(), "cannot read the document's audio folder: " + ec.message());
        return false;
    }
    return true;
}

bool syncPath(const fs::path& path, bool folder, SvDocPackageFailure* failure) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (folder ? O_DIRECTORY : 0));
    if (fd < 0) {
        setFailureFromErrno(failure, "cannot open " + path.string());
        return false;
    }
    return syncAndClose(fd, path, failure);
}

// A folder's files and then the folder itself reach the disk.
bool syncFolder(const fs::path& folder, SvDocPackageFailure* failure) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (isRegularFile(entry.path()) && !syncPath(entry.path(), false, failure)) return false;
    if (ec) {
        setFailure(failure, ec.value(), "cannot read " + folder.string() + ": " + ec.message());
        return false;
    }
    return syncPath(folder, true, failure);
}

// Everything of the new package, complete and on the disk.
bool fillStaging(const SvDocPackageContents& contents, const fs::path& staging, const fs::path& destination,
                 bool discImage, const SvDocPackageAudio& audio, const std::string& documentXml,
                 SvDocPackageFailure* failure) {
    if (!openUpPackageFolder(staging, failure) || !writeContents(contents, staging, discImage, documentXml, failure))
        return false;
    for (const auto& [source, name] : audio.movedIn)
        if (!moveIn(source, staging / kAudioFolder / name, failure)) return false;
    if (!audio.ownPackage.empty() &&
        !carryOwnAudio(audio.ownPackage, staging, samePackage(audio.ownPackage, destination), audio.separateCopies,
                       failure))
        return false;
    return syncFolder(staging / kAudioFolder, failure) && syncFolder(staging / kDocFolder, failure) &&
           syncPath(staging, true, failure);
}

// The old package, once the new one took its place. Its folders may be
// read-only; whatever still cannot go is named, never left unsaid.
void removeOldPackage(const fs::path& old, const fs::path& destination) {
    if (!SvPackage_RemoveWhole(old))
        std::fprintf(stderr, "senvola: saved %s, but its old version could not be removed: %s is left\n",
                     destination.c_str(), old.c_str());
}

// Makes the renames in the destination's folder durable.
void syncParentFolder(const fs::path& destination) {
    const fs::path parent = destination.has_parent_path() ? destination.parent_path() : fs::path(".");
    const int dirFd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

}  // namespace

std::optional<PropertyList> SvPlist_FromData(const std::string& bytes) {
    return platform::foundation::parsePropertyList(bytes);
}

std::optional<std::string> SvPlist_ToXMLData(const PropertyList& plist) {
    return platform::foundation::toXmlPropertyList(plist);
}

bool SvDocPackage_Read(SvDocPackageContents& contents, const std::string& packagePath, std::string* error) {
    contents = SvDocPackageContents{};
    const fs::path package(packagePath);
    if (packagePath.empty() || !isDirectory(package)) {
        setError(error, "not a document package");
        return false;
    }
    const fs::path docFolder = package / kDocFolder;
    if (!isDirectory(docFolder)) {
        setError(error, "the package has no SvDoc folder");
        return false;
    }
    auto documentData = readList(docFolder / kDocumentData, error);
    if (!documentData || !documentData->isDictionary()) {
        if (documentData) setError(error, "documentData is not a dictionary");
        return false;
    }
    contents.documentData = std::move(documentData);
    if (isRegularFile(docFolder / kDisplayState)) contents.displayState = readList(docFolder / kDisplayState, nullptr);
    if (isRegularFile(docFolder / kMasteringInfo))
        contents.masteringInfo = readList(docFolder / kMasteringInfo, nullptr);
    SvDocPackage_RemoveStaleStaging(packagePath);
    return true;
}

bool SvDocPackage_Write(const SvDocPackageContents& contents, const std::string& packagePath, bool discImage,
                        const SvDocPackageAudio& audio, SvDocPackageFailure* failure) {
    if (packagePath.empty() || !contents.documentData) {
        setFailure(failure, 0, "nothing to write");
        return false;
    }
    const auto documentXml = SvPlist_ToXMLData(*contents.documentData);
    if (!documentXml) {
        setFailure(failure, 0, "the document data cannot be written as a property list");
        return false;
    }
    const fs::path destination = fs::path(packagePath).lexically_normal();
    SvDocPackage_RemoveStaleStaging(destination.string());
    const auto staging = makeSiblingFolder(destination, "saving");
    if (!staging) {
        setFailureFromErrno(failure, "cannot create a folder beside " + destination.string());
        return false;
    }
    const SvPackageStagingLock stagingLock(*staging);
    std::error_code ec;
    if (!fillStaging(contents, *staging, destination, discImage, audio, *documentXml, failure)) {
        fs::remove_all(*staging, ec);
        return false;
    }

    // Where the file system can, the new package and the old one change
    // places in one step, so that the destination always holds a complete
    // package, whenever the process may be stopped.
    if (isDirectory(destination) &&
        ::renameat2(AT_FDCWD, staging->c_str(), AT_FDCWD, destination.c_str(), RENAME_EXCHANGE) == 0) {
        syncParentFolder(destination);
        removeOldPackage(*staging, destination);  // the old package now
        return true;
    }

    // Otherwise move the old package aside, put the new one in its place, and
    // only then let the old one go; any failure puts the old one back.
    std::optional<fs::path> previous;
    // The old package is held while it is aside, so that no tidying takes it.
    const SvPackageStagingLock oldPackageLock(destination);
    if (fs::exists(fs::symlink_status(destination))) {
        previous = makeSiblingFolder(destination, "previous");
        if (!previous) {
            setFailureFromErrno(failure, "cannot make room beside " + destination.string());
            fs::remove_all(*staging, ec);
            return false;
        }
        fs::remove(*previous, ec);
        fs::rename(destination, *previous, ec);
        if (ec) {
            setFailure(failure, ec.value(), "cannot move the old package aside: " + ec.message());
            fs::remove_all(*staging, ec);
            return false;
        }
    }
    fs::rename(*staging, destination, ec);
    if (ec) {
        setFailure(failure, ec.value(), "cannot move the new package into place: " + ec.message());
        std::error_code ignored;
        if (previous) fs::rename(*previous, destination, ignored);
        fs::remove_all(*staging, ignored);
        return false;
    }
    syncParentFolder(destination);
    if (previous) removeOldPackage(*previous, destination);
    return true;
}

bool SvDocPackage_Write(const SvDocPackageContents& contents, const std::string& packagePath, bool discImage,
                        std::string* error) {
    SvDocPackageAudio audio;
    audio.ownPackage = packagePath;
    SvDocPackageFailure failure;
    const bool written = SvDocPackage_Write(contents, packagePath, discImage, audio, &failure);
    if (!written) setError(error, failure.description);
    return written;
}

void SvDocPackage_InjectWriteFailure(int systemError, int64_t afterBytes) {
    injectedFailure = InjectedWriteFailure{systemError, afterBytes};
}

PropertyList SvDocPackage_DisplayStateDict(const std::vector<sv::Rect>& screenRects,
                                           const std::optional<PropertyList>& windowState) {
    PlistDictionary dict;
    sv::setLong(dict, "sv_DisplayStateVers", 1);
    PlistArray screens;
    for (const auto& rect : screenRects) screens.emplace_back(sv::stringFromRect(rect));
    sv::setArray(dict, "sv_ScreenRects", std::move(screens));
    if (windowState) sv::setDict(dict, "sv_DocWindState", *windowState);
    return PropertyList(std::move(dict));
}

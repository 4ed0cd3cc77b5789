#include "app/document/package.h"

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

bool writeFileFully(const fs::path& path, const std::string& bytes, std::string* error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        setError(error, "cannot create " + path.string() + ": " + std::strerror(errno));
        return false;
    }
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            setError(error, "cannot write " + path.string() + ": " + std::strerror(errno));
            ::close(fd);
            return false;
        }
        written += static_cast<size_t>(n);
    }
    const bool synced = ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!synced || !closed) setError(error, "cannot flush " + path.string());
    return synced && closed;
}

// A fresh folder beside the destination, named after it.
std::optional<fs::path> makeSiblingFolder(const fs::path& destination, const char* purpose) {
    const fs::path parent = destination.has_parent_path() ? destination.parent_path() : fs::path(".");
    std::string pattern = (parent / ("." + destination.filename().string() + "." + purpose + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) return std::nullopt;
    return fs::path(pattern);
}

bool writeContents(const SvDocPackageContents& contents, const fs::path& folder, bool discImage,
                   const std::string& documentXml, std::string* error) {
    std::error_code ec;
    fs::create_directory(folder / kAudioFolder, ec);
    if (!ec) fs::create_directory(folder / kDocFolder, ec);
    if (ec) {
        setError(error, "cannot create the package folders: " + ec.message());
        return false;
    }
    if (discImage && !writeFileFully(folder / kAudioFolder / kBouncedAudio, std::string(), error)) return false;
    if (contents.masteringInfo) {
        if (auto xml = SvPlist_ToXMLData(*contents.masteringInfo))
            if (!writeFileFully(folder / kDocFolder / kMasteringInfo, *xml, error)) return false;
    }
    if (contents.displayState) {
        if (auto xml = SvPlist_ToXMLData(*contents.displayState))
            if (!writeFileFully(folder / kDocFolder / kDisplayState, *xml, error)) return false;
    }
    return writeFileFully(folder / kDocFolder / kDocumentData, documentXml, error);
}

// The document's own audio in the package being replaced is carried into the
// new one (files the new package does not bring itself), so that saving never
// drops audio the document still plays from. Hard links where possible,
// copies otherwise; nothing of the old package is changed.
bool carryOverInternalAudio(const fs::path& oldPackage, const fs::path& staging, std::string* error) {
    const fs::path oldAudio = oldPackage / kAudioFolder;
    if (!isDirectory(oldAudio)) return true;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(oldAudio, ec)) {
        if (!isRegularFile(entry.path())) continue;
        const fs::path target = staging / kAudioFolder / entry.path().filename();
        if (fs::exists(fs::symlink_status(target))) continue;
        if (::link(entry.path().c_str(), target.c_str()) == 0) continue;
        std::error_code copyError;
        if (!fs::copy_file(entry.path(), target, copyError)) {
            setError(error, "cannot keep " + entry.path().filename().string() + ": " + copyError.message());
            return false;
        }
    }
    if (ec) {
        setError(error, "cannot read the package's audio folder: " + ec.message());
        return false;
    }
    return true;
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
    return true;
}

bool SvDocPackage_Write(const SvDocPackageContents& contents, const std::string& packagePath, bool discImage,
                        std::string* error) {
    if (packagePath.empty() || !contents.documentData) {
        setError(error, "nothing to write");
        return false;
    }
    const auto documentXml = SvPlist_ToXMLData(*contents.documentData);
    if (!documentXml) {
        setError(error, "the document data cannot be written as a property list");
        return false;
    }
    const fs::path destination = fs::path(packagePath).lexically_normal();
    const auto staging = makeSiblingFolder(destination, "saving");
    if (!staging) {
        setError(error, "cannot create a folder beside " + destination.string());
        return false;
    }
    std::error_code ec;
    if (!writeContents(contents, *staging, discImage, *documentXml, error) ||
        (isDirectory(destination) && !carryOverInternalAudio(destination, *staging, error))) {
        fs::remove_all(*staging, ec);
        return false;
    }

    // Where the file system can, the new package and the old one change
    // places in one step, so that the destination always holds a complete
    // package, whenever the process may be stopped.
    if (isDirectory(destination) &&
        ::renameat2(AT_FDCWD, staging->c_str(), AT_FDCWD, destination.c_str(), RENAME_EXCHANGE) == 0) {
        fs::remove_all(*staging, ec);  // the old package now
        syncParentFolder(destination);
        return true;
    }

    // Otherwise move the old package aside, put the new one in its place, and
    // only then let the old one go; any failure puts the old one back.
    std::optional<fs::path> previous;
    if (fs::exists(fs::symlink_status(destination))) {
        previous = makeSiblingFolder(destination, "previous");
        if (!previous) {
            setError(error, "cannot make room beside " + destination.string());
            fs::remove_all(*staging, ec);
            return false;
        }
        fs::remove(*previous, ec);
        fs::rename(destination, *previous, ec);
        if (ec) {
            setError(error, "cannot move the old package aside: " + ec.message());
            fs::remove_all(*staging, ec);
            return false;
        }
    }
    fs::rename(*staging, destination, ec);
    if (ec) {
        setError(error, "cannot move the new package into place: " + ec.message());
        std::error_code ignored;
        if (previous) fs::rename(*previous, destination, ignored);
        fs::remove_all(*staging, ignored);
        return false;
    }
    if (previous) fs::remove_all(*previous, ec);
    syncParentFolder(destination);
    return true;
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

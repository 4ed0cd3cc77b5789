#include "app/document/files/import_conversion.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "platform/carbon/finder_info.h"
#include "platform/quicktime/movie.h"
#include "platform/quicktime/sound_export.h"

namespace quicktime = platform::quicktime;
namespace carbon = platform::carbon;

namespace {

constexpr int kId3HeaderBytes = 10;
constexpr size_t kZeroScanBlockBytes = 512;
constexpr uint64_t kSpareBytes = 65536;
constexpr double kBytesPerSecond = 44100.0 * 2 * 2;

int codeForStatus(quicktime::Status status) {
    switch (status) {
        case quicktime::Status::ok: return 0;
        case quicktime::Status::fileNotFound: return kSvConvErr_FileNotFound;
        case quicktime::Status::notAMovie: return kSvConvErr_NotAMovie;
        case quicktime::Status::noSound:
        case quicktime::Status::noDecoder:
        case quicktime::Status::mediaLibraryMissing: return kSvConvErr_ExporterUnavailable;
        case quicktime::Status::damagedSound: return kSvConvErr_DamagedSound;
        case quicktime::Status::writeError: return kSvConvErr_IoError;
        case quicktime::Status::cancelled: return kSvConvErr_Cancelled;
    }
    return kSvConvErr_NotAMovie;
}

// The converted file is written beside the destination under a temporary
// name and renamed over it only when complete; it goes away otherwise.
class PendingOutput {
public:
    ~PendingOutput() {
        if (!m_path.empty()) ::unlink(m_path.c_str());
    }

    bool create(const std::string& destination) {
        std::string pattern = destination + ".converting-XXXXXX";
        const int descriptor = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (descriptor < 0) return false;
        ::close(descriptor);
        m_path = pattern;
        return true;
    }

    const std::string& path() const { return m_path; }

    bool moveTo(const std::string& destination) {
        if (::rename(m_path.c_str(), destination.c_str()) != 0) return false;
        m_path.clear();
        return true;
    }

private:
    std::string m_path;
};

// Opens the source as a movie, or, when it is not one, as raw MPEG audio
// behind one or more ID3 tags.
int openSource(const SvFSSpec& source, const std::string& path, std::unique_ptr<quicktime::Movie>& movie) {
    const quicktime::Status opened = quicktime::Movie::open(path, movie);
    if (opened == quicktime::Status::ok) return 0;
    int64_t offset = 0;
    if (!SvSkipId3Tag(source, &offset)) return codeForStatus(opened);
    while (SvSkipId3Tag(source, &offset)) {
    }
    return codeForStatus(quicktime::Movie::openRawMp3(path, offset, movie));
}

bool readAt(int descriptor, int64_t offset, uint8_t* buffer, size_t count) {
    size_t done = 0;
    while (done < count) {
        const ssize_t got = ::pread(descriptor, buffer + done, count - done, offset + static_cast<int64_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        done += static_cast<size_t>(got);
    }
    return true;
}

}  // namespace

int SvConversionProgressProc(SvMovieProgressMessage message, double fractionDone, SvConversionProgress* progress) {
    switch (message) {
        case SvMovieProgressMessage::open:
        case SvMovieProgressMessage::close: return 0;
        case SvMovieProgressMessage::percentUpdate:
            if (progress != nullptr && !progress->doBatchElementBit_one(fractionDone * 100.0))
                return kSvConvErr_UserCancelled;
            return 0;
        case SvMovieProgressMessage::other: break;
    }
    return -1;
}

int SvConvertToAiff(const SvFSSpec& source, const std::string& destinationPath, SvConversionProgress* progress) {
    if (destinationPath.empty() || destinationPath.size() > kSvMaxConvDestinationPathBytes) return kSvConvErr_Destination;
    const auto destination = SvFSSpecFromPath(destinationPath);
    if (!destination) return kSvConvErr_Destination;
    PendingOutput output;
    if (!output.create(destinationPath)) return kSvConvErr_Destination;

    const auto sourcePath = source.path();
    if (!sourcePath) return kSvConvErr_FileNotFound;
    carbon::TypeAndCreator finderInfo;
    if (const carbon::Status read = carbon::getTypeAndCreator(*sourcePath, finderInfo); !carbon::succeeded(read))
        return carbon::code(read);

    std::unique_ptr<quicktime::Movie> movie;
    if (const int opened = openSource(source, *sourcePath, movie); opened != 0) return opened;
    if (SvCheckSpaceForMovie(*movie, *destination) != 0) return kSvConvErr_Destination;
    SvConversionProgressProc(SvMovieProgressMessage::open, 0.0, progress);
    const quicktime::Status exported = quicktime::exportSoundAsAiff(*movie, output.path(), [progress](double fraction) {
        return SvConversionProgressProc(SvMovieProgressMessage::percentUpdate, fraction, progress) == 0;
    });
    SvConversionProgressProc(SvMovieProgressMessage::close, 1.0, progress);
    if (exported != quicktime::Status::ok) return codeForStatus(exported);
    return output.moveTo(destinationPath) ? 0 : kSvConvErr_Destination;
}

std::optional<std::string> SvConvertToAiffForBatch(const std::string& sourcePath,
                                                   const std::optional<std::string>& destinationPath,
                                                   SvConversionProgress* progress, int* status) {
    int ignored = 0;
    int& result = status != nullptr ? *status : ignored;
    result = kSvConvStatus_Failed;
    const auto source = SvFSSpecFromPath(sourcePath);
    if (!destinationPath || !source) return std::nullopt;
    if (progress != nullptr) progress->doBatchElementBit_init();
    const int error = SvConvertToAiff(*source, *destinationPath, progress);
    if (progress != nullptr) progress->doBatchElementBit_cleanup();
    if (error == 0) {
        result = kSvConvStatus_Done;
        return destinationPath;
    }
    result = error == kSvConvErr_Cancelled ? kSvConvStatus_Cancelled : kSvConvStatus_Failed;
    return std::nullopt;
}

std::string SvFile_ConvertToAudioFile(const std::string& source, const std::string& destinationPath,
                                      SvConversionProgress* progress, int* result) {
    const auto converted = SvConvertToAiffForBatch(source, destinationPath, progress, result);
    return converted ? *converted : std::string();
}

bool SvSkipId3Tag(const SvFSSpec& source, int64_t* offset) {
    const auto path = source.path();
    if (offset == nullptr || *offset < 0 || !path) return false;
    const int descriptor = ::open(path->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) return false;
    struct stat info {};
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(descriptor);
        return false;
    }
    std::array<uint8_t, kZeroScanBlockBytes> bytes{};
    bool found = false;
    int64_t at = *offset;
    if (readAt(descriptor, at, bytes.data(), kId3HeaderBytes) && bytes[0] == 'I' && bytes[1] == 'D' &&
        bytes[2] == '3' && bytes[3] != 0xFF && bytes[4] != 0xFF && bytes[6] < 0x80 && bytes[7] < 0x80 &&
        bytes[8] < 0x80 && bytes[9] < 0x80) {
        at += (int64_t(bytes[6]) << 21) + (int64_t(bytes[7]) << 14) + (int64_t(bytes[8]) << 7) + bytes[9] +
              kId3HeaderBytes;
        // The tag may be padded with zeros; the sound starts at the first
        // other byte.
        for (;;) {
            const ssize_t got = ::pread(descriptor, bytes.data(), bytes.size(), at);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            ssize_t i = 0;
            while (i < got && bytes[static_cast<size_t>(i)] == 0) ++i;
            at += i;
            if (i < got) {
                found = true;
                break;
            }
        }
    }
    ::close(descriptor);
    if (found) *offset = at;
    return found;
}

uint64_t SvBytesNeededForSeconds(double seconds) {
    const float bytes = static_cast<float>(seconds * kBytesPerSecond + static_cast<double>(kSpareBytes));
    return bytes > 0.0f ? static_cast<uint64_t>(bytes) : kSpareBytes;
}

bool SvSpaceSuffices(uint64_t neededBytes, uint64_t freeBytes) { return freeBytes >= neededBytes; }

int SvCheckSpaceForMovie(const quicktime::Movie& movie, const SvFSSpec& destination) {
    std::filesystem::path folder;
    bool replaced = false;
    if (!carbon::succeeded(destination.folder.resolve(folder, replaced))) return 0;
    struct statvfs volume {};
    if (::statvfs(folder.c_str(), &volume) != 0) return 0;
    const uint64_t freeBytes = uint64_t(volume.f_bavail) * uint64_t(volume.f_frsize);
    return SvSpaceSuffices(SvBytesNeededForSeconds(movie.durationSeconds()), freeBytes) ? 0 : -1;
}

int64_t SvConvertedSizeEstimate(const std::string& path) {
    std::unique_ptr<quicktime::Movie> movie;
    if (quicktime::Movie::open(path, movie) != quicktime::Status::ok) return -1;
    for (const auto& track : movie->soundTracks())
        if (track.enabled && track.inMpeg1SystemStream) return -1;
    const float bytes = static_cast<float>(movie->durationSeconds() * kBytesPerSecond);
    return bytes > 0.0f ? static_cast<int64_t>(bytes) : 0;
}

bool SvStartQuickTime() { return true; }

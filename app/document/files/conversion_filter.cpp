#include "app/document/files/conversion_filter.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>
#include <string_view>
#include <sys/stat.h>

#include "app/document/files/audio_file_kinds.h"
#include "platform/quicktime/movie.h"

namespace quicktime = platform::quicktime;

namespace {

constexpr std::array<std::string_view, 3> kExcludedExtensions = {"xml", "mid", "m4p"};
constexpr std::array<std::string_view, 3> kConvertibleFinderTypes = {"trak", "AIFC", "AIFF"};
constexpr std::string_view kFolderAliasFinderType = "fdrp";

bool isExistingFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool hasExcludedExtension(const std::string& path) {
    std::string extension = SvPathExtension(path);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return std::find(kExcludedExtensions.begin(), kExcludedExtensions.end(), extension) != kExcludedExtensions.end();
}

bool convertible(const std::string& path, SvConvCache* cache) {
    bool accepted = false;
    if (cache != nullptr && cache->containsPath(path, &accepted)) return accepted;
    accepted = SvCanImportWithQuickTime(path);
    if (cache != nullptr) cache->addPath(path, accepted);
    return accepted;
}

}  // namespace

bool SvConvCache::containsPath(const std::string& path, bool* accepted) {
    for (auto& element : m_cachedElements) {
        if (element.path() != path) continue;
        element.countUse();
        if (accepted != nullptr) *accepted = element.accepted();
        return true;
    }
    return false;
}

void SvConvCache::addPath(const std::string& path, bool accepted) { m_cachedElements.emplace_back(path, accepted); }

bool SvAudioChooserFilter(const std::string& path, bool showFolders, bool allowConversion, SvConvCache* cache) {
    if (path.empty()) return false;
    if (isExistingFolder(path)) return showFolders && !SvIsPackageFolder(path);
    const std::string finderType = SvFinderTypeOfPath(path);
    if (finderType == kFolderAliasFinderType) return showFolders;
    if (SvIsAudioFileType(finderType)) return true;
    if (SvIsAudioFileExtension(SvPathExtension(path))) return true;
    if (allowConversion) return convertible(path, cache);
    return false;
}

bool SvCanImportWithQuickTime(const std::string& path) {
    return !hasExcludedExtension(path) && SvPathHasImportableSound(path);
}

bool SvPathHasImportableSound(const std::string& path) {
    const auto spec = SvFSSpecFromPath(path);
    return spec && SvMovieHasImportableSound(*spec);
}

bool SvMovieHasImportableSound(const SvFSSpec& source) {
    const auto path = source.path();
    if (!path) return false;
    const std::string finderType = SvFinderTypeOfPath(*path);
    if (std::find(kConvertibleFinderTypes.begin(), kConvertibleFinderTypes.end(), finderType) !=
        kConvertibleFinderTypes.end())
        return true;
    std::unique_ptr<quicktime::Movie> movie;
    if (quicktime::Movie::open(*path, movie) != quicktime::Status::ok) return false;
    bool anySound = false;
    for (const auto& track : movie->soundTracks()) {
        if (!track.enabled) continue;
        if (track.inMpeg1SystemStream) return false;
        anySound = anySound || track.decodable;
    }
    return anySound;
}

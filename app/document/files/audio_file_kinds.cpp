#include "app/document/files/audio_file_kinds.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <string_view>
#include <sys/stat.h>

#include "app/document/files/conversion_filter.h"
#include "platform/carbon/finder_info.h"

namespace {

constexpr std::array<std::string_view, 6> kAudioExtensions = {"aiff", "aif", "sd2", "wave", "wav", "caf"};
// Kinds the import converts (see SvCanImportWithQuickTime); any other file
// whose sound converts is still taken, through the "every file" entry.
constexpr std::array<std::string_view, 5> kConvertedAudioExtensions = {"mp3", "m4a", "flac", "ogg", "mov"};
constexpr std::array<std::string_view, 7> kAudioFinderTypes = {"Sd2f", "AIFF", "WAVE", ".WAV", "MooV", "Mp3 ", "caff"};
constexpr std::string_view kDocumentFinderType = "CdrD";
constexpr std::string_view kDocumentPackageExtension = "sv3";

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

}  // namespace

bool SvIsAudioFileExtension(const std::string& extension) {
    const std::string lower = lowered(extension);
    return std::find(kAudioExtensions.begin(), kAudioExtensions.end(), lower) != kAudioExtensions.end();
}

std::vector<std::string> SvReadAudioExtensions() { return {kAudioExtensions.begin(), kAudioExtensions.end()}; }

std::vector<std::string> SvImportedAudioExtensions() {
    std::vector<std::string> extensions = SvReadAudioExtensions();
    extensions.insert(extensions.end(), kConvertedAudioExtensions.begin(), kConvertedAudioExtensions.end());
    return extensions;
}

bool SvIsAudioFileType(const std::string& finderType) {
    return std::find(kAudioFinderTypes.begin(), kAudioFinderTypes.end(), finderType) != kAudioFinderTypes.end();
}

bool SvIsDocumentFileType(const std::string& finderType) { return finderType == kDocumentFinderType; }

std::string SvFinderTypeOfPath(const std::string& path) {
    if (path.empty()) return {};
    platform::carbon::TypeAndCreator codes;
    if (!platform::carbon::succeeded(platform::carbon::getTypeAndCreator(path, codes)) || codes.type == 0) return {};
    return platform::carbon::fourCharText(codes.type);
}

std::string SvPathExtension(const std::string& path) {
    const std::string name = std::filesystem::path(path).filename().string();
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) return {};
    return name.substr(dot + 1);
}

bool SvIsPackageFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           lowered(SvPathExtension(path)) == kDocumentPackageExtension;
}

bool SvCanOpenAudioFile(const std::string& path, bool allowConversion) {
    if (SvIsAudioFileType(SvFinderTypeOfPath(path))) return true;
    if (SvIsAudioFileExtension(SvPathExtension(path))) return true;
    return allowConversion && SvCanImportWithQuickTime(path);
}

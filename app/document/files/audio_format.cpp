#include "app/document/files/audio_format.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <sys/stat.h>

#include "app/document/document_services.h"
#include "app/document/files/disk_file_engine.h"
#include "platform/foundation/string_tables.h"

namespace {

struct SidePair {
    const char* left;
    const char* right;
};

constexpr std::array<SidePair, 13> kExtensionPairs{{
    {"L", "R"}, {"ail", "air"}, {"l", "r"}, {"1", "2"}, {" L", " R"}, {" l", " r"}, {" 1", " 2"},
    {"(L)", "(R)"}, {"(l)", "(r)"}, {"(1)", "(2)"}, {" (L)", " (R)"}, {" (l)", " (r)"}, {" (1)", " (2)"},
}};
constexpr std::array<SidePair, 5> kTwoCharPairs{{{" L", " R"}, {" l", " r"}, {".L", ".R"}, {".l", ".r"}, {".1", ".2"}}};
constexpr std::array<SidePair, 3> kThreeCharPairs{{{"(L)", "(R)"}, {"(l)", "(r)"}, {"(1)", "(2)"}}};

constexpr const char* kMsgNoCompanion =
    "The file name suggests that it is part of a split stereo pair but a companion file couldn't be found in "
    "the same directory. ";
constexpr const char* kMsgCompanionFormat = "Both sides of a split stereo file must have the same audio format. ";
constexpr const char* kMsgCompanionLength = "Both sides of a split stereo file must have the same length. ";
constexpr const char* kMsgCouldntOpen = "Couldn't open the file \"%@\". ";
constexpr const char* kMsgUnsupported = "The file \"%@\" has an unsupported audio format. ";
constexpr const char* kMsgEmpty = "The audio file \"%@\" is empty. ";

struct StemAndExtension {
    std::string stem;
    std::string extension;
    bool hasExtension = false;
};

StemAndExtension splitExtension(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || dot < nameStart) return {path, {}, false};
    return {path.substr(0, dot), path.substr(dot + 1), true};
}

std::string withExtension(const std::string& stem, const StemAndExtension& parts) {
    return parts.hasExtension ? stem + "." + parts.extension : stem;
}

bool endsWith(const std::string& text, const char* suffix) {
    const std::string s(suffix);
    return text.size() >= s.size() && text.compare(text.size() - s.size(), s.size(), s) == 0;
}

template <size_t N>
std::optional<std::string> matchSuffix(const std::string& name, const std::array<SidePair, N>& pairs,
                                       size_t suffixLength, bool& isLeft) {
    if (name.size() <= suffixLength) return std::nullopt;
    const std::string tail = name.substr(name.size() - suffixLength);
    const std::string rest = name.substr(0, name.size() - suffixLength);
    for (const auto& pair : pairs) {
        if (tail == pair.left) {
            isLeft = true;
            return rest + pair.right;
        }
        if (tail == pair.right) {
            isLeft = false;
            return rest + pair.left;
        }
    }
    return std::nullopt;
}

// A display text from the "StrMessages" table; "-" stays as it is.
std::string messageText(const char* key) {
    if (std::string_view(key) == "-") return key;
    return platform::foundation::localizedString(key, platform::foundation::kStrMessages);
}

bool isRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

const char* lookupRate(int32_t rate) {
    switch (rate) {
    case 11025: return "11.025 kHz";
    case 22050: return "22.05 kHz";
    case 32000: return "32 kHz";
    case 44100: return "44.1 kHz";
    case 48000: return "48 kHz";
    case 64000: return "64 kHz";
    case 88200: return "88.2 kHz";
    case 96000: return "96 kHz";
    case 176400: return "176.4 kHz";
    case 192000: return "192 kHz";
    default: return "-";
    }
}

}  // namespace

std::optional<SvAudioFormat> SvAudioFormat::audioFormatWithPath(const std::string& path) {
    SvAudioFormat format;
    if (!format.setFormatFromPath(path)) return std::nullopt;
    return format;
}

bool SvAudioFormat::setFormatFromPath(const std::string& path, bool* shorterThanHeader) {
    SvDiskFileEngine* engine = SvCurrentDiskFileEngine();
    if (engine == nullptr || path.empty()) return false;
    const auto read = engine->getFileFormat(path);
    if (!read) return false;
    m_dataOffset = read->dataOffset;
    m_numFramesReal = read->numFramesReal;
    m_numFramesSys = read->numFramesSys;
    m_sampleRate = read->sampleRate;
    m_sampleSize = static_cast<uint8_t>(read->sampleSize);
    // A count beyond a byte must not wrap round to an accepted one.
    m_numChannels = static_cast<uint8_t>(std::clamp<int>(read->numChannels, 0, 255));
    m_fileType = read->fileType;
    m_isBigEndian = !read->isLittleEndian;
    m_isSplitStereo = false;
    if (shorterThanHeader != nullptr) *shorterThanHeader = read->shorterThanHeader;
    return true;
}

void SvAudioFormat::undefine() {
    m_dataOffset = m_numFramesSys = m_numFramesReal = 0;
    m_sampleRate = 0;
    m_sampleSize = m_numChannels = 0;
    m_fileType = 0;
    m_isBigEndian = true;
    m_isSplitStereo = false;
}

bool SvAudioFormat::isAcceptedFormat() const {
    static constexpr int32_t kRates[] = {11025, 22050, 32000, 44100, 48000, 64000, 88200, 96000, 176400, 192000};
    bool rateOk = false;
    for (int32_t rate : kRates) rateOk = rateOk || rate == m_sampleRate;
    return m_fileType >= 0 && m_fileType <= 4 && m_sampleSize >= 1 && m_sampleSize <= 3 &&
           (m_numChannels == 1 || m_numChannels == 2) && rateOk;
}

bool SvAudioFormat::isDiscImageFormat() const {
    return m_numChannels == 2 && !m_isSplitStereo && m_sampleRate == 44100 && m_sampleSize == 2 && m_fileType >= 0 &&
           m_fileType <= 4;
}

uint64_t SvAudioFormat::getTheoreticalSize() const {
    // Computed in 32 bits as the stored sizes always were.
    const uint32_t size = static_cast<uint32_t>(m_sampleSize) * m_numFramesReal * m_numChannels + m_dataOffset;
    return size;
}

std::string SvAudioFormat::sampleRateString() const { return messageText(lookupRate(m_sampleRate)); }
std::string SvAudioFormat::sampleSizeString() const {
    switch (m_sampleSize) {
    case 1: return messageText("8 bit");
    case 2: return messageText("16 bit");
    case 3: return messageText("24 bit");
    default: return "-";
    }
}
std::string SvAudioFormat::sampleEndianString() const {
    return messageText(m_isBigEndian ? "Big Endian" : "Little Endian");
}
std::string SvAudioFormat::fileTypeString() const {
    static constexpr const char* kTypes[] = {"AIFF", "WAVE", "SDII", "AIFC", "CAF"};
    return m_fileType >= 0 && m_fileType <= 4 ? messageText(kTypes[m_fileType]) : "-";
}
std::string SvAudioFormat::audioFileModeString() const {
    switch (audioFileMode()) {
    case 1: return messageText("mono");
    case 2: return messageText("stereo interleaved");
    case 3: return messageText("split stereo");
    default: return "-";
    }
}

bool SvAudioFormat::splitCompanionTestFromPath(const std::string& path, int64_t* numFramesSys) const {
    const auto other = audioFormatWithPath(path);
    if (!other) return false;
    if (other->m_sampleSize != m_sampleSize || other->m_sampleRate != m_sampleRate ||
        other->m_isBigEndian != m_isBigEndian || other->m_numChannels != 1)
        return false;
    if (numFramesSys != nullptr) *numFramesSys = other->m_numFramesSys;
    return true;
}

bool SvAudioFormat::canBeCompanion(const std::string& path) const {
    int64_t frames = 0;
    return splitCompanionTestFromPath(path, &frames) && frames == m_numFramesSys;
}

std::optional<std::string> SvAudioFormat::getSplitCompanionPath(const std::string& path, bool& ofLeftSide,
                                                                bool& userCancel) const {
    userCancel = false;
    if (!isMono()) return std::nullopt;
    const auto companion = SvSplitCompanionPath(path, ofLeftSide);
    if (!companion) return std::nullopt;
    const char* problem = nullptr;
    int64_t frames = 0;
    if (!isRegularFile(*companion)) problem = kMsgNoCompanion;
    else if (!splitCompanionTestFromPath(*companion, &frames)) problem = kMsgCompanionFormat;
    else if (frames != m_numFramesSys) problem = kMsgCompanionLength;
    if (problem == nullptr) return companion;
    userCancel = SvCurrentAlerts().askOpenAsMono(problem, path);
    return std::nullopt;
}

std::optional<std::string> SvAudioFormat::getSplitCompanionPathQuietly(const std::string& path, bool& ofLeftSide,
                                                                       int& audioFileMode) const {
    if (!isMono()) {
        audioFileMode = 2;
        return std::nullopt;
    }
    audioFileMode = 1;
    const auto companion = SvSplitCompanionPath(path, ofLeftSide);
    if (!companion || !isRegularFile(*companion) || !canBeCompanion(*companion)) return std::nullopt;
    audioFileMode = 3;
    return companion;
}

std::optional<std::string> SvSplitCompanionPath(const std::string& path, bool& isLeftSide) {
    const StemAndExtension parts = splitExtension(path);
    if (parts.hasExtension && !parts.extension.empty()) {
        for (const auto& pair : kExtensionPairs) {
            if (parts.extension == pair.left) {
                isLeftSide = true;
                return parts.stem + "." + pair.right;
            }
            if (parts.extension == pair.right) {
                isLeftSide = false;
                return parts.stem + "." + pair.left;
            }
        }
    }
    const std::string& name = parts.hasExtension ? parts.stem : path;
    auto companion = matchSuffix(name, kTwoCharPairs, 2, isLeftSide);
    if (!companion) companion = matchSuffix(name, kThreeCharPairs, 3, isLeftSide);
    if (!companion) return std::nullopt;
    return withExtension(*companion, parts);
}

std::string SvInsertBeforeExtension(const std::string& path, const std::string& text) {
    const StemAndExtension parts = splitExtension(path);
    return withExtension(parts.stem + text, parts);
}

std::string SvLeftSplitPath(const std::string& path) {
    bool isLeft = false;
    const auto companion = SvSplitCompanionPath(path, isLeft);
    if (!companion) return SvInsertBeforeExtension(path, ".L");
    return isLeft ? path : *companion;
}

std::string SvRightSplitPath(const std::string& path) {
    bool isLeft = false;
    const auto companion = SvSplitCompanionPath(path, isLeft);
    if (!companion) return SvInsertBeforeExtension(path, ".R");
    return isLeft ? *companion : path;
}

std::string SvNumberedSplitPath(const std::string& path, int number) {
    const StemAndExtension parts = splitExtension(path);
    const std::string numberText = "-" + std::to_string(number);
    const std::string& stem = parts.stem;
    auto insertBefore = [&](size_t suffixLength) {
        return withExtension(stem.substr(0, stem.size() - suffixLength) + numberText +
                                 stem.substr(stem.size() - suffixLength),
                             parts);
    };
    if (stem.size() > 2) {
        for (const auto& pair : kTwoCharPairs)
            if (endsWith(stem, pair.left) || endsWith(stem, pair.right)) return insertBefore(2);
    }
    if (stem.size() > 3) {
        for (const auto& pair : kThreeCharPairs)
            if (endsWith(stem, pair.left) || endsWith(stem, pair.right)) return insertBefore(3);
    }
    return withExtension(stem + numberText, parts);
}

std::optional<std::vector<std::string>> SvAudioPathArrayForPath(const std::string& path,
                                                                const SvAudioFormat* given) {
    SvAudioFormat format;
    if (given != nullptr) {
        format = *given;
    } else if (!format.setFormatFromPath(path)) {
        SvCurrentAlerts().showForFile(kMsgCouldntOpen, path);
        return std::nullopt;
    }
    if (!format.isAcceptedFormat()) {
        SvCurrentAlerts().showForFile(kMsgUnsupported, path);
        return std::nullopt;
    }
    if (format.getNumFramesSys() == 0) {
        SvCurrentAlerts().showForFile(kMsgEmpty, path);
        return std::nullopt;
    }
    bool isLeft = false;
    bool userCancel = false;
    const auto companion = format.getSplitCompanionPath(path, isLeft, userCancel);
    if (userCancel) return std::nullopt;
    if (companion) return isLeft ? std::vector<std::string>{path, *companion} : std::vector<std::string>{*companion, path};
    return std::vector<std::string>{path};
}

bool SvPathArrayIsNew(const std::vector<std::string>& paths, const std::vector<std::vector<std::string>>& list) {
    auto standard = [](const std::string& p) { return std::filesystem::path(p).lexically_normal().string(); };
    for (const auto& other : list) {
        if (other.size() != paths.size()) continue;
        bool same = true;
        for (size_t i = 0; i < paths.size() && same; ++i) same = standard(paths[i]) == standard(other[i]);
        if (same) return false;
    }
    return true;
}

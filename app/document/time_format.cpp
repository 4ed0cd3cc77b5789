#include "app/document/time_format.h"

#include "platform/foundation/string_tables.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

constexpr int64_t kFramesPerSecond = 44100;
constexpr int64_t kFramesPerCdFrame = 588;
constexpr int64_t kCdFramesPerSecond = 75;

struct FormatName {
    int32_t number;
    const char* name;
};
constexpr std::array<FormatName, 11> kFormatNames{{
    {1, "TimeFormat44100"},
    {2, "TimeFormatMsf44100"},
    {3, "TimeFormatMsf1000"},
    {4, "TimeFormat75"},
    {5, "TimeFormatMsf75"},
    {6, "TimeFormatMsf24"},
    {7, "TimeFormatMsf25"},
    {8, "TimeFormatMsf30d"},
    {9, "TimeFormatMsf30"},
    {10, "TimeFormatMsf29d"},
    {11, "TimeFormatMsf29"},
}};

uint64_t magnitude(int64_t value) {
    return value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
}

char signChar(int64_t value) { return value < 0 ? '-' : ' '; }

// Round half to even, as the stored texts were made.
double roundEven(double value) { return std::nearbyint(value); }

std::string minutesSecondsField(char sign, uint64_t minutes, uint64_t seconds, uint64_t field,
                                int fieldDigits) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%c%02llu:%02llu:%0*llu", sign,
                  static_cast<unsigned long long>(minutes), static_cast<unsigned long long>(seconds),
                  fieldDigits, static_cast<unsigned long long>(field));
    return buffer;
}

// Formats 2 and 3: only the low 32 bits of the magnitude count.
std::string subSecondText(int64_t frames, double unitsPerSecond, int fieldDigits) {
    const uint32_t n = static_cast<uint32_t>(magnitude(frames));
    uint64_t totalSeconds = n / kFramesPerSecond;
    uint64_t minutes = totalSeconds / 60;
    uint64_t seconds = totalSeconds - minutes * 60;
    const uint64_t rest = n - totalSeconds * kFramesPerSecond;
    auto field = static_cast<uint64_t>(roundEven(static_cast<double>(rest) * unitsPerSecond / 44100.0));
    if (field == static_cast<uint64_t>(unitsPerSecond)) {
        field = 0;
        if (++seconds == 60) {
            seconds = 0;
            ++minutes;
        }
    }
    return minutesSecondsField(signChar(frames), minutes, seconds, field, fieldDigits);
}

struct VideoRate {
    double ticksPerSecond;
    int64_t framesPerSecond;
    int64_t framesPerMinute;
    bool dropFrame;
};

std::optional<VideoRate> videoRate(int32_t format) {
    switch (format) {
    case 6: return VideoRate{1920, 24, 1440, false};
    case 7: return VideoRate{2000, 25, 1500, false};
    case 8: return VideoRate{2400, 30, 1800, true};
    case 9: return VideoRate{2400, 30, 1800, false};
    case 10: return VideoRate{2397.6, 30, 1800, true};
    case 11: return VideoRate{2397.6, 30, 1800, false};
    default: return std::nullopt;
    }
}

std::string msfText(uint64_t cdFrames) {
    const uint64_t minutes = cdFrames / (kCdFramesPerSecond * 60);
    const uint64_t seconds = cdFrames / kCdFramesPerSecond % 60;
    const uint64_t frames = cdFrames % kCdFramesPerSecond;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%02llu:%02llu:%02llu", static_cast<unsigned long long>(minutes),
                  static_cast<unsigned long long>(seconds), static_cast<unsigned long long>(frames));
    return buffer;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads one field of decimal digits into a 64-bit value; false on overflow
// or on anything that is not a digit.
bool parseField(const std::string& field, int64_t& value) {
    if (field.empty()) return false;
    value = 0;
    for (char c : field) {
        if (!isDigit(c)) return false;
        if (value > (std::numeric_limits<int64_t>::max() - 9) / 10) return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

std::string formatWithPattern(double value, const char* unit) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.1f", value);
    std::string text = buffer;
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, ".0") == 0) text.resize(text.size() - 2);
    if (text == "-0") text = "0";
    return text + " " + unit;
}

}  // namespace

SvFormatter::SvFormatter() = default;

bool SvFormatter::setTimeFormat(int32_t format) {
    if (format < 1 || format > 11) return false;
    if (format == 4) m_msfPlainFrames = true;
    if (format == 5) m_msfPlainFrames = false;
    const bool changed = format != m_currTimeFormat;
    m_currTimeFormat = format;
    return changed;
}

std::optional<std::string> SvFormatter::stringForAudioFrames(int64_t frames) const {
    switch (m_currTimeFormat) {
    case 1: return " " + std::to_string(frames);
    case 2: return stringForObjectValue_Msf44100(frames);
    case 3: return stringForObjectValue_Msf1000(frames);
    case 4: return stringForObjectValue_75(frames);
    case 5: return stringForAudioFrames_Msf75(frames);
    case 6: case 7: case 8: case 9: case 10: case 11:
        return stringForVideoFormat(frames, m_currTimeFormat);
    default: return std::nullopt;
    }
}

std::string SvFormatter::stringForAudioFrames_Msf75(int64_t frames) {
    const double cdFrames = roundEven(static_cast<double>(frames) / static_cast<double>(kFramesPerCdFrame));
    const std::string text = msfText(static_cast<uint64_t>(std::fabs(cdFrames)));
    return (cdFrames < 0 ? "-" : " ") + text;
}

std::string SvFormatter::stringForCddaBlocks_Msf75(int32_t cdFrames) {
    return stringForAudioFrames_Msf75(static_cast<int64_t>(cdFrames) * kFramesPerCdFrame);
}

std::string SvFormatter::stringForObjectValue_75(int64_t frames) {
    return " " + std::to_string(frames / kFramesPerCdFrame);
}

std::string SvFormatter::stringForObjectValue_Msf44100(int64_t frames) {
    return subSecondText(frames, 44100.0, 5);
}

std::string SvFormatter::stringForObjectValue_Msf1000(int64_t frames) {
    return subSecondText(frames, 1000.0, 3);
}

std::string SvFormatter::stringForVideoFormat(int64_t frames, int32_t format) {
    const auto rate = videoRate(format);
    if (!rate) return {};
    const double n = static_cast<double>(magnitude(frames));
    const auto ticks = static_cast<uint32_t>(
        static_cast<int64_t>(roundEven(n * (rate->ticksPerSecond * 1000.0) / (1000.0 * 44100.0))));
    const int64_t subFrame = ticks % 80;
    int64_t f = ticks / 80;
    if (rate->dropFrame && f > 1797) {
        const int64_t d = (f - 2) / 17982;
        const int64_t m = (f - 2) % 17982;
        f += 18 * d + 2 * std::min<int64_t>(m / 1798, 9);
    }
    const int64_t perMinute = rate->framesPerMinute;
    const int64_t perSecond = rate->framesPerSecond;
    int64_t frame = f % perMinute % perSecond;
    int64_t seconds = (f % perMinute) / perSecond;
    int64_t minutes = (f / perMinute) % 60;
    int64_t hours = f / perMinute / 60;
    if (subFrame >= 40) ++frame;
    if (frame >= perSecond) {
        frame -= perSecond;
        ++seconds;
    }
    if (seconds >= 60) {
        seconds -= 60;
        ++minutes;
    }
    if (minutes >= 60) {
        minutes -= 60;
        ++hours;
    }
    return minutesSecondsField(signChar(frames), static_cast<uint64_t>(hours * 60 + minutes),
                               static_cast<uint64_t>(seconds), static_cast<uint64_t>(frame), 2);
}

SvFormatter::ParseResult SvFormatter::getObjectValue(const std::string& text) const {
    ParseResult result;
    const bool negative = text.find('-') != std::string::npos;
    std::string cleaned;
    for (char c : text)
        if (c != '-' && c != ' ' && c != '\t') cleaned.push_back(c);

    std::vector<std::string> fields;
    std::string current;
    for (char c : cleaned) {
        if (c == ':') {
            fields.push_back(current);
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    fields.push_back(current);

    const size_t maxFields = m_msfPlainFrames ? 1 : 3;
    if (fields.size() > maxFields) {
        result.errorDescription = "Invalid time";
        return result;
    }
    std::array<int64_t, 3> values{0, 0, 0};  // minutes, seconds, CD frames
    const size_t first = 3 - fields.size();
    for (size_t i = 0; i < fields.size(); ++i) {
        if (!parseField(fields[i], values[first + i])) {
            result.errorDescription = "Invalid time";
            return result;
        }
    }
    if (fields.size() > 1 && values[2] >= kCdFramesPerSecond) {
        result.errorDescription = "Invalid frame count";
        return result;
    }
    if (fields.size() > 2 && values[1] >= 60) {
        result.errorDescription = "Invalid second count";
        return result;
    }
    constexpr int64_t kLimit = std::numeric_limits<int64_t>::max() / kFramesPerCdFrame / 2;
    if (values[0] > kLimit / (60 * kCdFramesPerSecond) || values[1] > kLimit / kCdFramesPerSecond ||
        values[2] > kLimit) {
        result.errorDescription = "Time out of range";
        return result;
    }
    const int64_t cdFrames = (values[0] * 60 + values[1]) * kCdFramesPerSecond + values[2];
    const int64_t frames = cdFrames * kFramesPerCdFrame;
    result.ok = true;
    result.frames = negative ? -frames : frames;
    return result;
}

bool SvFormatter::isPartialStringValid(const std::string& text) const {
    bool first = true;
    size_t colons = 0;
    for (char c : text) {
        if (c == ' ') continue;
        const bool allowed = isDigit(c) || c == ':' || (first && c == '-' && m_canBeNegative);
        if (!allowed) return false;
        if (c == ':') ++colons;
        first = false;
    }
    return colons <= (m_msfPlainFrames ? 0u : 2u);
}

SvFormatter& SvSharedFormatter() {
    static SvFormatter* shared = new SvFormatter();  // lives until the program ends
    return *shared;
}

int32_t SvSharedTimeFormat() { return SvSharedFormatter().timeFormat(); }

std::string SvStringFromAudioFrames(int64_t frames) {
    return SvSharedFormatter().stringForAudioFrames(frames).value_or(std::string());
}

std::string SvTimeFormatName(int32_t format) {
    for (const auto& entry : kFormatNames)
        if (entry.number == format) return entry.name;
    return "Unknown";
}

int32_t SvTimeFormatFromName(const std::string& name) {
    for (const auto& entry : kFormatNames)
        if (name == entry.name) return entry.number;
    return 0;
}

std::string SvStringFromMegabytes(double megabytes) { return formatWithPattern(megabytes, "MB"); }
std::string SvStringFromDecibels(double decibels) { return formatWithPattern(decibels, "dB"); }

std::vector<SvTimeFormatMenuItem> SvTimeFormatMenu::createTimeFormatMenu() {
    std::vector<SvTimeFormatMenuItem> items{
        {"Min:Sec:Frm (24 fps)", 56, false},
        {"Min:Sec:Frm (25 fps)", 57, false},
        {"Min:Sec:Frm (29.97 fps drop)", 60, false},
        {"Min:Sec:Frm (30 fps non drop)", 59, false},
        {"CDDA Frames", 54, false},
        {"Min:Sec:Frm (CDDA Frames)", 55, false},
        {"Min:Sec:Milliseconds", 53, false},
        {"Samples", 51, false},
        {"Min:Sec:Samples", 52, false},
    };
    for (auto& item : items)
        item.title = platform::foundation::localizedString(item.title, platform::foundation::kStrLocalized);
    return items;
}

void SvTimeFormatMenu::checkTimeFormat(int32_t format, bool on, std::vector<SvTimeFormatMenuItem>& menu) {
    for (auto& item : menu)
        if (item.tag == format + 50) item.checked = on;
}

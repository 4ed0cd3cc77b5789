#include "platform/discrecording/disc_codes.h"

#include <algorithm>

namespace {

constexpr size_t kIsrcLength = 12;
constexpr size_t kUpcLength = 12;
constexpr size_t kEanLength = 13;

// Plain ASCII tests: the locale must not widen what a disc accepts.
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isUpperLetter(char c) { return c >= 'A' && c <= 'Z'; }

}  // namespace

bool SvIsValidIsrc(std::string_view code) {
    return code.size() == kIsrcLength &&
           std::all_of(code.begin(), code.end(), [](char c) { return isDigit(c) || isUpperLetter(c); });
}

bool SvIsValidMcn(std::string_view code) {
    return (code.size() == kUpcLength || code.size() == kEanLength) && std::all_of(code.begin(), code.end(), isDigit);
}

std::string SvCodeAsTyped(std::string_view typed) {
    std::string code(typed);
    for (char& c : code)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return code;
}

namespace platform::discrecording {

std::optional<std::string> BadDiscCode(const std::vector<TrackLayout>& tracks, const BurnSettings& settings) {
    if (settings.mediaCatalogNumber && !SvIsValidMcn(*settings.mediaCatalogNumber))
        return "The disc's UPC/EAN code is not 12 or 13 digits.";
    for (size_t i = 0; i < tracks.size(); ++i)
        if (tracks[i].isrc && !SvIsValidIsrc(*tracks[i].isrc))
            return "The ISRC of track " + std::to_string(i + 1) + " is not 12 letters and digits.";
    return std::nullopt;
}

}  // namespace platform::discrecording

#include "app/document/stored_code_notes.h"

#include <cstdio>

namespace {

std::string printable(const std::string& text) {
    std::string shown;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        shown += byte < 0x20 || byte == 0x7F ? '?' : c;
    }
    return shown;
}

}  // namespace

std::string SvDroppedStoredCodeNote(const std::string& code, const std::optional<std::string>& trackName) {
    const std::string owner = trackName ? "track \"" + printable(*trackName) + "\"" : "the disc";
    return "senvola: the stored " + code + " of " + owner + " is not a valid code; it was dropped";
}

void SvNote_DroppedStoredCode(const std::string& code, const std::optional<std::string>& trackName) {
    std::fprintf(stderr, "%s\n", SvDroppedStoredCodeNote(code, trackName).c_str());
}

#include "app/document/older_text.h"

#include <cstring>
#include <string_view>

namespace {

bool isXmlChar(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// Strict UTF-8 of characters a property list can store: a text that a
// document could not save again is no text at all.
bool isStorableText(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t length = 1;
        char32_t c = lead;
        if (lead >= 0x80) {
            if ((lead & 0xE0) == 0xC0) length = 2, c = lead & 0x1F;
            else if ((lead & 0xF0) == 0xE0) length = 3, c = lead & 0x0F;
            else if ((lead & 0xF8) == 0xF0) length = 4, c = lead & 0x07;
            else return false;
        }
        if (length > text.size() - i) return false;
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            c = (c << 6) | (next & 0x3F);
        }
        static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (c < kSmallest[length] || !isXmlChar(c)) return false;
        i += length;
    }
    return true;
}

}  // namespace

std::string SvOlderText(std::span<const uint8_t> bytes, size_t maxBytes) {
    const auto* begin = reinterpret_cast<const char*>(bytes.data());
    size_t length = ::strnlen(begin, bytes.size());
    if (length > maxBytes) {
        length = maxBytes;
        while (length > 0 && (static_cast<unsigned char>(begin[length]) & 0xC0) == 0x80) --length;
    }
    std::string text(begin, length);
    return isStorableText(text) ? text : std::string();
}

#include "platform/discrecording/cd_text_block.h"

namespace {

// Whether UTF-8 text maps onto ISO Latin-1: every character below U+0100 and
// the bytes well formed. Text that cannot be written to the disc is refused
// here rather than garbled in the lead-in.
bool fitsLatin1(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            ++i;
            continue;
        }
        // Two-byte sequences with lead 0xC2 or 0xC3 cover U+0080 to U+00FF.
        if ((byte == 0xC2 || byte == 0xC3) && i + 1 < text.size() &&
            (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) {
            i += 2;
            continue;
        }
        return false;
    }
    return true;
}

bool fitsEncoding(const std::string& text, SvCdTextEncoding encoding) {
    switch (encoding) {
        case SvCdTextEncoding::isoLatin1:
            return fitsLatin1(text);
    }
    return false;
}

}  // namespace

std::string_view SvCdTextKeyName(SvCdTextKey key) {
    switch (key) {
        case SvCdTextKey::title: return "title";
        case SvCdTextKey::performer: return "performer";
        case SvCdTextKey::songwriter: return "songwriter";
        case SvCdTextKey::composer: return "composer";
        case SvCdTextKey::arranger: return "arranger";
        case SvCdTextKey::specialMessage: return "specialMessage";
        case SvCdTextKey::discIdent: return "discIdent";
        case SvCdTextKey::genre: return "genre";
        case SvCdTextKey::genreCode: return "genreCode";
        case SvCdTextKey::closed: return "closed";
        case SvCdTextKey::mcnIsrc: return "mcnIsrc";
    }
    return {};
}

bool SvCdTextBlock::setValue(int trackIndex, SvCdTextKey key, Value value) {
    if (trackIndex < 0 || trackIndex > kMaxTrackIndex) return false;
    const bool isNumber = std::holds_alternative<int32_t>(value);
    if (isNumber != (key == SvCdTextKey::genreCode)) return false;
    if (!isNumber && !fitsEncoding(std::get<std::string>(value), m_encoding)) return false;
    m_values[{trackIndex, key}] = std::move(value);
    return true;
}

std::optional<SvCdTextBlock::Value> SvCdTextBlock::value(int trackIndex, SvCdTextKey key) const {
    const auto found = m_values.find({trackIndex, key});
    if (found == m_values.end()) return std::nullopt;
    return found->second;
}

const std::string* SvCdTextBlock::text(int trackIndex, SvCdTextKey key) const {
    const auto found = m_values.find({trackIndex, key});
    if (found == m_values.end()) return nullptr;
    return std::get_if<std::string>(&found->second);
}

int SvCdTextBlock::lastTrackIndex() const { return m_values.empty() ? -1 : m_values.rbegin()->first.first; }

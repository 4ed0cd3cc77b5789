#pragma once
// A CD-Text block: the texts of one language for the disc (track index 0)
// and for tracks 1 to 99, each under one of the CD-Text keys. The document
// fills it; the recorder turns it into the packs of the disc's lead-in
// (cd_text_packs.h).

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

enum class SvCdTextKey {
    title,
    performer,
    songwriter,
    composer,
    arranger,
    specialMessage,
    discIdent,
    genre,
    genreCode,
    closed,
    mcnIsrc,  // the catalogue number at track index 0, a track's ISRC at its own
};

// The key's name as documents store it ("title", "genreCode", ...).
std::string_view SvCdTextKeyName(SvCdTextKey key);

enum class SvCdTextEncoding { isoLatin1 };

class SvCdTextBlock {
public:
    using Value = std::variant<std::string, int32_t>;
    static constexpr int kMaxTrackIndex = 99;

    // An empty language code means "no language given".
    explicit SvCdTextBlock(std::string language = {}, SvCdTextEncoding encoding = SvCdTextEncoding::isoLatin1)
        : m_language(std::move(language)), m_encoding(encoding) {}

    const std::string& language() const { return m_language; }
    SvCdTextEncoding encoding() const { return m_encoding; }

    // Sets a value; false (and nothing stored) for a track index outside 0 to
    // 99, a number under a text key, text under the genre code, or text that
    // the block's encoding cannot hold.
    bool setValue(int trackIndex, SvCdTextKey key, Value value);
    // The value, or nothing when it was never set.
    std::optional<Value> value(int trackIndex, SvCdTextKey key) const;
    const std::string* text(int trackIndex, SvCdTextKey key) const;
    // The highest track index holding a value; -1 for an empty block.
    int lastTrackIndex() const;
    bool empty() const { return m_values.empty(); }

private:
    std::string m_language;
    SvCdTextEncoding m_encoding;
    std::map<std::pair<int, SvCdTextKey>, Value> m_values;
};

#pragma once
// CD-Text of the disc or of one track, as far as the document keeps it: one
// language, eight strings, a genre code and a closed text, stored as one
// dictionary per language.

#include <cstdint>
#include <string>

#include "platform/foundation/property_list.h"

class SvCdTextBlock;

class SvCdTextInfo {
public:
    explicit SvCdTextInfo(bool asDiscInfo) : m_isDiscInfo(asDiscInfo) {}

    bool isDiscInfo() const { return m_isDiscInfo; }
    int numLanguages() const { return 1; }

    std::string title, performer, songwriter, composer, arranger, specialMessage, discIdent, genre, closedText;
    int32_t genreCode = -1;

    // One dictionary per language.
    platform::foundation::PlistArray drDictionaryArray() const;
    platform::foundation::PlistDictionary cdTextDict(int languageIndex) const;
    // Takes the first dictionary of the array; nothing for an empty array.
    void setCdtInfoArray(const platform::foundation::PlistArray* array);

    // Copies the non-empty texts into the block at the track index; the disc
    // identification, genre, genre code (unless -1) and closed text only at
    // index 0, where they belong to the disc.
    void addToCDTextBlock(SvCdTextBlock& block, int trackIndex) const;

    bool operator==(const SvCdTextInfo&) const = default;

private:
    bool m_isDiscInfo;
};

#include "app/document/cd_text_info.h"

#include "platform/discrecording/cd_text_block.h"
#include "app/document/plist_forms.h"

using platform::foundation::PlistArray;
using platform::foundation::PlistDictionary;
using platform::foundation::PropertyList;

namespace {
constexpr const char* kLanguageKey = "language";
struct TextField {
    const char* key;
    std::string SvCdTextInfo::*member;
};
constexpr TextField kTextFields[] = {
    {"title", &SvCdTextInfo::title},         {"performer", &SvCdTextInfo::performer},
    {"songwriter", &SvCdTextInfo::songwriter}, {"composer", &SvCdTextInfo::composer},
    {"arranger", &SvCdTextInfo::arranger},   {"specialMessage", &SvCdTextInfo::specialMessage},
    {"discIdent", &SvCdTextInfo::discIdent}, {"genre", &SvCdTextInfo::genre},
    {"closed", &SvCdTextInfo::closedText},
};
}  // namespace

PlistArray SvCdTextInfo::drDictionaryArray() const {
    PlistArray array;
    for (int language = 0; language < numLanguages(); ++language) array.push_back(PropertyList(cdTextDict(language)));
    return array;
}

// One language's dictionary: its language code, then only the texts that
// are not empty and a genre code other than -1. A track's info keeps the
// disc's fields too (stored documents hold them); the burn's block leaves
// them out (addToCDTextBlock).
PlistDictionary SvCdTextInfo::cdTextDict(int /*languageIndex*/) const {
    PlistDictionary dict;
    sv::setLong(dict, kLanguageKey, 0);
    for (const auto& field : kTextFields) {
        const std::string& text = this->*field.member;
        if (text.empty()) continue;
        sv::setString(dict, field.key, text);
    }
    if (genreCode != -1) sv::setLong(dict, "genreCode", genreCode);
    return dict;
}

void SvCdTextInfo::setCdtInfoArray(const PlistArray* array) {
    if (array == nullptr || array->empty() || !(*array)[0].isDictionary()) return;
    const PropertyList& dict = (*array)[0];
    for (const auto& field : kTextFields) {
        const std::string* value = sv::getString(dict, field.key);
        this->*field.member = value != nullptr ? *value : std::string();
    }
    // A dictionary without a genre code keeps the one this info has.
    bool found = false;
    const int64_t code = sv::getLongLong(dict, "genreCode", &found);
    if (found) genreCode = code >= -1 && code <= INT32_MAX ? static_cast<int32_t>(code) : -1;
}

void SvCdTextInfo::addToCDTextBlock(SvCdTextBlock& block, int trackIndex) const {
    const auto setText = [&](SvCdTextKey key, const std::string& text) {
        if (!text.empty()) block.setValue(trackIndex, key, text);
    };
    setText(SvCdTextKey::title, title);
    setText(SvCdTextKey::performer, performer);
    setText(SvCdTextKey::songwriter, songwriter);
    setText(SvCdTextKey::composer, composer);
    setText(SvCdTextKey::arranger, arranger);
    setText(SvCdTextKey::specialMessage, specialMessage);
    if (trackIndex != 0) return;
    setText(SvCdTextKey::discIdent, discIdent);
    setText(SvCdTextKey::genre, genre);
    if (genreCode != -1) block.setValue(0, SvCdTextKey::genreCode, genreCode);
    setText(SvCdTextKey::closed, closedText);
}

#include "app/document/cd_text_info.h"

#include "app/document/plist_forms.h"

using platform::foundation::PlistArray;
using platform::foundation::PlistDictionary;
using platform::foundation::PropertyList;

namespace {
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
    PlistDictionary dict;
    for (const auto& field : kTextFields) sv::setString(dict, field.key, this->*field.member);
    sv::setLong(dict, "genreCode", genreCode);
    return PlistArray{PropertyList(std::move(dict))};
}

void SvCdTextInfo::setCdtInfoArray(const PlistArray* array) {
    if (array == nullptr || array->empty() || !(*array)[0].isDictionary()) return;
    const PropertyList& dict = (*array)[0];
    for (const auto& field : kTextFields) {
        const std::string* value = sv::getString(dict, field.key);
        this->*field.member = value != nullptr ? *value : std::string();
    }
    bool found = false;
    const int64_t code = sv::getLongLong(dict, "genreCode", &found);
    genreCode = found && code >= -1 && code <= INT32_MAX ? static_cast<int32_t>(code) : -1;
}

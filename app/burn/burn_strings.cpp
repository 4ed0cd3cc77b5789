#include "app/burn/burn_strings.h"

#include <cctype>

#include "platform/foundation/string_tables.h"

std::string SvBurn_Str(const std::string& key, const std::string& defaultValue) {
    return platform::foundation::StringTables::shared().localizedString(key, "StrBurning", defaultValue);
}

std::string SvBurn_Fill(const std::string& pattern, const std::vector<std::string>& values) {
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%' || i + 1 >= pattern.size()) {
            out.push_back(pattern[i]);
            continue;
        }
        const char c = pattern[i + 1];
        if (c == '%') {
            out.push_back('%');
            ++i;
        } else if (c == 'd' || c == '@') {
            if (next < values.size()) out += values[next];
            ++next;
            ++i;
        } else if (std::isdigit(static_cast<unsigned char>(c)) && i + 3 < pattern.size() && pattern[i + 2] == '$' &&
                   (pattern[i + 3] == 'd' || pattern[i + 3] == '@')) {
            const size_t place = static_cast<size_t>(c - '1');
            if (place < values.size()) out += values[place];
            i += 3;
        } else {
            out.push_back('%');
        }
    }
    return out;
}

std::string SvBurn_DiscXofY(int copyIndex, int copyCount) {
    return SvBurn_Fill(SvBurn_Str("SvString_discXofY", "Disc %1$d of %2$d"),
                       {std::to_string(copyIndex + 1), std::to_string(copyCount)});
}

std::string SvBurn_DiscImageSavedText(const std::filesystem::path& image) {
    return SvBurn_Fill(SvBurn_Str("SvString_discImageSaved", "The disc image \"%1$@\" was saved in the folder \"%2$@\"."),
                       {image.filename().string(), image.parent_path().string()});
}

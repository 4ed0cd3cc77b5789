// System fonts: resolving a font name to the platform's family number.

#include "toolkit/fonts/system_font.h"

#include <cstring>
#include <new>

#include "platform/carbon/font_manager.h"

TGFont::TGFont(int16_t fontSize, const char* fontName) : size(fontSize) {
    if (fontName) std::strncpy(name, fontName, sizeof name - 1);
}

bool GPlatformFont::Resolve(const TGFont& description) {
    description_ = description;
    description_.name[sizeof description_.name - 1] = 0;
    const std::string name = description_.name[0] ? description_.name : platform::carbon::kSystemFontName;
    const int16_t family = platform::carbon::fontNumber(name);
    if (family == 0 && !platform::carbon::equalFontNames(name, platform::carbon::fontName(0))) return false;
    handle_ = family;
    description_.words[2] = family;
    return true;
}

GFont* GSystemFont::Create(const TGFont& description) {
    auto* font = new (std::nothrow) GSystemFont;
    if (!font) return nullptr;
    if (!font->Resolve(description)) {
        delete font;
        return nullptr;
    }
    return font;
}

GRP<GFont> GSystemFont::Open(const TGFont& description) {
    if (!Resolve(description)) return {};
    return GRP<GFont>(this);
}

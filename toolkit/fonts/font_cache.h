#pragma once
// The process-wide font cache: every font the toolkit draws with, under a
// numeric identifier. Fonts from resource records get 1, 2, 3, ...; system
// fonts get -1, -2, ...; 0 never names a font. Identifiers are not reused
// while the cache lives. Main thread only.

#include <map>

#include "toolkit/fonts/font.h"

class GFontCache {
public:
    // Releases every font in identifier order.
    virtual ~GFontCache();

    // Made on first call.
    static GFontCache* Instance();
    static bool Exists();
    // Destroys the cache, releasing every font in identifier order.
    static void Destroy();

    GRP<GFont> Find(long id) const;
    // The first font in identifier order with exactly this name.
    GRP<GFont> Find(const char* name) const;
    // The first font in identifier order whose text size is the record's size.
    GRP<GFont> Find(const TGFont& description) const;
    long GetNextId(bool system);
    // False when the identifier is taken.
    bool Insert(long id, const GRP<GFont>& font);

private:
    GFontCache() = default;
    std::map<int32_t, GRP<GFont>> fonts_;
    int32_t lastResourceId_ = 0;
    int32_t lastSystemId_ = 0;
};

// The start-up fonts: the 9-point system font three times, then the bitmap
// font "arial" and the Type 1 font "u004322t" from the resources; the
// identifiers they received (0 where a font could not be made). Sets the
// drawing defaults afterwards, with the bitmap font as the text font. False
// when the cache cannot be made.
struct GStartupFonts {
    long system[3] = {0, 0, 0};
    long bitmap = 0;
    long type1 = 0;
};
bool GRegisterStartupFonts(GStartupFonts& fonts);

// The toolkit's standard fonts by entry, as the start-up fonts filled
// them: 1 to 3 the system font, 4 the small bitmap font, 5 the outline
// font. Texts that name no font of their own take one of these; 0 for an
// entry out of range or a font that could not be made.
enum GStandardFontEntry : long { kStandardBitmapFont = 4, kStandardOutlineFont = 5 };
long GStandardFontId(long entry);

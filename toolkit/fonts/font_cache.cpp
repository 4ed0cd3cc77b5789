// The font cache, font registration from resource records and system font
// descriptions, the ports' font lookup, and the start-up fonts.

#include "toolkit/fonts/font_cache.h"

#include <cstring>

#include "toolkit/fonts/system_font.h"
#include "toolkit/foundation/auto_ptr.h"
#include "toolkit/foundation/resources.h"
#include "toolkit/foundation/stream.h"

namespace {

GAutoPtr<GFontCache> gCache;

constexpr uint32_t kSubTypeType1 = GFourCC("typ1");
constexpr uint32_t kSubTypeBitmap = GFourCC("bitm");

// What the ports call: the font with one reference for the caller.
GPortFont* PortLookup(long id) {
    GRP<GFont> font = GFont::FindById(id);
    if (!font) return nullptr;
    font->AddRef();
    return font.Get();
}

}  // namespace

// ---- Cache ----

GFontCache* GFontCache::Instance() {
    if (!gCache.Get()) gCache.Reset(new (std::nothrow) GFontCache);
    return gCache.Get();
}

bool GFontCache::Exists() { return gCache.Get() != nullptr; }

void GFontCache::Destroy() { gCache.Reset(); }

GFontCache::~GFontCache() {
    for (auto& entry : fonts_) entry.second.Reset();
    fonts_.clear();
}

GRP<GFont> GFontCache::Find(long id) const {
    const auto found = fonts_.find(static_cast<int32_t>(id));
    return found == fonts_.end() ? GRP<GFont>() : found->second;
}

GRP<GFont> GFontCache::Find(const char* name) const {
    if (!name) return {};
    for (const auto& entry : fonts_)
        if (entry.second && entry.second->GetFontName() == name) return entry.second;
    return {};
}

GRP<GFont> GFontCache::Find(const TGFont& description) const {
    for (const auto& entry : fonts_)
        if (entry.second && entry.second->GetTextSize() == static_cast<float>(description.size)) return entry.second;
    return {};
}

long GFontCache::GetNextId(bool system) { return system ? --lastSystemId_ : ++lastResourceId_; }

bool GFontCache::Insert(long id, const GRP<GFont>& font) {
    return fonts_.emplace(static_cast<int32_t>(id), font).second;
}

// ---- Registration ----

bool GFont::InitFonts() {
    GSetPortFontLookup(PortLookup);
    return GFontCache::Instance() != nullptr;
}

GRP<GFont> GFont::FindById(long id) {
    return GFontCache::Exists() ? GFontCache::Instance()->Find(id) : GRP<GFont>();
}

GRP<GFont> GFont::LoadFromResource(const GResFormat& record, long& id) {
    if (record.GetType() != kResTypeFont) return {};
    long kind;
    if (record.GetSubType() == kSubTypeType1) kind = kKindType1;
    else if (record.GetSubType() == kSubTypeBitmap) kind = kKindBitmap;
    else return {};
    id = 0;
    GFontCache* cache = GFontCache::Instance();
    if (!cache) return {};
    if (GRP<GFont> known = cache->Find(record.GetName())) {
        id = known->GetTextFont();
        return known;
    }
    GRP<GFont> font(Create(kind));
    if (!font) return {};
    try {
        GMemoryStream stream(static_cast<const void*>(record.GetData()), record.GetLength(), 1);
        if (!font->OnCreate(stream)) return {};
    } catch (...) {
        return {};  // a damaged record: the half-read font goes with the pointer
    }
    font->SetFontName(record.GetName());
    font->SetKind(static_cast<int32_t>(kind));
    const long newId = cache->GetNextId(false);
    font->GIText::SetFont(newId);
    cache->Insert(newId, font);
    id = newId;
    return font;
}

GRP<GFont> GFont::LoadFromResource(const char* name, long& id) {
    const GResFormat* record = nullptr;
    if (!name) return {};
    // The application's look-up (the bundles) first, then the records
    // registered by name, among them the program's built-in fonts.
    if (!GGetResource(name, &record) || !record) {
        record = nullptr;
        if (!GResIndex::Instance().Find(name, record) || !record) return {};
    }
    return LoadFromResource(*record, id);
}

bool GFont::FindOrCreateSystemFont(const TGFont& description, long& id) {
    id = 0;
    GFontCache* cache = GFontCache::Instance();
    if (!cache) return false;
    if (GRP<GFont> known = cache->Find(description)) {
        id = known->GetTextFont();
        return true;
    }
    GRP<GFont> font(GSystemFont::Create(description));
    if (!font) return false;
    const long newId = cache->GetNextId(true);
    font->GIText::SetFont(newId);
    id = newId;
    return cache->Insert(newId, font);
}

void GFont::ShutdownFonts() { GFontCache::Destroy(); }

// ---- Start-up ----

namespace {

constexpr long kStandardFontEntries = 6;
long gStandardFontIds[kStandardFontEntries] = {};

void RecordStandardFonts(const GStartupFonts& fonts) {
    gStandardFontIds[1] = fonts.system[0];
    gStandardFontIds[2] = fonts.system[1];
    gStandardFontIds[3] = fonts.system[2];
    gStandardFontIds[kStandardBitmapFont] = fonts.bitmap;
    gStandardFontIds[kStandardOutlineFont] = fonts.type1;
}

}  // namespace

long GStandardFontId(long entry) {
    return entry >= 0 && entry < kStandardFontEntries ? gStandardFontIds[entry] : 0;
}

bool GRegisterStartupFonts(GStartupFonts& fonts) {
    RecordStandardFonts(GStartupFonts{});
    if (!GFont::InitFonts()) return false;
    try {
        const TGFont system(9, "geneva");
        TGFont description = system;
        description.words[1] = 1;
        for (long& id : fonts.system) GFont::FindOrCreateSystemFont(description, id);
        GFont::LoadFromResource("arial", fonts.bitmap);
        GFont::LoadFromResource("u004322t", fonts.type1);
    } catch (...) {
        // The remaining fonts are skipped; the defaults are set all the same.
    }
    RecordStandardFonts(fonts);
    GSetStartupDrawingDefaults(fonts.bitmap);
    return true;
}

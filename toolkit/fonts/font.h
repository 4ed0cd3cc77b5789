#pragma once
// The toolkit's abstract font. A font carries its own drawing attributes, so
// it knows its text colour and size, and can measure a string, draw it into
// a port or hand out an operating-system font handle. Bitmap fonts, Type 1
// outline fonts and system fonts derive from it; text attributes name a
// font only by its identifier in the font cache.

#include <cstdint>
#include <string>

#include "toolkit/drawing/attributes.h"
#include "toolkit/drawing/port.h"
#include "toolkit/foundation/ref_counted.h"

class GResFormat;
class GStream;
struct TGFont;

class GFont : public GRefCounted, public GAttribute, public GPortFont {
public:
    static constexpr uint32_t kTag = 0x464F4E54;  // "FONT"
    static constexpr int32_t kVersion = 1;
    static constexpr int32_t kKindType1 = 2;
    static constexpr int32_t kKindBitmap = 4;

    GFont();
    ~GFont() override = default;

    // A new empty Type 1 font (kind 2) or bitmap font (kind 4); null for
    // other kinds.
    static GFont* Create(long kind);

    // Stores the text size, then lets the font react to it.
    void SetSize(float size) override;
    // A font has one colour: text and fill (turned on) take it.
    void SetColor(const GRGB& colour) override;

    virtual void Draw(GPort* port, const GGeoPoint<float>& origin, const char* text) = 0;
    virtual bool GetTextExtend(const char* text, GGeoPoint<float>& extent, float size) = 0;
    virtual long GetOSHandle() { return 0; }
    // Reads the font's data; format errors may also be thrown.
    virtual bool OnCreate(GStream& stream) = 0;
    virtual bool OnResize() = 0;
    virtual float OnLineHeight() const = 0;

    int32_t GetKind() const { return kind_; }
    void SetKind(int32_t kind) { kind_ = kind; }
    const std::string& GetFontName() const { return fontName_; }
    void SetFontName(const std::string& name) { fontName_ = name; }

    // The header every font record starts with: the attribute record, then
    // the tag and version. Reading throws the conditional error on a wrong
    // tag or version.
    void WriteHeader(GStream& stream) const;
    void ReadHeader(GStream& stream);

    // ---- Font registration (the cache lives in font_cache.cpp) ----
    // Installs the cache lookup as the ports' font lookup; true when the
    // cache exists.
    static bool InitFonts();
    static GRP<GFont> FindById(long id);
    // A font from a font resource record, read once and then found by its
    // name; id receives its identifier (0 when loading failed).
    static GRP<GFont> LoadFromResource(const GResFormat& record, long& id);
    static GRP<GFont> LoadFromResource(const char* name, long& id);
    static bool FindOrCreateSystemFont(const TGFont& description, long& id);
    static void ShutdownFonts();

    // What the ports use.
    void ApplyTextColour(const GRGB& colour) override { SetColor(colour); }
    void ApplyTextSize(float size) override { SetSize(size); }
    bool MeasureText(const std::string& text, float size, GGeoPoint<float>& extent) override {
        return GetTextExtend(text.c_str(), extent, size);
    }
    bool HasSystemHandle() const override { return const_cast<GFont*>(this)->GetOSHandle() != 0; }
    void DrawText(GPort& port, const GGeoPoint<float>& origin, const std::string& text) override {
        Draw(&port, origin, text.c_str());
    }
    void ReleaseFont() override { Release(); }

private:
    int32_t kind_ = 0;
    std::string fontName_;
};

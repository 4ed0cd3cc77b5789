#pragma once
// Fonts of the operating system, described by a TGFont record and known by
// their family number. They cannot measure or draw by themselves: the port
// puts their text on screen through its system text.

#include <cstdint>

#include "toolkit/fonts/font.h"

// A font description: size, a style word, three words (the third receives
// the family number when the font is resolved), the name and a last word.
struct TGFont {
    int16_t size = 0;
    int16_t style = 0;
    int32_t words[3] = {0, 0, 0};
    char name[256] = {};
    int32_t last = 0;

    TGFont() = default;
    TGFont(int16_t fontSize, const char* fontName);
};
static_assert(sizeof(TGFont) == 276);

// The platform half: the family number and the record it was made from.
class GPlatformFont {
public:
    virtual ~GPlatformFont() = default;
    // Maps the record's name ("Geneva" when empty) to a family number; false
    // when the name is unknown and is not the system font's.
    virtual bool Resolve(const TGFont& description);
    virtual bool Measure() { return false; }
    virtual void DrawPlatformText() {}

    int16_t GetHandle() const { return handle_; }
    const TGFont& GetDescription() const { return description_; }

private:
    int16_t handle_ = 0;
    TGFont description_;
};

class GSystemFont : public GPlatformFont, public GFont {
public:
    // A resolved system font, or null when the name is not known.
    static GFont* Create(const TGFont& description);

    bool GetTextExtend(const char*, GGeoPoint<float>&, float) override { return false; }
    void Draw(GPort*, const GGeoPoint<float>&, const char*) override {}
    long GetOSHandle() override { return GetHandle(); }
    // Resolves again; the font with a reference, or empty.
    GRP<GFont> Open(const TGFont& description);
    bool OnCreate(GStream&) override { return false; }
    bool OnResize() override { return false; }
    float OnLineHeight() const override { return 0; }
};

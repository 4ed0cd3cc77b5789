#pragma once
// Type 1 outline fonts. A font program, in the binary segment layout of
// font files or the record layout of font resources, is unwrapped and
// decrypted, its font dictionary is read for names and metrics, and every
// charstring of the toolkit's 224 drawable codes (32..255) becomes a glyph
// path. A page draws a few dozen of those glyphs, so the paths are built
// when first asked for; once all are built only the results stay: names,
// metrics and outlines.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/fonts/font.h"
#include "toolkit/fonts/type1_glyph.h"

class GFileRef;
class GType1Reader;

// The Type 1 ciphers: eexec (key 55665) and charstrings (key 4330) share
// the multiplier 52845 and increment 22719. Decrypts in place and returns
// the key reached, so that a run can continue.
constexpr uint16_t kType1EexecKey = 55665;
constexpr uint16_t kType1CharStringKey = 4330;
uint16_t GType1Decrypt(uint8_t* data, size_t length, uint16_t key);

class GFontType1 : public GFont {
public:
    static constexpr int kGlyphCount = 224;  // codes 32..255
    static constexpr int kFirstCode = 32;

    GFontType1();
    ~GFontType1() override;

    void Draw(GPort* port, const GGeoPoint<float>& origin, const char* text) override;
    bool GetTextExtend(const char* text, GGeoPoint<float>& extent, float size) override;
    bool OnCreate(GStream& stream) override;
    bool OnResize() override;
    float OnLineHeight() const override { return lineHeight_ * scale_; }
    virtual bool LoadFromFile(const GFileRef& file);
    void Reset();

    // Reads a font program from bytes as stored in a font resource or file.
    bool ReadProgram(const uint8_t* data, size_t length);

    // ---- What reading leaves ----
    const std::string& GetPostScriptName() const { return fontName_; }
    const std::string& GetFamilyName() const { return familyName_; }
    const std::string& GetVersion() const { return version_; }
    const std::string& GetVendor() const { return vendor_; }
    const std::string& GetMaker() const { return maker_; }
    const std::string& GetFormat() const { return format_; }
    const std::string& GetWeight() const { return weight_; }
    const std::string& GetCopyright() const { return copyright_; }
    const std::string& GetFullName() const { return fullName_; }
    int32_t GetUniqueId() const { return uniqueId_; }
    float GetItalicAngle() const { return italicAngle_; }
    bool IsFixedPitch() const { return fixedPitch_; }
    // Charstrings kept (one per known glyph name) and declared subroutines.
    int GetCharStringCount() const { return charStringCount_; }
    int GetSubrCount() const { return subrCount_; }

    // The glyph for a character code 32..255, built if it was not yet; null
    // for other codes.
    GType1Glyph* GetGlyph(int code);
    bool HasGlyph(int code) const { return code >= kFirstCode && code <= 255 && present_[code - kFirstCode]; }

    struct Metrics {
        float boxLeft = 0;  // |llx|
        float boxTop = 0;   // |ury|
        float capHeight = 0, xHeight = 0, ascender = 0, descender = 0;
        float ascenderLine = 0, ascenderLine16 = 0, xHeightLine = 0, descenderLine = 0, descenderLine16 = 0;
        float ascenderAboveLine = 0, xHeightAboveLine = 0, ascent = 0, descent = 0;
    };
    const Metrics& GetMetrics() const { return metrics_; }
    float GetLineHeight() const { return lineHeight_; }
    float GetScale() const { return scale_; }

private:
    friend class GType1Reader;
    bool ReadWrapped(std::vector<uint8_t> program);
    // What the glyphs not built yet are built from; gone once all are built.
    std::unique_ptr<GType1Reader> glyphSource_;
    void ComputeMetrics(bool dictionaryHasHeights);

    std::string fontName_, familyName_, version_, vendor_, maker_, format_, weight_, copyright_, fullName_;
    int32_t uniqueId_ = 0;
    float italicAngle_ = 0;
    bool fixedPitch_ = false;
    int charStringCount_ = 0;
    int subrCount_ = 0;
    int32_t glyphCount_ = 256;
    int32_t designUnits_[2] = {16384, 16384};
    float scaleWord_ = 1.0f;

    std::array<GType1Glyph, kGlyphCount> glyphs_;
    std::array<bool, kGlyphCount> present_{};
    Metrics metrics_;
    float lineHeight_ = 0;
    float scale_ = 1.0f;
    float inverseScale_ = 1.0f;
};

#pragma once
// A font of pre-rendered glyphs: for each of a set of pixel sizes, a grey
// mask strip holding all glyphs side by side and, per character code, the
// glyph's bearings, width and rectangle in the strip. Text is drawn by
// putting the glyph rectangles in the text colour; codes 128 and above are
// not drawn.

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "toolkit/fonts/font.h"
#include "toolkit/images/image.h"

class GFontBitmap : public GFont {
public:
    static constexpr uint32_t kRecordTag = 0x666E626D;  // "fnbm"
    static constexpr int32_t kRecordVersion = 1;

    struct Glyph {
        float leftBearing = 0;
        float width = 0;
        float rightBearing = 0;
        GGeoRect<float> strip;  // where the glyph sits in the strip image
        float Advance() const { return leftBearing + width + rightBearing; }
    };
    // One pixel size of the font. Copies share the strip.
    struct Size {
        std::array<Glyph, 256> glyphs{};
        std::array<float, 4> metrics{};
        GRP<GImage> strip;
    };

    void Draw(GPort* port, const GGeoPoint<float>& origin, const char* text) override;
    bool GetTextExtend(const char* text, GGeoPoint<float>& extent, float size) override;
    bool OnCreate(GStream& stream) override;
    bool OnResize() override;
    float OnLineHeight() const override { return 0; }

    // The font header and the bitmap record, every size with glyphs 0 to 256.
    void Write(GStream& stream) const;

    std::map<int32_t, Size>& Sizes() { return sizes_; }
    const std::map<int32_t, Size>& Sizes() const { return sizes_; }

private:
    void ReadRecord(GStream& stream);
    // The size to draw or measure at: the rounded size or the nearest
    // smaller one present; null when none has a strip.
    const Size* SizeFor(float size) const;

    std::map<int32_t, Size> sizes_;
    std::vector<int32_t> sortedSizes_;
};

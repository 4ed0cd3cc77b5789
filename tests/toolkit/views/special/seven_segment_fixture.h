#pragma once
// Seven-segment displays made from test-made images: every character has
// a flat colour of its own (and another for its disabled column), so the
// pixel at a digit position tells which character was drawn there. The
// images are cached under names, as the editors' images are, and set by
// name.

#include <string>

#include "toolkit/images/image.h"
#include "toolkit/views/special/seven_segment.h"

namespace segtest {

constexpr GRGB kWhite(255, 255, 255, 255);
constexpr GRGB kFace(255, 20, 24, 28);
constexpr GRGB kPoint(255, 250, 200, 0);
// The tempo readout's size.
constexpr long kWidth = 84, kHeight = 28;
constexpr long kDigitWidth = 8, kDigitHeight = 12;
constexpr long kDecimalWidth = 6, kDecimalHeight = 8;
// Digit positions from the point leftwards; their centres lie on the
// display's centre line, 14.
constexpr float kDigitX[3] = {50, 38, 26};
constexpr float kDigitY = 8;
constexpr float kDecimalX = 66, kDecimalY = 10;
constexpr float kPointX = 61, kPointY = 16;

inline GRGB DigitColour(unsigned char c, long column) {
    return GRGB(255, c, static_cast<uint8_t>(100 + 60 * column), 7);
}
inline GRGB DecimalColour(unsigned char c, long column) {
    return GRGB(255, c, static_cast<uint8_t>(30 + 60 * column), 200);
}

// Two flat tiles side by side (enabled, disabled), framed by the key colour.
inline GRP<GImage> TwoColumnStrip(long tw, long th, GRGB enabled, GRGB disabled) {
    GRP<GImage> strip = GImage::CreateBlank(2 * (tw + 1) + 1, th + 2, kPixelFormatARGB);
    strip->Fill(kImageKeyColour);
    const GRGB looks[2] = {enabled, disabled};
    for (long column = 0; column < 2; ++column)
        for (long y = 0; y < th; ++y)
            for (long x = 0; x < tw; ++x)
                strip->SetPixel(column * (tw + 1) + 1 + x, 1 + y, looks[column], GMode(kModeSrc, 255));
    strip->SetTileGrid(2, 1, tw, th);
    return strip;
}

inline GRP<GImage> Flat(long width, long height, GRGB colour) {
    GRP<GImage> image = GImage::CreateBlank(width, height, kPixelFormatARGB);
    image->Fill(colour);
    return image;
}

// Caches the image under the name (once per process) and answers the name.
inline std::string Cached(const std::string& name, const GRP<GImage>& image) {
    if (!GImage::HasCachedImage(name)) {
        image->SetName(name);
        GImage::AddToCache(image);
    }
    return name;
}

// ---- Glyphs: the same characters as lit segments, for pictures a person
// reads. Segment b (upper right) is lit for every digit but 5 and 6.

constexpr GRGB kUnlit(255, 34, 38, 44);
inline GRGB GlyphColour(unsigned char c, long column) {
    return GRGB(255, c, static_cast<uint8_t>(230 - 120 * column), 80);
}

// The segments a to g of a character, as bits 0 to 6.
inline unsigned SegmentsOf(unsigned char c) {
    static const unsigned digits[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    if (c >= '0' && c <= '9') return digits[c - '0'];
    return c == '-' ? 0x40 : 0;
}

inline bool InSegment(unsigned segments, long x, long y, long w, long h) {
    const long t = w >= 8 ? 2 : 1, mid = h / 2;
    const bool top = y < t, bottom = y >= h - t, middle = y >= mid - t / 2 && y < mid - t / 2 + t;
    const bool left = x < t, right = x >= w - t, across = x >= 1 && x < w - 1;
    const bool upper = y >= 1 && y < mid, lower = y >= mid && y < h - 1;
    return ((segments & 0x01) && top && across) || ((segments & 0x02) && right && upper) ||
           ((segments & 0x04) && right && lower) || ((segments & 0x08) && bottom && across) ||
           ((segments & 0x10) && left && lower) || ((segments & 0x20) && left && upper) ||
           ((segments & 0x40) && middle && across);
}

// Two tiles (enabled, disabled) of the character's lit segments.
inline GRP<GImage> GlyphStrip(unsigned char c, long tw, long th) {
    GRP<GImage> strip = GImage::CreateBlank(2 * (tw + 1) + 1, th + 2, kPixelFormatARGB);
    strip->Fill(kImageKeyColour);
    for (long column = 0; column < 2; ++column)
        for (long y = 0; y < th; ++y)
            for (long x = 0; x < tw; ++x)
                strip->SetPixel(column * (tw + 1) + 1 + x, 1 + y,
                                InSegment(SegmentsOf(c), x, y, tw, th) ? GlyphColour(c, column) : kUnlit,
                                GMode(kModeSrc, 255));
    strip->SetTileGrid(2, 1, tw, th);
    return strip;
}

inline const char* kCharacters = "-0123456789";

// The images of the tempo readout: face, digits, decimals and the point.
// Flat tiles, or glyphs of lit segments.
inline void SetTempoImages(GEdit7Segment& display, bool withDecimalImages = true, bool glyphs = false) {
    display.SetImage(GEdit7Segment::kFaceImage, Flat(kWidth, kHeight, kFace), 0);
    for (const char* p = kCharacters; *p; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        const std::string kind = glyphs ? "seg_glyph_" : "seg_";
        display.SetDigitImage(
            c, Cached(kind + "digit_" + std::string(1, *p),
                      glyphs ? GlyphStrip(c, kDigitWidth, kDigitHeight)
                             : TwoColumnStrip(kDigitWidth, kDigitHeight, DigitColour(c, 0), DigitColour(c, 1)))
                   .c_str());
        if (withDecimalImages)
            display.SetDecimalImage(
                c, Cached(kind + "decimal_" + std::string(1, *p),
                          glyphs ? GlyphStrip(c, kDecimalWidth, kDecimalHeight)
                                 : TwoColumnStrip(kDecimalWidth, kDecimalHeight, DecimalColour(c, 0),
                                                  DecimalColour(c, 1)))
                       .c_str());
    }
    display.SetPointImage(Cached("seg_point", Flat(2, 2, kPoint)).c_str(), {kPointX, kPointY});
}

inline void AddTempoPositions(GEdit7Segment& display, float digitSensitivity = 1.0f,
                              float decimalSensitivity = 0.25f) {
    for (float x : kDigitX) display.AddDigitPosition({x, kDigitY}, digitSensitivity);
    display.AddDecimalPosition({kDecimalX, kDecimalY}, decimalSensitivity);
}

}  // namespace segtest

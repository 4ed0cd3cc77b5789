#pragma once
// One toolkit pixel or colour: four bytes in memory order alpha, red, green,
// blue. Grey images hold one byte per pixel instead. The integer HLS
// conversions and the grey value live here because the blend modes and the
// colour functions both build on them.

#include <cstdint>

struct GRGB {
    uint8_t a = 0;
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;

    constexpr GRGB() = default;
    constexpr GRGB(uint8_t alpha, uint8_t red, uint8_t green, uint8_t blue) : a(alpha), r(red), g(green), b(blue) {}

    constexpr bool operator==(const GRGB&) const = default;

    // Red, green and blue each lowered (raised) by amount, stopping at 0
    // (255); the alpha stays. A negative amount also stays within 0..255.
    GRGB Darker(long amount) const;
    GRGB Brighter(long amount) const;

    // Colour component k: 0 red, 1 green, 2 blue.
    uint8_t& Component(int k) { return k == 0 ? r : (k == 1 ? g : b); }
    uint8_t Component(int k) const { return k == 0 ? r : (k == 1 ? g : b); }

    // (299 R + 587 G + 114 B) / 1000.
    static int Luma(const GRGB& c) { return (299 * c.r + 587 * c.g + 114 * c.b) / 1000; }

    // Integer HLS: hue 0..359, lightness and saturation 0..255.
    static void ToHLS(const GRGB& c, int& hue, int& lightness, int& saturation);
    static GRGB FromHLS(int hue, int saturation, int lightness);

    // ---- Colour models on float triples and on the 255 scale ----
    static void RGBToHLSFloat(float r, float g, float b, float& hue, float& saturation, float& lightness);
    static void HLSToRGBFloat(float hue, float saturation, float lightness, float& r, float& g, float& b);
    static float HueComponentFloat(float m1, float m2, float hue);
    static void HLSFloatToBytes(GRGB& out, float hue, float saturation, float lightness);
    static void ToHLSBytes(const uint8_t* argb, int& hue, int& saturation, int& lightness);
    static void FromHLSInto(GRGB& out, int hue, int saturation, int lightness);
    static GRGB AdjustHLS(const GRGB& c, int hueShift, int saturationPerMille, int lightnessShift);
    static GRGB MixHLS(float t, const GRGB& a, const GRGB& b);
    static GRGB MixWeighted(int weight, const GRGB& a, const GRGB& b);
    static GRGB AddClamped(const GRGB& c, int n);
    static GRGB SubtractClamped(const GRGB& c, int n);
    static GRGB MultiplyClamped(const GRGB& c, int n);
    static GRGB Divide(const GRGB& c, int n);
    static int Distance(const GRGB& a, const GRGB& b);
    static int DistanceSquared(const GRGB& a, const GRGB& b);
    static void Clamp01(float* rgb);
    static float Max3(float a, float b, float c);
    static void NormalizeFloat(float* rgb);
    // In place: (r, g, b) becomes (hue, lightness, saturation) and back.
    static void RGBToHLS255(int& r, int& g, int& b);
    static void HLS255ToRGB(int& hue, int& lightness, int& saturation);
    static int HueComponent255(double m1, double m2, double hue);
    // In place: (r, g, b) becomes (hue, saturation, value) and back.
    static void RGBToHSV255(int& r, int& g, int& b);
    static void HSV255ToRGB(int& hue, int& saturation, int& value);
};

// Every byte (alpha, red, green, blue) rounded from a + (b - a) t.
GRGB GMixRGBA(float t, const GRGB& a, const GRGB& b);

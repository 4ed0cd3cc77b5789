#pragma once
// Blend modes: every pixel the toolkit writes goes through one. A GMode names
// the mode, the opacity, the channels written and, for two modes, extra data;
// the functions here combine a destination pixel with a source pixel in 8-bit
// integer arithmetic with fixed rounding, one pixel or one row at a time.

#include <cstdint>

#include "toolkit/images/rgb.h"

struct GMode;

struct GModeCallbackRecord {
    const GMode* mode = nullptr;
    int32_t kind = 0;  // 1 begin of a drawing, 2 begin of a row, 3 one pixel
    void* out = nullptr;
    const void* dst = nullptr;
    const void* src = nullptr;
    int32_t first = 0;
    int32_t second = 0;
};

using GModeCallback = void (*)(void* userData, GModeCallbackRecord* record);

enum GModeNumber : uint32_t {
    kModeSet = 0, kModeSrc, kModeSrcOver, kModeDstOver, kModeSrcIn, kModeDstIn, kModeNormal, kModeDstOut,
    kModeMultiply, kModeScreen, kModeOverlay, kModeAddition, kModeSubtraction, kModeDifference, kModeDarken,
    kModeLighten, kModeSoftLight, kModeHardLight, kModeUnused18, kModeUnused19, kModeHue, kModeSaturation,
    kModeValue, kModeColor, kModeUserColor, kModeNot, kModeOr, kModeXor, kModeHighlight, kModeSelect,
    kModeSelect2, kModeCallback, kModeJitter, kModeDissolve, kModeCount
};

enum GModeChannels : uint8_t { kChannelsColour = 7, kChannelsAlpha = 8, kChannelsAll = 15 };

struct GModeRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct GMode {
    uint32_t mode = kModeSrcOver;
    uint8_t jitter = 0;
    uint8_t reserved = 0;
    uint8_t opacity = 255;
    uint8_t channels = kChannelsAll;
    GModeCallback callback = nullptr;
    void* userData = nullptr;

    GMode();
    GMode(uint32_t modeNumber, uint8_t opacityValue);
    GMode(uint32_t modeNumber, uint8_t channelMask, uint8_t opacityValue);

    // False for modes that draw nothing (18, 19, 24); reseeds Dissolve from
    // the rectangle's corner so that a drawing repeats its pattern.
    bool Begin(const GModeRect& rect) const;
    void BeginRow(int32_t count, int32_t row) const;
    void EndRow() const {}
};

// The shared tables, seeded the first time any GMode is built.
struct GModeTables {
    int32_t dissolveSeeds[4096];
    int32_t jitterPerm[1024];
    double jitterThreshold[1024];
    double jitterOffset[1024];
};
const GModeTables& GGetModeTables();

// Pixel dispatchers. x and y reach only Jitter and Callback.
void BlendPixel(const GMode& mode, GRGB* out, const GRGB* dst, const GRGB* src, int x = 0, int y = 0);
void BlendGrayToRgbaPixel(const GMode& mode, GRGB* out, const GRGB* dst, const uint8_t* src, int x = 0, int y = 0);
void BlendRgbaToGrayPixel(const GMode& mode, uint8_t* out, const uint8_t* dst, const GRGB* src, int x = 0, int y = 0);
void BlendGrayPixel(const GMode& mode, uint8_t* out, const uint8_t* dst, const uint8_t* src, int x = 0, int y = 0);

// Row forms: the mode is decided once per row, then each pixel is computed
// exactly as the pixel dispatcher would compute it at x = 0..count-1.
void CompositeRgbaRow(const GMode& mode, GRGB* out, const GRGB* dst, const GRGB* src, int count, int y);
void CompositeGrayToRgbaRow(const GMode& mode, GRGB* out, const GRGB* dst, const uint8_t* src, int count, int y);
void CompositeRgbaToGrayRow(const GMode& mode, uint8_t* out, const uint8_t* dst, const GRGB* src, int count, int y);
void CompositeGrayRow(const GMode& mode, uint8_t* out, const uint8_t* dst, const uint8_t* src, int count, int y);

// The per-mode functions, named by the mode's stem and the pixel layout:
// _RGB writes red, green and blue, _RGBA all four bytes, _A only alpha. The
// opacity argument takes the place of the mode's own; the row forms take
// the pixel count after it and compute what the pixel form computes.
#define G_BLEND_MODE_FUNCTIONS(Stem)                                                                          \
    void Stem##_RGB(const GMode& mode, GRGB* out, const GRGB* dst, const GRGB* src, int opacity);             \
    void Stem##_RGBA(const GMode& mode, GRGB* out, const GRGB* dst, const GRGB* src, int opacity);            \
    void Stem##_A(const GMode& mode, GRGB* out, const GRGB* dst, const GRGB* src, int opacity);               \
    void Stem##_RGB(const GMode& mode, GRGB* out, const GRGB* dst, const GRGB* src, int opacity, int count);  \
    void Stem##_RGBA(const GMode& mode, GRGB* out, const GRGB* dst, const GRGB* src, int opacity, int count); \
    void Stem##_A(const GMode& mode, GRGB* out, const GRGB* dst, const GRGB* src, int opacity, int count);
#define G_BLEND_MODE_STEMS(X)                                                                             \
    X(Normal, kModeNormal) X(Src, kModeSrc) X(SrcOver, kModeSrcOver) X(DstOver, kModeDstOver)             \
    X(SrcIn, kModeSrcIn) X(DstIn, kModeDstIn) X(DstOut, kModeDstOut) X(Multiply, kModeMultiply)          \
    X(Screen, kModeScreen) X(Overlay, kModeOverlay) X(Addition, kModeAddition)                           \
    X(Subtraction, kModeSubtraction) X(Difference, kModeDifference) X(Darken, kModeDarken)               \
    X(Lighten, kModeLighten) X(SoftLight, kModeSoftLight) X(HardLight, kModeHardLight) X(Hue, kModeHue)  \
    X(Saturation, kModeSaturation) X(Value, kModeValue) X(Color, kModeColor) X(UserColor, kModeUserColor) \
    X(Not, kModeNot) X(Or, kModeOr) X(Select, kModeSelect) X(Select2, kModeSelect2)                      \
    X(Dissolve, kModeDissolve)
#define G_DECLARE_STEM(Stem, Number) G_BLEND_MODE_FUNCTIONS(Stem)
G_BLEND_MODE_STEMS(G_DECLARE_STEM)
#undef G_DECLARE_STEM

void Jitter_RGB(const GMode& mode, GRGB* out, const GRGB* dst, const GRGB* src, int opacity, int x, int y);
void Jitter_RGBA(const GMode& mode, GRGB* out, const GRGB* dst, const GRGB* src, int opacity, int x, int y);
void Jitter_A(const GMode& mode, GRGB* out, const GRGB* dst, const GRGB* src, int opacity, int x, int y);
// Row forms: the first count is not read; x is the index within the row.
void Jitter_RGB(const GMode& mode, GRGB* out, const GRGB* dst, const GRGB* src, int opacity, int unused, int y,
                int count);
void Jitter_RGBA(const GMode& mode, GRGB* out, const GRGB* dst, const GRGB* src, int opacity, int unused, int y,
                 int count);
void Jitter_A(const GMode& mode, GRGB* out, const GRGB* dst, const GRGB* src, int opacity, int unused, int y,
              int count);

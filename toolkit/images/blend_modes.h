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

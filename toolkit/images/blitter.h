#pragma once
// How one image draws into another: the blitter clips the source and the
// destination areas, then walks the rows and hands each to the row
// compositor of the pixel layouts involved, under the source's fill mode.
// Grey mask images paint their key colour with the mask as coverage.

#include <cstdint>

#include "toolkit/drawing/geometry.h"
#include "toolkit/foundation/ref_counted.h"
#include "toolkit/images/blend_modes.h"

class GImage;

// Everything a row walk needs, worked out once per blit.
struct TBltInfo {
    GImage* destination = nullptr;
    GImage* source = nullptr;
    GMode mode;
    uint8_t* destinationPixel = nullptr;
    const uint8_t* sourcePixel = nullptr;
    int32_t destinationStep = 0;  // negative for bottom-up images
    int32_t sourceStep = 0;
    GGeoRect<long> sourceRect;
    GGeoRect<long> destinationRect;
    GRGB colour;  // the source's key colour

    TBltInfo() = default;
};

class GBlitterBase : public GRefCounted {
public:
    // Computes what would be drawn of the source at its position; the base
    // draws nothing.
    virtual void Draw(GImage* destination, GImage* source);
    // An area of the size rectangle's width and height, read from the
    // source's origin, drawn at (x, y).
    virtual bool BlitImage(GImage* destination, GImage* source, long x, long y, const GGeoRect<long>& size);
    // The source rectangle (sx, sy, w, h) drawn with its corner at (x, y).
    virtual bool BlitRect(GImage* destination, GImage* source, long x, long y, long sx, long sy, long w, long h);
};

class GBlitter : public GBlitterBase {
public:
    static GRP<GBlitterBase> Create();

    void Draw(GImage* destination, GImage* source) override;
    bool BlitImage(GImage* destination, GImage* source, long x, long y, const GGeoRect<long>& size) override;
    bool BlitRect(GImage* destination, GImage* source, long x, long y, long sx, long sy, long w,
                  long h) override;
    // BlitRect as a source drawn in Src at full opacity over all four
    // channels draws it between two colour images, whatever the source's
    // own fill mode: its bytes as they are, without setting up the mode.
    // False, with nothing drawn, where the area is empty or the images are
    // not such a pair.
    static bool CopyRect(GImage* destination, GImage* source, long x, long y, long sx, long sy, long w, long h);
};

// A drawing position as whole pixels, truncated; far-off or undefined
// positions are held to a range that no image reaches and no sum overflows.
long GWholePixel(float value);


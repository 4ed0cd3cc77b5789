#pragma once
// What a drawable needs of the port it draws into: the port's current
// attributes to take its own, lines, single fill pixels, and images handed
// over whole. The port implements it; the drawables and images, which sit
// below the drawing code, draw through this alone. Every operation is pure,
// so that the class's type information comes with this header and the
// targets below the drawing code do not link it.

#include "toolkit/drawing/attributes.h"
#include "toolkit/drawing/geometry.h"

class GImage;
class GPort;

class GDrawablePort : public GAttribute {
public:
    virtual void DrawLine(const GGeoPoint<float>& a, const GGeoPoint<float>& b, bool antialias) = 0;
    virtual void PutFillPixel(long x, long y, const GRGB* colour) = 0;
    // An image at its own position, scaled by factor where the port can.
    virtual void DrawDrawable(GImage* image, float factor) = 0;
    // The whole port, for drawing code above the drawables.
    virtual GPort* GetPort() = 0;

protected:
    GDrawablePort() = default;
    GDrawablePort(const GDrawablePort&) = default;
    GDrawablePort& operator=(const GDrawablePort&) = default;
    ~GDrawablePort() override = default;
};

#pragma once
// What the effect-slider tests share: a root on a recording host over a
// flat face, flat-coloured pictures with an optional see-through corner,
// and the source-over mix a drawn line of reduced alpha shows on the face.

#include <cmath>

#include "tests/toolkit/views/controls/slider_fixture.h"
#include "toolkit/images/image.h"

namespace fxslidertest {

using namespace striptest;
using Point = GGeoPoint<float>;
using HotSpot = GControl::GHotSpot;

inline GView::TInfo Frame(long id, long left, long top, long width, long height) {
    GView::TInfo info;
    info.Set(id, left, top, width, height, true, true, false, false, false, false);
    return info;
}

// A flat picture whose top-left pixel has the given alpha, so that a test
// can press on a pixel just below or at the grab threshold.
inline GRP<GImage> WithCorner(long width, long height, const GRGB& colour, uint8_t cornerAlpha) {
    GRP<GImage> image = Plain(width, height, colour);
    GRGB corner = colour;
    corner.a = cornerAlpha;
    image->SetPixel(0, 0, corner, GMode(kModeSrc, 255));
    return image;
}

// What a colour of that alpha drawn source-over leaves on an opaque face.
inline GRGB Over(const GRGB& colour, const GRGB& face) {
    const double a = colour.a / 255.0;
    auto mix = [a](uint8_t top, uint8_t under) {
        return static_cast<uint8_t>(std::lround(top * a + under * (1 - a)));
    };
    return GRGB(255, mix(colour.r, face.r), mix(colour.g, face.g), mix(colour.b, face.b));
}

inline bool Near(const GRGB& a, const GRGB& b, int tolerance = 2) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// A slider in a root of 300 x 200 over the face; pixels are read in the
// slider's own coordinates (its frame starts at (10, 10)).
struct SliderRoot : RootFixture {
    static constexpr long kLeft = 10, kTop = 10;
    SliderRoot() { new CFace(&root, 9, GGeoRect<float>(0, 0, 300, 200)); }
    GRGB At(long x, long y) const { return ScreenPixel(kLeft + x, kTop + y); }
    void PressAt(float x, float y, platform::appkit::Modifiers keys = {}) { Press(kLeft + x, kTop + y, keys); }
    void DragTo(float x, float y, platform::appkit::Modifiers keys = {}) { Drag(kLeft + x, kTop + y, keys); }
    void ReleaseAt(float x, float y) { Release(kLeft + x, kTop + y); }
};

}  // namespace fxslidertest

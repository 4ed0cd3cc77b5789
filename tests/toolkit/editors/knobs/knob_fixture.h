#pragma once
// What the knob tests share: a knob at (150, 10) of a root on a recording
// host over a flat face, 100 x 100, round local (50, 50). Its thumb is a
// strip of four flat-coloured 12 x 12 tiles centred on the thumb position
// and its arc images are flat rings, so a pixel of the screen tells which
// tile and which part of which arc was drawn.

#include <cmath>

#include "tests/toolkit/views/controls/slider_fixture.h"
#include "tests/toolkit/views/controls/strip_controls.h"
#include "toolkit/images/image.h"

namespace knobtest {

using namespace striptest;
using Point = GGeoPoint<float>;

constexpr GRGB kCaps[] = {GRGB(255, 200, 0, 0), GRGB(255, 0, 200, 0), GRGB(255, 0, 0, 200), GRGB(255, 200, 0, 200)};
constexpr GRGB kArc(255, 0, 250, 250);
constexpr GRGB kArc2(255, 250, 250, 0);
constexpr long kLeft = 150, kTop = 10;
const Point kCentre{50, 50};

inline GView::TInfo Frame(long id, long left, long top, long width, long height) {
    GView::TInfo info;
    info.Set(id, left, top, width, height, true, true, false, false, false, false);
    return info;
}

inline GRP<GImage> Caps() { return MakeStrip(12, 12, {kCaps[0], kCaps[1], kCaps[2], kCaps[3]}); }

// A 100 x 100 picture, opaque between the two radii round the centre and
// clear elsewhere: an arc image as the artwork draws it.
inline GRP<GImage> Ring(float inner, float outer, const GRGB& colour) {
    GRP<GImage> image = GImage::CreateBlank(100, 100, kPixelFormatARGB);
    image->Fill(GRGB(0, 0, 0, 0));
    const GMode copy(kModeSrc, 255);
    for (long y = 0; y < 100; ++y)
        for (long x = 0; x < 100; ++x) {
            const float d = std::hypot(x + 0.5f - kCentre.x, y + 0.5f - kCentre.y);
            if (d >= inner && d <= outer) image->SetPixel(x, y, colour, copy);
        }
    return image;
}

// The local point at a distance and an angle from the centre (0 right, 90 up).
inline Point Polar(float radius, float degrees) {
    const float a = degrees * 3.14159265f / 180.0f;
    return {kCentre.x + radius * std::cos(a), kCentre.y - radius * std::sin(a)};
}

struct KnobRoot : RootFixture {
    KnobRoot() { new CFace(&root, 9, GGeoRect<float>(0, 0, 300, 200)); }
    // The screen pixel at a distance and an angle from the knob's centre.
    GRGB PixelAt(float radius, float degrees) const {
        const Point p = Polar(radius, degrees);
        return ScreenPixel(kLeft + std::lround(p.x), kTop + std::lround(p.y));
    }
    void PressLocal(const Point& p, platform::appkit::Modifiers keys = keys::kNone) {
        Press(kLeft + p.x, kTop + p.y, keys);
    }
    void DragLocal(const Point& p, platform::appkit::Modifiers keys = keys::kNone) {
        Drag(kLeft + p.x, kTop + p.y, keys);
    }
    void ReleaseLocal(const Point& p) { Release(kLeft + p.x, kTop + p.y); }
};

}  // namespace knobtest

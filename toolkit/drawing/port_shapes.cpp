// Curved and shaded outlines of the drawing port: midpoint ellipses, frames
// with rounded corners, the two-pass shaded frames and the shaded lines.

#include <cmath>

#include "toolkit/drawing/port.h"

namespace {

constexpr GRGB kWhite(255, 255, 255, 255);
constexpr GRGB kGrey(255, 128, 128, 128);
constexpr GRGB kLightGrey(255, 192, 192, 192);

// The midpoint walk over one quadrant of an ellipse with radii a and b,
// without its two axis points: region one from x = 1 while the slope is
// shallow, then region two down to y = 1. d1 is the decision value of
// region one at (0, b).
template <typename Plot>
void MidpointQuadrant(double a, double b, double d1, Plot plot) {
    const double a2 = a * a, b2 = b * b;
    double x = 0, y = b;
    while ((y - 0.5) * a2 > (x + 1) * b2) {
        if (d1 < 0) {
            d1 += b2 * (2 * x + 3);
        } else {
            d1 += b2 * (2 * x + 3) + a2 * (-2 * y + 2);
            y -= 1;
        }
        x += 1;
        plot(static_cast<long>(x), static_cast<long>(y));
    }
    double d2 = b2 * (x + 0.5) * (x + 0.5) + a2 * (y - 1) * (y - 1) - a2 * b2;
    while (y > 1) {
        if (d2 < 0) {
            d2 += b2 * (2 * x + 2) + a2 * (-2 * y + 3);
            x += 1;
        } else {
            d2 += a2 * (-2 * y + 3);
        }
        y -= 1;
        plot(static_cast<long>(x), static_cast<long>(y));
    }
}

GGeoRect<long> Truncated(const GGeoRect<float>& r) {
    return {static_cast<long>(r.left), static_cast<long>(r.top), static_cast<long>(r.right),
            static_cast<long>(r.bottom)};
}

}  // namespace

void GPort::DrawEllipse(const GGeoPoint<float>& centre, long rx, long ry) {
    const long cx = static_cast<long>(centre.x), cy = static_cast<long>(centre.y);
    PutOutlinePixel(cx, cy - ry);
    PutOutlinePixel(cx, cy + ry);
    PutOutlinePixel(cx - rx, cy);
    PutOutlinePixel(cx + rx, cy);
    const double a = static_cast<double>(rx), b = static_cast<double>(ry);
    MidpointQuadrant(a, b, b * b + (0.25 - b) * a * a, [&](long x, long y) {
        PutOutlinePixel(cx + x, cy + y);
        PutOutlinePixel(cx - x, cy + y);
        PutOutlinePixel(cx + x, cy - y);
        PutOutlinePixel(cx - x, cy - y);
    });
}

// Corners are circles of radius rx placed ry inside the rectangle.
void GPort::FrameRoundRect(const GGeoRect<float>& rect, float rxf, float ryf) {
    const GGeoRect<long> r = Truncated(rect);
    const GRP<GGradient> gradient = GetLineGradient();
    if (gradient && !gradient->Prepare(r)) return;
    const long rx = static_cast<long>(rxf), ry = static_cast<long>(ryf);
    const long x0 = r.left, y0 = r.top, x1 = r.right - 1, y1 = r.bottom - 1;
    DrawLine(static_cast<float>(x0 + rx), y0, static_cast<float>(x1 - rx), y0, false);
    DrawLine(static_cast<float>(x0 + rx), y1, static_cast<float>(x1 - rx), y1, false);
    DrawLine(x0, static_cast<float>(y0 + ry), x0, static_cast<float>(y1 - ry), false);
    DrawLine(x1, static_cast<float>(y0 + ry), x1, static_cast<float>(y1 - ry), false);
    const double radius = static_cast<double>(rx);
    const long left = x0 + rx, right = x1 - rx, top = y0 + ry, bottom = y1 - ry;
    MidpointQuadrant(radius, radius, radius * radius / 4 - radius * radius * radius, [&](long x, long y) {
        PutOutlinePixel(left - x, top - y);
        PutOutlinePixel(right + x, top - y);
        PutOutlinePixel(left - x, bottom + y);
        PutOutlinePixel(right + x, bottom + y);
    });
    if (gradient) gradient->Finish(r);
}

// Draws the shape once inside the rectangle in the first mode, then once
// moved by one pixel in the second at a lower opacity, both with a grey
// diagonal gradient. The gradient and the second mode stay on the port.
void GPort::ShadedFrame(const GGeoRect<float>& rect, uint32_t firstMode, uint32_t secondMode, bool round, float rx,
                        float ry) {
    GRP<GGradient> gradient = GGradient::Create();
    if (!gradient) return;
    gradient->SetStop(kLightGrey, 0, 0);
    gradient->SetStop(kGrey, 1, 1);
    gradient->SetType(kGradientDiagonal);
    gradient->SetOption(0);
    gradient->SetInterpolation(0);
    GILine::SetGradient(gradient);

    const GGeoRect<float> inner(rect.left, rect.top, rect.right - 1, rect.bottom - 1);
    const GGeoRect<float> moved(inner.left + 1, inner.top + 1, inner.right + 1, inner.bottom + 1);
    GILine::SetMode(GMode(firstMode, kChannelsAll, 255));
    if (round) FrameRoundRect(inner, rx, ry);
    else FrameRect(inner);
    GILine::SetMode(GMode(secondMode, kChannelsAll, 200));
    if (round) FrameRoundRect(moved, rx, ry);
    else FrameRect(moved);
    if (!round) return;
    const GGeoRect<long> m = Truncated(moved);
    PutLinePixel(m.left + 1, m.top, &kGrey);
    PutLinePixel(m.left, m.top + 1, &kGrey);
    PutLinePixel(m.right - 3, m.bottom - 2, &kGrey);
    PutLinePixel(m.right - 2, m.bottom - 3, &kGrey);
}

void GPort::FrameRectDarkLight(const GGeoRect<float>& rect) {
    ShadedFrame(rect, kModeMultiply, kModeScreen, false, 0, 0);
}
void GPort::FrameRectLightDark(const GGeoRect<float>& rect) {
    ShadedFrame(rect, kModeScreen, kModeMultiply, false, 0, 0);
}
void GPort::FrameRoundRectDarkLight(const GGeoRect<float>& rect, float rx, float ry) {
    ShadedFrame(rect, kModeMultiply, kModeScreen, true, rx, ry);
}
void GPort::FrameRoundRectLightDark(const GGeoRect<float>& rect, float rx, float ry) {
    ShadedFrame(rect, kModeScreen, kModeMultiply, true, rx, ry);
}

// Two rows at opacity 200 over whatever is there; the fill colour and mode
// come back afterwards through the setters, which leaves fill on.
void GPort::ShadedLine(long x0, long x1, long y, const GRGB& upper, const GRGB& lower) {
    const GRGB colour = GetFillColor();
    const GMode mode = GetFillMode();
    GIFill::SetMode(GMode(kModeSrcOver, kChannelsAll, 200));
    GIFill::SetColor(upper);
    FillHLine(x0, x1, y);
    GIFill::SetColor(lower);
    FillHLine(x0, x1, y + 1);
    GIFill::SetColor(colour);
    GIFill::SetMode(mode);
}

void GPort::DrawHLineLightDark(long x0, long x1, long y) { ShadedLine(x0, x1, y, kWhite, kGrey); }
void GPort::DrawHLineDarkLight(long x0, long x1, long y) { ShadedLine(x0, x1, y, kGrey, kWhite); }

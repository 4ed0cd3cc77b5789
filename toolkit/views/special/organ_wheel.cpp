#include "toolkit/views/special/organ_wheel.h"

#include <algorithm>

#include "toolkit/drawing/port.h"
#include "toolkit/views/special/recolour_images.h"

namespace {

constexpr GRGB kTickShade(210, 32, 32, 64), kTickLight(210, 255, 255, 255);
constexpr uint32_t kTickMode = 17;

GGeoRect<long> Span(float a, float b, bool alongX, long width, long height) {
    const long from = static_cast<long>(std::floor(std::min(a, b))), to = static_cast<long>(std::ceil(std::max(a, b)));
    return alongX ? GGeoRect<long>(from, 0, to, height) : GGeoRect<long>(0, from, width, to);
}

}  // namespace

GMPL5Wheel::GMPL5Wheel(GView* parent, const TInfo& info, long senderId) : GSliderLinear(parent, info, senderId, 1) {}

GControl::GHotSpot GMPL5Wheel::HitTestHotSpot(const Point& point) {
    SetToolTipOffset(15, -15);
    const float width = GetFrame().Width(), height = GetFrame().Height();
    if (point.x < 0 || point.y < 0 || point.x >= width || point.y >= height) return {0, 0};
    const GGeoPoint<float> value = GetValuePos(0);
    SetDragOffset({point.x - value.x, point.y - value.y});
    return {1, 0};
}

void GMPL5Wheel::Draw(GPort* port) {
    GRP<GImage> canvas = CreateBackgroundImage();
    if (port == nullptr || !canvas) return;
    DrawWheelParts(canvas);
    DrawTick(canvas);
    canvas->SetPosition(0, 0);
    canvas->DrawInPort(port);
}

// Image 2 between the origin and the value, image 3 beyond the value.
void GMPL5Wheel::DrawWheelParts(const GRP<GImage>& canvas) {
    const long w = canvas->GetWidth(), h = canvas->GetHeight();
    const GGeoPoint<float> v = GetValuePos(0), t = GetOriginPos(0);
    const bool horizontal = IsHorizontalAt(0);
    canvas->ClipToImage(horizontal ? Span(v.x, t.x, true, w, h) : Span(t.y + 1, v.y, false, w, h));
    DrawImage(canvas, {0, 0}, 2);
    canvas->ClipToImage(horizontal ? Span(v.x, static_cast<float>(w), true, w, h) : Span(0, v.y, false, w, h));
    DrawImage(canvas, {0, 0}, 3);
    canvas->ClipToImage({0, 0, w, h});
}

// A shade, then a light line half a pixel further, across the track.
void GMPL5Wheel::DrawTick(const GRP<GImage>& canvas) {
    GRP<GPort> port = GPort::CreateForImage(canvas);
    if (!port) return;
    const GGeoPoint<float> v = GetValuePos(0), o = GetThumbOffset(0);
    const GGeoPoint<float> m(v.x - o.x, v.y - o.y);
    const bool horizontal = IsHorizontalAt(0);
    port->GILine::SetMode(GMode(kTickMode, 255));
    port->GILine::SetWidth(1);
    for (int pass = 0; pass < 2; ++pass) {
        const float shift = 0.5f * static_cast<float>(pass);
        const GGeoPoint<float> from(m.x + shift, m.y + shift);
        const GGeoPoint<float> to = horizontal ? GGeoPoint<float>(from.x, from.y + kTickLength)
                                               : GGeoPoint<float>(from.x + kTickLength, from.y);
        port->GILine::SetColor(pass == 0 ? kTickShade : kTickLight);
        port->DrawLine(from, to, true);
    }
}

void GMPL5Wheel::HandleStyleChanged(long style, long tag) { RecolourImages(*this, 0, 4, style, tag); }

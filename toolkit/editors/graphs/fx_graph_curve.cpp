#include "toolkit/editors/graphs/fx_graph_curve.h"

#include <new>

#include "toolkit/drawing/port.h"
#include "toolkit/editors/graphs/fx_graph_composition.h"
#include "toolkit/views/special/fx_graph_gradient_background.h"

namespace {

constexpr GRGB kOpaqueBlack(255, 0, 0, 0);
constexpr uint8_t kFillOpacity = 128;
constexpr uint8_t kStrongFillOpacity = 196;
constexpr uint8_t kLineOpacity = 255;

}  // namespace

GFXGraphCurve::GFXGraphCurve(GView* parent, const TInfo& info, long senderId)
    : GControl(parent, info, senderId, 0, 0, 0, 1), graphRect_(GetBounds()) {
    for (Curve& curve : curves_) curve.origin = BoundsCentre();
}

GGeoPoint<float> GFXGraphCurve::BoundsCentre() const {
    const Rect bounds = GetBounds();
    return Point((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2);
}

void GFXGraphCurve::SetGraphRect(const Rect& r) { graphRect_ = GetBounds() & r; }

void GFXGraphCurve::SetCurve(const long* values, long count, long slot) {
    if (!IsSlot(slot) || count < 0 || (count > 0 && values == nullptr)) return;
    Curve& curve = curves_[slot];
    if (count != curve.count) {
        curve.values.reset();
        curve.count = 0;
        if (count == 0) return;
        curve.values.reset(new (std::nothrow) int32_t[static_cast<size_t>(count)]);
        if (!curve.values) return;  // the slot stays empty
        curve.count = count;
    }
    for (long i = 0; i < count; ++i) curve.values[i] = static_cast<int32_t>(values[i]);
}

long GFXGraphCurve::GetCurveCount(long slot) const { return IsSlot(slot) ? curves_[slot].count : 0; }

const int32_t* GFXGraphCurve::GetCurve(long slot) const { return IsSlot(slot) ? curves_[slot].values.get() : nullptr; }

void GFXGraphCurve::SetCurveOrigin(long slot, const Point& origin) {
    if (IsSlot(slot)) curves_[slot].origin = origin;
}

GGeoPoint<float> GFXGraphCurve::GetCurveOrigin(long slot) const {
    return IsSlot(slot) ? curves_[slot].origin : BoundsCentre();
}

void GFXGraphCurve::SetCurveColour(long slot, const GRGB& colour) {
    if (IsSlot(slot)) curves_[slot].colour = colour;
}

GRGB GFXGraphCurve::GetCurveColour(long slot) const {
    return IsSlot(slot) ? curves_[slot].colour : kDefaultCurveColour;
}

void GFXGraphCurve::SetFrameColour(long slot, const GRGB& colour) {
    if (IsSlot(slot)) curves_[slot].frameColour = colour;
}

GRGB GFXGraphCurve::GetFrameColour(long slot) const {
    return IsSlot(slot) ? curves_[slot].frameColour : kDefaultFrameColour;
}

void GFXGraphCurve::HandleOpened() {
    GControl::HandleOpened();
    if (directDraw_) GProvideGradientBackground(*this, *this);
}

void GFXGraphCurve::Draw(GPort* port) {
    if (port == nullptr) return;
    GPortSaver saver(port);
    const GRP<GImage> composition = GCreateGraphComposition(GetBounds());
    if (!composition) return;
    if (const GRP<GPort> compositionPort = GPort::CreateForImage(composition)) {
        compositionPort->SetClipRect(graphRect_);
        ComposeBackground(composition);
        DrawCurves(*compositionPort);
    }
    DrawImage(composition, {0, 0}, 0);
    GPresentGraphComposition(composition, port);
}

void GFXGraphCurve::ComposeBackground(const GRP<GImage>& composition) const {
    if (!directDraw_) {
        GLayGraphPicture(composition, CreateBackgroundImage());
        return;
    }
    composition->Fill(kOpaqueBlack);
    GLayGraphPicture(composition, GetImage(1));
}

void GFXGraphCurve::DrawCurves(GPort& port) {
    for (long slot = 0; slot < kSlotCount; ++slot) DrawCurve(port, slot, 0, -1);
}

void GFXGraphCurve::DrawCurve(GPort& port, long slot, long strongFrom, long strongTo) {
    if (!IsSlot(slot)) return;
    const Curve& curve = curves_[slot];
    if (!curve.values || curve.count <= 0) return;
    const int32_t* v = curve.values.get();
    port.SetOrigin(curve.origin);
    port.GILine::SetColor(curve.colour);
    port.GILine::SetStyle(0);
    // Columns from the origin's row to the curve; a value of 0 has none.
    const GMode fill(kModeSrcOver, kFillOpacity), strongFill(kModeSrcOver, kStrongFillOpacity);
    for (long x = 0; x < curve.count; ++x) {
        if (v[x] == 0) continue;
        port.GILine::SetMode(x >= strongFrom && x <= strongTo ? strongFill : fill);
        port.DrawLine(static_cast<float>(x), 0.0f, static_cast<float>(x), static_cast<float>(v[x]), false);
    }
    // The line leaves out the first and last value, whose columns sit on
    // the graph's frame.
    port.GILine::SetMode(GMode(kModeSrcOver, kLineOpacity));
    Point from(0.0f, static_cast<float>(v[1 < curve.count ? 1 : 0]));
    for (long x = 2; x <= curve.count - 2; ++x) {
        const Point to(static_cast<float>(x), static_cast<float>(v[x]));
        port.DrawLine(from, to, false);
        from = to;
    }
}

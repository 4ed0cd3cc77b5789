#include "toolkit/graph-layer/synth-editor/body_eq_view.h"

#include <cmath>

#include "toolkit/graph-layer/shapes/custom_curve.h"
#include "toolkit/graph-layer/synth-editor/curve_graph_layer.h"
#include "toolkit/graph-layer/synth-editor/kessa_look.h"

namespace {

constexpr GRGB kFill(50, 124, 237, 252);
constexpr GRGB kInactive(100, 124, 237, 252);
constexpr GRGB kDark(255, 102, 190, 202);
constexpr GRGB kBandLight(10, 255, 255, 255);
constexpr float kPixelsPerRange = 100.0f;
constexpr GGeoRect<float> kFirstBox(22, 54, 45, 68);
constexpr GGeoRect<float> kSecondBox(1, 38, 24, 52);

constexpr GKessaCurveLook kLook{GKessaPalette::kCyan, kFill, kInactive, GKessaPalette::kCyan, kDark};

// The share of a value's range that a drag of the given pixels covers,
// truncated toward zero as the value is an integer.
long DragStep(long range, float pixels) {
    return long(std::trunc(float(range) * (pixels / kPixelsPerRange)));
}

}  // namespace

GAGKessaBodyEQView::GAGKessaBodyEQView(GView* parent, const TInfo& info) : GAGLayerView(parent, info, 5) {}

bool GAGKessaBodyEQView::IsBandMode() const {
    return GetValueParamId(kModeValue) == 0 || GetValue(kModeValue) <= GetMinValue(kModeValue);
}

void GAGKessaBodyEQView::BuildLayers() {
    BuildCurveGraphLayer(*this, kLayerId, kCurveId, "LayerBodyEQ_Graph", "BodyEQ_Graph_AsCustom", kLook);
}

bool GAGKessaBodyEQView::SetCurve(std::span<const float> values) {
    if (values.empty()) return false;
    GAGLayer* layer = GetLayer(kLayerId);
    GAGShape* shape = layer ? layer->GetShape(kCurveId) : nullptr;
    if (!shape || !shape->IsKind(GAGAsCustom::kKind)) return false;
    const float step = float(1.0 / double(values.size()));
    if (!static_cast<GAGAsCustom*>(shape)->SetValues(step, values)) return false;
    Invalidate();
    return true;
}

bool GAGKessaBodyEQView::SetCurve(const float* values, unsigned long count) {
    return values ? SetCurve(std::span<const float>(values, count)) : false;
}

long GAGKessaBodyEQView::BandAt(float x) const {
    const float width = GetFrame().right - GetFrame().left;
    // A view without width has no bands rather than a division by zero.
    if (!(width > 0)) return 0;
    const float band = std::trunc(3.0f * x / width);
    return band >= 0 && band <= 2 ? long(band) + 1 : 0;
}

GControl::GHotSpot GAGKessaBodyEQView::HitTestHotSpot(const Point& point) {
    if (!IsBandMode()) {
        SetDragOffset({0, 0});
        return {2, 1};
    }
    const long band = BandAt(point.x);
    if (band == 0) return GAGLayerView::HitTestHotSpot(point);
    SetDragOffset({0, 0});
    return {band, band};
}

bool GAGKessaBodyEQView::IsOwnHotSpot(const GHotSpot& hotSpot) const {
    return hotSpot.part >= 1 && hotSpot.part <= 3 && hotSpot.subPart >= 1 && hotSpot.subPart <= 3;
}

bool GAGKessaBodyEQView::HandleMouseMoved(const Point& point, long kind) {
    GHotSpot hover{0, -1};
    // The entry alone lights nothing: the first movement inside does.
    if (kind == kMouseInside) {
        Point local = point;
        RootToLocal(local);
        hover = HitTestHotSpot(local);
    }
    if (SetHoverHotSpot(hover)) Invalidate();
    GAGLayerView::HandleMouseMoved(point, kind);
    return true;
}

void GAGKessaBodyEQView::BeginAction(const GHotSpot& hotSpot) {
    firstShownId_ = secondShownId_ = -1;
    if (!IsOwnHotSpot(hotSpot)) {
        GAGLayerView::BeginAction(hotSpot);
        return;
    }
    // The values at the press: every drag step counts from them.
    if (IsBandMode()) {
        if (hotSpot.part == 2) firstShownId_ = kSideValue;
        secondShownId_ = hotSpot.subPart;
        upStart_ = GetValue(hotSpot.subPart);
        sideStart_ = GetValue(kSideValue);
    } else {
        firstShownId_ = 2;
        secondShownId_ = 1;
        upStart_ = GetValue(1);
        sideStart_ = GetValue(2);
    }
    // No shape owns these hot spots, so no layer is asked.
    GControl::BeginAction(hotSpot);
    Redraw();
}

void GAGKessaBodyEQView::ApplyDrag(const GHotSpot& hotSpot) {
    const Point mouse = GetCurrentMousePoint(), anchor = GetDragAnchor();
    const float dx = mouse.x - anchor.x, dy = mouse.y - anchor.y;
    if (hotSpot.part == 2 && dx != 0) {
        const long side = IsBandMode() ? kSideValue : 2;
        SetValue(sideStart_ + DragStep(GetValueRange(side), dx), true, true, false, side, kMouseEdit);
    }
    if (dy != 0) {
        const long up = hotSpot.subPart;
        SetValue(upStart_ + DragStep(GetValueRange(up), -dy), true, true, false, up, kMouseEdit);
    }
}

void GAGKessaBodyEQView::TrackMouse(const GHotSpot& hotSpot, bool inside, bool moved) {
    if (!IsOwnHotSpot(hotSpot)) {
        GAGLayerView::TrackMouse(hotSpot, inside, moved);
        return;
    }
    ApplyDrag(hotSpot);
    Redraw();
}

void GAGKessaBodyEQView::EndAction(const GHotSpot& hotSpot, bool inside) {
    const bool own = IsOwnHotSpot(hotSpot);
    if (own) ApplyDrag(hotSpot);
    firstShownId_ = secondShownId_ = -1;
    if (own)
        GControl::EndAction(hotSpot, inside);
    else
        GAGLayerView::EndAction(hotSpot, inside);
    Redraw();
}

bool GAGKessaBodyEQView::HandleOptionClickReset(const GHotSpot& hotSpot) {
    if (GetCurrentModifiers().GetBits() != GModifier::kOption) return false;
    if (!IsOwnHotSpot(hotSpot)) return false;
    const bool b = GControl::HandleOptionClickReset(hotSpot);
    bool c = false;
    if (hotSpot.subPart == 2) c = GControl::HandleOptionClickReset({hotSpot.part, kSideValue});
    return b || c;
}

void GAGKessaBodyEQView::DrawUnderShapes(GPort& port) {
    DrawBandHighlight(port);
    DrawValueBoxes(port);
}

void GAGKessaBodyEQView::DrawBandHighlight(GPort& port) {
    if (!IsEnabled()) return;
    const long band = GetHoverHotSpot().part;
    if (band < 1 || band > 3) return;
    const Rect bounds = GetBounds();
    const float w = bounds.right - bounds.left, third = w / 3;
    port.GIFill::SetColor(kBandLight);
    port.FillRect({float(band - 1) * third, bounds.top, float(band) * third, bounds.bottom});
    if (band != 2) return;
    // The middle band also drags sideways: its light becomes a cross whose
    // arms reach both edges.
    const float arm = w / 6, middle = (bounds.bottom - bounds.top) * 0.5f;
    port.FillRect({0, middle - arm, third - 1, middle + arm});
    port.FillRect({2 * third + 1, middle - arm, w, middle + arm});
}

void GAGKessaBodyEQView::DrawValueBoxes(GPort& port) {
    if (firstShownId_ < 0 && secondShownId_ < 0) return;
    if (firstShownId_ >= 0) GKessaDrawValueBox(*this, port, boxColour_, firstShownId_, kFirstBox);
    if (secondShownId_ >= 0) GKessaDrawValueBox(*this, port, boxColour_, secondShownId_, kSecondBox);
}

#include <algorithm>
#include <cmath>

#include "toolkit/graph-layer/shapes/custom_relative_curve.h"
#include "toolkit/graph-layer/shapes/grid_shape.h"
#include "toolkit/graph-layer/synth-editor/kessa_arrow.h"
#include "toolkit/graph-layer/synth-editor/kessa_envelope_view.h"
#include "toolkit/graph-layer/values/vs_point.h"

namespace {

bool Alone(const GModifier& modifiers, int key) { return modifiers.GetBits() == key; }

float DistanceToSegment(GGeoPoint<float> p, GGeoPoint<float> a, GGeoPoint<float> b) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float length2 = dx * dx + dy * dy;
    float t = length2 == 0.0f ? 0.0f : ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2;
    t = std::clamp(t, 0.0f, 1.0f);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Curve ids of stages 1..4; the variation is the next id.
bool IsCurveId(long id) {
    for (long base : {0L, GAGKessaEnvelopeView::kValueStride})
        for (long k = 1; k <= 4; ++k)
            if (id == 4 * k + 5 + base) return true;
    return false;
}

}  // namespace

// ---- Presses ----

long GAGKessaEnvelopeView::CurveParameter(long layerIndex, long key, bool variation) const {
    if ((layerIndex != 0 && layerIndex != 1) || key < 1 || key > 4) return 0;
    return 4 * key + 5 + (variation ? 1 : 0) + (layerIndex ? kValueStride : 0);
}

// The stage (1..4) whose drawn curve passes within the tolerance of the
// pixel point, 0 for none. Measured in pixels: the plane's axes differ by
// orders of magnitude, so graph-unit distances would favour one axis.
long GAGKessaEnvelopeView::StageAt(const GAGLayer& layer, const Point& point) const {
    GAGShape* shape = layer.GetShape(layer.GetId() == 0 ? kCurve : kCurve + kShapeStride);
    if (!shape || !shape->IsKind(GAGAsCustomRelativ::kKind) || !shape->IsVisible() || !shape->IsEditable()) return 0;
    const auto* curve = static_cast<const GAGAsCustomRelativ*>(shape);
    const float tolerance = GetPressTolerance();
    for (long i = 0; i < curve->GetSegmentCount(); ++i) {
        const auto* segment = curve->GetSegment(static_cast<unsigned long>(i));
        if (!segment || segment->points.empty()) continue;
        GGeoPoint<float> a = layer.XYNmToPxF({segment->points[0].absX, segment->points[0].absY});
        for (size_t j = 0; j < segment->points.size(); ++j) {
            const GGeoPoint<float> b = layer.XYNmToPxF({segment->points[j].absX, segment->points[j].absY});
            if (DistanceToSegment(point, a, b) <= tolerance) {
                const long key = std::max(curve->IndexOfPoint(segment->start), curve->IndexOfPoint(segment->end));
                return key >= 1 && key <= 4 ? key : 0;
            }
            a = b;
        }
    }
    return 0;
}

GAGKessaEnvelopeView::Classified GAGKessaEnvelopeView::Classify(const Point& point) {
    Classified result;
    const GHotSpot h = GAGLayerView::HitTestHotSpot(point);
    GAGLayer* layer = GetCurrentLayer();
    const GModifier& modifiers = GetCurrentModifiers();
    const bool onCurve = h.subPart == kCurve || h.subPart == kCurve + kShapeStride;
    if (!layer || !layer->IsInteractive()) {
        result.hotSpot = {onCurve ? 0 : h.part, h.subPart};
        return result;
    }
    // Points, lines and markers lie over the curve and keep their presses.
    if (onCurve || h.part == 0) {
        const long stage = layer->ContainsPoint(point) ? StageAt(*layer, point) : 0;
        if (onCurve || stage > 0) {
            const long id = CurveParameter(GetCurrentLayerIndex(), stage, Alone(modifiers, GModifier::kCommand));
            result.hotSpot = {Alone(modifiers, GModifier::kOption) ? kCurveReset : kCurveDrag, id};
            return result;
        }
    }
    if (h.part != 0) {
        result.hotSpot = h;
        return result;
    }
    result.hotSpot = EmptyAreaHotSpot(h, result.fitClick);
    return result;
}

GControl::GHotSpot GAGKessaEnvelopeView::HitTestHotSpot(const Point& point) { return Classify(point).hotSpot; }

// The press's own work happens here, not in the hit test, which also runs
// when the mouse only enters the view.
GControl::GHotSpot GAGKessaEnvelopeView::HitTestClick(const Point& point) {
    if (!IsAnyValueEnabled()) return {0, -1};
    const Classified c = Classify(point);
    const GHotSpot h = c.hotSpot;
    if (h.part == kCurveDrag || h.part == kCurveReset) SetPressValue(GetValue(h.subPart));
    return PressViewHotSpot(h, c.fitClick);
}

bool GAGKessaEnvelopeView::HandleOptionClickReset(const GHotSpot& hotSpot) {
    if (hotSpot.part != kCurveReset) return GAGLayerView::HandleOptionClickReset(hotSpot);
    // A curve that no stage owns has nothing to reset.
    if (hotSpot.subPart > 0) {
        SendResetRequest(hotSpot.subPart);
        if (IsCurveId(hotSpot.subPart)) SendResetRequest(hotSpot.subPart + 1);
    }
    Invalidate();
    return true;
}

void GAGKessaEnvelopeView::BeginEdit(long editMode, long id) {
    // The view's own gestures write their values directly: their edit
    // begins with the press.
    if (IsViewGesture(GetClickHotSpot().part)) GControl::BeginEdit(editMode, id);
    else GAGLayerView::BeginEdit(editMode, id);
}

void GAGKessaEnvelopeView::BeginAction(const GHotSpot& hotSpot) {
    if (IsViewGesture(hotSpot.part)) GControl::BeginAction(hotSpot);
    else GAGLayerView::BeginAction(hotSpot);
    Invalidate();
}

void GAGKessaEnvelopeView::TrackMouse(const GHotSpot& hotSpot, bool inside, bool moved) {
    const Point mouse = GetCurrentMousePoint(), anchor = GetDragAnchor();
    switch (hotSpot.part) {
        case kCurveDrag: {
            // Up raises the value, 1.5 steps a pixel.
            const float dy = mouse.y - anchor.y;
            if (hotSpot.subPart > 0)
                SetValue(pressValue_ + long(std::trunc(-1.5f * dy)), true, true, true, hotSpot.subPart, kMouseEdit);
            SetParameterInfo(hotSpot.subPart);
            break;
        }
        case kZoomDrag:
            if (ZoomDragStep(mouse.x - anchor.x)) {
                WriteZoomMode(0, kMouseEdit);
                UpdateZoomAndGrid();
                Invalidate();
            }
            break;
        case kCurveReset:
            break;
        default:
            GAGLayerView::TrackMouse(hotSpot, inside, moved);
            SetPointInfo(hotSpot.subPart);
            break;
    }
}

void GAGKessaEnvelopeView::EndAction(const GHotSpot& hotSpot, bool inside) {
    ClearInfo();
    if (IsViewGesture(hotSpot.part)) GControl::EndAction(hotSpot, inside);
    else GAGLayerView::EndAction(hotSpot, inside);
    Invalidate();
}

// ---- Parameter changes ----

bool GAGKessaEnvelopeView::SameUnits() const {
    return GetValue(28) == GetValue(28 + kValueStride) && GetValue(29) == GetValue(29 + kValueStride);
}

bool GAGKessaEnvelopeView::SelectEnvelope() {
    GAGLayer* layers[2] = {GetLayer(0), GetLayer(1)};
    GAGShape* grids[2] = {ShapeOf(0, kGrid), ShapeOf(1, kGrid)};
    if (!layers[0] || !layers[1] || !grids[0] || !grids[1]) return false;
    const int chosen = GetValue(1) != 0 ? 1 : 0;
    const long onId = chosen ? 30 + kValueStride : 30;
    bool changed = layers[chosen]->SetEnabledFlag(GetValue(onId) == GetMaxValue(onId));
    changed = layers[1 - chosen]->SetEnabledFlag(false) || changed;
    changed = grids[chosen]->SetVisible(true) || changed;
    changed = grids[1 - chosen]->SetVisible(false) || changed;
    SelectLayerAt(IndexOfLayer(layers[chosen]));
    layers[chosen]->SetVisibleFlag(true);
    layers[1 - chosen]->SetVisibleFlag(SameUnits());
    return changed;
}

void GAGKessaEnvelopeView::OrderArrowEnds(int e) {
    GAGShape* shape = ShapeOf(e, kArrow);
    if (!shape) return;
    auto* arrow = static_cast<GAGAsKessaArrow*>(shape);
    GAGVsPoint* a = arrow->GetVsPoint(0);
    GAGVsPoint* b = arrow->GetVsPoint(1);
    if (!a || !b) return;
    // The arrow always runs left to right.
    if (b->GetValueXY().x <= a->GetValueXY().x) {
        arrow->SetPoint(0, b);
        arrow->SetPoint(1, a);
    }
}

void GAGKessaEnvelopeView::ShowLoop(int e) {
    GAGShape* arrowShape = ShapeOf(e, kArrow);
    GAGShape* sustain = ShapeOf(e, kSustainMarker);
    GAGShape* loop = ShapeOf(e, kLoopMarker);
    if (!arrowShape || !sustain || !loop) return;
    auto* arrow = static_cast<GAGAsKessaArrow*>(arrowShape);
    const long mode = GetValue(26 + (e ? kValueStride : 0));
    uint8_t flags = 0;
    bool showArrow = false, showSustain = false, showLoop = false;
    switch (mode) {
        case 0: showSustain = true; break;
        case 2: flags = 2; break;
        case 3: flags = 1; break;
        case 4: flags = 3; break;
        default: break;
    }
    if (flags) showArrow = showSustain = showLoop = true;
    arrow->SetArrowFlags(flags);
    arrow->SetVisible(showArrow);
    sustain->SetVisible(showSustain);
    loop->SetVisible(showLoop);
}

void GAGKessaEnvelopeView::SwitchTimeUnit(int e) {
    GAGLayer* layer = GetLayerAt(e);
    if (!layer) return;
    const double range = layer->GetNmMax().x;
    SetEndRatio(range == 0.0 ? 1.0 : GetEndX(layer) / range);
    SetRefitPending(true);
    const long id = 28 + (e ? kValueStride : 0);
    layer->SetNmMaxX(GetValue(id) == GetMaxValue(id) ? 256.0 : 40000.0);
    ShowOther(e);
    SetUnitChanged(true);
}

void GAGKessaEnvelopeView::ShowOther(int e) {
    GAGLayer* other = GetLayerAt(1 - e);
    if (other && other != GetCurrentLayer()) other->SetVisibleFlag(SameUnits());
}

bool GAGKessaEnvelopeView::EnableEnvelope(int e) {
    GAGLayer* layer = GetLayer(e);
    if (!layer) return false;
    const bool selected = e == 0 ? GetValue(1) == GetMinValue(1) : GetValue(1) == GetMaxValue(1);
    const long onId = 30 + (e ? kValueStride : 0);
    return layer->SetEnabledFlag(selected && GetValue(onId) == GetMaxValue(onId));
}

bool GAGKessaEnvelopeView::OnValueChanged(long id, bool renderCache) {
    bool pending = false;
    if (IsUnitChanged() && (id == 20 || id == 20 + kValueStride)) {
        SetUnitChanged(false);
        pending = true;
    }
    bool changed = false;
    const int e = id >= 31 ? 1 : 0;
    const long local = id >= 31 ? id - kValueStride : id;
    if (id == 1) changed = SelectEnvelope();
    else if (local == 26) ShowLoop(e);
    else if (id == 27) UpdateZoomAndGrid();
    else if (id == 27 + kValueStride) pending = true;
    else if (local == 28) SwitchTimeUnit(e);
    else if (local == 29) {
        ShowOther(e);
        pending = true;
    } else if (local == 30) changed = EnableEnvelope(e);
    bool result = GKessaTimeView::OnValueChanged(id, renderCache);
    // A time moves every later breakpoint, whose own values did not change.
    if ((local == 8 || local == 12 || local == 16 || local == 20) && GetLayer(e))
        result = GetLayer(e)->RefreshValues() || result;
    // The arrow's ends are put in order once they stand on their breakpoints.
    if (local == 24 || local == 25) OrderArrowEnds(e);
    // The curves are drawn from their stage points' places.
    for (long layerId : {0L, 1L})
        if (GAGAsCustomRelativ* curve = EnvelopeCurve(layerId)) result = curve->UpdateAllSegments() || result;
    if (id == 20 && IsRefitPending()) changed = Refit(GetLayerAt(0)) || changed;
    if ((id == 20 || id == 20 + kValueStride) && IsRefitPending()) changed = Refit(GetLayerAt(1)) || changed;
    if (changed || pending) {
        const bool regridded = UpdateZoomAndGrid();
        if (changed || regridded) Invalidate();
    }
    return result || changed;
}

double GAGKessaEnvelopeView::GetEndX(const GAGLayer* layer) const {
    if (!layer) return 0.0;
    GAGShape* shape = layer->GetShape(layer->GetId() == 0 ? kLastStagePoint : kLastStagePoint + kShapeStride);
    if (!shape || shape->GetKind() != GAGShape::kValuePointKind) return layer->GetNmMax().x;
    return static_cast<GAGVsPoint*>(shape)->GetValueXY().x;
}

bool GAGKessaEnvelopeView::Refit(GAGLayer* layer) {
    if (!IsRefitPending()) return false;
    SetRefitPending(false);
    return layer && RefitZoom(*layer, GetEndX(layer));
}

bool GAGKessaEnvelopeView::UpdateZoomAndGrid() {
    GAGLayer* layer = GetCurrentLayer();
    if (!layer || (layer->GetId() != 0 && layer->GetId() != 1)) return false;
    const int e = int(layer->GetId());
    const long v = e ? kValueStride : 0;
    GAGShape* last = ShapeOf(e, kLastStagePoint);
    if (!last || last->GetKind() != GAGShape::kValuePointKind) return false;
    bool changed = false;
    if (GetValue(0) == 1) changed = FitZoomTo(*layer, static_cast<GAGVsPoint*>(last)->GetValueXY().x);
    GAGShape* gridShape = ShapeOf(e, kGrid);
    if (!gridShape || !gridShape->IsKind(GAGAsGrid::kKind)) return changed;
    auto* grid = static_cast<GAGAsGrid*>(gridShape);
    const double zx = layer->GetNmZoom().x;
    const bool musical = GetValue(28 + v) == GetMaxValue(28 + v);
    const double step = musical ? (zx > 8 ? 25.0 : 100.0) : (zx > 5 ? 10000.0 : 100000.0);
    const long divisions = musical ? 4 : 10;
    const double scale = double(GetValueAsFloat(29 + v));
    // A time scale of 0 would put infinitely many lines in the grid.
    if (scale > 0) changed = grid->SetStepX(step / scale) || changed;
    changed = grid->SetStepY(0) || changed;
    changed = grid->SetDivisionsX(divisions) || changed;
    grid->ShowVerticalLines(true);
    grid->ShowHorizontalLines(false);
    return changed;
}

#include "toolkit/graph-layer/synth-editor/kessa_time_view.h"

#include <cmath>

long GKessaTimeView::GetZoomMode() const {
    const long v = GetValue(0);
    return v == 0 ? 1 : (v == 1 ? 2 : 0);
}

bool GKessaTimeView::SetZoomMode(uint8_t mode) {
    if (mode != 1 && mode != 2) return false;
    return SetValue(mode == 2 ? 1 : 0, true, true, true, 0, kDiscreteEdit);
}

bool GKessaTimeView::SetDragStartZoom(double x, double y) {
    if (dragStartZoom_.x == x && dragStartZoom_.y == y) return false;
    dragStartZoom_ = {x, y};
    return true;
}

bool GKessaTimeView::SetEndRatio(double ratio) {
    if (ratio == endRatio_) return false;
    endRatio_ = ratio;
    return true;
}

bool GKessaTimeView::SetRefitPending(bool on) {
    if (on == refitPending_) return false;
    refitPending_ = on;
    return true;
}

bool GKessaTimeView::OnValueChanged(long id, bool renderCache) {
    if (id == 0 && UpdateZoomAndGrid()) Invalidate();
    return GAGLayerView::OnValueChanged(id, renderCache);
}

double GKessaTimeView::UsableZoom(double zoom, const GAGLayer& layer) {
    return std::isfinite(zoom) ? zoom : layer.GetMaxZoom().x;
}

bool GKessaTimeView::FitZoomTo(const GAGLayer& layer, double lastX) {
    const double d = lastX - layer.GetNmMin().x;
    const double zx = d == 0.0 ? layer.GetMaxZoom().x : UsableZoom(layer.GetNmRangeX() / d, layer);
    bool changed = false;
    for (long i = 0; i < GetLayerCount(); ++i)
        if (GAGLayer* each = GetLayerAt(i)) changed = each->SetNmZoom({zx, each->GetNmZoom().y}) || changed;
    return changed;
}

bool GKessaTimeView::ZoomDragStep(float dx) {
    const GAGLayer* current = GetCurrentLayer();
    if (!current) return false;
    // The layers clamp the product to their limits before it is used.
    const double factor = double(float(dx / 100.0f + 1.0f));
    return SetNmZoom({UsableZoom(factor * dragStartZoom_.x, *current), dragStartZoom_.y});
}

bool GKessaTimeView::RefitZoom(const GAGLayer& layer, double endX) {
    const double range = layer.GetNmMax().x;
    const double q = range == 0.0 ? 0.0 : endX / range;
    const double zx = q == 0.0 ? layer.GetMaxZoom().x : UsableZoom(endRatio_ / q * layer.GetNmZoom().x, layer);
    return SetNmZoom({zx, layer.GetNmZoom().y});
}

void GKessaTimeView::WriteZoomMode(long value, long editMode) {
    SetValue(value, true, true, true, 0, editMode);
    if (editMode == kDiscreteEdit) EndEdit(kDiscreteEdit);
}

GControl::GHotSpot GKessaTimeView::EmptyAreaHotSpot(const GHotSpot& missed, bool& fitClick) const {
    fitClick = false;
    const GAGLayer* layer = GetCurrentLayer();
    if (!layer || !layer->IsInteractive()) return {0, missed.subPart};
    if (GetCurrentModifiers().GetBits() == GModifier::kOption) {
        fitClick = true;
        return {0, missed.subPart};
    }
    return {kZoomDragPart, 0};
}

GControl::GHotSpot GKessaTimeView::PressViewHotSpot(const GHotSpot& hotSpot, bool fitClick) {
    if (fitClick) {
        WriteZoomMode(1, kDiscreteEdit);
        if (UpdateZoomAndGrid()) Invalidate();
        return {0, -1};
    }
    if (hotSpot.part == kZoomDragPart) {
        const GGeoPoint<double> zoom = GetCurrentLayer()->GetNmZoom();
        SetDragStartZoom(zoom.x, zoom.y);
    }
    if (hotSpot.part == 0) return {0, -1};
    SetHoverHotSpot(hotSpot);
    return RenderToImage() ? hotSpot : GHotSpot{0, -1};
}

#include "toolkit/graph-layer/core/layer_view.h"

#include <cmath>
#include <limits>

#include "toolkit/drawing/port.h"
#include "toolkit/views/core/root_view.h"
#include "toolkit/views/core/view_image_port.h"
#include "toolkit/views/drawing/path.h"

namespace {

bool HasArea(const GView::Rect& r) { return r.right - r.left != 0 && r.bottom - r.top != 0; }

constexpr long kFirstPass = 0;
constexpr long kLastPass = 4;

}  // namespace

GAGLayerView::GAGLayerView(GView* parent, const TInfo& info, long valueCount)
    : GControl(parent, info, info.id, 0, 0, 0, valueCount) {}

GAGLayerView::~GAGLayerView() { DeleteAllLayers(); }

// ---- Layers ----

GAGLayer* GAGLayerView::NewLayer(long id, const GAGLayer::PxRect& hitRect, const GAGLayer::PxRect& pxRect,
                                 GGeoPoint<double> nmOffset) {
    return AddLayer(new GAGLayer(this, id, hitRect, pxRect, nmOffset));
}

GAGLayer* GAGLayerView::AddLayer(GAGLayer* layer) {
    if (!layer) return nullptr;
    layers_.push_back(layer);
    layer->SetView(this);
    SelectLayerAt(GetLayerCount() - 1);
    return layer;
}

GAGLayer* GAGLayerView::GetLayer(long id) const {
    for (GAGLayer* layer : layers_)
        if (layer && layer->GetId() == id) return layer;
    return nullptr;
}

GAGLayer* GAGLayerView::GetLayerAt(long index) const {
    return index >= 0 && index < GetLayerCount() ? layers_[size_t(index)] : nullptr;
}

long GAGLayerView::IndexOfLayer(const GAGLayer* layer) const {
    for (size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i] == layer) return long(i);
    return -1;
}

bool GAGLayerView::SelectLayerAt(long index) {
    if (index < 0 || index >= GetLayerCount() || index == currentLayerIndex_) return false;
    return SetCurrentLayer(layers_[size_t(index)]);
}

bool GAGLayerView::SelectLayer(const std::string& name) {
    for (GAGLayer* layer : layers_)
        if (layer && layer->GetName() == name) return SetCurrentLayer(layer);
    return false;
}

bool GAGLayerView::SetCurrentLayer(GAGLayer* layer) {
    bool changed = false;
    bool found = false;
    for (size_t i = 0; i < layers_.size(); ++i) {
        if (layers_[i] == layer && layer) {
            found = true;
            if (long(i) != currentLayerIndex_) {
                currentLayerIndex_ = long(i);
                changed = true;
            }
        } else if (layers_[i]) {
            layers_[i]->SetActive(false);
        }
    }
    if (!layer) return false;
    bool appended = false;
    if (!found) {
        layer->SetView(this);
        layers_.push_back(layer);
        currentLayerIndex_ = GetLayerCount() - 1;
        changed = appended = true;
    }
    layer->SetActive(true);
    if (changed) UpdateLayerCache(true);
    return appended || changed;
}

bool GAGLayerView::SetLayerFlag(long id) {
    GAGLayer* layer = GetLayer(id);
    return layer && layer->SetVisibleFlag(true);
}

bool GAGLayerView::ClearLayerFlag(long id) {
    GAGLayer* layer = GetLayer(id);
    return layer && layer->SetVisibleFlag(false);
}

long GAGLayerView::RemoveLayer(const char* name) {
    const std::string wanted = name ? name : "";
    for (size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i] && layers_[i]->GetName() == wanted) return RemoveLayerAt(long(i));
    return GetLayerCount();
}

long GAGLayerView::RemoveLayerAt(long index) {
    if (index < 0 || index >= GetLayerCount()) return GetLayerCount();
    GAGLayer* layer = layers_[size_t(index)];
    layers_.erase(layers_.begin() + index);
    // The index must keep naming the same layer, or none once it is gone.
    if (index == currentLayerIndex_) currentLayerIndex_ = -1;
    else if (index < currentLayerIndex_) --currentLayerIndex_;
    delete layer;
    return GetLayerCount();
}

void GAGLayerView::DeleteAllLayers() {
    currentLayerIndex_ = -1;
    while (!layers_.empty()) {
        GAGLayer* layer = layers_.back();
        layers_.pop_back();
        delete layer;
    }
}

bool GAGLayerView::SetFlipXY(bool flipX, bool flipY) {
    bool changed = false;
    for (GAGLayer* layer : layers_)
        if (layer) changed = layer->SetFlipXY(flipX, flipY) || changed;
    return changed;
}

bool GAGLayerView::SetNmZoom(GGeoPoint<double> zoom) {
    bool changed = false;
    for (GAGLayer* layer : layers_)
        if (layer) changed = layer->SetNmZoom(zoom) || changed;
    return changed;
}

bool GAGLayerView::SetNmOffset(double x, double y) {
    bool changed = false;
    for (GAGLayer* layer : layers_)
        if (layer) changed = layer->SetNmOffset({x, y}) || changed;
    return changed;
}

bool GAGLayerView::AreAllLayersCacheable() const {
    for (GAGLayer* layer : layers_)
        if (layer && !layer->IsCacheable()) return false;
    return true;
}

// ---- Properties ----

bool GAGLayerView::SetHoverTolerance(float t) {
    hoverTolerance_ = t;
    return false;
}

bool GAGLayerView::SetPressTolerance(float t) {
    pressTolerance_ = t;
    return false;
}

bool GAGLayerView::SetValuesViaControl(bool on) {
    valuesViaControl_ = on;
    return false;
}

bool GAGLayerView::SetPointSyncAllowed(bool on) {
    if (on == pointSyncAllowed_) return false;
    pointSyncAllowed_ = on;
    return true;
}

bool GAGLayerView::SetLabelsAllowed(bool on) {
    if (on == labelsAllowed_) return false;
    labelsAllowed_ = on;
    return true;
}

// ---- Values ----

bool GAGLayerView::SetNormValue(double n, long id) {
    if (!HasValue(id)) return false;
    const float min = float(GetMinValue(id));
    const float max = float(GetMaxValue(id));
    const float v = std::trunc(min + float(n) * (max - min));
    // Narrowing to an integer needs a finite value that a long holds.
    if (!std::isfinite(v) || v < float(std::numeric_limits<int32_t>::min()) ||
        v > float(std::numeric_limits<int32_t>::max()))
        return false;
    writingValue_ = true;
    const bool changed = SetValue(long(v), false, true, false, id, kMouseEdit);
    writingValue_ = false;
    return changed;
}

void GAGLayerView::BeginEdit(long editMode, long id) {
    if (IsTracking() && !writingValue_) return;
    GControl::BeginEdit(editMode, id);
}

float GAGLayerView::ClampBetween(float x, float a, float b) {
    const float lo = std::min(a, b), hi = std::max(a, b);
    return x < lo ? lo : (x > hi ? hi : x);
}

float GAGLayerView::ClampToNormValues(float x, long idA, long idB) const {
    return ClampBetween(x, GetNormValue(idA), GetNormValue(idB));
}

bool GAGLayerView::SetNormValueClamped(long id, float lo, float hi) {
    if (!HasValue(id)) return false;
    const float n = ClampBetween(GetNormValue(id), lo, hi);
    const float min = float(GetMinValue(id)), max = float(GetMaxValue(id));
    writingValue_ = true;
    const bool changed = SetValue(long(std::trunc(min + n * (max - min))), true, true, false, id, kMouseEdit);
    writingValue_ = false;
    return changed;
}

bool GAGLayerView::SetNormValueBetween(long id, long idLo, long idHi) {
    return SetNormValueClamped(id, GetNormValue(idLo), GetNormValue(idHi));
}

bool GAGLayerView::OnValueChanged(long id, bool renderCache) {
    bool changed = false;
    for (GAGLayer* layer : layers_)
        if (layer) changed = layer->OnValueChanged(id) || changed;
    if (changed && renderCache) RenderLayerCache();
    return changed;
}

void GAGLayerView::ValueChanged(bool invalidate, bool notify, bool force, long id) {
    GControl::ValueChanged(invalidate, notify, force, id);
    // During a drag the dragged shape's layer is current and never cached;
    // the cache follows at the release.
    if (OnValueChanged(id, !IsTracking())) Invalidate();
}

bool GAGLayerView::RefreshValues(bool invalidate) {
    bool changed = false;
    for (GAGLayer* layer : layers_)
        if (layer) changed = layer->RefreshValues() || changed;
    if (changed && invalidate) Invalidate();
    return changed;
}

bool GAGLayerView::UpdateLayerCache(bool invalidate) {
    bool cached = false;
    if (IsDrawable()) cached = RenderLayerCache();
    if (invalidate) Invalidate();
    return cached;
}

bool GAGLayerView::Refresh() {
    const bool values = RefreshValues(false);
    const bool cache = UpdateLayerCache(false);
    return values || cache;
}

void GAGLayerView::SendResetRequest(long id) {
    const long codes[] = {kMouseEditBeginsMessage, kResetRequestMessage, kMouseEditEndsMessage};
    for (long code : codes) {
        GChangeMessage message(code, GetId(), id, 0, 1);
        GetValueSender().Notify(message);
    }
}

// ---- Events ----

GView::Point GAGLayerView::TrackedPoint() const {
    const Point mouse = GetCurrentMousePoint();
    return {mouse.x - GetDragOffset().x, mouse.y - GetDragOffset().y};
}

bool GAGLayerView::HandleMouseMoved(const Point& point, long kind) {
    GControl::HandleMouseMoved(point, kind);
    if (!IsShown() || !HasArea(GetFrame()) || !IsEnabled()) return false;
    Point local = point;
    RootToLocal(local);
    bool changed = false;
    GAGLayer* current = GetCurrentLayer();
    if (current && (current->ContainsPoint(local) || kind == kMouseLeft))
        changed = current->MouseOver(local, kind);
    for (GAGLayer* layer : layers_) {
        if (!layer || layer == current || !layer->IsInteractive()) continue;
        if (layer->ContainsPoint(local) || kind == kMouseLeft) changed = layer->MouseOver(local, kind) || changed;
    }
    if (changed) Invalidate();
    return true;
}

GControl::GHotSpot GAGLayerView::HitTestHotSpot(const Point& point) {
    GAGLayer* current = GetCurrentLayer();
    GHotSpot last{0, 0};
    for (long pass = kLastPass; pass >= kFirstPass; --pass) {
        if (current && current->GetDrawPass() == pass && current->IsInteractive() && current->ContainsPoint(point)) {
            last = current->TakeMouse(point);
            if (last.part > 0) {
                Invalidate();
                return last;
            }
        }
        for (size_t i = 0; i < layers_.size(); ++i) {
            GAGLayer* layer = layers_[i];
            if (!layer || layer == current || layer->GetDrawPass() != pass || !layer->IsInteractive() ||
                !layer->ContainsPoint(point))
                continue;
            last = layer->TakeMouse(point);
            if (last.part > 0) {
                SelectLayerAt(long(i));
                Invalidate();
                return last;
            }
        }
    }
    return last;
}

float GAGLayerView::GetMouseScale(long part, long level) {
    if (level <= 0) return GControl::GetMouseScale(part, level);
    return 1.0f / float(level);
}

bool GAGLayerView::HandleOptionClickReset(const GHotSpot&) {
    if (!OfferOptionClick()) return false;
    // The press ends here: no release will reach the shape that took it.
    if (GAGLayer* layer = GetCurrentLayer()) layer->ClearPressed();
    Invalidate();
    return true;
}

bool GAGLayerView::OfferOptionClick() {
    const Point point = TrackedPoint();
    const GModifier& modifiers = GetCurrentModifiers();
    GAGLayer* current = GetCurrentLayer();
    for (long pass = kLastPass; pass >= kFirstPass; --pass) {
        if (current && current->GetDrawPass() == pass && current->ContainsPoint(point) &&
            current->OptionClick(point, modifiers))
            return true;
        for (GAGLayer* layer : layers_) {
            if (!layer || layer == current || layer->GetDrawPass() != pass || !layer->IsInteractive() ||
                !layer->ContainsPoint(point))
                continue;
            if (layer->OptionClick(point, modifiers)) return true;
        }
    }
    return false;
}

void GAGLayerView::BeginAction(const GHotSpot& hotSpot) {
    GControl::BeginAction(hotSpot);
    GAGLayer* layer = GetCurrentLayer();
    if (layer && layer->MouseDown(hotSpot, TrackedPoint())) Redraw();
}

void GAGLayerView::TrackMouse(const GHotSpot& hotSpot, bool, bool) {
    GAGLayer* layer = GetCurrentLayer();
    if (layer && layer->MouseDrag(hotSpot, TrackedPoint())) Redraw();
}

void GAGLayerView::EndAction(const GHotSpot& hotSpot, bool inside) {
    GAGLayer* layer = GetCurrentLayer();
    const bool changed = layer && layer->MouseUp(hotSpot, inside);
    GControl::EndAction(hotSpot, inside);
    if (changed) Redraw();
}

// ---- Drawing ----

bool GAGLayerView::IsDrawable() const { return IsShown() && HasArea(GetFrame()); }

void GAGLayerView::HandleOpened() {
    GControl::HandleOpened();
    if (!built_) {
        built_ = true;
        BuildLayers();
    }
    if (IsDrawable()) RenewImages();
}

void GAGLayerView::HandleVisibilityChanged(bool shown) {
    GControl::HandleVisibilityChanged(shown);
    if (shown && IsDrawable()) RenewImages();
}

void GAGLayerView::HandleResized() {
    GControl::HandleResized();
    // Both pictures are as large as the view: a new size needs new ones.
    if (compositionImage_ && IsDrawable()) RenewImages();
}

// Both pictures cover what the view shows: its frame, from its origin.
void GAGLayerView::RenewImages() {
    RenderLayerCache();
    const Rect& frame = GetFrame();
    compositionImage_ = GImage::CreateBlank(long(frame.Width()), long(frame.Height()), kPixelFormatARGB);
}

void GAGLayerView::RenderBackground() {
    const Rect& frame = GetFrame();
    layerCacheImage_ = GImage::CreateBlank(long(frame.Width()), long(frame.Height()), kPixelFormatARGB);
    if (!layerCacheImage_) return;
    layerCacheImage_->Fill(GRGB(0, 0, 0, 0));
    GBaseView* root = GetRoot();
    if (!root) return;
    GViewImagePort port(layerCacheImage_, {frame.left, frame.top});
    root->RenderViews(&port, &frame, this, false);
}

bool GAGLayerView::RenderLayerCache() {
    RenderBackground();
    if (!layerCacheImage_) return false;
    GRP<GPort> port = GPort::CreateForImage(layerCacheImage_);
    if (!port) return false;
    GAGLayer* current = GetCurrentLayer();
    bool any = false;
    for (auto it = layers_.rbegin(); it != layers_.rend(); ++it) {
        GAGLayer* layer = *it;
        if (!layer) continue;
        const bool cache = layer->IsVisible() && layer->IsCacheable() && layer != current;
        layer->SetCached(cache);
        if (cache) {
            layer->Draw(*port);
            any = true;
        }
    }
    return any;
}

void GAGLayerView::DrawContent(GPort* port) {
    // The view keeps its own picture of what lies behind it.
    GView::DrawContent(port);
}

void GAGLayerView::Draw(GPort* port) {
    if (!port || !compositionImage_ || !layerCacheImage_) return;
    GPortSaver saver(port);
    compositionImage_->Copy(*layerCacheImage_);
    GRP<GPort> canvas = GPort::CreateForImage(compositionImage_);
    if (!canvas) return;
    DrawUnderShapes(*canvas);
    canvas->GILine::SetMode(GMode(2, 15, 255));
    canvas->GIFill::SetMode(GMode(2, 15, 255));
    GAGLayer* current = GetCurrentLayer();
    for (long pass = kFirstPass; pass <= kLastPass; ++pass) {
        for (auto it = layers_.rbegin(); it != layers_.rend(); ++it) {
            GAGLayer* layer = *it;
            if (layer && layer != current && layer->IsVisible() && layer->GetDrawPass() == pass && !layer->IsCached())
                layer->Draw(*canvas);
        }
        if (current && current->IsVisible() && current->GetDrawPass() == pass) current->Draw(*canvas);
    }
    DrawOverShapes(*canvas);
    compositionImage_->SetPosition(0, 0);
    compositionImage_->DrawInPort(port);
}

void GAGLayerView::DrawPath(GPort& port, GPath& path) { path.DrawInPort(&port); }

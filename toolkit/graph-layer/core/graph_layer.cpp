#include "toolkit/graph-layer/core/graph_layer.h"

#include "toolkit/drawing/port.h"
#include "toolkit/fonts/font_cache.h"
#include "toolkit/graph-layer/core/layer_view.h"

GAGLayer::GAGLayer(GAGLayerView* view, long id, const PxRect& hitRect, const PxRect& pxRect, NmPoint nmOffset)
    : id_(id), view_(view), hitRect_(hitRect), pxRect_(pxRect), nmOffset_(nmOffset) {
    ApplyDerivedPalette(GRGB(255, 50, 100, 150), GRGB(100, 50, 100, 150));
    GIText::SetFont(GStandardFontId(kStandardOutlineFont));
    GIText::SetSize(9.0f);
    GIText::SetColor(GRGB(255, 0, 0, 0));
}

GAGLayer::GAGLayer() {
    ApplyDerivedPalette(GRGB(255, 50, 100, 150), GRGB(100, 50, 100, 150));
    SetColor0(GRGB(20, 100, 100, 100));
    SetColor4(GRGB(20, 100, 100, 100));
    SetColor1(GRGB(100, 50, 100, 150));
    SetColor5(GRGB(100, 50, 100, 150));
    GIText::SetFont(GStandardFontId(kStandardOutlineFont));
    GIText::SetSize(9.0f);
    GIText::SetColor(GRGB(255, 0, 0, 0));
}

GAGLayer::~GAGLayer() { DeleteAllShapes(); }

GAGShape* GAGLayer::AddShape(GAGShape* shape) {
    if (shape) shapes_.push_back(shape);
    return shape;
}

GAGShape* GAGLayer::GetShape(long id) const {
    for (GAGShape* shape : shapes_)
        if (shape && shape->GetId() == id) return shape;
    return nullptr;
}

GAGShape* GAGLayer::GetShapeAt(long index) const {
    return index >= 0 && index < GetShapeCount() ? shapes_[size_t(index)] : nullptr;
}

GAGShape* GAGLayer::GetShapeByName(const std::string& name) const {
    for (GAGShape* shape : shapes_)
        if (shape && shape->GetName() == name) return shape;
    return nullptr;
}

long GAGLayer::IndexOfShape(const GAGShape* shape) const {
    for (size_t i = 0; i < shapes_.size(); ++i)
        if (shapes_[i] == shape) return long(i);
    return -1;
}

long GAGLayer::RemoveShapeAt(long index) {
    if (index < 0 || index >= GetShapeCount()) return GetShapeCount();
    GAGShape* shape = shapes_[size_t(index)];
    shapes_.erase(shapes_.begin() + index);
    delete shape;
    return GetShapeCount();
}

long GAGLayer::RemoveShape(long id) {
    for (size_t i = 0; i < shapes_.size(); ++i)
        if (shapes_[i] && shapes_[i]->GetId() == id) return RemoveShapeAt(long(i));
    return GetShapeCount();
}

void GAGLayer::DeleteAllShapes() {
    // Shapes may unregister from one another while they go, so each leaves
    // the vector before it is deleted.
    while (!shapes_.empty()) {
        GAGShape* shape = shapes_.back();
        shapes_.pop_back();
        delete shape;
    }
}

bool GAGLayer::FindValueShapes(long parameterId, std::set<GAGValueShape*>& found) const {
    bool added = false;
    for (GAGShape* shape : shapes_) {
        if (!shape || !shape->IsKind(GAGShape::kValueFamily) || !shape->HasParameter(parameterId)) continue;
        if (GAGValueShape* value = shape->AsValueShape()) added = found.insert(value).second || added;
    }
    return added;
}

std::set<GAGValueShape*> GAGLayer::GetValueShapes(long parameterId) const {
    std::set<GAGValueShape*> found;
    FindValueShapes(parameterId, found);
    return found;
}

long GAGLayer::FindShapeAt(NmPoint point, double tolerance) const {
    const float pixels = DXYNmToPx(tolerance);
    for (size_t i = 0; i < shapes_.size(); ++i)
        if (shapes_[i] && shapes_[i]->HitTest(point, pixels, false) > 2) return long(i);
    return -1;
}

long GAGLayer::FindShapeAtPx(PxPoint point, float tolerance) const {
    return FindShapeAt(XYPxToNm(point), DXYPxToNm(tolerance));
}

bool GAGLayer::SetFlag(unsigned long bit, bool on) {
    const unsigned long next = on ? (flags_ | bit) : (flags_ & ~bit);
    if (next == flags_) return false;
    flags_ = next;
    return true;
}

bool GAGLayer::SetSelectionMode(uint8_t mode) {
    if (mode > 2 || mode == selectionMode_) return false;
    selectionMode_ = mode;
    return true;
}

bool GAGLayer::SetCachingMode(long mode) {
    if (mode < 0 || mode > 3 || mode == cachingMode_) return false;
    cachingMode_ = mode;
    return true;
}

bool GAGLayer::SetDrawPass(uint8_t pass) {
    if (pass > 4 || pass == drawPass_) return false;
    drawPass_ = pass;
    return true;
}

bool GAGLayer::SetFrameStyle(long style) {
    if (style < 0 || style > 3 || style == frameStyle_) return false;
    frameStyle_ = style;
    return true;
}

bool GAGLayer::SetHitRect(const PxRect& r) {
    if (r == hitRect_) return false;
    hitRect_ = r;
    return true;
}

bool GAGLayer::SetPxRect(const PxRect& r) {
    if (r == pxRect_) return false;
    pxRect_ = r;
    return true;
}

bool GAGLayer::SetNmOffset(NmPoint offset) {
    if (offset == nmOffset_) return false;
    nmOffset_ = offset;
    return true;
}

bool GAGLayer::SetNmZoom(NmPoint zoom) {
    auto limit = [](double z, double lo, double hi) { return z < lo ? lo : (z > hi ? hi : z); };
    const NmPoint next{limit(zoom.x, minZoom_.x, maxZoom_.x), limit(zoom.y, minZoom_.y, maxZoom_.y)};
    if (next == nmZoom_) return false;
    nmZoom_ = next;
    return true;
}

bool GAGLayer::SetFlipXY(bool flipX, bool flipY) {
    bool changed = SetFlipX(flipX);
    return SetFlipY(flipY) || changed;
}

bool GAGLayer::SetRangeCorner(double& field, double value, bool upper) {
    if (field == value) return false;
    field = value;
    bool changed = false;
    for (GAGShape* shape : shapes_)
        if (shape && shape->GetKind() == GAGShape::kValuePointKind)
            changed = (upper ? shape->SetMaxXY(nmMax_) : shape->SetMinXY(nmMin_)) || changed;
    return changed;
}

bool GAGLayer::IsVisible() const {
    if (!view_ || !view_->IsShown()) return false;
    const auto& frame = view_->GetFrame();
    return frame.right - frame.left != 0 && frame.bottom - frame.top != 0 && (flags_ & kVisible);
}

bool GAGLayer::IsEnabled() const { return view_ && view_->IsEnabled() && (flags_ & kEnabled); }

bool GAGLayer::ContainsPoint(PxPoint p) const {
    return hitRect_.left <= p.x && p.x < hitRect_.right && hitRect_.top <= p.y && p.y < hitRect_.bottom;
}

bool GAGLayer::IsCacheable() const {
    switch (cachingMode_) {
        case 3: return true;
        case 2: return !IsActive();
        case 1: return !IsInteractive();
        default: return false;
    }
}

float GAGLayer::HoverTolerance() const { return view_ ? view_->GetHoverTolerance() : 10.0f; }

float GAGLayer::PressTolerance() const { return view_ ? view_->GetPressTolerance() : 0.0f; }

bool GAGLayer::RefreshValues() {
    bool changed = false;
    for (GAGShape* shape : shapes_)
        if (shape && shape->IsKind(GAGShape::kValueFamily)) changed = shape->UpdateFromAllParameters() || changed;
    return changed;
}

bool GAGLayer::OnValueChanged(long parameterId) {
    if (!view_) return false;
    bool changed = false;
    for (GAGShape* shape : shapes_)
        if (shape && shape->IsKind(GAGShape::kValueFamily) && shape->HasParameter(parameterId))
            changed = shape->UpdateFromParameter(parameterId) || changed;
    return changed;
}

bool GAGLayer::ClearHover(GAGShape* shape) {
    bool changed = shape->SetHovered(false);
    changed = shape->SetHoveredArea(false) || changed;
    return shape->SetHoveredOutline(false) || changed;
}

bool GAGLayer::HoverShape(GAGShape* shape, NmPoint n, bool& partClaimed) {
    bool changed = shape->SetHovered(shape->HitTest(n, HoverTolerance(), false) > 2);
    const long code = partClaimed ? GAGShape::kMiss : shape->HitTest(n, PressTolerance(), false);
    if (code == GAGShape::kHitArea) {
        partClaimed = true;
        return shape->SetHoveredArea(true) || changed;
    }
    if (code == GAGShape::kHitOutline) {
        partClaimed = true;
        return shape->SetHoveredOutline(true) || changed;
    }
    changed = shape->SetHoveredArea(false) || changed;
    return shape->SetHoveredOutline(false) || changed;
}

bool GAGLayer::MouseOver(PxPoint p, long kind) {
    if (!view_) return false;
    bool changed = false;
    if (kind == kMouseLeft) {
        for (GAGShape* shape : shapes_) changed = ClearHover(shape) || changed;
        return changed;
    }
    const NmPoint n = XYPxToNm(p);
    bool partClaimed = false;
    for (GAGShape* shape : shapes_) changed = HoverShape(shape, n, partClaimed) || changed;
    return changed;
}

GAGLayer::HotSpot GAGLayer::TakeMouse(PxPoint p) {
    const NmPoint n = XYPxToNm(p);
    GAGShape* winner = nullptr;
    HotSpot hotSpot{0, 0};
    for (GAGShape* shape : shapes_) {
        if (winner) break;
        const HotSpot h = shape->TakeMouse(n);
        if (h.part == 0) continue;
        winner = shape;
        hotSpot = h;
        const long code = shape->HitTest(n, PressTolerance(), false);
        if (code == GAGShape::kHitArea) shape->SetPressedArea(true);
        else if (code == GAGShape::kHitOutline) shape->SetPressedOutline(true);
    }
    for (GAGShape* shape : shapes_) {
        if (shape == winner) continue;
        shape->SetPressedArea(false);
        shape->SetPressedOutline(false);
        if (selectionMode_ != 2) shape->SetSelected(false);
    }
    return hotSpot;
}

bool GAGLayer::MouseDown(const HotSpot& hotSpot, PxPoint p) {
    GAGShape* shape = GetShape(hotSpot.subPart);
    return shape && shape->MouseDown(hotSpot, XYPxToNm(p));
}

bool GAGLayer::MouseDrag(const HotSpot& hotSpot, PxPoint p) {
    GAGShape* shape = GetShape(hotSpot.subPart);
    return shape && shape->MouseDrag(hotSpot, XYPxToNm(p));
}

bool GAGLayer::MouseUp(const HotSpot& hotSpot, bool inside) {
    bool result = false;
    for (GAGShape* shape : shapes_) {
        result = shape->MouseUp(hotSpot, inside) || result;
        shape->SetPressedArea(false);
        shape->SetPressedOutline(false);
    }
    return result;
}

bool GAGLayer::ClearPressed() {
    bool changed = false;
    for (GAGShape* shape : shapes_) {
        changed = shape->SetPressedArea(false) || changed;
        changed = shape->SetPressedOutline(false) || changed;
    }
    return changed;
}

bool GAGLayer::OptionClick(PxPoint p, const GModifier& modifiers) {
    const NmPoint n = XYPxToNm(p);
    for (GAGShape* shape : shapes_)
        if (shape->OptionClick(n, modifiers)) return true;
    return false;
}

void GAGLayer::DrawFrame(GPort& port) {
    const PxRect r = pxRect_;
    const GRGB light = GetLineColor().Brighter(30);
    const GRGB dark = GetLineColor().Darker(100);
    port.GIFill::SetColor(GetFillColor());
    port.GILine::SetWidth(0.2f);
    if (frameStyle_ == kPlainFrame) {
        port.GILine::SetColor(GetLineColor());
        port.FrameRect(r);
        return;
    }
    const GRGB first = frameStyle_ == kRaisedFrame ? light : dark;
    const GRGB second = frameStyle_ == kRaisedFrame ? dark : light;
    port.GILine::SetColor(first);
    port.DrawLine(r.left, r.bottom, r.left, r.top, false);
    port.DrawLine(r.left, r.top, r.right, r.top, false);
    port.GILine::SetColor(second);
    port.DrawLine(r.right, r.top, r.right, r.bottom, false);
    port.DrawLine(r.right, r.bottom, r.left, r.bottom, false);
}

void GAGLayer::Draw(GPort& port) {
    if (!view_) return;
    GPortSaver saver(&port);
    if (frameStyle_ != kNoFrame) DrawFrame(port);
    for (auto it = shapes_.rbegin(); it != shapes_.rend(); ++it)
        if ((*it)->IsVisible()) (*it)->Draw(port);
}

#include "toolkit/graph-layer/core/graph_shape.h"

#include "toolkit/fonts/font.h"
#include "toolkit/fonts/font_cache.h"
#include "toolkit/graph-layer/core/graph_layer.h"
#include "toolkit/graph-layer/core/layer_view.h"
#include "toolkit/views/drawing/path.h"

namespace {

GRGB AlphaOverOneAndHalf(GRGB colour) {
    colour.a = uint8_t(colour.a / 1.5);
    return colour;
}

// A layer's font that the cache does not hold would leave the shape's
// texts (its value tips) undrawn; the standard outline font stands in.
long FontOrStandard(long font) {
    return font != 0 && GFont::FindById(font) ? font : GStandardFontId(kStandardOutlineFont);
}

}  // namespace

GAGShape::GAGShape(GAGLayer* layer, long id, unsigned long kind) : id_(id), kind_(kind), layer_(layer) {
    if (GAGLayerView* view = layer ? layer->GetView() : nullptr) {
        hoverTolerance_ = view->GetHoverTolerance();
        pressTolerance_ = view->GetPressTolerance();
    }
    TakeStyleFromLayer();
}

GAGShape::GAGShape() {
    GILine::SetColor(GRGB(255, 50, 100, 150));
    GIFill::SetColor(GRGB(100, 50, 100, 150));
    SetColor0(GRGB(20, 100, 100, 100));
    SetColor4(GRGB(20, 100, 100, 100));
    SetColor1(GRGB(100, 50, 100, 150));
    SetColor2(GRGB(255, 50, 100, 150));
    SetColor3(GRGB(255, 50, 100, 150));
    SetColor5(GRGB(50, 50, 100, 150));
    SetColor6(GRGB(100, 50, 100, 150));
    SetColor7(GRGB(100, 50, 100, 150));
    GILine::SetWidth(1.0f);
    SetInactiveWidth(1.0f);
    SetHoverWidth(2.0f);
    SetPressedWidth(3.0f);
    SetSelectedWidth(3.0f);
    GIText::SetFont(GStandardFontId(kStandardOutlineFont));
    GIText::SetSize(9.0f);
    GIText::SetColor(GRGB(255, 0, 0, 0));
}

void GAGShape::TakeStyleFromLayer() {
    if (!layer_) {
        ApplyDerivedPalette(GRGB(255, 50, 100, 150), GRGB(100, 50, 100, 150));
    } else {
        GILine::SetColor(layer_->GetLineColor());
        GIFill::SetColor(layer_->GetFillColor());
        GILine::SetWidth(layer_->GetLineWidth());
        for (int i = 0; i < 8; ++i) SetStateColor(i, layer_->GetStateColor(i));
        SetInactiveWidth(layer_->GetInactiveWidth());
        SetHoverWidth(layer_->GetHoverWidth());
        SetPressedWidth(layer_->GetPressedWidth());
        SetSelectedWidth(layer_->GetSelectedWidth());
    }
    GIText::SetFont(FontOrStandard(layer_ ? layer_->GetTextFont() : 0));
    GIText::SetSize(9.0f);
    GIText::SetColor(GRGB(255, 0, 0, 0));
}

bool GAGShape::SetId(long id) {
    if (id < 0 || id == id_) return false;
    id_ = id;
    return true;
}

bool GAGShape::SetKind(long kind) {
    if (kind < 0 || static_cast<unsigned long>(kind) == kind_) return false;
    kind_ = static_cast<unsigned long>(kind);
    return true;
}

bool GAGShape::SetName(const char* name) {
    const std::string text = name ? name : "";
    if (text == name_) return false;
    name_ = text;
    return true;
}

bool GAGShape::SetLayer(GAGLayer* layer) {
    if (layer == layer_) return false;
    layer_ = layer;
    return true;
}

GAGLayerView* GAGShape::GetView() const { return layer_ ? layer_->GetView() : nullptr; }

GGeoRect<float> GAGShape::GetLayerPxRect() const { return layer_ ? layer_->GetPxRect() : GGeoRect<float>(); }

GAGShape::NmPoint GAGShape::GetLayerOffset() const { return layer_ ? layer_->GetNmOffset() : NmPoint(); }

bool GAGShape::SetGrabOffset(double x, double y) {
    if (grabOffset_.x == x && grabOffset_.y == y) return false;
    grabOffset_ = {x, y};
    return true;
}

bool GAGShape::SetMoveMask(uint8_t mask) {
    if (mask == moveMask_) return false;
    moveMask_ = mask;
    return true;
}

bool GAGShape::IsVisible() const { return layer_ && layer_->IsVisible() && (flags_ & kVisible); }

bool GAGShape::IsEnabled() const { return layer_ && layer_->IsEnabled() && (flags_ & kEnabled); }

bool GAGShape::IsSelectable() const {
    return IsAttached() && layer_->GetSelectionMode() != 0 && (flags_ & 0x4F) == 0x4F;
}

bool GAGShape::IsAttached() const { return layer_ && layer_->GetView(); }

bool GAGShape::InteractiveState(unsigned long bits) const {
    return IsAttached() && layer_->IsInteractive() && (state_ & bits) == bits;
}

bool GAGShape::ChangeFlags(bool agrees, unsigned long clear, unsigned long set) {
    if (agrees) return false;
    flags_ = (flags_ & ~clear) | set;
    return true;
}

bool GAGShape::ChangeState(bool agrees, unsigned long clear, unsigned long set) {
    if (agrees) return false;
    state_ = (state_ & ~clear) | set;
    return true;
}

bool GAGShape::SetVisible(bool on) {
    return ChangeFlags(((flags_ & kVisible) != 0) == on, kVisible, on ? kVisible : 0ul);
}

bool GAGShape::SetEnabled(bool on) {
    return ChangeFlags(((flags_ & kEnabled) != 0) == on, kEnabled, on ? kEnabled : 0ul);
}

bool GAGShape::SetVisibleEnabled(bool on) { return ChangeFlags(((flags_ & 3) == 3) == on, 3, on ? 3ul : 0ul); }

bool GAGShape::SetEditable(bool on) { return ChangeFlags(IsEditable() == on, kEditable, on ? 7ul : 0ul); }

bool GAGShape::SetEditableA(bool on) { return ChangeFlags(IsEditableA() == on, kEditModeA, on ? 0x0Ful : 0ul); }

bool GAGShape::SetEditableB(bool on) { return ChangeFlags(IsEditableB() == on, kEditModeB, on ? 0x17ul : 0ul); }

bool GAGShape::SetSelectable(bool on) {
    return ChangeFlags(IsSelectable() == on, kEditModeA | kSelectable, on ? 0x4Ful : 0ul);
}

bool GAGShape::SetHovered(bool on) {
    bool changed = false;
    if (!on) {
        changed = SetHoveredArea(false);
        changed = SetHoveredOutline(false) || changed;
    }
    return ChangeState(IsHovered() == on, kHovered, on ? kHovered : 0ul) || changed;
}

bool GAGShape::SetHoveredArea(bool on) {
    return ChangeState(IsHoveredArea() == on, kOnArea, on && IsEditable() ? kHovered | kOnArea : 0ul);
}

bool GAGShape::SetHoveredOutline(bool on) {
    return ChangeState(IsHoveredOutline() == on, kOnOutline, on && IsEditable() ? kHovered | kOnOutline : 0ul);
}

bool GAGShape::SetPressedArea(bool on) {
    return ChangeState(IsPressedArea() == on, kPressed, on ? kHovered | kOnArea | kPressed : 0ul);
}

bool GAGShape::SetPressedOutline(bool on) {
    return ChangeState(IsPressedOutline() == on, kPressed, on ? kHovered | kOnOutline | kPressed : 0ul);
}

bool GAGShape::SetSelected(bool on) {
    return ChangeState(IsSelected() == on, kSelected, on && IsSelectable() ? kSelected : 0ul);
}

bool GAGShape::MouseDown(const HotSpot&, NmPoint) {
    if (!IsPressed()) return false;
    SetSelected(layer_->GetSelectionMode() != 0);
    return true;
}

bool GAGShape::MouseUp(const HotSpot&, bool) {
    if (!IsPressed()) return false;
    SetSelected(layer_->GetSelectionMode() != 0);
    return true;
}

bool GAGShape::ViewActive() const {
    GAGLayerView* view = GetView();
    return view && view->GetActiveState() == 2;
}

GRGB GAGShape::GetDrawLineColor() const {
    if (!(layer_ && layer_->IsEnabled()) || !IsEnabled()) return GetStateColor(kInactiveLine);
    if (!ViewActive()) return AlphaOverOneAndHalf(GetLineColor());
    if (IsPressedOutline()) return GetStateColor(kPressedLine);
    if (IsSelected()) return GetStateColor(kSelectedLine);
    if (IsHoveredOutline()) return GetStateColor(kHoverLine);
    return GetLineColor();
}

GRGB GAGShape::GetDrawFillColor() const {
    if (!(layer_ && layer_->IsEnabled()) || !IsEnabled()) return GetStateColor(kInactiveFill);
    if (!ViewActive()) return AlphaOverOneAndHalf(GetFillColor());
    if (IsPressedArea()) return GetStateColor(kPressedFill);
    if (IsSelected()) return GetStateColor(kSelectedFill);
    if (IsHoveredArea()) return GetStateColor(kHoverFill);
    return GetFillColor();
}

float GAGShape::GetDrawLineWidth() const {
    if (!(layer_ && layer_->IsEnabled()) || !IsEnabled()) return GetInactiveWidth();
    if (IsPressedOutline()) return GetPressedWidth();
    if (IsSelected()) return GetSelectedWidth();
    if (IsHoveredOutline()) return GetHoverWidth();
    return GetLineWidth();
}

void GAGShape::DrawPath(GPort& port, GPath& path) {
    if (GAGLayerView* view = GetView()) view->DrawPath(port, path);
    else path.DrawInPort(&port);
}

void GAGShape::StylePath(GPath& path) const {
    path.GILine::SetColor(GetDrawLineColor());
    path.GILine::SetWidth(GetDrawLineWidth());
    const GRGB fill = GetDrawFillColor();
    path.GIFill::SetColor(fill);
    // A clear fill drawn over what lies below changes nothing: not filling
    // spares the rasteriser the whole area.
    if (fill.a == 0 && path.GetFillMode().mode == kModeSrcOver) path.SetNoFill();
}

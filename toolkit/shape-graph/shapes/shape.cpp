#include "toolkit/shape-graph/shapes/shape.h"

#include "toolkit/shape-graph/core/attributes.h"
#include "toolkit/shape-graph/core/constants.h"

namespace {
constexpr long kTouchLeave = 2;
}  // namespace

ZUZShape::ZUZShape(const std::string& name, ZUZObject* parent, long group, long id, ZUZGraphHost* control)
    : ZUZObject(name, parent, group, id, control) {}

std::string ZUZShape::GetDebugText() const {
    return ZUZObject::GetDebugText() + ", stateUse" + std::to_string(GetState());
}

bool ZUZShape::IsVisible() const { return ZUZObject::IsVisible() && (GetState() & 0xfu) == 0xfu; }
bool ZUZShape::IsEnabled() const { return ZUZObject::IsEnabled() && (GetState() & 0xf0u) == 0xf0u; }

bool ZUZShape::SetSelectionMark(bool mark) { return ZUZ::SetAttribute(selectionMark_, mark); }

bool ZUZShape::SetPartMask(uint32_t mask) {
    const bool changed = ZUZ::SetAttribute(partMask_, mask);
    const bool geometry = UpdateGeometry();
    const bool rect = UpdateValueRect();
    return changed || geometry || rect;
}

// Parents that are shapes hear of state changes; the notifications are
// shape hooks, so a plain object parent has none to hear.
ZUZShape* ZUZShape::ParentShape() const { return dynamic_cast<ZUZShape*>(GetParent()); }

bool ZUZShape::SetVisible(bool shown) {
    if (!ZUZAppeareance::SetVisible(shown)) return false;
    ShowTree(shown);
    return true;
}

bool ZUZShape::SetEnabled(bool enabled) {
    if (!ZUZAppeareance::SetEnabled(enabled)) return false;
    if (ZUZShape* parent = ParentShape()) parent->OnZUZChildEnabled(GetRP());
    return true;
}

bool ZUZShape::SetTouched(bool touched) {
    if (!ZUZAppeareance::SetTouched(touched)) return false;
    if (ZUZShape* parent = ParentShape()) parent->OnZUZChildTouched(GetRP());
    return true;
}

bool ZUZShape::SetClicked(bool clicked) {
    if (!ZUZAppeareance::SetClicked(clicked)) return false;
    if (ZUZShape* parent = ParentShape()) parent->OnZUZChildClicked(GetRP());
    return true;
}

bool ZUZShape::SetSelected(bool selected) {
    if (!ZUZAppeareance::SetSelected(selected)) return false;
    ZUZObject::SetSelected(selected);
    if (ZUZShape* parent = ParentShape()) parent->OnZUZChildSelected(GetRP());
    return true;
}

bool ZUZShape::SetTouchable(bool touchable) {
    return SetCapabilities(touchable ? GetCapabilities() | 0xf00u : GetCapabilities() & ~0xf00u);
}

bool ZUZShape::SetClickable(bool clickable) {
    return SetCapabilities(clickable ? GetCapabilities() | 0xff00u : GetCapabilities() & ~0xf000u);
}

bool ZUZShape::SetSelectable(bool selectable) {
    return SetCapabilities(selectable ? GetCapabilities() | 0xfff00u : GetCapabilities() & ~0xf0000u);
}

bool ZUZShape::SetState(uint32_t state) { return StoreStateWord(state); }

GGeoRect<float> ZUZShape::OnZUZTouch(const ZUZHotSpot& hit, const ZUZCoPointXY&, long mode) {
    SetCurrentPart(hit.part);
    GGeoRect<float> area;
    if (SetTouched((GetState() & 0xfu) == 0xfu && mode != kTouchLeave)) area = GetPxRect();
    return area | GetPxInvalidRect(hit);
}

GGeoRect<float> ZUZShape::Press(const ZUZHotSpot& hit) {
    SetCurrentPart(hit.part);
    return SetClicked((GetState() & 0xfu) == 0xfu) ? GetPxRect() : ZUZ::PxRectEmpty;
}

GGeoRect<float> ZUZShape::OnZUZDoubleClick(const ZUZHotSpot& hit, const ZUZCoPointXY&, long) { return Press(hit); }
GGeoRect<float> ZUZShape::OnZUZOtherButtonDown(const ZUZHotSpot& hit, const ZUZCoPointXY&, long) {
    return Press(hit);
}
GGeoRect<float> ZUZShape::OnZUZLongClick(const ZUZHotSpot& hit, const ZUZCoPointXY&, long) { return Press(hit); }
GGeoRect<float> ZUZShape::OnZUZBeginAction(const ZUZHotSpot& hit, const ZUZCoPointXY&) { return Press(hit); }

GGeoRect<float> ZUZShape::OnZUZAction(const ZUZHotSpot& hit, const ZUZCoPointXY&, bool, bool) {
    SetCurrentPart(hit.part);
    return ZUZ::PxRectEmpty;
}

GGeoRect<float> ZUZShape::OnZUZEndAction(const ZUZHotSpot& hit, const ZUZCoPointXY&, bool) {
    SetCurrentPart(hit.part);
    return SetClicked(false) ? GetPxRect() : ZUZ::PxRectEmpty;
}

GGeoRect<float> ZUZShape::OnZUZModifierClick(const ZUZHotSpot& hit, const ZUZCoPointXY&, const GModifier&) {
    SetCurrentPart(hit.part);
    return ZUZ::PxRectEmpty;
}

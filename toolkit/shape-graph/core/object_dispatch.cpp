// Event dispatch: every dispatcher follows the chain of active children to
// the object that was hit, hands the event to that object's active tool or
// its own handler, and brings the area to redraw back up level by level.

#include "toolkit/shape-graph/core/constants.h"
#include "toolkit/shape-graph/core/object.h"

namespace {

constexpr long kTouchEnter = 0;
constexpr long kTouchInside = 1;
constexpr long kTouchLeave = 2;

// What a touch at its target sets off: the object's own touch (enter,
// inside, leave) and its tools' (enter, inside, the previous tool's leave).
constexpr unsigned kOwnEnter = 0x01, kOwnInside = 0x02, kOwnLeave = 0x04;
constexpr unsigned kToolEnter = 0x10, kToolInside = 0x20, kPreviousToolLeave = 0x40;

unsigned TouchFlags(long mode, bool hasTool, bool toolTouched, bool hadTool) {
    if (mode == kTouchEnter) {
        if (!hasTool) return hadTool ? 0 : kOwnEnter;
        return toolTouched ? 0 : kToolEnter;
    }
    if (mode == kTouchInside) {
        if (!hasTool) return hadTool ? (kPreviousToolLeave | kOwnEnter) : kOwnInside;
        if (toolTouched) return kToolInside;
        return hadTool ? (kPreviousToolLeave | kToolEnter | kOwnLeave) : (kToolEnter | kOwnLeave);
    }
    return hadTool ? (kPreviousToolLeave | kOwnLeave) : kOwnLeave;
}

}  // namespace

GGeoRect<float> ZUZObject::FromChild(const GGeoRect<float>& area, bool clipAlways) const {
    if (area.IsEmpty()) return area;
    GGeoRect<float> clipped = area;
    const float width = pxRect_.right - pxRect_.left, height = pxRect_.bottom - pxRect_.top;
    if (clipAlways || (width > 0 && height > 0)) clipped &= GGeoRect<float>(0, 0, width, height);
    if (clipped.IsEmpty()) return ZUZ::PxRectEmpty;
    return ChildToLocal(clipped);
}

bool ZUZObject::ToolPoint(const ZUZCoPointXY& point, ZUZPxPoint& px) const {
    const GRP<ZUZCoordSystem> system = GetParentCoordSystem();
    if (!system) return false;
    px = system->CoToPx(point);
    return true;
}

GGeoRect<float> ZUZObject::DispatchTouch(const ZUZHotSpot& hit, const ZUZCoPointXY& point, long mode) {
    if (!control_) return {};
    if (hit.object.Get() == this) return TouchTarget(hit, point, mode);
    const GRP<ZUZObject> child = mode == kTouchLeave ? previousActiveChild_ : activeChild_;
    if (!child) return {};
    return FromChild(child->DispatchTouch(hit, LocalToChild(point), mode), true);
}

GGeoRect<float> ZUZObject::TouchTarget(const ZUZHotSpot& hit, const ZUZCoPointXY& point, long mode) {
    const GRP<ZUZTool> tool = activeTool_, previous = previousActiveTool_;
    const unsigned flags = TouchFlags(mode, static_cast<bool>(tool), tool && tool->IsTouched(),
                                      static_cast<bool>(previous));
    const GModifier modifiers = GControl::GetCurrentModifiers();
    GGeoRect<float> area;
    ZUZPxPoint px;
    if ((flags & (kToolEnter | kToolInside | kPreviousToolLeave)) && ToolPoint(point, px)) {
        if ((flags & kPreviousToolLeave) && previous) {
            area |= previous->OnZUZTouch(hit, px, kTouchLeave);
            previous->SetMouseShape({0, -1}, modifiers, false);
        }
        if ((flags & kToolEnter) && tool) {
            area |= tool->OnZUZTouch(hit, px, kTouchEnter);
            tool->SetMouseShape(hit, modifiers, false);
        } else if ((flags & kToolInside) && tool) {
            area |= tool->OnZUZTouch(hit, px, kTouchInside);
            tool->SetMouseShape(hit, modifiers, false);
        }
    }
    const GControl::GHotSpot hovered = control_->GetHoverHotSpot();
    if ((flags & (kOwnEnter | kOwnInside | kOwnLeave)) && (!(flags & kOwnInside) || hovered.part != hit.part)) {
        area |= GetPxInvalidRect(ZUZHotSpot(GetRP(), hovered.part, hovered.subPart));
        const long own = (flags & kOwnEnter) ? kTouchEnter : (flags & kOwnLeave) ? kTouchLeave : kTouchInside;
        area |= OnZUZTouch(hit, point, own);
        if (flags & kOwnLeave) OnZUZUpdateCursor(ZUZ::HotSpotNone, GModifier(), false);
    }
    if (parent_) parent_->OnZUZChildTouch(GetRP());
    return area;
}

GGeoRect<float> ZUZObject::DispatchDoubleClick(const ZUZHotSpot& hit, const ZUZCoPointXY& point, long clicks) {
    if (hit.object.Get() != this) {
        if (!activeChild_) return {};
        const GRP<ZUZObject> child = activeChild_;
        return FromChild(child->DispatchDoubleClick(hit, LocalToChild(point), clicks), true);
    }
    if (const GRP<ZUZTool> tool = activeTool_) {
        ZUZPxPoint px;
        return ToolPoint(point, px) ? tool->OnZUZMouseDownNotify(hit, px, clicks) : GGeoRect<float>();
    }
    return OnZUZDoubleClick(hit, point, clicks);
}

GGeoRect<float> ZUZObject::DispatchMouseDown(const ZUZHotSpot& hit, const ZUZCoPointXY& point, long button) {
    ZUZPxPoint px;
    if (!ToolPoint(point, px)) return {};
    if (hit.object.Get() != this) {
        if (!activeChild_) return {};
        const GRP<ZUZObject> child = activeChild_;
        return FromChild(child->DispatchMouseDown(hit, LocalToChild(point), button), true);
    }
    if (const GRP<ZUZTool> tool = activeTool_) return tool->OnZUZMouseDown(hit, px, button);
    // The object takes the press while it has no default tool or while that
    // tool is shown; a hidden one (a chooser box) pops up at the press.
    const GRP<ZUZTool> popUp = FindPopUpTool();
    if (!popUp || popUp->IsUsable()) return OnZUZOtherButtonDown(hit, point, button);
    if (!popUp->PopUp(true, LocalToControl(px))) return {};
    return ControlToLocal(popUp->GetPxRect());
}

GGeoRect<float> ZUZObject::ClosePopUpOutside(const ZUZCoPointXY& point) {
    const GRP<ZUZTool> popUp = FindTool(kToolDefault, defaultToolId_, false);
    ZUZPxPoint px;
    if (!popUp || !popUp->IsUsable() || !ToolPoint(point, px) || popUp->HitTest(px).part != 0) return {};
    // A press that misses the shown pop-up closes it, as a menu does.
    const GGeoRect<float> shown = popUp->GetPxRect();
    return popUp->PopUp(false, ZUZ::PxPointZero) ? shown : GGeoRect<float>();
}

GGeoRect<float> ZUZObject::DispatchLongClick(const ZUZHotSpot& hit, const ZUZCoPointXY& point, long kind) {
    if (hit.object.Get() != this) {
        if (!activeChild_) return {};
        const GRP<ZUZObject> child = activeChild_;
        return FromChild(child->DispatchLongClick(hit, LocalToChild(point), kind), true);
    }
    if (const GRP<ZUZTool> tool = activeTool_) {
        ZUZPxPoint px;
        return ToolPoint(point, px) ? tool->OnZUZMouseDownAlt(hit, px, kind) : GGeoRect<float>();
    }
    return OnZUZLongClick(hit, point, kind);
}

GGeoRect<float> ZUZObject::DispatchBeginAction(const ZUZHotSpot& hit, const ZUZCoPointXY& point) {
    const GRP<ZUZCoordSystem> parentSystem = GetParentCoordSystem();
    if (!control_ || !parentSystem) return {};
    GGeoRect<float> area;
    // The object being dragged is drawn last and hit first among its siblings.
    if (parent_ && parent_->ActivateChild(GetRP())) {
        UpdateValueRect();
        area |= parentSystem->CoToPx(coRect_);
    }
    if (hit.object.Get() != this) {
        const GRP<ZUZObject> child = activeChild_;
        if (!child) return area;
        GGeoRect<float> below;
        if (child->IsSelectionPart(hit.part)) below |= SelectChild(point, child);
        below |= child->DispatchBeginAction(hit, LocalToChild(point));
        return area | FromChild(below, true);
    }
    if (const GRP<ZUZTool> tool = activeTool_) return area | tool->OnZUZActionBegin(hit, parentSystem->CoToPx(point));
    if (!children_.empty() && IsChildSelectionPart(hit.part)) area |= SelectChild(point, GetRP());
    area |= OnZUZBeginAction(hit, point);
    if (parent_) parent_->OnZUZChildBeginAction(GetRP());
    return area;
}

GGeoRect<float> ZUZObject::DispatchAction(const ZUZHotSpot& hit, const ZUZCoPointXY& point, bool inside,
                                          bool wasInside) {
    ZUZPxPoint px;
    if (!ToolPoint(point, px)) return {};
    if (hit.object.Get() != this) {
        if (!activeChild_) return {};
        const GRP<ZUZObject> child = activeChild_;
        return FromChild(child->DispatchAction(hit, LocalToChild(point), inside, wasInside), true);
    }
    if (const GRP<ZUZTool> tool = activeTool_) return tool->OnZUZAction(hit, px, inside, wasInside);
    GGeoRect<float> area;
    if (!children_.empty() && IsChildSelectionPart(hit.part)) area |= UpdateChildSelection(point, GetRP());
    area |= OnZUZAction(hit, point, inside, wasInside);
    if (parent_) parent_->OnZUZChildAction(GetRP());
    return area;
}

GGeoRect<float> ZUZObject::DispatchEndAction(const ZUZHotSpot& hit, const ZUZCoPointXY& point, bool inside) {
    const GRP<ZUZCoordSystem> parentSystem = GetParentCoordSystem();
    if (!control_ || !parentSystem) return {};
    if (hit.object.Get() != this) {
        GGeoRect<float> below = EndChildSelection();
        if (const GRP<ZUZObject> child = activeChild_) below |= child->DispatchEndAction(hit, LocalToChild(point), inside);
        return FromChild(below, true);
    }
    if (const GRP<ZUZTool> tool = activeTool_) return tool->OnZUZActionEnd(hit, parentSystem->CoToPx(point), inside);
    GGeoRect<float> area;
    if (!children_.empty() && IsChildSelectionPart(hit.part)) area |= EndChildSelection();
    area |= OnZUZEndAction(hit, point, inside);
    if (parent_) parent_->OnZUZChildEndAction(GetRP());
    return area;
}

GGeoRect<float> ZUZObject::DispatchModifierClick(const ZUZHotSpot& hit, const ZUZCoPointXY& point,
                                                 const GModifier& modifiers) {
    if (hit.object.Get() != this) {
        if (!activeChild_) return {};
        const GRP<ZUZObject> child = activeChild_;
        return FromChild(child->DispatchModifierClick(hit, LocalToChild(point), modifiers), true);
    }
    if (const GRP<ZUZTool> tool = activeTool_) {
        ZUZPxPoint px;
        return ToolPoint(point, px) ? tool->OnZUZOptionClick(hit, px, modifiers) : GGeoRect<float>();
    }
    return OnZUZModifierClick(hit, point, modifiers);
}

GGeoRect<float> ZUZObject::DispatchKey(const ZUZHotSpot& hit, const GModifier& modifiers) {
    if (hit.object.Get() != this) {
        if (!activeChild_) return {};
        const GRP<ZUZObject> child = activeChild_;
        return FromChild(child->DispatchKey(hit, modifiers), false);
    }
    if (const GRP<ZUZTool> tool = activeTool_) return tool->OnZUZActionOther(hit, modifiers);
    return OnZUZKey(hit, modifiers);
}

GGeoRect<float> ZUZObject::DispatchStepKey(const GRP<ZUZObject>& target, long key, const GModifier& modifiers) {
    if (target.Get() == this) return OnZUZStepKey(key, modifiers);
    if (!activeChild_) return {};
    const GRP<ZUZObject> child = activeChild_;
    return FromChild(child->DispatchStepKey(target, key, modifiers), false);
}

GGeoRect<float> ZUZObject::DispatchValueChanged(bool force, long valueId) {
    GGeoRect<float> area;
    for (const auto& [id, handler] : std::map<long, GRP<ZUZValueHandler>>(valueHandlers_)) {
        if (!handler->HasValueId(valueId)) continue;
        area |= handler->UpdateValue(force, valueId);
        area |= OnValueHandlerChanged(force, id, valueId);
    }
    for (const auto& [id, system] : std::map<long, GRP<ZUZCoordSystem>>(coordSystems_)) {
        if (system->HasValueID(valueId) && system->OnValueChanged(valueId)) area |= GetPxRect();
    }
    GGeoRect<float> below;
    for (const GRP<ZUZObject>& child : ChildrenFrontToBack()) below |= child->DispatchValueChanged(force, valueId);
    area |= FromChild(below, false);
    for (const GRP<ZUZTool>& tool : ToolsInKeyOrder()) area |= tool->OnValueChanged(force, valueId);
    return area;
}

bool ZUZObject::UpdateCursor(const ZUZHotSpot& hit, const GModifier& modifiers, bool buttonDown) {
    if (const GRP<ZUZObject> child = activeChild_) return child->OnZUZUpdateCursor(hit, modifiers, buttonDown);
    if (const GRP<ZUZTool> tool = activeTool_) return tool->SetMouseShape(hit, modifiers, buttonDown);
    return OnZUZUpdateCursor(hit, modifiers, buttonDown);
}

// Child selection: clicks, command toggles, shift ranges along one axis and
// the rubber band with auto-scroll. Selection happens only while the action
// mode is 0.

#include <algorithm>
#include <cmath>
#include <limits>

#include "toolkit/shape-graph/core/attributes.h"
#include "toolkit/shape-graph/core/constants.h"
#include "toolkit/shape-graph/core/object.h"
#include "toolkit/views/controls/control.h"
#include "toolkit/views/core/events.h"

namespace {

int Modifiers() { return GControl::GetCurrentModifiers().GetBits(); }

bool IsCommandClick(int m) {
    return (m & GModifier::kCommand) && !(m & (GModifier::kShift | GModifier::kOption));
}
bool IsShiftClick(int m) {
    return (m & GModifier::kShift) && !(m & (GModifier::kOption | GModifier::kCommand));
}
bool IsBandToggling(int m) {
    return (m & GModifier::kCommand) && !(m & (GModifier::kShift | GModifier::kControl | GModifier::kOption));
}

double On(const ZUZCoPointXY& p, bool byX) { return byX ? p.x : p.y; }

}  // namespace

bool ZUZObject::SetRangeSelectionAxis(long axis) { return ZUZ::SetAttribute(rangeSelectionAxis_, axis); }

bool ZUZObject::HasSelectableChild() const {
    for (const auto& [key, child] : children_) {
        if (child && child->IsSelectable()) return true;
    }
    return false;
}

GGeoRect<float> ZUZObject::DeselectChildren() {
    GGeoRect<float> own;
    for (const GRP<ZUZObject>& child : ChildrenBackToFront()) own |= child->DeselectChildren();
    GGeoRect<float> area = ChildToLocal(own);
    // The mark goes too: a rubber band falls back on it.
    SetSelectionMark(false);
    if (SetSelected(false)) area |= GetPxRect();
    return area;
}

GGeoRect<float> ZUZObject::SelectChild(const ZUZCoPointXY& point, const GRP<ZUZObject>& target) {
    if (actionMode_ != 0 || !control_) return ZUZ::PxRectEmpty;
    GGeoRect<float> local, own;
    OnZUZBeginSelectChild();
    const int m = Modifiers();
    const bool isChild = target && target.Get() != this;
    const bool wasSelected = isChild && target->IsSelected();
    if (!IsCommandClick(m) && !IsShiftClick(m)) {
        // A click on a selected child keeps the group, to drag it.
        if (!(isChild && wasSelected)) local |= DeselectChildren();
        if (isChild && !wasSelected && target->SetSelected(true)) own |= target->GetPxRect();
    }
    if (isChild) {
        if (IsCommandClick(m) || (IsShiftClick(m) && rangeSelectionAxis_ == 0)) {
            if (target->SetSelected(!wasSelected)) own |= target->GetPxRect();
        } else if (IsShiftClick(m)) {
            const bool byX = rangeSelectionAxis_ == 1;
            const ZUZCoPointXY range = GetSelectionRange(target, true, byX);
            local |= SelectRange(range.x, range.y, byX);
        }
    }
    if (target && target.Get() == this) {
        const ZUZCoPointXY p = LocalToChild(point);
        SetCoSelectionRect(ZUZCoRectXY(p, p));
    }
    OnZUZEndSelectChild();
    return local | ChildToLocal(own);
}

ZUZCoPointXY ZUZObject::GetSelectionRange(const GRP<ZUZObject>& target, bool includeTarget, bool byX) const {
    double low = std::numeric_limits<double>::max(), high = -std::numeric_limits<double>::max();
    for (const auto& [key, child] : children_) {
        if (!child || !child->IsVisible() || !child->IsSelected()) continue;
        const double at = On(child->GetCoPosition(), byX);
        low = std::min(low, at);
        high = std::max(high, at);
    }
    if (includeTarget && target) {
        const double t = On(target->GetCoPosition(), byX);
        if (low > t) low = t;
        else high = t;
    }
    return {low, high};
}

GGeoRect<float> ZUZObject::SelectRange(double low, double high, bool byX) {
    GGeoRect<float> own;
    for (const auto& [key, child] : std::map<Key, GRP<ZUZObject>>(children_)) {
        if (!child || !child->IsVisible()) continue;
        const double at = On(child->GetCoPosition(), byX);
        if (child->SetSelected(low <= at && at <= high)) own |= child->GetPxRect();
    }
    return ChildToLocal(own);
}

GGeoRect<float> ZUZObject::UpdateChildSelection(const ZUZCoPointXY& point, const GRP<ZUZObject>& target) {
    const GRP<ZUZCoordSystem> system = GetActiveCoordSystem();
    if (actionMode_ != 0 || !HasSelectableChild() || !target || target.Get() != this || !control_ || !system)
        return ZUZ::PxRectEmpty;
    control_->SetDragMode(0);
    const bool toggle = IsBandToggling(Modifiers());
    const ZUZCoPointXY p = LocalToChild(point);
    GGeoRect<float> own = SetCoSelectionRect(ZUZCoRectXY(ZUZCoPointXY{selectionRect_.x1, selectionRect_.y1}, p));
    for (const auto& [key, child] : std::map<Key, GRP<ZUZObject>>(children_)) {
        if (!child || !child->IsVisible()) continue;
        const bool inside = child->IntersectsRect(selectionRect_);
        const bool selected = inside ? (toggle ? !child->GetSelectionMark() : true) : child->GetSelectionMark();
        if (child->SetSelected(selected)) own |= system->CoToPx(child->GetCoRect());
    }
    OnZUZChildSelectionChanged();
    return ChildToLocal(own);
}

GGeoRect<float> ZUZObject::EndChildSelection() {
    if (actionMode_ != 0 || !HasSelectableChild()) return ZUZ::PxRectEmpty;
    for (const auto& [key, child] : std::map<Key, GRP<ZUZObject>>(children_)) {
        if (child) child->SetSelectionMark(child->IsSelected());
    }
    if (control_) control_->RestoreDragMode();
    OnZUZEndChildSelection();
    return ChildToLocal(ClearSelectionRect());
}

GGeoRect<float> ZUZObject::ClearSelectionRect() {
    const GRP<ZUZCoordSystem> system = GetActiveCoordSystem();
    if (!system) return ZUZ::PxRectEmpty;
    const ZUZCoRectXY old = selectionRect_;
    selectionRect_ = ZUZ::CoRectEmpty;
    return system->CoToPx(old);
}

GGeoRect<float> ZUZObject::SetCoSelectionRect(const ZUZCoRectXY& rect) {
    const GRP<ZUZCoordSystem> system = GetActiveCoordSystem();
    if (!system) return ZUZ::PxRectEmpty;
    ZUZCoRectXY old = selectionRect_;
    ZUZCoRectXY n = rect;
    n &= system->GetRangeRect();
    const ZUZCoPointXY moving{n.x2, n.y2};
    selectionRect_ = n;
    ZUZCoRectXY normal = n;
    normal.Normalize();
    ZUZCoRectXY view = system->GetCoRect();
    if (!(view == system->GetRangeRect()) && !view.ContainsRect(normal)) {
        double dx = 0, dy = 0;
        if (moving.x < view.x1) dx = moving.x - view.x1;
        else if (moving.x > view.x2) dx = moving.x - view.x2;
        if (moving.y > view.y1) dy = moving.y - view.y1;
        else if (moving.y < view.y2) dy = moving.y - view.y2;
        system->SetOrigin({view.x1 + dx, view.y1 + dy});
        // The whole scrolled view is redrawn.
        old = system->GetCoRect();
    }
    return system->CoToPx(normal | old);
}

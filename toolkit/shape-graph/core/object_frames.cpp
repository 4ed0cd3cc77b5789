// Conversions between an object's own frame (where its children live), its
// local frame (its parent's own frame) and the control's pixels. Every step
// between frames is a translation by the object's pixel origin; value
// conversions join the object's two coordinate systems through it.

#include "toolkit/shape-graph/core/constants.h"
#include "toolkit/shape-graph/core/object.h"

namespace {

GGeoRect<float> Moved(const GGeoRect<float>& r, float dx, float dy) {
    return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

}  // namespace

bool ZUZObject::GetPxOrigin(ZUZPxPoint& origin) const {
    const GRP<ZUZCoordSystem> parentSystem = GetParentCoordSystem();
    if (!parentSystem) return false;
    const ZUZPxPoint position = parentSystem->CoToPx(GetCoPosition());
    origin = {pxRect_.left + position.x, pxRect_.top + position.y};
    return true;
}

ZUZPxPoint ZUZObject::ChildToLocal(const ZUZPxPoint& p) const {
    ZUZPxPoint origin;
    if (!GetPxOrigin(origin)) return ZUZ::PxPointZero;
    return p + origin;
}

GGeoRect<float> ZUZObject::ChildToLocal(const GGeoRect<float>& r) const {
    ZUZPxPoint origin;
    if (!GetActiveCoordSystem() || !GetPxOrigin(origin)) return ZUZ::PxRectEmpty;
    return Moved(r, origin.x, origin.y);
}

ZUZCoPointXY ZUZObject::ChildToLocal(const ZUZCoPointXY& q) const {
    const GRP<ZUZCoordSystem> own = GetActiveCoordSystem(), parentSystem = GetParentCoordSystem();
    ZUZPxPoint origin;
    if (!own || !parentSystem || !GetPxOrigin(origin)) return ZUZ::CoPointZero;
    return parentSystem->PxToCo(own->CoToPx(q) + origin);
}

ZUZCoRectXY ZUZObject::ChildToLocal(const ZUZCoRectXY& r) const {
    const GRP<ZUZCoordSystem> own = GetActiveCoordSystem(), parentSystem = GetParentCoordSystem();
    ZUZPxPoint origin;
    if (!own || !parentSystem || !GetPxOrigin(origin)) return ZUZ::CoRectEmpty;
    return parentSystem->PxToCo(Moved(own->CoToPx(r), origin.x, origin.y));
}

GGeoRect<float> ZUZObject::LocalToChild(const GGeoRect<float>& r) const {
    ZUZPxPoint origin;
    if (!GetPxOrigin(origin)) return ZUZ::PxRectEmpty;
    return Moved(r, -origin.x, -origin.y);
}

ZUZCoPointXY ZUZObject::LocalToChild(const ZUZCoPointXY& q) const {
    const GRP<ZUZCoordSystem> own = GetActiveCoordSystem(), parentSystem = GetParentCoordSystem();
    if (!own || !parentSystem) return ZUZ::CoPointZero;
    // The position enters as a distance, so a parent system whose origin is
    // not at value 0 still puts the position on this object's pixel origin.
    const ZUZPxPoint offset = parentSystem->DCoToPx(q - GetCoPosition());
    return own->PxToCo(offset - ZUZPxPoint(pxRect_.left, pxRect_.top));
}

ZUZCoRectXY ZUZObject::LocalToChild(const ZUZCoRectXY& r) const {
    const GRP<ZUZCoordSystem> own = GetActiveCoordSystem(), parentSystem = GetParentCoordSystem();
    if (!own || !parentSystem) return ZUZ::CoRectEmpty;
    const GGeoRect<float> offset = parentSystem->DCoToPx(r.Unoffset(GetCoPosition()));
    return own->PxToCo(Moved(offset, -pxRect_.left, -pxRect_.top));
}

// The root's local frame is the control's pixel frame: its own offset is
// part of its pixel origin, which ChildToLocal adds once on the way up.
ZUZPxPoint ZUZObject::LocalToControl(const ZUZPxPoint& p) const {
    if (!parent_) return p;
    return parent_->LocalToControl(parent_->ChildToLocal(p));
}

GGeoRect<float> ZUZObject::LocalToControl(const GGeoRect<float>& r) const {
    if (!parent_) return r;
    return parent_->LocalToControl(parent_->ChildToLocal(r));
}

GGeoRect<float> ZUZObject::ControlToLocal(const GGeoRect<float>& r) const {
    if (!parent_) return r;
    return parent_->LocalToChild(parent_->ControlToLocal(r));
}

#pragma once
// What a tree needs of the control that hosts it: the coordinate system its
// root lives in, whether it is shown, and where redraw requests go. The
// graph control implements it; the tree keeps a plain pointer, since the
// control owns the tree and outlives it.

#include "toolkit/drawing/geometry.h"
#include "toolkit/foundation/ref_counted.h"
#include "toolkit/views/controls/control.h"

class ZUZCoordSystem;

class ZUZGraphHost {
public:
    virtual ~ZUZGraphHost() = default;
    virtual GRP<ZUZCoordSystem> GetCoordSystem() const = 0;
    virtual bool IsShown() const = 0;
    // The control's frame has an area.
    virtual bool HasFrame() const = 0;
    // rect in control pixels; true when it was taken.
    virtual bool InvalidatePxRect(const GGeoRect<float>& rect, long level) = 0;
    // The part and value id under the mouse when it last moved.
    virtual GControl::GHotSpot GetHoverHotSpot() const = 0;
};

#pragma once
// What a tree needs of the control that hosts it: the coordinate system its
// root lives in, whether it is shown, and where redraw requests go. The
// graph control implements it; the tree keeps a plain pointer, since the
// control owns the tree and outlives it.

#include <string>

#include "toolkit/drawing/geometry.h"
#include "toolkit/foundation/ref_counted.h"
#include "toolkit/views/controls/control.h"

class GImage;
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
    // The name of the control value under the id; empty without one.
    virtual std::string GetValueLabel(long /*valueId*/) const { return {}; }
    // The part and value id under the mouse when it last moved.
    virtual GControl::GHotSpot GetHoverHotSpot() const = 0;
    // Where a press grabbed what it drags, in control pixels: drags then
    // track the grabbed point, not the mouse. False where nothing tracks.
    virtual bool SetGrabOffset(const GGeoPoint<float>& /*offset*/) { return false; }
    // The mouse cursor drawn from the image, hot spot in its pixels; a null
    // image brings the arrow back. False where no cursor can be shown.
    virtual bool ShowMouseShape(const GRP<GImage>& /*image*/, const GGeoPoint<float>& /*hotSpot*/) { return false; }
    // No fine dragging while a rubber band is drawn: mode 0, then back.
    virtual bool SetDragMode(unsigned char /*mode*/) { return false; }
    virtual bool RestoreDragMode() { return false; }
    // Whether value syncs move the other selected values along.
    virtual bool IsValueSyncOn() const { return true; }
};

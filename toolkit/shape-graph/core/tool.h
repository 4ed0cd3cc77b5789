#pragma once
// The part of a tool that the object tree holds: a reference-counted node
// that knows its owner by a plain pointer (the owner holds the tool) and
// follows the owner's synchronisation and visibility. The tools themselves
// build on it.

#include "toolkit/drawing/geometry.h"
#include "toolkit/foundation/ref_counted.h"
#include "toolkit/shape-graph/core/points.h"
#include "toolkit/views/controls/control.h"

class ZUZObject;

class ZUZTool : public GRefCounted {
public:
    ZUZObject* GetOwner() const { return owner_; }
    void SetOwner(ZUZObject* owner) { owner_ = owner; }

    virtual bool IsUsable() const { return true; }
    // p in the owner's local pixel frame; part 0 lets the point through.
    virtual GControl::GHotSpot HitTest(const ZUZPxPoint& /*p*/) { return {}; }
    virtual GGeoRect<float> GetPxRect() const { return {}; }
    // The long-click delay in seconds at p; 0 for none.
    virtual double GetScalar(const ZUZPxPoint& /*p*/) const { return 0; }

    // Re-read the values the tool shows; the pixel rectangle to redraw.
    virtual GGeoRect<float> UpdateValues() { return {}; }
    virtual GGeoRect<float> OnOwnerVisibilityChanged(bool /*visible*/) { return {}; }

private:
    ZUZObject* owner_ = nullptr;
};

#pragma once
// The part of a tool that the object tree holds: a reference-counted node
// that knows its owner by a plain pointer (the owner holds the tool) and
// follows the owner's synchronisation and visibility. The tools themselves
// build on it.

#include "toolkit/drawing/geometry.h"
#include "toolkit/foundation/ref_counted.h"
#include "toolkit/shape-graph/core/appearance.h"
#include "toolkit/shape-graph/core/points.h"
#include "toolkit/views/controls/control.h"
#include "toolkit/views/core/events.h"

class GImage;
class GPort;
class ZUZObject;

class ZUZTool : public GRefCounted, public ZUZAppeareance {
public:
    ZUZObject* GetOwner() const { return owner_; }
    void SetOwner(ZUZObject* owner) { owner_ = owner; }

    // p in the owner's local pixel frame; part 0 lets the point through.
    virtual GControl::GHotSpot HitTest(const ZUZPxPoint& /*p*/) { return {}; }
    virtual GGeoRect<float> GetPxRect() const { return {}; }
    // rect in the owner's local pixel frame; true when something was drawn.
    virtual bool Draw(GPort& /*port*/, const GGeoRect<float>& /*rect*/) { return false; }
    // An overview tool keeps its own copy of the thumbnail its owner
    // rendered; other tools refuse it.
    virtual bool SetImage(const GRP<GImage>& /*image*/) { return false; }
    // The long-click delay in seconds at p; 0 for none.
    virtual double GetScalar(const ZUZPxPoint& /*p*/) const { return 0; }

    // Events routed to the tool by its owner; pixel points in the owner's
    // local frame; each answers the area to redraw there.
    using Pair = GControl::GHotSpot;
    virtual GGeoRect<float> OnZUZTouch(const Pair&, const ZUZPxPoint&, long /*mode*/) { return {}; }
    virtual bool SetMouseShape(const Pair&, const GModifier&, bool /*buttonDown*/) { return false; }
    virtual GGeoRect<float> OnZUZMouseDownNotify(const Pair&, const ZUZPxPoint&, long) { return {}; }
    virtual GGeoRect<float> OnZUZMouseDown(const Pair&, const ZUZPxPoint&, long /*button*/) { return {}; }
    virtual GGeoRect<float> OnZUZMouseDownAlt(const Pair&, const ZUZPxPoint&, long) { return {}; }
    virtual GGeoRect<float> OnZUZActionBegin(const Pair&, const ZUZPxPoint&) { return {}; }
    virtual GGeoRect<float> OnZUZAction(const Pair&, const ZUZPxPoint&, bool, bool) { return {}; }
    virtual GGeoRect<float> OnZUZActionEnd(const Pair&, const ZUZPxPoint&, bool) { return {}; }
    virtual GGeoRect<float> OnZUZOptionClick(const Pair&, const ZUZPxPoint&, const GModifier&) { return {}; }
    virtual GGeoRect<float> OnZUZActionOther(const Pair&, const GModifier&) { return {}; }
    virtual GGeoRect<float> OnValueChanged(bool, long /*valueId*/) { return {}; }

    // Re-read the values the tool shows; the pixel rectangle to redraw.
    virtual GGeoRect<float> UpdateValues() { return {}; }
    virtual GGeoRect<float> OnOwnerVisibilityChanged(bool /*visible*/) { return {}; }

private:
    ZUZObject* owner_ = nullptr;
};

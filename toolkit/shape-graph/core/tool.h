#pragma once
// The part of a tool that the object tree holds: a reference-counted node
// that knows its owner by a plain pointer (the owner holds the tool) and
// follows the owner's synchronisation and visibility. The tools themselves
// build on it.

#include "toolkit/drawing/geometry.h"
#include "toolkit/foundation/ref_counted.h"

class ZUZObject;

class ZUZTool : public GRefCounted {
public:
    ZUZObject* GetOwner() const { return owner_; }
    void SetOwner(ZUZObject* owner) { owner_ = owner; }

    // Re-read the values the tool shows; the pixel rectangle to redraw.
    virtual GGeoRect<float> UpdateValues() { return {}; }
    virtual GGeoRect<float> OnOwnerVisibilityChanged(bool /*visible*/) { return {}; }

private:
    ZUZObject* owner_ = nullptr;
};

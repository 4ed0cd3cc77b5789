#pragma once
// A pot: a knob without a thumb to grab (its thumb usually turns in place
// on a radius of 0). A press inside the inner hit radius drags vertically,
// one between the radius and the outer hit radius turns it round. Its tool
// tip sits just above it.

#include "toolkit/editors/knobs/fx_knob.h"

class GFXPot : public GFXKnob {
public:
    // Where the tool tip goes, in the pot's own coordinates.
    static constexpr float kToolTipTop = -14.0f;

    GFXPot(GView* parent, const TInfo& info, unsigned long id, const GGeoPoint<float>& centre, float radius,
           float startAngle, float endAngle, long direction);
    ~GFXPot() override;
    // With one reference added for the caller.
    static GRP<GFXPot> Create(GView* parent, const TInfo& info, unsigned long id, const GGeoPoint<float>& centre,
                              float radius, float startAngle, float endAngle, long direction);

    GHotSpot HitTestHotSpot(const Point& point) override;
};

#pragma once
// The organ-style knob: a press on its centre drags it vertically, a press
// on its ring turns it along the ring; the band between the centre and
// the ring is dead. Drawn from the image table: image 2 (a tiled ring
// whose column is the value) and image 0 (the cap, its column chosen by
// the value angle). Its creator places it with AddGeometrie and sets the
// inner and outer hit radii.

#include "toolkit/foundation/ref_counted.h"
#include "toolkit/views/controls/image_array_mixin.h"
#include "toolkit/views/controls/slider_radial.h"
#include "toolkit/views/core/click_zone_mixin.h"

class GMPL5RingKnob : public GSliderRadial, public GImageArrayMixin, public GClickZoneMixin {
public:
    GMPL5RingKnob(GView* parent, const TInfo& info, long senderId);
    // With one reference added for the caller.
    static GRP<GMPL5RingKnob> Create(GView* parent, const TInfo& info, long senderId);

    GHotSpot HitTestHotSpot(const Point& point) override;
    void Draw(GPort* port) override;

protected:
    // A new look recolours the cap and ring images 0 to 3.
    void HandleStyleChanged(long style, long tag) override;
};

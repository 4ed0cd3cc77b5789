#pragma once
// A film-strip knob: image 1 holds one tile per step of the turn and the
// knob shows the tile of its value. A press inside the inner hit radius
// drags vertically, one on the ring out to the outer hit radius turns the
// knob round; a press beyond it may land on one of the knob's click zones
// (each zone's id is the hot spot part it answers). Two records, 0 and 1,
// share the centre, the radius and the two angles, so that a creator can
// give the second its own start angle for a value arc.

#include "toolkit/foundation/ref_counted.h"
#include "toolkit/views/controls/image_array_mixin.h"
#include "toolkit/views/controls/slider_radial.h"
#include "toolkit/views/core/click_zone_mixin.h"

class GClickZoneKnob : public GSliderRadial, public GImageArrayMixin, public GClickZoneMixin {
public:
    enum GImageId : long { kKnobImage = 1 };

    GClickZoneKnob(GView* parent, const TInfo& info, long senderId, const GGeoPoint<float>& centre, float radius,
                   float startAngle, float endAngle, long direction);
    // With one reference added for the caller.
    static GRP<GClickZoneKnob> Create(GView* parent, const TInfo& info, long senderId,
                                      const GGeoPoint<float>& centre, float radius, float startAngle,
                                      float endAngle, long direction);

    // The hit radii of both records.
    void SetHitRadii(float inner, float outer);

    GHotSpot HitTestHotSpot(const Point& point) override;
    void Draw(GPort* port) override;
};

#pragma once
// The plain arc knob: one value dragged vertically, drawn from its image
// table as a face (image 1), the value arc (image 2: a ring image with the
// pie from the value angle on to the start angle cleared, so that the
// swept part shows; whole on a full-circle knob) and a thumb (image 0) at
// the thumb position.

#include "toolkit/foundation/ref_counted.h"
#include "toolkit/views/controls/image_array_mixin.h"
#include "toolkit/views/controls/slider_radial.h"

class GArcKnob : public GSliderRadial, public GImageArrayMixin {
public:
    GArcKnob(GView* parent, const TInfo& info, long senderId, const GGeoPoint<float>& centre, float radius,
             float startAngle, float endAngle, long direction);
    // With one reference added for the caller.
    static GRP<GArcKnob> Create(GView* parent, const TInfo& info, long senderId, const GGeoPoint<float>& centre,
                                float radius, float startAngle, float endAngle, long direction);

    GHotSpot HitTestHotSpot(const Point& point) override;
    // Wide ranges move finer, so that the whole range takes about the same drag.
    float GetMouseScale(long id, long mode) override;
    void Draw(GPort* port) override;
};

// The mouse scale of the arc knobs: a range wider than pixels per range
// is slowed to a third of pixels per range of it.
float GArcKnobMouseScale(long range, float pixelsPerRange);

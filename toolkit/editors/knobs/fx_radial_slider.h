#pragma once
// A dual knob: two concentric rings round one centre, value 0 on the outer
// ring and value 1 on the inner one. Each ring has its thumb (images 0 and
// 1) and its value arc (images 2 and 3). The inner ring is tested first, so
// a press inside ring 1 edits value 1 even where it also lies inside ring
// 0. Dragging is the knob base's; images 0 to 7 follow the colour scheme.

#include "toolkit/foundation/ref_counted.h"
#include "toolkit/views/controls/image_array_mixin.h"
#include "toolkit/views/controls/slider_radial.h"

class GFXRadialSlider : public GSliderRadial, public GImageArrayMixin {
public:
    static constexpr long kRingCount = 2;

    GFXRadialSlider(GView* parent, const TInfo& info, unsigned long id, const GGeoPoint<float>& centre, float radius0,
                    float radius1, float startAngle0, float endAngle0, float startAngle1, float endAngle1,
                    long direction0, long direction1);
    ~GFXRadialSlider() override;
    // With one reference added for the caller.
    static GRP<GFXRadialSlider> Create(GView* parent, const TInfo& info, unsigned long id,
                                       const GGeoPoint<float>& centre, float radius0, float radius1,
                                       float startAngle0, float endAngle0, float startAngle1, float endAngle1,
                                       long direction0, long direction1);

    using GImageArrayMixin::GetImageOffset;
    using GImageArrayMixin::SetImageOffset;

    GHotSpot HitTestHotSpot(const Point& point) override;
    void Draw(GPort* port) override;

protected:
    void HandleStyleChanged(long style, long tag) override;
    void ApplyScale(float factor) override;
    void ResetHotSpotIfMouseOutside(const GHotSpot& hotSpot, bool inside) override;

private:
    bool HitThumb(const Point& point, long ring);
    // False when no copy of the ring's arc image could be made.
    bool DrawRing(const GRP<GImage>& canvas, long ring);
};

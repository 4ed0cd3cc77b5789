#pragma once
// The organ-style wheel: a linear slider drawn as a wheel. The part of the
// track between the origin and the value shows image 2, the part past the
// value image 3, and a short tick marks the value. A press anywhere on the
// wheel grabs it where it is, without a jump. Images 0 to 4 follow the
// editor's look.

#include <cmath>

#include "toolkit/views/controls/image_array_mixin.h"
#include "toolkit/views/controls/slider_linear.h"

class GMPL5Wheel : public GSliderLinear, public GImageArrayMixin {
public:
    static constexpr float kTickLength = 7;

    GMPL5Wheel(GView* parent, const TInfo& info, long senderId);

    GHotSpot HitTestHotSpot(const Point& point) override;
    void Draw(GPort* port) override;

protected:
    void HandleStyleChanged(long style, long tag) override;

private:
    void DrawWheelParts(const GRP<GImage>& canvas);
    void DrawTick(const GRP<GImage>& canvas);
};

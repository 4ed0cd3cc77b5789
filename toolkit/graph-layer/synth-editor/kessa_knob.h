#pragma once
// A knob for a position with a spread around it. Values 0 and 2 run on two
// half rings that both start at the top, value 0 clockwise down to the lower
// right and value 2 counter-clockwise down to the lower left; value 1 is
// the spread, drawn as a ring segment of up to 135 degrees on each side of
// both positions. Value 3 has a geometry but no hot spot.
//
// Image 0 grabs value 1, image 1 (drawn 25 pixels lower) grabs value 0;
// both drag vertically, 150 pixels sweeping the whole range, and show
// their pressed column (1) while dragged. A disabled knob shows its images
// faded and nothing else.

#include "toolkit/views/controls/image_array_mixin.h"
#include "toolkit/views/controls/slider_radial.h"

class GKessaKnob : public GSliderRadial, public GImageArrayMixin {
public:
    enum GImageId : long { kSpreadImage = 0, kPositionImage = 1 };
    enum GPart : long { kPositionPart = 1, kSpreadPart = 2 };
    static constexpr float kImageRowOffset = 25.0f;

    GKessaKnob(GView* parent, const TInfo& info, long tag);

    using GImageArrayMixin::GetImageOffset;
    using GImageArrayMixin::SetImageOffset;

    // Degrees of spread on each side: the spread value's share of 135.
    double GetSpreadAngle() const;
    long GetPressedColumn(long imageId) const { return imageId == kSpreadImage ? spreadColumn_ : positionColumn_; }

    GHotSpot HitTestHotSpot(const Point& point) override;
    void Draw(GPort* port) override;

protected:
    void BeginAction(const GHotSpot& hotSpot) override;
    void TrackMouse(const GHotSpot& hotSpot, bool inside, bool wasInside) override;
    void EndAction(const GHotSpot& hotSpot, bool inside) override;

private:
    void DrawSpread(GPort& port);
    void DrawPositionDots(GPort& port);

    long spreadColumn_ = 0;
    long positionColumn_ = 0;
};

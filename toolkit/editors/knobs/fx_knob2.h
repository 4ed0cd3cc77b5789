#pragma once
// The knob whose thumb tile follows the normalised value rather than the
// angle, and that drags in its own way: the thumb and the ring follow the
// pointer's angle at once (option snaps the thumb to 15 degrees), and a
// press inside the inner radius drags vertically, 150 pixels sweeping the
// whole range from the value at the press.

#include "toolkit/editors/knobs/fx_knob.h"

class GFXKnob2 : public GFXKnob {
public:
    // Pixels of vertical travel that sweep the whole range.
    static constexpr float kVerticalSweep = 150.0f;

    GFXKnob2(GView* parent, const TInfo& info, unsigned long id, const GGeoPoint<float>& centre, float radius,
             float startAngle, float endAngle, long direction);
    ~GFXKnob2() override;

    GHotSpot HitTestHotSpot(const Point& point) override;
    void Draw(GPort* port) override;

protected:
    void TrackMouse(const GHotSpot& hotSpot, bool inside, bool wasInside) override;

private:
    void TrackAngle(const GHotSpot& hotSpot, const Point& point);
    void TrackVertical(const Point& point);
};

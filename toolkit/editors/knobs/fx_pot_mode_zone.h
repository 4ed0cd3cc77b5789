#pragma once
// A pot with a second value picked in a strip of its own: a frequency dial
// whose mode (a curve, say) is chosen in a small zone below the knob
// rather than by a separate control. Value 0 is the knob's, value 1 the
// zone's. A press inside the zone does not turn the knob: the zone is cut
// into as many equal columns as value 1 has steps, lowest on the left, and
// the press sets value 1 to the column's step.

#include "toolkit/editors/knobs/fx_pot.h"

class GFXPotModeZone : public GFXPot {
public:
    // The part a press inside the zone reports, editing value 1.
    static constexpr long kModeZonePart = 14;
    static constexpr long kModeValue = 1;

    GFXPotModeZone(GView* parent, const TInfo& info, unsigned long id, const GGeoPoint<float>& centre, float radius,
                   float startAngle, float endAngle, long direction);
    ~GFXPotModeZone() override;

    // In the control's own coordinates; an empty rectangle has no zone.
    void SetModeZone(float left, float top, float right, float bottom);
    const Rect& GetModeZone() const { return zone_; }

    GHotSpot HitTestHotSpot(const Point& point) override;
    bool HandleClick(const GHotSpot& hotSpot) override;

private:
    bool InZone(const Point& point) const;
    // The step of value 1 under a point of the zone.
    long ModeAt(const Point& point) const;

    Rect zone_;
};

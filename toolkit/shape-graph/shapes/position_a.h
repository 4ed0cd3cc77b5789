#pragma once
// A point whose drag edits three values: x and y through the point's own
// handler, and a third value (an EQ band's Q) that follows the vertical
// movement. Moving the handle away from the middle of the y range moves the
// third value the same way in either half; the cut bands (named "Point1"
// and "Point8") always follow the movement directly.

#include <string>

#include "toolkit/shape-graph/shapes/point_xy.h"

class ZUZShPositionA : public ZUZShPoint_XY {
public:
    static constexpr long kHandlerThird = 1;

    // A null z leaves the third handler unset.
    ZUZShPositionA(const std::string& name, ZUZObject* parent, long group, long id, const GRP<ZUZValue>& x,
                   const GRP<ZUZValue>& y, const GRP<ZUZValue>& z);

    GGeoRect<float> OnZUZBeginAction(const ZUZHotSpot& hit, const ZUZCoPointXY& point) override;
    GGeoRect<float> OnZUZAction(const ZUZHotSpot& hit, const ZUZCoPointXY& point, bool inside,
                                bool wasInside) override;
    GGeoRect<float> OnZUZEndAction(const ZUZHotSpot& hit, const ZUZCoPointXY& point, bool inside) override;
    GGeoRect<float> OnZUZModifierClick(const ZUZHotSpot& hit, const ZUZCoPointXY& point,
                                       const GModifier& modifiers) override;
    bool OnZUZUpdateCursor(const ZUZHotSpot& hit, const GModifier& modifiers, bool down) override;

private:
    bool IsCutBand() const;
    // +1 in the lower half of the y range (or for a cut band), -1 in the
    // upper half, the middle counting as upper.
    double HalfDirection() const;
    // The vertical movement since the press, turned by the half of the y
    // range the handle was in at the press.
    double ThirdMovement(const ZUZCoPointXY& point) const;

    double beginY_ = 0;
    double direction_ = 1;
};

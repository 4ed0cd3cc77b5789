#pragma once
// The curve of one EQ band. Its points come from the plug-in's response;
// the curve is the band's grip: a drag anywhere moves the frequency by the
// horizontal and the gain by the vertical movement since the press, both
// from their values at the press, and an option-click resets the gain.

#include "toolkit/shape-graph/shapes/custom_line.h"

class ZUZShCustomLine_XYFGQ : public ZUZShCustomLine_XY {
public:
    static constexpr long kHandlerFrequency = 1;
    static constexpr long kHandlerGain = 2;
    static constexpr long kHandlerQ = 3;

    ZUZShCustomLine_XYFGQ(const std::string& name, ZUZObject* parent, long group, long id);

    // Any of the three may be null (a cut band has no gain).
    bool SetFGQValues(const GRP<ZUZValue>& frequency, const GRP<ZUZValue>& gain, const GRP<ZUZValue>& q);

    ZUZHotSpot OnZUZTestAction(const ZUZCoPointXY& point) override;
    GGeoRect<float> OnZUZBeginAction(const ZUZHotSpot& hit, const ZUZCoPointXY& point) override;
    GGeoRect<float> OnZUZAction(const ZUZHotSpot& hit, const ZUZCoPointXY& point, bool, bool) override;
    GGeoRect<float> OnZUZEndAction(const ZUZHotSpot& hit, const ZUZCoPointXY& point, bool inside) override;
    GGeoRect<float> OnZUZModifierClick(const ZUZHotSpot& hit, const ZUZCoPointXY& point,
                                       const GModifier& modifiers) override;

private:
    GRP<ZUZValue> HandledValue(long handlerId) const;
    GGeoRect<float> MoveBy(const ZUZHotSpot& hit, const ZUZCoPointXY& point, bool forced);

    double startFreq_ = 0;
    double startGain_ = 0;
    ZUZCoPointXY beginPoint_;
};

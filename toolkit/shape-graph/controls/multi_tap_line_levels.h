#pragma once
// The sound parameter of a tap drawn and dragged along its stem. A shows
// one value as a bar from the zero line, or two values (low-pass over
// high-pass frequency) as a band between them; B shows a pan position as a
// centre mark with the stereo spread as two arms.

#include "toolkit/shape-graph/controls/multi_tap_line.h"

class ZUZShLineMultiTapDelayA : public ZUZShLineMultiTapDelay {
public:
    static constexpr long kHandlerLow = 5, kHandlerHigh = 6;
    static constexpr long kLowStyle = 4, kHighStyle = 4, kBandStyle = 5;

    ZUZShLineMultiTapDelayA(const std::string& name, ZUZObject* parent, long id, const GRP<ZUZValue>& x,
                            const GRP<ZUZValue>& yLow, const GRP<ZUZValue>& yHigh, const GRP<ZUZValue>& stateM,
                            const GRP<ZUZValue>& stateX, const GRP<ZUZValue>& visible,
                            const GRP<ZUZValue>& selected);

    ZUZHotSpot OnZUZTestAction(const ZUZCoPointXY& point) override;
    GGeoRect<float> OnZUZBeginAction(const ZUZHotSpot& hit, const ZUZCoPointXY& point) override;
    GGeoRect<float> OnZUZAction(const ZUZHotSpot& hit, const ZUZCoPointXY& point, bool inside,
                                bool wasInside) override;
    GGeoRect<float> OnZUZEndAction(const ZUZHotSpot& hit, const ZUZCoPointXY& point, bool inside) override;
    GGeoRect<float> OnZUZModifierClick(const ZUZHotSpot& hit, const ZUZCoPointXY& point,
                                       const GModifier& modifiers) override;
    GGeoRect<float> OnValueHandlerChanged(bool force, long handlerId, long valueId) override;
    bool DrawBody(GPort& port, const GGeoRect<float>& rect) override;
    bool CopyValuesFrom(const ZUZShLineMultiTapDelay& other) override;
    double GetLowLevel() const override;
    double GetHighLevel() const override;
    bool HasLowPart() const override { return (GetPartMask() & kPartLow) != 0; }
    bool HasHighPart() const override;
    std::string GetTipText(const ZUZHotSpot& hit) const override;

private:
    // Handlers 5, 6 or both, by the part that was hit.
    GGeoRect<float> ForLevels(long part, const auto& action);
    bool DrawLevelSegment(GPort& port, long part, float x, float y1, float y2);
};

class ZUZShLineMultiTapDelayB : public ZUZShLineMultiTapDelay {
public:
    static constexpr long kHandlerCentre = 5, kHandlerSpread = 6, kHandlerParam = 7;

    ZUZShLineMultiTapDelayB(const std::string& name, ZUZObject* parent, long id, const GRP<ZUZValue>& x,
                            const GRP<ZUZValue>& yLow, const GRP<ZUZValue>& ySpread, const GRP<ZUZValue>& param,
                            const GRP<ZUZValue>& stateM, const GRP<ZUZValue>& stateX,
                            const GRP<ZUZValue>& visible, const GRP<ZUZValue>& selected);

    ZUZHotSpot OnZUZTestAction(const ZUZCoPointXY& point) override;
    GGeoRect<float> OnZUZBeginAction(const ZUZHotSpot& hit, const ZUZCoPointXY& point) override;
    GGeoRect<float> OnZUZAction(const ZUZHotSpot& hit, const ZUZCoPointXY& point, bool inside,
                                bool wasInside) override;
    GGeoRect<float> OnZUZEndAction(const ZUZHotSpot& hit, const ZUZCoPointXY& point, bool inside) override;
    GGeoRect<float> OnZUZModifierClick(const ZUZHotSpot& hit, const ZUZCoPointXY& point,
                                       const GModifier& modifiers) override;
    GGeoRect<float> OnValueHandlerChanged(bool force, long handlerId, long valueId) override;
    bool DrawBody(GPort& port, const GGeoRect<float>& rect) override;
    bool CopyValuesFrom(const ZUZShLineMultiTapDelay& other) override;
    double GetLowLevel() const override;
    bool HasLowPart() const override { return (GetPartMask() & kPartLow) != 0; }
    bool HasHighPart() const override { return static_cast<bool>(HandlerValue(kHandlerSpread)); }
    std::string GetTipText(const ZUZHotSpot& hit) const override;

private:
    // The y a handler is driven with: mirrored for the mirrored arm.
    static double ArmY(long part, double y) { return part == kPartHigh ? -y : y; }
};

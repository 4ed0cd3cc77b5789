#pragma once
// The value points of the synthesizer editor's graphs. Each is a plain
// value point that changes only how it draws, how a sideways drag reaches
// its x value, or how it follows a parameter:
//
// - A: an image point drawn as a plain diamond until pressed or selected.
// - B: an A whose sideways drag hands on the distance from the press point.
// - SquareRelativX: a diamond with the same relative drag; its x is a
//   duration counted from the point before it, so an option-click resets
//   only its level (y).
// - C: a marker that sits on the curve point its x parameter selects and
//   follows that point's level; its handle image flips above or below.
// - D: a diamond whose x follows its parameter but is never written to it.
//
// The relative drag serves durations: the envelope mapper turns the
// distance, with the value the parameter had at the press, into the new
// parameter value, at a sensitivity that does not depend on the zoom.

#include "toolkit/graph-layer/values/image_shape.h"
#include "toolkit/graph-layer/values/vs_point.h"

class GAGVsKessaPointA : public GAGVsImagePoint {
public:
    using GAGVsImagePoint::GAGVsImagePoint;

protected:
    void DrawHandle(GPort& port) override;
    void DrawArrows(GPort&) override {}
};

// The sideways drag of B and SquareRelativX over either base. With
// xIsDistance the x handed to SetValueXY by a drag already is the distance
// (SquareRelativX); otherwise the distance is worked out from the current x.
template <class Base, bool xIsDistance>
class GAGKessaRelativXDrag : public Base {
public:
    using Base::Base;
    using NmPoint = GAGShape::NmPoint;
    using HotSpot = GAGShape::HotSpot;

    const NmPoint& GetPressPoint() const { return pressPoint_; }
    float GetPressValue() const { return pressValue_; }
    bool SetPressValue(float value);

    HotSpot TakeMouse(NmPoint p) override;
    bool MouseDrag(const HotSpot& hotSpot, NmPoint p) override;
    // Not held to the layer's range: the x a drag hands on is a distance.
    bool SetValueXY(const NmPoint& position, bool fromParameter) override;

private:
    // One axis: true when the coordinate was set directly.
    bool MoveAxis(GAGValue& value, double target, double& delta, bool allowed, bool fromParameter, bool& result);

    NmPoint pressPoint_{0, 0};
    float pressValue_ = 0.0f;
};

class GAGVsKessaPointB : public GAGKessaRelativXDrag<GAGVsKessaPointA, false> {
public:
    using GAGKessaRelativXDrag::GAGKessaRelativXDrag;
};

class GAGVsKessaPointSquareRelativX : public GAGKessaRelativXDrag<GAGVsPointDiamond, true> {
public:
    using GAGKessaRelativXDrag::GAGKessaRelativXDrag;

    // Resets the level only; the duration keeps its value.
    bool OptionClick(NmPoint p, const GModifier& modifiers) override;
};

class GAGVsKessaPointC : public GAGVsImagePoint {
public:
    // Image ids: 0 the drawn handle, 1 the handle above the point, 2 below.
    static constexpr long kImageAbove = 1;
    static constexpr long kImageBelow = 2;

    // The level follows the selected curve point but is never written.
    GAGVsKessaPointC(GAGLayer* layer, long id, const Binding& binding, float radius, double x, double y,
                     uint8_t moveMask = 15, uint8_t guideMask = 0);
    GAGVsKessaPointC() = default;

    bool UpdateFromParameter(long id) override;

private:
    // The x parameter picked another curve point: follow its level.
    bool FollowSelectedPoint();
    // The level changed: the handle goes where it stays inside the range.
    bool PlaceHandleImage(bool& stop);
    // The curve point the x parameter selects, null when none.
    GAGVsPoint* SelectedCurvePoint() const;
};

class GAGVsKessaPointD : public GAGVsPointDiamond {
public:
    // The x follows its parameter but is never written to it.
    GAGVsKessaPointD(GAGLayer* layer, long id, const Binding& binding, float radius, double x, double y,
                     uint8_t moveMask = 15, uint8_t guideMask = 0);
    GAGVsKessaPointD() = default;
};

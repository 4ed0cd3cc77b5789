#pragma once
// A segment between two points that the user drags sideways without moving
// it: the horizontal distance from the press goes to a value of its own
// (through its mapper, relative to the value at the press), and the segment
// stays where its points' own values put it. The envelope view uses one per
// breakpoint for the breakpoint's Def value.
//
// It is a value shape and a line at once. The line part is the one added
// to the layer; the layer owns it and through it the whole object. Both
// parts carry the value-shape kind bit, so the layer's value passes reach
// the value, and the line part's mouse calls reach the drag below.

#include "toolkit/graph-layer/shapes/line_shape.h"
#include "toolkit/graph-layer/values/graph_value.h"
#include "toolkit/graph-layer/values/value_shape.h"

class GAGVsKessaLineVirtualDrag : public GAGValueShape, public GAGAsLine {
public:
    static constexpr unsigned long kKind = 0x11000300;
    using NmPoint = GAGShape::NmPoint;
    using HotSpot = GAGShape::HotSpot;

    GAGVsKessaLineVirtualDrag(GAGLayer* layer, long id, long valueIdX, GAGValueMapper* mapperX);
    GAGVsKessaLineVirtualDrag();

    // What the layer holds.
    GAGAsLine* GetLinePart() { return this; }

    uint8_t GetMode() const { return mode_; }
    bool SetMode(uint8_t mode);
    bool IsModeZero() const { return mode_ == 0; }
    bool IsModeOne() const { return mode_ == 1; }

    const GAGValue& GetValueX() const { return x_; }
    double GetValue() const { return x_.GetValue(); }
    NmPoint GetValueXY() const { return {x_.GetValue(), 0.0}; }
    double GetPressX() const { return pressX_; }
    bool SetPressX(double x);
    float GetPressValue() const { return pressValue_; }
    bool SetPressValue(float value);

    // Directly (or for an unbound value) the coordinate is set; otherwise
    // the value is written to the control and the coordinate stays.
    bool SetValueX(double v, bool direct);

    GAGLayer* GetLayer() const override { return GAGAsLine::GetLayer(); }
    HotSpot TakeMouse(NmPoint p) override;
    bool MouseDrag(const HotSpot& hotSpot, NmPoint p) override;
    bool MouseUp(const HotSpot& hotSpot, bool inside) override;
    bool OptionClick(NmPoint p, const GModifier& modifiers) override;
    bool HasParameter(long id) const override { return id == x_.GetId(); }
    // The coordinate never follows the value: the line's points do.
    bool UpdateFromAllParameters() override { return false; }

private:
    void InitValues(long valueIdX, GAGValueMapper* mapperX, double minX, double maxX);
    GAGLayerView* View() const { return GAGAsLine::GetView(); }

    uint8_t mode_ = 0;
    GAGValue x_;
    GAGValue y_;
    double pressX_ = 0.0;
    float pressValue_ = 0.0f;
};

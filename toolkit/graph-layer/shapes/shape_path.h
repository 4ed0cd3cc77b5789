#pragma once
// One continuous outline made of a chain of lines and Bezier curves that
// share their end points, drawn as one figure closed by a fill mode. The
// path owns the children it makes; hits, presses and drags go to the child
// under the mouse.

#include <memory>
#include <set>
#include <vector>

#include "toolkit/graph-layer/shapes/active_shape.h"

class GAGAsPath : public GAGShape {
public:
    static constexpr unsigned long kKind = 0x01001000;

    GAGAsPath(GAGLayer* layer, long id) : GAGShape(layer, id, kKind) {}
    ~GAGAsPath() override;
    static GAGAsPath* Create(GAGLayer* layer, long id);

    // Drops every child and starts the chain anew at the point.
    void SetStart(GAGValueShape* point);
    // A straight stretch to the point (a line at the chain's end grows).
    long AddPoint(GAGValueShape* point);
    long AddCurve(GAGValueShape* end, GAGValueShape* control1, GAGValueShape* control2);
    GAGValueShape* GetChainEnd() const;
    long GetChildCount() const { return long(children_.size()); }
    GAGActiveShape* GetChild(long index) const;
    void ClearChildren();
    // The first child whose outline passes through the graph point; null
    // when none does.
    GAGActiveShape* GetChildAt(NmPoint p) const;
    // The points of the first child that has any within the tolerance
    // (graph units); a curve child has none to offer.
    std::set<GAGValueShape*> GetPointsAt(NmPoint p, double tolerance) const;
    long GetFillMode() const { return fillMode_; }
    bool SetFillMode(long mode);

    double GetDistance(NmPoint p) override;
    bool IsAttached() const override;
    bool SetEnabled(bool on) override;
    long HitTest(NmPoint p, float tolerance, bool ignoreState) override;
    HotSpot TakeMouse(NmPoint p) override;
    bool MouseDrag(const HotSpot& hotSpot, NmPoint p) override;
    bool MouseUp(const HotSpot&, bool) override { return false; }
    bool OptionClick(NmPoint p, const GModifier& modifiers) override;
    void Draw(GPort& port) override;

private:
    std::vector<std::unique_ptr<GAGActiveShape>> children_;
    GAGValueShape* start_ = nullptr;
    long pressedChild_ = -1;
    long fillMode_ = 1;
    bool handlesShown_ = true;
};

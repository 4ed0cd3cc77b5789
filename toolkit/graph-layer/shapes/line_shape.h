#pragma once
// A polyline through its points in key order, optionally closed into an
// area by its fill mode. Grabbing a segment drags both of its ends by the
// same amount; an option-click on it resets every point's values.

#include "toolkit/graph-layer/shapes/active_shape.h"

class GAGAsLine : public GAGAsFillable {
public:
    static constexpr unsigned long kKind = 0x01000200;

    GAGAsLine(GAGLayer* layer, long id, unsigned long kind = kKind) : GAGAsFillable(layer, id, kind) {}
    static GAGAsLine* Create(GAGLayer* layer, long id, bool filled);

    // From m to the segment p-q; a segment of one point measures to it.
    virtual double GetSegmentDistance(NmPoint p, NmPoint q, NmPoint m) const;
    bool IsFilled() const { return filled_; }
    void SetFilled(bool filled) { filled_ = filled; }
    long GetCurrentSegment() const { return currentSegment_; }

    double GetDistance(NmPoint p) override;
    bool IsAttached() const override;
    long HitTest(NmPoint p, float tolerance, bool ignoreState) override;
    HotSpot TakeMouse(NmPoint p) override;
    bool MouseDown(const HotSpot& hotSpot, NmPoint p) override;
    bool MouseDrag(const HotSpot& hotSpot, NmPoint p) override;
    bool OptionClick(NmPoint p, const GModifier& modifiers) override;
    void Draw(GPort& port) override;

    // The two ends of the nearest segment within the tolerance (graph units).
    std::set<GAGValueShape*> GetPointsAt(NmPoint p, double tolerance);

protected:
    // Whether a segment's pixel image meets the tolerance square round p.
    bool OutlineHit(NmPoint p, float tolerance) const;
    // The graph positions of the bound point shapes in key order.
    std::vector<NmPoint> Positions() const;

private:
    bool AreaHit(NmPoint p) const;

    long currentSegment_ = -1;
    bool filled_ = false;
};

// An axis-parallel box between point 1 (its lower corner) and point 2.
class GAGAsRect : public GAGAsLine {
public:
    static constexpr unsigned long kKind = 0x01000201;

    GAGAsRect(GAGLayer* layer, long id, GAGValueShape* corner1, GAGValueShape* corner2);
    static GAGAsRect* Create(GAGLayer* layer, long id, GAGValueShape* corner1, GAGValueShape* corner2);

    // Outline: the four drawn edges; area: inside, upper bounds excluded.
    long HitTest(NmPoint p, float tolerance, bool ignoreState) override;
    void Draw(GPort& port) override;

private:
    bool Corners(NmPoint& c1, NmPoint& c2) const;
};

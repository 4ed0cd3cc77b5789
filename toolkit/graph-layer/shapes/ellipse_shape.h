#pragma once
// Outline shapes around point 1. The ellipse takes its x radius from point
// 2's distance and its y radius from point 3's; it is never hit and offers
// no points. The circle passes through point 2 and can be dragged whole:
// with point sync on, a drag of the centre carries the rim point along, so
// the radius stays; dragging the rim point alone changes the radius.

#include <set>

#include "toolkit/graph-layer/shapes/active_shape.h"

class GAGAsEllipse : public GAGAsFillable {
public:
    static constexpr unsigned long kKind = 0x01000400;

    GAGAsEllipse(GAGLayer* layer, long id, GAGValueShape* centre, GAGValueShape* point2,
                 unsigned long kind = kKind);
    GAGAsEllipse(GAGLayer* layer, long id, GAGValueShape* centre, GAGValueShape* point2, GAGValueShape* point3,
                 unsigned long kind = kKind);
    GAGAsEllipse() { SetKind(long(kKind)); }
    // Null when a point is missing; the layer owns the new shape.
    static GAGAsEllipse* Create(GAGLayer* layer, long id, GAGValueShape* centre, GAGValueShape* point2,
                                GAGValueShape* point3);

    double GetDistance(NmPoint) override;
    long HitTest(NmPoint, float, bool) override { return kMiss; }
    std::set<GAGValueShape*> GetPointsAt(NmPoint, double) const { return {}; }
    // Needs all three points: without point 3 there is no y radius.
    void Draw(GPort& port) override;

protected:
    // The pixel distance of a bound point from point 1; false without it.
    bool RadiusOf(uint32_t key, float& radius) const;
    // Point 1's pixel position; false without it.
    bool CentrePx(GGeoPoint<float>& centre) const;
};

class GAGAsCircle : public GAGAsEllipse {
public:
    static constexpr unsigned long kKind = 0x01000401;
    // The hot-spot part of a drag of the whole circle.
    static constexpr long kWholeShape = 0x10000;

    GAGAsCircle(GAGLayer* layer, long id, GAGValueShape* centre, GAGValueShape* rim, unsigned long kind = kKind)
        : GAGAsEllipse(layer, id, centre, rim, kind) {}
    GAGAsCircle() { SetKind(long(kKind)); }
    static GAGAsCircle* Create(GAGLayer* layer, long id, GAGValueShape* centre, GAGValueShape* rim);

    // 5 on the rim within the tolerance, 3 inside, else 0.
    long HitTest(NmPoint p, float tolerance, bool ignoreState) override;
    HotSpot TakeMouse(NmPoint p) override;
    bool MouseDrag(const HotSpot& hotSpot, NmPoint p) override;
    bool OnPointMoved(GAGValueShape* point, double dx, double dy) override;
    void Draw(GPort& port) override;
};

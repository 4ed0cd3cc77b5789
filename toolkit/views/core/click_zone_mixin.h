#pragma once
// Rectangular click zones that a widget lays over itself, each with an id
// and a data word: its hit test asks which zone holds a point, and the
// zones can be outlined to check where they lie. Zones are kept in the
// order added and the first one that holds a point wins, so an owner puts
// the zones that must win an overlap first.

#include <vector>

#include "toolkit/drawing/geometry.h"

class GPort;

class GClickZoneMixin {
public:
    struct GZone {
        long id = 0;
        GGeoRect<float> rect;  // in the coordinates of the points given to HitTest
        long data = 0;
    };

    GClickZoneMixin() = default;
    virtual ~GClickZoneMixin() = default;

    virtual void AddZone(long id, const GGeoRect<float>& rect, long data);
    // Frames each zone's rectangle, in list order.
    virtual void DrawZones(GPort& port) const;

    // The first zone whose rectangle holds the point: its left and top
    // edges are inside it, its right and bottom edges outside, so two zones
    // that touch never both hold a point. id is 0 when none does.
    bool HitTest(const GGeoPoint<float>& point, long& id) const;

    const std::vector<GZone>& GetZones() const { return zones_; }

private:
    std::vector<GZone> zones_;
};

#pragma once
// Where a drawable's shape edges go, in device coordinates: the rasteriser
// implements it. Pure, so that the drawables below the rasteriser's target
// do not link it.

#include "toolkit/drawing/geometry.h"

class GEdgeSink {
public:
    virtual void AddEdge(const GGeoPoint<float>& p1, const GGeoPoint<float>& p2) = 0;

protected:
    ~GEdgeSink() = default;
};

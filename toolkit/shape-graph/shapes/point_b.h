#pragma once
// A draggable point on a radius and an angle in degrees (the panner's
// thumbs): the XY point's drawing, hit test and drags, through a polar
// handler, without arrows. Its value rectangle is centred on the point,
// whatever the image's offset.

#include <string>

#include "toolkit/shape-graph/shapes/point_xy.h"

class ZUZShPointB : public ZUZShPoint_XY {
public:
    ZUZShPointB(const std::string& name, ZUZObject* parent, long group, long id, const GRP<ZUZValue>& radius,
                const GRP<ZUZValue>& angle);
    static GRP<ZUZShPointB> Create(const std::string& name, ZUZObject* parent, long group, long id,
                                   const GRP<ZUZValue>& radius, const GRP<ZUZValue>& angle);

    bool IsBodyPartActive() const { return (GetPartMask() & kPartPoint) != 0; }
    // No arrows to lay out.
    bool UpdateGeometry() override { return false; }
    bool RefreshGeometry() override { return UpdateGeometry(); }
    bool UpdateValueRect() override;
};

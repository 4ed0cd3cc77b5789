#pragma once
// A curve its owner computes (a filter response, a sum of bands): a list of
// value points shown as a polyline, or as a closed area when the area part
// is in the part mask, hit on the line within the catch tolerance or inside
// the area. It computes nothing from values itself.

#include <vector>

#include "toolkit/shape-graph/shapes/shape.h"

class ZUZShCustomLine_XY : public ZUZShape {
public:
    static constexpr long kPartLine = 256;
    static constexpr long kPartArea = 4096;

    // With an x or a y value, handler 0 drags them; the points are value
    // coordinates as they stand either way.
    ZUZShCustomLine_XY(const std::string& name, ZUZObject* parent, long group, long id, const GRP<ZUZValue>& x,
                       const GRP<ZUZValue>& y);

    bool IsLineShown() const { return (GetPartMask() & kPartLine) != 0; }
    bool IsFillShown() const { return (GetPartMask() & kPartArea) != 0; }
    // n of 0 keeps the old curve and answers false.
    bool SetPoints(long n, const double* x, const double* y);
    bool SetPoints(long n, const float* x, const float* y);
    const std::vector<ZUZCoPointXY>& GetPoints() const { return points_; }

    // Inside the closed area (even-odd), or within the catch radius of the
    // line through a segment.
    bool HitTest(const ZUZCoPointXY& point) const;
    bool IntersectsRect(const ZUZCoRectXY& rect) const;
    ZUZCoPointXY GetCoPosition() const override;
    bool UpdateValueRect() override;
    GGeoRect<float> GetPxInvalidRect(const ZUZHotSpot&) override { return GetPxRect(); }
    GGeoRect<float> GetPxInvalidRect(long) override { return GetPxRect(); }
    ZUZHotSpot OnZUZTestAction(const ZUZCoPointXY& point) override;
    GGeoRect<float> OnZUZBeginAction(const ZUZHotSpot& hit, const ZUZCoPointXY& point) override;
    GGeoRect<float> OnZUZAction(const ZUZHotSpot& hit, const ZUZCoPointXY& point, bool, bool) override;
    GGeoRect<float> OnZUZEndAction(const ZUZHotSpot& hit, const ZUZCoPointXY& point, bool inside) override;
    // The line in part 256's line style; the area, when shown, in part
    // 4096's fill, closed implicitly by the fill.
    bool DrawBack(GPort& port, const GGeoRect<float>& rect) override;

private:
    bool InsideArea(const ZUZCoPointXY& point) const;
    bool NearLine(const ZUZCoPointXY& point) const;
    bool Dragged(const ZUZHotSpot& hit) const;

    std::vector<ZUZCoPointXY> points_;
};

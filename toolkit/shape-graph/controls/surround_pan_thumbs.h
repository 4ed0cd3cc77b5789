#pragma once
// The panner's draggable points. The centre thumb places the source by its
// distance and direction; the two spread thumbs sit on the same distance at
// angle + spread and angle - spread and set the spread.
//
// Both are caught in a plain box of radius plus tolerance (the image is not
// consulted, so a thumb stays easy to grab whatever its picture), cover the
// spread arc in their value rectangle so that a move redraws the sector,
// and, while the panner keeps the direction fixed, slide along the line
// through the centre: crossing the centre turns the source half a turn
// instead of moving it through.
//
// A thumb reaches its panner through a checked cast; in any other control
// it neither drags nor touches.

#include <string>

#include "toolkit/shape-graph/shapes/point_b.h"

class ZUZCtSurroundPan;

// What the two thumb classes share: the catch box, the spread flag, the
// drag step's repeat filter and the release that opens the values again.
class ZUZShSrndPanPoint : public ZUZShPointB {
public:
    // Part mask bits 0 and 8 together: the spread is shown.
    static constexpr uint32_t kSpreadShown = 0x101;

    bool IsSpreadShown() const { return (GetPartMask() & kSpreadShown) == kSpreadShown; }
    bool IsSpreadHighlighted() const { return IsSpreadShown() && (IsTouched() || IsClicked()); }

    // Strictly inside radius plus tolerance on both axes, in value units.
    bool HitTestCatchBox(const ZUZCoPointXY& point) const;
    bool IntersectsRect(const ZUZCoRectXY& rect) const override;
    const ZUZCoPointXY& GetLastActionPoint() const { return lastActionPoint_; }

    ZUZHotSpot OnZUZTestAction(const ZUZCoPointXY& point) override;
    GGeoRect<float> OnZUZTouch(const ZUZHotSpot& hit, const ZUZCoPointXY& point, long mode) override;
    GGeoRect<float> OnZUZBeginAction(const ZUZHotSpot& hit, const ZUZCoPointXY& point) override;
    GGeoRect<float> OnZUZAction(const ZUZHotSpot& hit, const ZUZCoPointXY& point, bool inside,
                                bool wasInside) override;
    GGeoRect<float> OnZUZEndAction(const ZUZHotSpot& hit, const ZUZCoPointXY& point, bool inside) override;
    GGeoRect<float> OnZUZKey(const ZUZHotSpot& hit, const GModifier& modifiers) override;

protected:
    ZUZShSrndPanPoint(const std::string& name, ZUZObject* parent, long group, long id, const GRP<ZUZValue>& radius,
                      const GRP<ZUZValue>& direction);

    ZUZCtSurroundPan* Panner() const;
    bool CatchReach(ZUZCoPointXY& reach) const;
    bool HasPolarValues() const;
    // The values a release opens again.
    virtual void OpenValues() = 0;
    // In the angle-fixed mode: the drag point moved onto the thumb's line
    // through the centre, the source turned when it crossed the centre.
    virtual ZUZCoPointXY FollowLine(const ZUZCoPointXY& point) = 0;
    // The arc points of the value rectangle: the middle and the two ends,
    // the arc running counter-clockwise from the second end to the first.
    virtual bool GetArc(ZUZCoPointXY& middle, ZUZCoPointXY& first, ZUZCoPointXY& second) const = 0;
    // Grows the thumb's own box (half size `half`) around the arc: the
    // centre thumb also keeps the field's centre inside, for the sector.
    virtual ZUZCoRectXY GrowOverArc(const ZUZCoRectXY& own, const ZUZCoRectXY& arc,
                                    const ZUZCoPointXY& half) const = 0;
    GRP<ZUZValue> HandlerValue(long handler, long index) const;

public:
    bool UpdateValueRect() override;

private:
    ZUZCoPointXY lastActionPoint_;
};

// The centre thumb: handler 0 is radius and angle, handlers 1 and 2 the
// left and right spread directions.
class ZUZShSrndPanPointA : public ZUZShSrndPanPoint {
public:
    ZUZShSrndPanPointA(const std::string& name, ZUZObject* parent, long group, long id, const GRP<ZUZValue>& radius,
                       const GRP<ZUZValue>& angle, const GRP<ZUZValue>& spreadL, const GRP<ZUZValue>& spreadR);
    static GRP<ZUZShSrndPanPointA> Create(const std::string& name, ZUZObject* parent, long group, long id,
                                          const GRP<ZUZValue>& radius, const GRP<ZUZValue>& angle,
                                          const GRP<ZUZValue>& spreadL, const GRP<ZUZValue>& spreadR);

    // The spread's two ends on the radius, the larger direction first, each
    // direction brought within half a turn of the angle.
    bool GetSpreadPoints(ZUZCoPointXY& first, ZUZCoPointXY& second) const;

protected:
    void OpenValues() override;
    ZUZCoPointXY FollowLine(const ZUZCoPointXY& point) override;
    bool GetArc(ZUZCoPointXY& middle, ZUZCoPointXY& first, ZUZCoPointXY& second) const override;
    ZUZCoRectXY GrowOverArc(const ZUZCoRectXY& own, const ZUZCoRectXY& arc, const ZUZCoPointXY& half) const override;
};

// A spread thumb: handler 0 is radius and the thumb's own direction,
// handler 1 the source angle.
class ZUZShSrndPanPointB : public ZUZShSrndPanPoint {
public:
    ZUZShSrndPanPointB(const std::string& name, ZUZObject* parent, long group, long id, const GRP<ZUZValue>& radius,
                       const GRP<ZUZValue>& spread, const GRP<ZUZValue>& angle);
    static GRP<ZUZShSrndPanPointB> Create(const std::string& name, ZUZObject* parent, long group, long id,
                                          const GRP<ZUZValue>& radius, const GRP<ZUZValue>& spread,
                                          const GRP<ZUZValue>& angle);

    // The point at the angle and the ends at angle + h and angle - h, h
    // being the thumb's distance from the angle within half a turn.
    bool GetSpreadPoints(ZUZCoPointXY& middle, ZUZCoPointXY& plus, ZUZCoPointXY& minus) const;

protected:
    void OpenValues() override;
    ZUZCoPointXY FollowLine(const ZUZCoPointXY& point) override;
    bool GetArc(ZUZCoPointXY& middle, ZUZCoPointXY& first, ZUZCoPointXY& second) const override;
    ZUZCoRectXY GrowOverArc(const ZUZCoRectXY& own, const ZUZCoRectXY& arc, const ZUZCoPointXY& half) const override;
};

#pragma once
// Maps a graph's value space (doubles, y up) onto its control's pixel space
// (floats, y down) and back, and carries the view's zoom and scroll state:
// a scale within limits, an origin kept inside a total value range, home
// and alternate settings, and up to four values bound to the scroll
// position and zoom of each axis, so scrolling writes parameters and a
// parameter change moves the view. Every conversion goes through the four
// scalar primitives, which a derived system may replace.

#include <string>

#include "toolkit/drawing/geometry.h"
#include "toolkit/foundation/ref_counted.h"
#include "toolkit/shape-graph/core/co_line.h"
#include "toolkit/shape-graph/core/co_rect.h"
#include "toolkit/shape-graph/core/points.h"
#include "toolkit/shape-graph/core/value.h"

class ZUZCoordSystem : public GRefCounted {
public:
    struct AxisFlags {
        bool reverseX = false;
        bool reverseY = false;
    };

    static GRP<ZUZCoordSystem> Create(const std::string& name, const ZUZCoPointXY& origin, const ZUZPxPoint& pxSize,
                                      const ZUZCoPointXY& scale, AxisFlags flags);
    // pxArea, a part of the owner's pxFrame, shows coRect; coRect.x1 and
    // coRect.y1 are the values at pxArea's first corner.
    static GRP<ZUZCoordSystem> CreateFromRects(const std::string& name, const GGeoRect<float>& pxFrame,
                                               const GGeoRect<float>& pxArea, const ZUZCoRectXY& coRect,
                                               AxisFlags flags);

    const std::string& GetName() const { return name_; }

    // The scalar primitives. A zero scale divides nothing: the pixel maps
    // onto the origin, a pixel distance onto 0.
    virtual float MapCoToPx(double v, double scale, double origin) const;
    virtual double MapPxToCo(float p, double scale, double origin) const;
    virtual float MapDCoToPx(double d, double scale) const;
    virtual double MapDPxToCo(float p, double scale) const;

    float XCoToPx(double v) const { return MapCoToPx(v, scale_.x, origin_.x); }
    float YCoToPx(double v) const { return MapCoToPx(v, scale_.y, origin_.y); }
    ZUZPxPoint CoToPx(const ZUZCoPointXY& p) const { return {XCoToPx(p.x), YCoToPx(p.y)}; }
    GGeoRect<float> CoToPx(const ZUZCoRectXY& r) const;
    double XPxToCo(float p) const { return MapPxToCo(p, scale_.x, origin_.x); }
    double YPxToCo(float p) const { return MapPxToCo(p, scale_.y, origin_.y); }
    ZUZCoPointXY PxToCo(const ZUZPxPoint& p) const { return {XPxToCo(p.x), YPxToCo(p.y)}; }
    ZUZCoRectXY PxToCo(const GGeoRect<float>& r) const;
    float DXCoToPx(double d) const { return MapDCoToPx(d, scale_.x); }
    float DYCoToPx(double d) const { return MapDCoToPx(d, scale_.y); }
    ZUZPxPoint DCoToPx(const ZUZCoPointXY& d) const { return {DXCoToPx(d.x), DYCoToPx(d.y)}; }
    GGeoRect<float> DCoToPx(const ZUZCoRectXY& r) const;
    double DXPxToCo(float d) const { return MapDPxToCo(d, scale_.x); }
    double DYPxToCo(float d) const { return MapDPxToCo(d, scale_.y); }
    ZUZCoPointXY DPxToCo(const ZUZPxPoint& d) const { return {DXPxToCo(d.x), DYPxToCo(d.y)}; }
    ZUZCoRectXY DPxToCo(const GGeoRect<float>& r) const;

    // The visible value rectangle.
    ZUZCoRectXY GetCoRect() const;
    ZUZCoRectXY GetViewCoRect() const;
    // The scale that shows r in the pixel extent; 0 on an axis r has no
    // extent on.
    ZUZCoPointXY GetScaleToFit(const ZUZCoRectXY& r) const;

    const ZUZCoPointXY& GetScale() const { return scale_; }
    const ZUZCoPointXY& GetMinScale() const { return minScale_; }
    const ZUZCoPointXY& GetMaxScale() const { return maxScale_; }
    const ZUZCoPointXY& GetZoomReference() const { return zoomReference_; }
    const ZUZCoPointXY& GetHomeScale() const { return homeScale_; }
    const ZUZCoPointXY& GetAlternateScale() const { return alternateScale_; }
    const ZUZCoPointXY& GetOrigin() const { return origin_; }
    const ZUZCoPointXY& GetHomeOrigin() const { return homeOrigin_; }
    const ZUZCoPointXY& GetAlternateOrigin() const { return alternateOrigin_; }
    const ZUZPxPoint& GetPxSize() const { return pxSize_; }
    const ZUZCoRectXY& GetRangeRect() const { return rangeRect_; }

    // Within the limits, keeping each axis' direction.
    bool SetScale(const ZUZCoPointXY& scale);
    bool SetMinScale(const ZUZCoPointXY& scale);
    bool SetMaxScale(const ZUZCoPointXY& scale);
    bool SetZoomReference(const ZUZCoPointXY& scale);
    bool SetHomeScale(const ZUZCoPointXY& scale);
    bool SetAlternateScale(const ZUZCoPointXY& scale);
    bool SetHomeOrigin(const ZUZCoPointXY& origin);
    bool SetAlternateOrigin(const ZUZCoPointXY& origin);
    bool SetAxisSigns(AxisFlags flags);
    // Keeps the visible rectangle inside the range.
    bool SetOrigin(const ZUZCoPointXY& origin);
    bool SetRangeRect(const ZUZCoRectXY& range);
    // The owner's pixel frame changed size; never shows more than the range.
    bool SetPxSize(const ZUZPxPoint& size);
    bool ResetScale() { return SetScale(homeScale_); }
    bool ResetOrigin() { return SetOrigin(homeOrigin_); }
    bool SwapScale();
    bool SwapOrigin();

    bool BindScrollValues(const GRP<ZUZValue>& x, const GRP<ZUZValue>& y);
    bool BindZoomValues(const GRP<ZUZValue>& x, const GRP<ZUZValue>& y);
    bool HasValueID(long id) const;
    bool SyncValues();
    bool OnValueChanged(long id);

    // The vector from p to the nearest point of the segment.
    ZUZCoPointXY GetCoDistance(const ZUZCoPointXY& p, const ZUZCoLineXY& segment) const;
    // The vector from p to the nearest point of r's outline; ties go to the
    // earlier edge (top, right, bottom, left).
    ZUZCoPointXY GetCoDistance(const ZUZCoPointXY& p, const ZUZCoRectXY& r, bool insideIsZero) const;

protected:
    ZUZCoordSystem(const std::string& name, const ZUZCoPointXY& origin, const ZUZPxPoint& pxSize,
                   const ZUZCoPointXY& scale);

private:
    GRP<ZUZValue>* BoundValues(int index);

    std::string name_;
    ZUZCoPointXY scale_;
    ZUZCoPointXY minScale_;
    ZUZCoPointXY maxScale_;
    ZUZCoPointXY zoomReference_;
    ZUZCoPointXY homeScale_;
    ZUZCoPointXY alternateScale_;
    ZUZCoPointXY origin_;
    ZUZCoPointXY homeOrigin_;
    ZUZCoPointXY alternateOrigin_;
    ZUZPxPoint pxSize_;
    ZUZCoRectXY rangeRect_;
    GRP<ZUZValue> scrollXValue_;
    GRP<ZUZValue> scrollYValue_;
    GRP<ZUZValue> zoomXValue_;
    GRP<ZUZValue> zoomYValue_;
};

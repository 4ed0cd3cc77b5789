#pragma once
// The mapping between a layer's normalised value plane (doubles, y upward)
// and its pixel rectangle (floats, y downward). The owner answers the pixel
// rectangle, the offset (the value at the left and lower edge) and the zoom;
// every conversion asks afresh, so the owner's changes take effect at once.
// The conversions anchor the plane at the offset; the range's minimum only
// enters the range itself and the range tests.

#include "toolkit/drawing/geometry.h"

class GAGXYNormer {
public:
    using PxPoint = GGeoPoint<float>;
    using PxRect = GGeoRect<float>;
    using NmPoint = GGeoPoint<double>;

    GAGXYNormer() = default;
    virtual ~GAGXYNormer() = default;

    virtual PxRect GetPxRect() const = 0;
    virtual NmPoint GetNmOffset() const = 0;
    virtual NmPoint GetNmZoom() const = 0;

    // Store each coordinate that differs (a NaN always differs).
    bool SetNmMinXY(NmPoint point);
    bool SetNmMaxXY(NmPoint point);
    const NmPoint& GetNmMin() const { return nmMin_; }
    const NmPoint& GetNmMax() const { return nmMax_; }
    double GetNmRangeX() const { return nmMax_.x - nmMin_.x; }
    double GetNmRangeY() const { return nmMax_.y - nmMin_.y; }

    bool IsFlipX() const { return flipX_; }
    bool IsFlipY() const { return flipY_; }
    bool SetFlipX(bool flip);
    bool SetFlipY(bool flip);

    double XPxToNm(float px) const;
    double YPxToNm(float py) const;
    float XNmToPx(double x) const;
    float YNmToPx(double y) const;
    NmPoint XYPxToNm(float px, float py) const { return {XPxToNm(px), YPxToNm(py)}; }
    NmPoint XYPxToNm(PxPoint p) const { return XYPxToNm(p.x, p.y); }
    NmPoint XYNmToPx(double x, double y) const { return {XNmToPx(x), YNmToPx(y)}; }
    PxPoint XYNmToPxF(NmPoint p) const { return {XNmToPx(p.x), YNmToPx(p.y)}; }

    // Distances: no offset, no flip, no sign.
    double DXYPxToNm(float distance) const;
    float DXYNmToPx(double distance) const;
    double DYPxToNm(float distance) const;

    // Limits included; false for a NaN coordinate.
    bool IsInRangeXY(NmPoint point) const;
    // Clamped per coordinate; a NaN coordinate comes back unchanged.
    NmPoint SetInRangeXY(NmPoint point) const;

protected:
    NmPoint nmMin_{0.0, 0.0};
    NmPoint nmMax_{1.0, 1.0};
    bool flipX_ = false;
    bool flipY_ = false;
};

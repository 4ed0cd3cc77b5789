#pragma once
// The mapping between a layer's normalised value plane (doubles, y upward)
// and its pixel rectangle (floats, y downward). The owner answers the pixel
// rectangle, the offset (the value at the left and lower edge) and the zoom;
// every conversion asks afresh, so the owner's changes take effect at once.
// The conversions anchor the plane at the offset; the range's minimum only
// enters the range itself and the range tests.

#include <cmath>

#include "toolkit/drawing/geometry.h"

// A pixel coordinate cut to the whole pixel a 16-bit position holds: held
// to that range, and 0 for a coordinate that is not a number.
inline float GAGWholePixel(float v) {
    if (std::isnan(v)) return 0.0f;
    return std::trunc(v < -32768.0f ? -32768.0f : (v > 32767.0f ? 32767.0f : v));
}

class GAGXYNormer {
public:
    using PxPoint = GGeoPoint<float>;
    using PxRect = GGeoRect<float>;
    using NmPoint = GGeoPoint<double>;

    // The mapping as it stands: the owner's answers taken once, for loops
    // that convert many points. Every conversion of the normer runs here.
    struct Mapping {
        PxRect rect;
        NmPoint offset, zoom, range;
        bool flipX = false, flipY = false;

        double XPxToNm(float px) const;
        double YPxToNm(float py) const;
        float XNmToPx(double x) const;
        float YNmToPx(double y) const;
        PxPoint XYNmToPxF(NmPoint p) const { return {XNmToPx(p.x), YNmToPx(p.y)}; }
    };

    GAGXYNormer() = default;
    virtual ~GAGXYNormer() = default;

    Mapping GetMapping() const;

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

    double XPxToNm(float px) const { return GetMapping().XPxToNm(px); }
    double YPxToNm(float py) const { return GetMapping().YPxToNm(py); }
    float XNmToPx(double x) const { return GetMapping().XNmToPx(x); }
    float YNmToPx(double y) const { return GetMapping().YNmToPx(y); }
    NmPoint XYPxToNm(float px, float py) const;
    NmPoint XYPxToNm(PxPoint p) const { return XYPxToNm(p.x, p.y); }
    NmPoint XYNmToPx(double x, double y) const;
    PxPoint XYNmToPxF(NmPoint p) const { return GetMapping().XYNmToPxF(p); }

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

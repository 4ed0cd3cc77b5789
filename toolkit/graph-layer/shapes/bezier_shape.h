#pragma once
// A cubic curve from point 1 to point 2, shaped by control points 3 and 4.
// Each control is kept as ratios within the box of the two ends, so moving
// an end stretches the curve; dragging the curve itself moves the controls,
// the one nearer the grabbed place the more.

#include "toolkit/graph-layer/shapes/active_shape.h"

class GAGAsBezier : public GAGAsFillable {
public:
    static constexpr unsigned long kKind = 0x01000800;
    enum Key : uint32_t { kStart = 1, kEnd = 2, kControl1 = 3, kControl2 = 4 };

    GAGAsBezier(GAGLayer* layer, long id, GAGValueShape* start, GAGValueShape* end, GAGValueShape* control1,
                GAGValueShape* control2);
    static GAGAsBezier* Create(GAGLayer* layer, long id, GAGValueShape* start, GAGValueShape* end,
                               GAGValueShape* control1, GAGValueShape* control2);

    // Whether the polyline through the curve meets the square of half side
    // r round m (pixels); t is the parameter of the segment that does.
    static bool HitTestCurve(GGeoPoint<float> m, float r, const GGeoPoint<float> (&b)[4], float& t);

    bool GetHandlesShown() const { return handlesShown_; }
    void SetHandlesShown(bool shown) { handlesShown_ = shown; }
    NmPoint GetControl1Ratios() const { return ratios1_; }
    NmPoint GetControl2Ratios() const { return ratios2_; }
    bool UpdateControl1Ratios() { return UpdateRatios(kControl1, ratios1_); }
    bool UpdateControl2Ratios() { return UpdateRatios(kControl2, ratios2_); }
    bool MoveControl1(NmPoint p) { return MoveKey(kControl1, p); }
    bool MoveControl2(NmPoint p) { return MoveKey(kControl2, p); }
    bool MoveStart(NmPoint p) { return MoveKey(kStart, p); }
    bool MoveEnd(NmPoint p) { return MoveKey(kEnd, p); }
    // All four always; true when any of them moved.
    bool MovePoints(NmPoint start, NmPoint end, NmPoint control1, NmPoint control2);

    // Rebinding: a missing point binds nothing and answers false.
    bool SetStart(GAGValueShape* point) { return BindKey(kStart, point); }
    bool SetEnd(GAGValueShape* point) { return BindKey(kEnd, point); }
    bool SetControl1(GAGValueShape* point) { return BindKey(kControl1, point); }
    bool SetControl2(GAGValueShape* point) { return BindKey(kControl2, point); }
    // All four always, in key order; true when any of them was bound.
    bool SetPoints(GAGValueShape* start, GAGValueShape* end, GAGValueShape* control1, GAGValueShape* control2);

    // Graph positions; (0, 0) for a key without a point.
    NmPoint GetStartPosition() const { return GetPointPosition(kStart); }
    NmPoint GetEndPosition() const { return GetPointPosition(kEnd); }
    NmPoint GetControl1Position() const { return GetPointPosition(kControl1); }
    NmPoint GetControl2Position() const { return GetPointPosition(kControl2); }

    double GetDistance(NmPoint) override;
    bool SetEnabled(bool on) override;
    long HitTest(NmPoint p, float tolerance, bool ignoreState) override;
    HotSpot TakeMouse(NmPoint p) override;
    bool MouseDrag(const HotSpot& hotSpot, NmPoint p) override;
    bool MouseUp(const HotSpot& hotSpot, bool inside) override;
    bool OnPointMoved(GAGValueShape* point, double dx, double dy) override;
    void Draw(GPort& port) override;

private:
    bool UpdateRatios(uint32_t key, NmPoint& ratios);
    bool MoveKey(uint32_t key, NmPoint p);
    bool BindKey(uint32_t key, GAGValueShape* point);
    // The four points in pixels; false while any is missing.
    bool PixelPoints(GGeoPoint<float> (&b)[4]) const;

    bool handlesShown_ = true;
    NmPoint ratios1_{0.5, 0.5};
    NmPoint ratios2_{0.5, 0.5};
    double grabT_ = 0.0;
    GGeoPoint<float> grabPx_;
    GGeoPoint<float> control1AtGrab_;
    GGeoPoint<float> control2AtGrab_;
};

#pragma once
// One channel pair of the surround correlation view: a line between the two
// channels' points whose drawing shows where the pair's energy lies (the
// balance marker) and how well the two agree (the correlation segment, and
// the outer parts when they disagree). Reference counted, so that a view's
// map and its owner can share it. Main thread only.
//
// Its line styles by (part, state): (3, 0) the axis, (1, 0) the
// correlation segment, (1, 1) the outer parts of a negative correlation,
// (2, 1) the outer parts of a negative hold, (0, 0) the balance marker. A
// style is drawn only when it is stored for exactly that pair and wider
// than 0.

#include <utility>

#include "toolkit/drawing/geometry.h"
#include "toolkit/foundation/ref_counted.h"
#include "toolkit/views/drawing/line_info_mixin.h"

class GPort;

class GBalanceCorrelationMeter : public GRefCounted, public GLineInfoMixin {
public:
    using Point = GGeoPoint<float>;
    using Segment = std::pair<Point, Point>;

    struct TGeometry {
        Point p, q;               // the axis, from the first channel to the second
        float markerLength = 0;   // pixels
    };

    explicit GBalanceCorrelationMeter(const TGeometry& geometry) : geometry_(geometry) {}
    ~GBalanceCorrelationMeter() override = default;

    // Each clamps to -1..+1 and answers whether the value changed.
    bool SetBalance(float v);
    bool SetCorrelation(float v);
    bool SetHold(float v);
    float GetBalance() const { return balance_; }
    float GetCorrelation() const { return correlation_; }
    float GetHold() const { return hold_; }
    const TGeometry& GetGeometry() const { return geometry_; }

    // The part of the axis that a value leaves around the balance point:
    // (1 - |v|) of the axis, split around it in the balance's proportion;
    // the whole axis for v = 0, and for a negative v in mode 0 or a positive
    // v in mode 1.
    Segment SegmentFor(float v, int mode) const;

    void Draw(GPort* port);

    // Multiplies the alpha of the negative-correlation drawing.
    float alphaScale = 1.0f;

private:
    bool Line(GPort* port, long part, long state, const Point& a, const Point& b, float alpha);

    TGeometry geometry_;
    float balance_ = 0.0f;
    float correlation_ = 0.0f;
    float hold_ = 0.0f;
};

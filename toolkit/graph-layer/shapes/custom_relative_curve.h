#pragma once
// A curve of segments between bound points, each shaped by inner points
// given as offsets from the straight line between its two ends: moving an
// end carries the segment along with its shape. The owner moves the points
// and asks for the update; the curve takes presses for its owner to drag.

#include <set>
#include <vector>

#include "toolkit/graph-layer/shapes/active_shape.h"

class GAGAsCustomRelativ : public GAGAsFillable {
public:
    static constexpr unsigned long kKind = 0x01000100;

    struct TPointRA {
        double relX = 0, relY = 0, absX = 0, absY = 0;
    };
    struct TSegment {
        GAGValueShape* start = nullptr;
        GAGValueShape* end = nullptr;
        double step = 0;
        std::vector<TPointRA> points;
    };

    GAGAsCustomRelativ(GAGLayer* layer, long id) : GAGAsFillable(layer, id, kKind) {}
    static GAGAsCustomRelativ* Create(GAGLayer* layer, long id);

    long AddSegment(GAGValueShape* start, GAGValueShape* end);
    // count offsets from the line between the segment's ends (null arrays
    // count as zeros); one offset makes the straight line.
    bool SetSegmentShape(unsigned long index, const float* relXs, const float* relYs, unsigned long count);
    long RemoveSegment(unsigned long index);
    void RemoveAllSegments();
    const TSegment* GetSegment(unsigned long index) const;
    long GetSegmentCount() const { return long(segments_.size()); }
    bool UpdateSegment(unsigned long index);
    bool UpdateAllSegments();
    long GetDragPointIndex() const { return dragPointIndex_; }
    // True when the index changed.
    bool SetDragPointIndex(long index);

    // The start and end of the first segment with an inner point within the
    // tolerance (graph units).
    std::set<GAGValueShape*> GetPointsAt(NmPoint p, double tolerance) const;
    double GetDistance(NmPoint p) override;
    long HitTest(NmPoint p, float tolerance, bool ignoreState) override;
    HotSpot TakeMouse(NmPoint p) override;
    void Draw(GPort& port) override;

    // A segment's end point left the shape: its segments lose that end.
    void ForgetPoint(GAGValueShape* point) override;

private:
    void PlaceOnBaseline(TSegment& segment) const;

    std::vector<TSegment> segments_;
    long dragPointIndex_ = -1;
};

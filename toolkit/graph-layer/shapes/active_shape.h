#pragma once
// A shape drawn from points bound to it under small integer keys (1 the
// anchor or start, 2 and 3 further points, 0 the first of a list). Points
// belong to the layer; the shape and its points only know each other, and
// each side forgets the other when a point is rebound, cleared or either
// one goes. A plain active shape draws nothing and groups points.

#include <map>
#include <set>

#include "toolkit/graph-layer/core/graph_shape.h"
#include "toolkit/graph-layer/values/point_user.h"
#include "toolkit/graph-layer/values/value_shape.h"

class GAGVsPoint;
class GPath;

class GAGActiveShape : public GAGShape, public GAGPointUser {
public:
    using PointMap = std::map<uint32_t, GAGValueShape*>;

    GAGActiveShape(GAGLayer* layer, long id, unsigned long kind) : GAGShape(layer, id, kind) {}
    GAGActiveShape() { SetKind(long(kActiveFamily)); }
    // Leaves the dependant lists of its points.
    ~GAGActiveShape() override;
    static GAGActiveShape* Create(GAGLayer* layer, long id);

    // ---- Binding ----
    // Null is ignored; an occupied key gets the new point. Answer: the count.
    long SetPoint(uint32_t key, GAGValueShape* point);
    // Only an empty key takes the point.
    long BindPoint(uint32_t key, GAGValueShape* point);
    // Under the first free key from the count up, so no point is dropped.
    long AppendPoint(GAGValueShape* point);
    long ResetPoints(GAGValueShape* point);
    void ClearPoints();
    bool HasIndex(uint32_t key) const { return points_.count(key) != 0; }
    bool HasPoint(const GAGValueShape* point) const { return IndexOfPoint(point) >= 0; }
    const PointMap& GetPoints() const { return points_; }
    GAGValueShape* GetPoint(uint32_t key) const override;
    GAGValueShape* GetNextPoint(const GAGValueShape* point) const override;
    // The graph position of a bound point shape ((0, 0) for another kind or none).
    NmPoint GetPointPosition(uint32_t key) const;
    GAGVsPoint* GetVsPoint(uint32_t key) const;

    // ---- Points 1 to 3 (the anchor and two further points) ----
    GAGValueShape* GetPoint1() const { return GetPoint(1); }
    GAGValueShape* GetPoint2() const { return GetPoint(2); }
    GAGValueShape* GetPoint3() const { return GetPoint(3); }
    // False when point 1 is already that point.
    bool SetPoint1(GAGValueShape* point);
    // These two need the shape attached.
    bool SetPoint2(GAGValueShape* point);
    bool SetPoints12(GAGValueShape* a, GAGValueShape* b);
    // Only a point inside the layer's range becomes point 1.
    bool SetPoint1InRange(GAGValueShape* point);
    bool SetPoints123(GAGValueShape* a, GAGValueShape* b, GAGValueShape* c);
    // Binds a new point once for every key holding the given one, each at
    // the end of the map; like every bound point it knows the shape.
    void InsertPointAfter(const GAGValueShape* point, GAGValueShape* added);
    NmPoint GetPoint1Position() const { return GetPointPosition(1); }
    double DistanceToPoint1(NmPoint p) const;
    bool SetPoint1Position(NmPoint p);
    bool SetPoint2Position(NmPoint p) { return MovePoint(2, p); }
    bool SetPoint3Position(NmPoint p) { return MovePoint(3, p); }
    bool MovePoints12(NmPoint p1, NmPoint p2);
    // Point 1 to p, points 2 and 3 along by the same move.
    bool MoveWithPoint1(NmPoint p);

    virtual bool IsPointSyncOn() const;
    virtual bool SetPointSync(bool on);

    // ---- What points ask ----
    bool OnPointMoving(GAGValueShape*, double, double) override { return false; }
    bool OnPointMoved(GAGValueShape*, double, double) override { return false; }
    GAGValueShape* GetPreviousPoint(const GAGValueShape* point) const override;
    long IndexOfPoint(const GAGValueShape* point) const override;
    long GetPointCount() const override { return long(points_.size()); }
    void ForgetPoint(GAGValueShape* point) override;

    // ---- Shape ----
    double GetDistance(NmPoint) override;
    bool IsAttached() const override;
    long HitTest(NmPoint, float, bool) override { return kMiss; }
    HotSpot TakeMouse(NmPoint) override { return {0, 0}; }
    void Draw(GPort&) override {}

private:
    bool MovePoint(uint32_t key, NmPoint p);
    // The point no longer hears this shape once no key holds it.
    void ReleaseIfUnbound(GAGValueShape* point);

    bool pointSync_ = true;
    PointMap points_;
};

// An active shape whose outline, run from a first to a last pixel point,
// can be closed into an area: 0 open, 1 down or up to the graph's zero
// line, 2 to the layer's bottom edge, 3 to its top edge, 4 straight back.
class GAGAsFillable : public GAGActiveShape {
public:
    GAGAsFillable(GAGLayer* layer, long id, unsigned long kind) : GAGActiveShape(layer, id, kind) {}
    GAGAsFillable() = default;

    long GetFillMode() const { return fillMode_; }
    // Modes above 4 (and negative ones) are refused.
    bool SetFillMode(long mode);
    void CloseFillArea(GPath& path, GGeoPoint<float> first, GGeoPoint<float> last) const;
    // The closing steps of a fill mode on a layer's pixel rectangle.
    static void CloseArea(GPath& path, const GAGLayer* layer, long mode, GGeoPoint<float> first,
                          GGeoPoint<float> last);

private:
    long fillMode_ = 1;
};

#pragma once
// The plane geometry beyond points, rectangles and segments: where a point
// lies against a segment, the polar angle of a vector, how two lines meet,
// perpendicular feet and distances on lines given as a·x + b·y + c = 0, the
// Bezier controls that round a corner, and the circular fillet between two
// lines. Single precision, y-down pixel coordinates; "left" and "right" are
// those of the mathematical orientation, mirrored on the screen.

#include <cstdint>

#include "toolkit/drawing/geometry.h"
#include "toolkit/views/drawing/line.h"

// Where a point lies against a directed segment p0 -> p1.
enum GPointClass : int32_t {
    kPointLeft = 0,
    kPointRight = 1,
    kPointBeyond = 2,       // on the line, past p1
    kPointBehind = 3,       // on the line, before p0
    kPointBetween = 4,      // on the segment, at neither end
    kPointOrigin = 5,       // p0 itself
    kPointDestination = 6,  // p1 itself
};

// How two lines meet.
enum GLineMeeting : int32_t {
    kLinesCollinear = 0,
    kLinesParallel = 1,
    kLinesSkew = 2,
    kLinesSkewCrossing = 3,     // the segments cross
    kLinesSkewNotCrossing = 4,  // the lines cross outside a segment
};

// The cubic control fraction that makes a quarter circle.
constexpr float kQuarterCircleControl = 0.5522848f;

GPointClass Classify(const GGeoPoint<float>& p, const GGeoPoint<float>& p0, const GGeoPoint<float>& p1);
// The direction of the vector in degrees, 0 to 360, counter-clockwise from
// the x axis in the mathematical orientation; -1 for the zero vector.
float PolarAngle(const GGeoPoint<float>& p);

// Whether and where the infinite lines meet; t is the crossing's parameter
// along e (e.p0 at 0, e.p1 at 1) and is set only for skew lines.
GLineMeeting Intersect(const GLine& e, const GLine& f, float& t);
// As Intersect, and whether the segments themselves cross.
GLineMeeting Cross(const GLine& e, const GLine& f, float& t);

// The point at a distance from p towards q; not a number when p equals q.
GGeoPoint<float> PointOnLine(const GGeoPoint<float>& p, const GGeoPoint<float>& q, float distance);
// The two Bezier controls that round the corner p1 between the tangent
// points p0 and p2, at the fraction k from the tangent points to the corner.
void Curve(const GGeoPoint<float>& p0, const GGeoPoint<float>& p1, const GGeoPoint<float>& p2, float k,
           GGeoPoint<float>& c1, GGeoPoint<float>& c2);
// The signed distance of a point from the line a·x + b·y + c = 0; 0 when
// a and b are both 0.
float LineToPoint(float a, float b, float c, const GGeoPoint<float>& point);
// The foot of the perpendicular from q onto the line a·x + b·y + c = 0;
// (0, 0) when a and b are both 0.
void PointPerp(float& x, float& y, float a, float b, float c, const GGeoPoint<float>& q);
// The angle between two vectors in radians; 0 when either has no length.
float GDot2(const GGeoPoint<float>& u, const GGeoPoint<float>& v);

// The arc of the given radius that rounds the corner between the line
// through p1 and p2 and the line through p3 and p4. On success p2 and p3
// become the arc's tangent points and the centre, the start angle and the
// signed sweep (radians, atan2 orientation) are set. Parallel lines, and a
// segment whose middle lies on the other line (which leaves no side to
// round towards), answer false and set nothing.
bool Fillet(const GGeoPoint<float>& p1, GGeoPoint<float>& p2, GGeoPoint<float>& p3, const GGeoPoint<float>& p4,
            float radius, float& centreX, float& centreY, float& startAngle, float& sweep);

// The shape builders of GPath: rounded rectangles, ellipses, the circular
// shapes by angle and segment count, polygons, lines and thick lines.
#include <cmath>

#include "toolkit/foundation/numbers.h"
#include "toolkit/views/drawing/line.h"
#include "toolkit/views/drawing/path.h"
#include "toolkit/views/drawing/pie_rim.h"
#include "toolkit/views/drawing/plane_geometry.h"

namespace {

using Point = GPath::Point;

constexpr float kRadiansPerDegree = 0.017453292f;
constexpr float kFullTurn = 6.2831855f;
constexpr float kSameEnd = 1e-10f;

// The turning distance from start to end in radians, both wrapped into a
// turn, stepping towards growing angles for direction 1.
float SpanRadians(float startAngle, float endAngle, int32_t direction) {
    return GAngleDistance(startAngle, endAngle, direction == 1, true) * kRadiansPerDegree;
}

float Signed(float step, int32_t direction) { return direction == 1 ? step : -step; }

// Growing angles turn counter-clockwise on the y-down screen.
Point CirclePoint(const Point& centre, float radius, float angle) {
    return {centre.x + radius * std::cos(angle), centre.y - radius * std::sin(angle)};
}

}  // namespace

// ---- Rectangles and ellipses ----

// A NaN radius counts as a radius: the curves carry it into the points.
void GPath::AddRoundRect(const GGeoRect<float>& rect, float rx, float ry) {
    const float l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    if (rx == 0 && ry == 0) {
        Reserve(4 * 3 + 1);
        AddMoveTo(l, t);
        AddLineTo(r, t);
        AddLineTo(r, b);
        AddLineTo(l, b);
        ClosePath();
        return;
    }
    const float k = kQuarterCircleControl;
    Reserve(4 * (3 + 7) + 1);
    AddMoveTo(l, t + ry);
    AddCurveTo({l, t + ry * k}, {l + rx * k, t}, {l + rx, t});
    AddLineTo(r - rx, t);
    AddCurveTo({r - rx * k, t}, {r, t + ry * k}, {r, t + ry});
    AddLineTo(r, b - ry);
    AddCurveTo({r, b - ry * k}, {r - rx * k, b}, {r - rx, b});
    AddLineTo(l + rx, b);
    AddCurveTo({l + rx * k, b}, {l, b - ry * k}, {l, b - ry});
    ClosePath();
}

void GPath::SetRoundRect(const GGeoRect<float>& rect, float rx, float ry) {
    Clear();
    AddRoundRect(rect, rx, ry);
}

// Four cubic quarters from the leftmost point, over the top first.
void GPath::AddEllipse(const Point& centre, float rx, float ry) {
    const float cx = centre.x, cy = centre.y, k = kQuarterCircleControl;
    Reserve(3 + 4 * 7 + 1);
    AddMoveTo(cx - rx, cy);
    AddCurveTo({cx - rx, cy - ry * k}, {cx - rx * k, cy - ry}, {cx, cy - ry});
    AddCurveTo({cx + rx * k, cy - ry}, {cx + rx, cy - ry * k}, {cx + rx, cy});
    AddCurveTo({cx + rx, cy + ry * k}, {cx + rx * k, cy + ry}, {cx, cy + ry});
    AddCurveTo({cx - rx * k, cy + ry}, {cx - rx, cy + ry * k}, {cx - rx, cy});
    ClosePath();
}

void GPath::SetEllipse(const Point& centre, float rx, float ry) {
    Clear();
    AddEllipse(centre, rx, ry);
}

void GPath::AddCircle(const Point& centre, float radius) { AddEllipse(centre, radius, radius); }

void GPath::SetCircle(const Point& centre, float radius) { SetEllipse(centre, radius, radius); }

// ---- Circular shapes by angle ----

// The rim is laid out by GPieRim, which a mask of the pie's edges alone
// takes too.
bool GPath::AddPie(const Point& centre, float radius, float startAngle, float endAngle, int32_t segments,
                   int32_t direction) {
    GPieRim rim;
    if (!rim.Start(centre, radius, startAngle, endAngle, segments, direction)) return false;
    Reserve(3 * (int64_t(segments) + 3) + 1);
    AddMoveTo(centre);
    for (int32_t i = 0; i <= segments; ++i) AddLineTo(rim.Point(i));
    AddLineTo(centre);
    ClosePath();
    return true;
}

bool GPath::SetPie(const Point& centre, float radius, float startAngle, float endAngle, int32_t segments,
                   int32_t direction) {
    Clear();
    return AddPie(centre, radius, startAngle, endAngle, segments, direction);
}

// Out along the outer radius, back along the inner one on the same rays.
bool GPath::AddRingSegment(const Point& centre, float innerRadius, float outerRadius, float startAngle,
                           float endAngle, int32_t segments, int32_t direction) {
    if (segments < 1) return false;
    const float span = SpanRadians(startAngle, endAngle, direction);
    const float first = startAngle * kRadiansPerDegree, step = Signed(span / float(segments), direction);
    Reserve(3 * (2 * int64_t(segments) + 3) + 1);
    AddMoveTo(CirclePoint(centre, outerRadius, first));
    for (int32_t i = 1; i <= segments; ++i) AddLineTo(CirclePoint(centre, outerRadius, first + float(i) * step));
    for (int32_t i = segments; i >= 0; --i) AddLineTo(CirclePoint(centre, innerRadius, first + float(i) * step));
    AddLineTo(CirclePoint(centre, outerRadius, first));
    ClosePath();
    return true;
}

bool GPath::SetRingSegment(const Point& centre, float innerRadius, float outerRadius, float startAngle,
                           float endAngle, int32_t segments, int32_t direction) {
    Clear();
    return AddRingSegment(centre, innerRadius, outerRadius, startAngle, endAngle, segments, direction);
}

// The first point is both the move-to and the first line-to, so that a
// stroke of the polyline starts with a segment of no length.
bool GPath::AddArc(const Point& centre, float radius, float startAngle, float endAngle, int32_t points,
                   int32_t direction) {
    if (points < 1 || radius <= 0) return false;
    float span = SpanRadians(startAngle, endAngle, direction);
    if (span == 0) span = kFullTurn;
    const float first = startAngle * kRadiansPerDegree;
    const float step = points > 1 ? Signed(span / float(points - 1), direction) : 0;
    Reserve(3 * (int64_t(points) + 1));
    AddMoveTo(CirclePoint(centre, radius, first));
    for (int32_t i = 0; i < points; ++i) AddLineTo(CirclePoint(centre, radius, first + float(i) * step));
    return true;
}

// ---- Polygons and lines ----

void GPath::AddPolygon(const std::vector<Point>& points) {
    if (points.empty()) return;
    Reserve(3 * int64_t(points.size()) + 1);
    AddMoveTo(points.front());
    for (size_t i = 1; i < points.size(); ++i) AddLineTo(points[i]);
    ClosePath();
}

void GPath::SetPolygon(const std::vector<Point>& points) {
    Clear();
    AddPolygon(points);
}

void GPath::AddLine(const Point& start, const Point& end) {
    Reserve(2 * 3 + 1);
    AddMoveTo(start);
    AddLineTo(end);
    ClosePath();
}

void GPath::SetLine(const Point& start, const Point& end) {
    Clear();
    AddLine(start, end);
}

// The band's corners: A and B across the start, D and C across the end,
// A and D on one side of the segment, B and C on the other. With radii each
// corner is cut back by rx along both sides and bridged with one cubic; ry
// only tells the rounded band from the square one.
void GPath::SetThickLine(const Point& start, const Point& end, float width, float rx, float ry) {
    Clear();
    if (std::fabs(start.x - end.x) <= kSameEnd && std::fabs(start.y - end.y) <= kSameEnd) return;
    const GLine axis(start, end);
    const GLine across = axis.GetPerpAtStart(width / 2), acrossEnd = axis.GetPerpAtEnd(width / 2);
    const Point a = across.p0, b = across.p1, c = acrossEnd.p1, d = acrossEnd.p0;
    if (rx == 0 && ry == 0) {
        Reserve(4 * 3 + 1);
        AddMoveTo(a);
        AddLineTo(b);
        AddLineTo(c);
        AddLineTo(d);
        ClosePath();
        return;
    }
    Reserve(3 + 4 * (3 + 7) + 1);
    AddMoveTo(PointOnLine(b, c, rx));
    const Point corners[4][3] = {{b, c, d}, {c, d, a}, {d, a, b}, {a, b, c}};
    for (const auto& corner : corners) {
        const Point& before = corner[0];
        const Point& at = corner[1];
        const Point& after = corner[2];
        const Point in = PointOnLine(at, before, rx), out = PointOnLine(at, after, rx);
        Point control1, control2;
        Curve(in, at, out, kQuarterCircleControl, control1, control2);
        AddLineTo(in);
        AddCurveTo(control1, control2, out);
    }
    ClosePath();
}

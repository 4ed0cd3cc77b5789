#include "toolkit/shape-graph/shapes/poly_line.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "toolkit/drawing/port.h"
#include "toolkit/shape-graph/core/attributes.h"
#include "toolkit/shape-graph/core/co_line.h"
#include "toolkit/shape-graph/core/co_rect.h"
#include "toolkit/shape-graph/core/constants.h"
#include "toolkit/shape-graph/core/coord_system.h"
#include "toolkit/shape-graph/core/value.h"
#include "toolkit/shape-graph/core/value_handler.h"
#include "toolkit/shape-graph/shapes/styled_path.h"
#include "toolkit/shape-graph/values/point_handlers.h"
#include "toolkit/views/drawing/path.h"

namespace {

constexpr long kLineStyleHighlight = 1;

float Length(const ZUZCoPointXY& d) { return static_cast<float>(std::sqrt(d.x * d.x + d.y * d.y)); }

bool SameSign(double a, double b) { return (a < 0) == (b < 0) && (a > 0) == (b > 0); }

// Bounds in value space: x1 the smallest x, y1 the largest y.
struct Bounds {
    bool any = false;
    ZUZCoRectXY r;
    void Add(const ZUZCoPointXY& p) {
        if (!any) {
            r = {p.x, p.y, p.x, p.y};
            any = true;
            return;
        }
        r.x1 = std::min(r.x1, p.x), r.x2 = std::max(r.x2, p.x);
        r.y1 = std::max(r.y1, p.y), r.y2 = std::min(r.y2, p.y);
    }
};

}  // namespace

ZUZShPolyLine_XY::ZUZShPolyLine_XY(const std::string& name, ZUZObject* parent, long group, long id)
    : ZUZShape(name, parent, group, id) {
    SetPartMask(kPartLine);
    SetPartInfo(kPartLine, {1, 0, 0});
    SetPartInfo(kPartArea, {0, 1, 0});
}

GRP<ZUZShPolyLine_XY> ZUZShPolyLine_XY::Create(const std::string& name, ZUZObject* parent, long group, long id) {
    return GRP<ZUZShPolyLine_XY>(new ZUZShPolyLine_XY(name, parent, group, id));
}

ZUZShPolyLine_XY::TLine* ZUZShPolyLine_XY::GetLine(long index) {
    return index < 0 || index >= CountLines() ? nullptr : &lines_[static_cast<size_t>(index)];
}

const ZUZShPolyLine_XY::TLine* ZUZShPolyLine_XY::GetLine(long index) const {
    return index < 0 || index >= CountLines() ? nullptr : &lines_[static_cast<size_t>(index)];
}

bool ZUZShPolyLine_XY::HasHandler(long index) const {
    const TLine* line = GetLine(index);
    return line && line->handler;
}

const ZUZShPolyLine_XY::TLine* ZUZShPolyLine_XY::FindLineByValue(const GRP<ZUZValue>& value) const {
    for (const TLine& line : lines_) {
        if (!line.handler) continue;
        const GRP<ZUZValue> x = line.handler->GetValueAt(0), y = line.handler->GetValueAt(1);
        if (x && y && (x.Get() == value.Get() || y.Get() == value.Get())) return &line;
    }
    return nullptr;
}

bool ZUZShPolyLine_XY::GetLineValues(long index, GRP<ZUZValue>& x, GRP<ZUZValue>& y) const {
    if (!HasHandler(index)) return false;
    const long before = index == 0 ? 0 : index - 1;
    if (GetLine(before) && !HasHandler(before)) return false;
    x = GetLine(index)->handler->GetValueAt(0);
    y = GetLine(index)->handler->GetValueAt(1);
    return true;
}

bool ZUZShPolyLine_XY::SetHighlightedLine(long line) { return ZUZ::SetAttribute(highlightedLine_, line); }

// ---- Building ----

bool ZUZShPolyLine_XY::SetFirstLine(const GRP<ZUZValue>& x, const GRP<ZUZValue>& y) {
    RemoveAllLines();
    const GRP<ZUZValueHandler> h = ZUZVhPosition2D_XY::Create(x, y);
    if (SetValueHandler(0, h)) lines_.emplace_back(h);
    return !lines_.empty();
}

bool ZUZShPolyLine_XY::AddLine(const GRP<ZUZValue>& x, const GRP<ZUZValue>& y) {
    const size_t before = lines_.size();
    const GRP<ZUZValueHandler> h = ZUZVhPosition2D_XY::Create(x, y);
    if (SetValueHandler(static_cast<long>(CountValueHandlers()), h)) lines_.emplace_back(h);
    return lines_.size() > before;
}

bool ZUZShPolyLine_XY::RemoveAllLines() {
    if (lines_.empty()) return false;
    lines_.clear();
    return true;
}

bool ZUZShPolyLine_XY::SetLinePoints(long index, unsigned long n, const double* x, const double* y) {
    TLine* line = GetLine(index);
    if (index < 0 || n == 0 || !line || !line->handler || !x || !y) return false;
    // The first vertex starts the line: it has no segment to spread.
    const unsigned long count = index == 0 ? 1 : n;
    line->step = index == 0 ? 1.0 : 1.0 / static_cast<double>(n);
    line->points.assign(count, {});
    for (unsigned long j = 0; j < count; ++j) line->points[j].relative = {x[j], y[j]};
    UpdateLine(index);
    return true;
}

bool ZUZShPolyLine_XY::SetLinePoints(long index, unsigned long n, const float* x, const float* y) {
    if (!x || !y) return false;
    const std::vector<double> dx(x, x + n), dy(y, y + n);
    return SetLinePoints(index, n, dx.data(), dy.data());
}

// ---- Placing the points ----

bool ZUZShPolyLine_XY::SpreadLinePoints(long index) {
    if (index < 0) return false;
    const long from = index == 0 ? 0 : index - 1;
    if (!HasHandler(from) || !HasHandler(index)) return false;
    TLine& line = lines_[static_cast<size_t>(index)];
    if (line.step == 0 || line.points.empty()) return false;
    const ZUZCoPointXY s = GetLine(from)->handler->GetPoint();
    const ZUZCoPointXY e = line.handler->GetPoint();
    const double f = static_cast<float>(line.step);
    for (size_t j = 0; j < line.points.size(); ++j) {
        const double at = f * static_cast<double>(j + 1);
        line.points[j].absolute = {s.x + (e.x - s.x) * at, s.y + (e.y - s.y) * at};
    }
    return true;
}

bool ZUZShPolyLine_XY::UpdateLine(long index) {
    if (index < 0 || !HasHandler(index)) return false;
    const bool spread = SpreadLinePoints(index);
    TLine& line = lines_[static_cast<size_t>(index)];
    for (TLine::TPointRA& p : line.points) p.absolute = p.absolute + p.relative;
    return line.points.empty() ? spread : true;
}

bool ZUZShPolyLine_XY::UpdateLines(long from, long to) {
    if (to < from) std::swap(from, to);
    const long last = CountLines() - 1;
    if (to < 1 || to > last) to = last;
    bool any = false;
    for (long k = std::max(from, 0L); k <= to; ++k) any |= UpdateLine(k);
    return any;
}

bool ZUZShPolyLine_XY::UpdateAllLines() {
    bool any = false;
    for (long k = 0; k < CountLines(); ++k) any |= UpdateLine(k);
    return any;
}

GGeoRect<float> ZUZShPolyLine_XY::OnValueHandlerChanged(bool, long handlerId, long) {
    if (handlerId >= 0) UpdateAllLines();
    return ZUZ::PxRectEmpty;
}

// ---- Hit tests ----

double ZUZShPolyLine_XY::CatchRadius(float tolerance) const {
    const GRP<ZUZCoordSystem> system = GetParentCoordSystem();
    if (!system) return 0;
    return Length({system->DXPxToCo(tolerance), system->DYPxToCo(tolerance)});
}

long ZUZShPolyLine_XY::FindLineNear(const ZUZCoPointXY& t, float tolerance) const {
    const GRP<ZUZCoordSystem> system = GetParentCoordSystem();
    if (!IsLineShown() || !system || !HasHandler(0)) return -1;
    const double r = CatchRadius(tolerance);
    double best = std::numeric_limits<double>::max();
    long found = -1;
    ZUZCoPointXY previous = lines_[0].points.empty() ? lines_[0].handler->GetPoint() : lines_[0].points[0].absolute;
    for (long k = 1; k < CountLines(); ++k) {
        const TLine& line = lines_[static_cast<size_t>(k)];
        if (!line.handler) continue;
        for (const TLine::TPointRA& p : line.points) {
            const double d = Length(system->GetCoDistance(t, ZUZCoLineXY(previous, p.absolute)));
            if (r >= d && d < best) best = d, found = k;
            previous = p.absolute;
        }
    }
    return found;
}

bool ZUZShPolyLine_XY::IsClosed() const {
    const GRP<ZUZCoordSystem> system = GetParentCoordSystem();
    if (lines_.empty() || !(GetPartMask() & kPartArea) || !system) return false;
    const TLine& first = lines_.front();
    const TLine& last = lines_.back();
    if (!first.handler || !last.handler || first.points.empty() || last.points.empty()) return false;
    const long a = static_cast<long>(system->YCoToPx(first.points.front().absolute.y));
    const long b = static_cast<long>(system->YCoToPx(last.points.back().absolute.y));
    return a == b;
}

// Even-odd against the ray from the point to the midpoint of each pair of
// consecutive vertices: inside when every such ray crosses an odd number of
// edges.
bool ZUZShPolyLine_XY::InsideArea(const ZUZCoPointXY& t) const {
    std::vector<ZUZCoPointXY> polygon;
    for (size_t k = 0; k < lines_.size(); ++k) {
        if (k == 0) {
            if (!lines_[0].points.empty()) polygon.push_back(lines_[0].points[0].absolute);
            continue;
        }
        for (const TLine::TPointRA& p : lines_[k].points) polygon.push_back(p.absolute);
    }
    if (polygon.size() < 2) return false;
    ZUZCoPointXY p = lines_.back().handler->GetPoint();
    for (const TLine& line : lines_) {
        if (!line.handler) return false;
        const ZUZCoPointXY vertex = line.handler->GetPoint();
        const ZUZCoPointXY m{(p.x + vertex.x) / 2, (p.y + vertex.y) / 2};
        p = vertex;
        const ZUZCoLineXY ray(t, m);
        long crossings = 0;
        for (size_t i = 0; i < polygon.size(); ++i) {
            const ZUZCoPointXY& from = polygon[i == 0 ? polygon.size() - 1 : i - 1];
            const ZUZCoPointXY& to = polygon[i];
            const ZUZCoLineXY edge(from, to);
            const ZUZCoPointXY at = edge.GetIntersection(ray, false, true);
            if (at == ZUZ::CoPointInvalid) continue;
            const float length = Length(to - from);
            if (!(Length(at - from) < length && Length(at - to) <= length)) continue;
            if (SameSign(at.x - t.x, m.x - t.x) && SameSign(at.y - t.y, m.y - t.y)) ++crossings;
        }
        if (crossings % 2 == 0) return false;
    }
    return true;
}

bool ZUZShPolyLine_XY::HitTest(const ZUZCoPointXY& t) const {
    if (lines_.empty()) return false;
    if (IsClosed() && InsideArea(t)) return true;
    return FindLineNear(t, GetPxTolerance()) != -1;
}

bool ZUZShPolyLine_XY::IntersectsRect(const ZUZCoRectXY& rect) const {
    if (rect.x1 == rect.x2 || rect.y1 == rect.y2) return HitTest({rect.x1, rect.y1});
    if (lines_.empty() || !GetParentCoordSystem()) return false;
    const double r = CatchRadius(GetPxTolerance());
    ZUZCoRectXY grown = rect;
    grown.Outset(r, r);
    const bool closed = IsClosed();
    ZUZCoPointXY previous;
    const TLine& start = closed ? lines_.back() : lines_.front();
    if (!start.points.empty()) previous = closed ? start.points.back().absolute : start.points.front().absolute;
    for (const TLine& line : lines_) {
        if (!line.handler) return false;
        for (const TLine::TPointRA& p : line.points) {
            if (Length(p.absolute - previous) != 0 && grown.IntersectsLine(ZUZCoLineXY(previous, p.absolute)))
                return true;
            previous = p.absolute;
        }
    }
    for (const ZUZCoPointXY& corner : {ZUZCoPointXY{rect.x1, rect.y1}, ZUZCoPointXY{rect.x1, rect.y2},
                                       ZUZCoPointXY{rect.x2, rect.y1}, ZUZCoPointXY{rect.x2, rect.y2}}) {
        if (HitTest(corner)) return true;
    }
    return false;
}

ZUZHotSpot ZUZShPolyLine_XY::OnZUZTestAction(const ZUZCoPointXY& t) {
    const ZUZHotSpot base = ZUZObject::OnZUZTestAction(t);
    if (base.part != 0) return base;
    SetHighlightedLine(-1);
    if (!HitTest(t)) return ZUZ::HotSpotNone;
    const long k = FindLineNear(t, GetPxTolerance());
    // Off every segment, a closed shape answers with its area.
    const long answering = k != -1 ? k : (IsClosed() ? 0 : -1);
    const TLine* line = GetLine(answering);
    if (!line || !line->handler || !line->handler->GetValueAt(0)) return ZUZ::HotSpotNone;
    SetHighlightedLine(k);
    return ZUZHotSpot(GetRP(), k == -1 ? kPartArea : kPartLine, line->handler->GetValueAt(0)->GetID());
}

// ---- Geometry ----

ZUZCoPointXY ZUZShPolyLine_XY::GetCoPosition() const {
    GRP<ZUZValue> x, y;
    if (!GetLineValues(0, x, y) || !x || !y) return ZUZ::CoPointZero;
    return {x->GetValue(), y->GetValue()};
}

GGeoRect<float> ZUZShPolyLine_XY::SetCoPosition(const ZUZCoPointXY& position) {
    GRP<ZUZValue> x0, y0;
    if (!GetLineValues(0, x0, y0)) return ZUZ::PxRectEmpty;
    const ZUZCoPointXY d = position - GetCoPosition();
    GGeoRect<float> area;
    for (const TLine& line : lines_) {
        if (!line.handler) continue;
        const GRP<ZUZValue> x = line.handler->GetValueAt(0), y = line.handler->GetValueAt(1);
        if (!x || !y) continue;
        const ZUZCoPointXY p = line.handler->GetPoint();
        area |= x->SetValue(p.x + d.x, true, false, true);
        area |= y->SetValue(p.y + d.y, true, false, true);
    }
    if (!area.IsEmpty()) area |= ZUZObject::SetCoPosition(position);
    return area;
}

ZUZCoRectXY ZUZShPolyLine_XY::Grown(ZUZCoRectXY b) const {
    const GRP<ZUZCoordSystem> system = GetParentCoordSystem();
    if (!system) return b;
    // A line of no width still draws a hairline: a flat segment keeps a
    // pixel of height, so moving it is redrawn.
    const float lw = std::max(GetPartLineInfo(kPartLine).GetLineWidth(), 1.0f);
    const ZUZCoPointXY v = system->DPxToCo(ZUZPxPoint(lw, lw));
    double u = Length(v);
    if (b.x1 == b.x2 || b.y1 == b.y2) u /= 2;
    b.x1 -= u, b.x2 += u, b.y1 += u, b.y2 -= u;
    return b;
}

ZUZCoRectXY ZUZShPolyLine_XY::GetLineValueRect(long index) const {
    if (!HasHandler(index) || (index > 0 && !HasHandler(index - 1))) return ZUZ::CoRectEmpty;
    const TLine& start = lines_[static_cast<size_t>(index <= 0 ? index : index - 1)];
    Bounds b;
    if (!start.points.empty()) b.Add(start.points.back().absolute);
    for (const TLine::TPointRA& p : lines_[static_cast<size_t>(index)].points) b.Add(p.absolute);
    return b.any ? Grown(b.r) : ZUZ::CoRectEmpty;
}

bool ZUZShPolyLine_XY::UpdateValueRect() {
    Bounds b;
    for (const TLine& line : lines_)
        for (const TLine::TPointRA& p : line.points) b.Add(p.absolute);
    return StoreValueRect(b.any ? Grown(b.r) : ZUZ::CoRectEmpty);
}

GGeoRect<float> ZUZShPolyLine_XY::GetPxInvalidRect(long valueId) {
    Bounds bounds;
    for (long i = 0; i < CountLines(); ++i) {
        if (!HasHandler(i) || !lines_[static_cast<size_t>(i)].handler->HasValueId(valueId)) continue;
        for (long k : {i - 1, i, i + 1}) {
            const ZUZCoRectXY r = GetLineValueRect(k);
            if (r == ZUZ::CoRectEmpty) continue;
            bounds.Add({r.x1, r.y1});
            bounds.Add({r.x2, r.y2});
        }
    }
    const GRP<ZUZCoordSystem> system = GetParentCoordSystem();
    return system && bounds.any ? system->CoToPx(bounds.r) : ZUZ::PxRectEmpty;
}

GGeoRect<float> ZUZShPolyLine_XY::GetPxInvalidRect(const ZUZHotSpot& hit) {
    if (hit.part == kPartLine) return GetPxInvalidRect(hit.valueId);
    if (hit.part == kPartArea) {
        UpdateValueRect();
        return GetPxRect();
    }
    return ZUZ::PxRectEmpty;
}

// ---- Dragging ----

std::vector<long> ZUZShPolyLine_XY::DraggedLines(long part) const {
    std::vector<long> dragged;
    if (part == kPartArea) {
        for (long k = 0; k < CountLines(); ++k)
            if (HasHandler(k)) dragged.push_back(k);
        return dragged;
    }
    if (part != kPartLine || highlightedLine_ == -1) return dragged;
    const long a = highlightedLine_ == 0 ? 0 : highlightedLine_ - 1;
    const long b = highlightedLine_ == 0 ? 1 : highlightedLine_;
    if (HasHandler(a) && HasHandler(b)) dragged = {a, b};
    return dragged;
}

GGeoRect<float> ZUZShPolyLine_XY::Drag(Phase phase, const ZUZHotSpot& hit, const ZUZCoPointXY& point) {
    const std::vector<long> dragged = DraggedLines(hit.part);
    GGeoRect<float> moved;
    bool changed = false;
    for (long k : dragged) {
        const GRP<ZUZValueHandler> handler = lines_[static_cast<size_t>(k)].handler;
        GGeoRect<float> r;
        if (phase == Phase::kBegin) r = handler->BeginActionPoint(point);
        else if (phase == Phase::kMove) r = handler->ActionPoint(point);
        else r = handler->EndActionPoint(point);
        moved |= r;
        changed |= !r.IsEmpty();
    }
    const GRGB colour = GetPartLineInfo(kPartLine).GetLineColor();
    for (long k : dragged) {
        const GRP<ZUZValueHandler> handler = lines_[static_cast<size_t>(k)].handler;
        for (long v : {0L, 1L}) {
            const GRP<ZUZValue> value = handler->GetValueAt(v);
            if (!value || phase == Phase::kBegin) continue;
            changed |= phase == Phase::kMove ? ApplyValueNameTo(value, colour) : ApplyValueName(value);
        }
    }
    if (!moved.IsEmpty()) {
        for (long k : dragged) UpdateLine(k);
        // The points moved with their vertices: the shape's bounds follow.
        UpdateValueRect();
    }
    if (!changed) return ZUZ::PxRectEmpty;
    moved |= GetPxInvalidRect(hit);
    return moved;
}

GGeoRect<float> ZUZShPolyLine_XY::OnZUZBeginAction(const ZUZHotSpot& hit, const ZUZCoPointXY& point) {
    GGeoRect<float> area = ZUZShape::OnZUZBeginAction(hit, point);
    const GGeoRect<float> dragged = Drag(Phase::kBegin, hit, point);
    if (!dragged.IsEmpty()) area |= dragged;
    return area;
}

GGeoRect<float> ZUZShPolyLine_XY::OnZUZAction(const ZUZHotSpot& hit, const ZUZCoPointXY& point, bool inside,
                                              bool wasInside) {
    GGeoRect<float> area = ZUZShape::OnZUZAction(hit, point, inside, wasInside);
    const GGeoRect<float> dragged = Drag(Phase::kMove, hit, point);
    if (dragged.IsEmpty()) return ZUZ::PxRectEmpty;
    area |= dragged;
    return area;
}

GGeoRect<float> ZUZShPolyLine_XY::OnZUZEndAction(const ZUZHotSpot& hit, const ZUZCoPointXY& point, bool inside) {
    GGeoRect<float> area = Drag(Phase::kEnd, hit, point);
    area |= ZUZShape::OnZUZEndAction(hit, point, inside);
    return area;
}

// ---- Drawing ----

bool ZUZShPolyLine_XY::DrawBack(GPort& port, const GGeoRect<float>&) {
    const GRP<ZUZCoordSystem> system = GetParentCoordSystem();
    if (HasDragImage() || !system || lines_.empty()) return false;
    for (const TLine& line : lines_) {
        if (!line.handler) return false;
    }
    GPortSaver saver(&port);
    const long h = highlightedLine_;
    const bool closed = IsClosed();
    bool drawn = false;
    if (closed || h == -1) {
        GILine line = GetPartLineInfo(kPartLine);
        GIFill fill = GetPartFillInfo(kPartArea);
        if (h != -1) line.SetWidth(0);
        if (!closed) fill.SetNoFill();
        if (ZUZStylesDraw(line, fill)) {
            GPath path = ZUZStyledPath(line, fill);
            bool first = true;
            for (size_t k = 0; k < lines_.size(); ++k) {
                const auto& points = lines_[k].points;
                for (size_t j = 0; j < (k == 0 ? std::min<size_t>(1, points.size()) : points.size()); ++j) {
                    const ZUZPxPoint p = system->CoToPx(points[j].absolute);
                    if (first) path.AddMoveTo(p.x, p.y);
                    else path.AddLineTo(p.x, p.y);
                    first = false;
                }
            }
            path.DrawInPort(&port);
            drawn = true;
        }
    }
    if (h == -1) return drawn;
    const GILine base = GetLineInfoConst(kLineStyleHighlight, IsSelected() ? ZUZAppeareance::kKeySelected : 0xff);
    const long state = IsClicked() ? ZUZAppeareance::kKeyClicked : IsTouched() ? ZUZAppeareance::kKeyTouched : -1;
    ZUZPxPoint pen = system->CoToPx(lines_[0].handler->GetPoint());
    for (long j = 1; j < CountLines(); ++j) {
        const auto& points = lines_[static_cast<size_t>(j)].points;
        const bool near = h - 2 < j && j < h + 2 && state != -1;
        const GILine style = near ? GetLineInfoConst(kLineStyleHighlight, state) : base;
        if (style.GetLineWidth() > 0 || style.GetLineColor().a != 0) {
            GIFill none;
            none.SetNoFill();
            GPath path = ZUZStyledPath(style, none);
            path.AddMoveTo(pen.x, pen.y);
            for (const TLine::TPointRA& p : points) {
                const ZUZPxPoint at = system->CoToPx(p.absolute);
                path.AddLineTo(at.x, at.y);
            }
            path.DrawInPort(&port);
            drawn = true;
        }
        if (!points.empty()) pen = system->CoToPx(points.back().absolute);
    }
    return drawn;
}

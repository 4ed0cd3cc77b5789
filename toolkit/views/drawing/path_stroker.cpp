#include "toolkit/views/drawing/path_stroker.h"

#include <cmath>

namespace {

using Point = GGeoPoint<float>;

// The perpendiculars of width 2h at both ends of the segment p -> q, each
// from p + h n to p - h n with n the unit normal (p.y - q.y, q.x - p.x) / |q - p|.
// The normal is taken in double precision, as GLine's perpendiculars are.
void Perpendiculars(const Point& p, const Point& q, float h, GLine& start, GLine& end) {
    const double nx = static_cast<double>(p.y) - q.y, ny = static_cast<double>(q.x) - p.x;
    const double length = std::sqrt(nx * nx + ny * ny);
    const float ox = static_cast<float>(h * nx / length), oy = static_cast<float>(h * ny / length);
    start = GLine(p.x + ox, p.y + oy, p.x - ox, p.y - oy);
    end = GLine(q.x + ox, q.y + oy, q.x - ox, q.y - oy);
}

float Cross(const Point& u, const Point& v) { return u.x * v.y - u.y * v.x; }

Point Minus(const Point& a, const Point& b) { return {a.x - b.x, a.y - b.y}; }

}  // namespace

GPathStroker::GPathStroker(const GILine& line) : GILine(line), halfWidth_(line.GetLineWidth() / 2) {}

bool GPathStroker::Start(const GPath& path) {
    firstSegment_ = true;
    newRun_ = true;
    completed_ = false;
    outline_.clear();
    sideA_.clear();
    sideB_.clear();
    // A straight element gives each side at most three points (its two
    // ends and a mitre) and takes three words, so for paths of lines the
    // sides never grow while the outline is made; flattened curves may
    // still grow them, by doubling. A stream keeps only side B.
    const size_t words = static_cast<size_t>(path.GetWordCount());
    sideB_.reserve(words + 2);
    if (!stream_) {
        sideA_.reserve(words + 2);
        outline_.reserve(2 * words + 4);
    }
    halfWidth_ = GetLineWidth() / 2;
    path.DrawElementsTo(this, true);
    return completed_;
}

int32_t GPathStroker::StreamOutline(const GPath& path, GRasterizer& edges) {
    stream_ = &edges;
    streamStartPending_ = true;
    streamedEdges_ = 0;
    const bool walked = Start(path);
    stream_ = nullptr;
    return walked ? streamedEdges_ : -1;
}

void GPathStroker::StreamElement(const OutlineElement& element) {
    if (element.code == GPath::kMoveTo) {
        if (streamStartPending_) streamStart_ = element.point;
        streamStartPending_ = false;
        streamCurrent_ = element.point;
        return;
    }
    const bool closing = element.code != GPath::kLineTo;
    const Point to = closing ? streamStart_ : element.point;
    stream_->AddEdge(streamCurrent_, to);
    ++streamedEdges_;
    streamCurrent_ = to;
    if (closing) streamStartPending_ = true;
}

GPath GPathStroker::GetOutline() const {
    GPath path;
    for (const OutlineElement& element : outline_) {
        if (element.code == GPath::kMoveTo) path.AddMoveTo(element.point);
        else if (element.code == GPath::kLineTo) path.AddLineTo(element.point);
        else path.ClosePath();
    }
    return path;
}

int32_t GPathStroker::DrawOutlineTo(GPath::ConstIterator& iterator) const {
    iterator.Begin();
    for (const OutlineElement& element : outline_) {
        if (element.code == GPath::kMoveTo) iterator.MoveTo(element.point);
        else if (element.code == GPath::kLineTo) iterator.LineTo(element.point);
        else iterator.Close();
    }
    return iterator.End();
}

void GPathStroker::FlushSides() {
    if (stream_) {
        for (auto element = sideB_.rbegin(); element != sideB_.rend(); ++element) StreamElement(*element);
    } else {
        outline_.insert(outline_.end(), sideA_.begin(), sideA_.end());
        outline_.insert(outline_.end(), sideB_.rbegin(), sideB_.rend());
    }
    sideA_.clear();
    sideB_.clear();
}

void GPathStroker::Begin() { GPathIterator::Begin(); }

// A move-to ends the open subpath: its two sides make one closed polygon
// round the open polyline.
void GPathStroker::MoveTo(const Point& point) {
    if (!sideA_.empty() || !sideB_.empty()) FlushSides();
    firstSegment_ = true;
    GPathIterator::MoveTo(point);
}

// Each element starts a run: its first segment joins the previous element,
// the later segments of a flattened curve simply continue the sides.
void GPathStroker::LineTo(const Point& point) {
    newRun_ = true;
    GPathIterator::LineTo(point);
}

void GPathStroker::QuadTo(const Point& control, const Point& end) {
    newRun_ = true;
    GPathIterator::QuadTo(control, end);
}

void GPathStroker::CubicTo(const Point& control1, const Point& control2, const Point& end) {
    newRun_ = true;
    GPathIterator::CubicTo(control1, control2, end);
}

void GPathStroker::ArcTo(const Point& radii, const Point& end, float angle, int32_t flag1, int32_t flag2) {
    newRun_ = true;
    GPathIterator::ArcTo(radii, end, angle, flag1, flag2);
}

// The closing segment joins the last one, and the first segment joins the
// closing one; side A closes on itself and side B becomes a ring of its own
// from the first start point, so a closed subpath gives an outer and an
// inner ring. A subpath that stroked no segment adds no ring, and whatever
// follows a close starts rings of its own.
void GPathStroker::Close() {
    newRun_ = true;
    GPathIterator::Close();
    if (IsSeparate()) {
        FlushSides();
    } else if (!firstSegment_) {
        if (IsMitered()) AddMiter(firstStart_, firstEnd_);
        PrependB(GPath::kMoveTo, savedFirstStart_.p0);
        AppendA(GPath::kClose, {});
        FlushSides();
    }
    firstSegment_ = true;
}

int32_t GPathStroker::End() {
    if (!sideA_.empty() || !sideB_.empty()) FlushSides();
    completed_ = true;
    return count_;
}

void GPathStroker::Segment(const Point& p, const Point& q) {
    lastSegment_ = GLine(p, q);
    if (std::fabs(p.x - q.x) <= 1e-10f && std::fabs(p.y - q.y) <= 1e-10f) return;
    GLine start, end;
    Perpendiculars(p, q, halfWidth_, start, end);
    if (IsSeparate()) AddSeparateSegment(start, end);
    else AddRunSegment(start, end);
    previousStart_ = start;
    previousEnd_ = end;
}

// One polygon per element: the first segment of each element empties the
// sides into the outline and opens a new polygon with flat ends.
void GPathStroker::AddSeparateSegment(const GLine& start, const GLine& end) {
    if (newRun_) {
        newRun_ = false;
        FlushSides();
        PrependB(GPath::kClose, {});
        AppendA(GPath::kMoveTo, start.p1);
        PrependB(GPath::kLineTo, start.p0);
        AppendA(GPath::kLineTo, start.p1);
    }
    PrependB(GPath::kLineTo, end.p0);
    AppendA(GPath::kLineTo, end.p1);
}

void GPathStroker::AddRunSegment(const GLine& start, const GLine& end) {
    if (!newRun_) {
        PrependB(GPath::kLineTo, end.p0);
        AppendA(GPath::kLineTo, end.p1);
        return;
    }
    if (firstSegment_) {
        savedFirstStart_ = firstStart_ = start;
        firstEnd_ = end;
        PrependB(GPath::kClose, {});
        AppendA(GPath::kMoveTo, start.p1);
        firstSegment_ = false;
    } else if (IsMitered()) {
        AddMiter(start, end);
    }
    newRun_ = false;
    PrependB(GPath::kLineTo, start.p0);
    PrependB(GPath::kLineTo, end.p0);
    AppendA(GPath::kLineTo, start.p1);
    AppendA(GPath::kLineTo, end.p1);
}

// The corner turns towards side A or side B by the sign of the cross
// product; only the outer side gets the point where its two offset edges
// meet, the inner side's overlap is covered by the non-zero rule.
void GPathStroker::AddMiter(const GLine& start, const GLine& end) {
    const float turn = Cross(Minus(start.p1, start.p0), Minus(previousEnd_.p0, start.p0));
    if (turn < 0) {
        const GLine previousB(previousStart_.p0, previousEnd_.p0), nextB(start.p0, end.p0);
        PrependB(GPath::kLineTo, previousB.GetIntersection(nextB));
    } else if (turn > 0) {
        const GLine previousA(previousStart_.p1, previousEnd_.p1), nextA(start.p1, end.p1);
        AppendA(GPath::kLineTo, previousA.GetIntersection(nextA));
    }
}

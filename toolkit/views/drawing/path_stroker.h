#pragma once
// The outline of a path's stroke: a set of closed polygons that, filled
// under the non-zero rule, cover every point within half the line width of
// the path's segments. Each segment contributes its two offset edges: side A
// takes the one on the left of the direction of travel on the screen,
// forwards, side B the one on the right, backwards, so that A followed by B
// runs once round the stroke.
// The ends are flat. Style bit 0x10 of the line makes every path element a
// polygon of its own; otherwise bit 0x40 or 0x80 mitres the joins (with no
// limit) and neither bevels them. A closed subpath gives two rings of
// opposite direction, its outer and its inner edge.

#include <cstdint>
#include <vector>

#include "toolkit/drawing/attributes.h"
#include "toolkit/drawing/rasterizer.h"
#include "toolkit/views/drawing/line.h"
#include "toolkit/views/drawing/path_iterator.h"

class GPathStroker : public GPathIterator, public GILine {
public:
    static constexpr int32_t kSeparateElements = 0x10;
    static constexpr int32_t kMiterJoins = 0x40 | 0x80;

    // The colour, style, blend mode, gradient and width of the stroke.
    explicit GPathStroker(const GILine& line = GILine());

    // Makes the outline of the path's stroke in device pixels (the path's
    // transform applied). False when the path holds an element the drawing
    // does not know; the outline is then incomplete and must not be drawn.
    bool Start(const GPath& path);
    // The outline as a path, in device pixels.
    GPath GetOutline() const;
    // Hands the outline to an iterator, as GPath::DrawElementsTo would hand
    // the path of GetOutline without a transform, and answers End's answer.
    int32_t DrawOutlineTo(GPath::ConstIterator& iterator) const;
    // Hands the outline's edges to edge(p, q) in the order and with the
    // closing edges that DrawOutlineTo gives a plain iterator, without an
    // iterator's calls for every edge; answers the number of edges.
    template <typename Edge>
    int32_t ForEachOutlineEdge(Edge&& edge) const;
    // Makes the outline as Start does but keeps none of it: its edges go to
    // the rasteriser as they are made, those that ForEachOutlineEdge would
    // give and in its order. Answers their number, or -1 where Start would
    // answer false (the edges handed so far then make no whole outline).
    int32_t StreamOutline(const GPath& path, GRasterizer& edges);

    void Begin() override;
    void MoveTo(const Point& point) override;
    void LineTo(const Point& point) override;
    void QuadTo(const Point& control, const Point& end) override;
    void CubicTo(const Point& control1, const Point& control2, const Point& end) override;
    void ArcTo(const Point& radii, const Point& end, float angle, int32_t flag1, int32_t flag2) override;
    void Close() override;
    int32_t End() override;
    void Segment(const Point& p, const Point& q) override;
    void EmitSegment(const Point& p, const Point& q) override { Segment(p, q); }

    // The segment last handed to Segment, degenerate ones included.
    const GLine& GetLastSegment() const { return lastSegment_; }

private:
    struct OutlineElement {
        int32_t code;
        Point point;
    };

    bool IsSeparate() const { return (GetLineStyle() & kSeparateElements) != 0; }
    bool IsMitered() const { return (GetLineStyle() & kMiterJoins) != 0; }
    // Side B is kept in reverse: what is "inserted at its front" is pushed
    // at its back, and it is read backwards.
    void PrependB(int32_t code, const Point& point) { sideB_.push_back({code, point}); }
    // Side A is read forwards, so a stream takes its elements at once.
    void AppendA(int32_t code, const Point& point) {
        if (stream_) StreamElement({code, point});
        else sideA_.push_back({code, point});
    }
    // One element of the outline to the stream's rasteriser, as
    // ForEachOutlineEdge turns it into an edge.
    void StreamElement(const OutlineElement& element);
    // The outline takes side A and then side B; both are emptied.
    void FlushSides();
    void AddSeparateSegment(const GLine& start, const GLine& end);
    void AddRunSegment(const GLine& start, const GLine& end);
    // The mitre point of the corner between the previous segment and the
    // one whose start perpendicular and end perpendicular are given.
    void AddMiter(const GLine& start, const GLine& end);

    std::vector<OutlineElement> outline_;
    // While streaming: the rasteriser and the walk of ForEachOutlineEdge.
    GRasterizer* stream_ = nullptr;
    Point streamStart_, streamCurrent_;
    bool streamStartPending_ = true;
    int32_t streamedEdges_ = 0;
    std::vector<OutlineElement> sideB_;
    std::vector<OutlineElement> sideA_;
    GLine firstStart_, firstEnd_;
    GLine previousStart_, previousEnd_;
    GLine savedFirstStart_;
    GLine lastSegment_;
    float halfWidth_;
    bool firstSegment_ = false;
    bool newRun_ = false;
    bool completed_ = false;
};

template <typename Edge>
int32_t GPathStroker::ForEachOutlineEdge(Edge&& edge) const {
    Point start, current;
    bool startPending = true;
    int32_t count = 0;
    for (const OutlineElement& element : outline_) {
        if (element.code == GPath::kMoveTo) {
            // As an iterator's move: only the first after a close starts a ring.
            if (startPending) start = element.point;
            startPending = false;
            current = element.point;
            continue;
        }
        const bool closing = element.code != GPath::kLineTo;
        const Point to = closing ? start : element.point;
        edge(current, to);
        ++count;
        current = to;
        if (closing) startPending = true;
    }
    return count;
}

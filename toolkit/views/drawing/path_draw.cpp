// Drawing a path: its elements walked into segment producers, the fill's
// segments and the stroke outline's segments handed to the rasteriser as
// edges, the fill painted first and the stroke over it.

#include <bit>
#include <memory>

#include "toolkit/drawing/port.h"
#include "toolkit/drawing/rasterizer.h"
#include "toolkit/views/drawing/path.h"
#include "toolkit/views/drawing/path_iterator.h"
#include "toolkit/views/drawing/path_stroker.h"

namespace {

using Point = GGeoPoint<float>;

// The tag of the fill's edge producer (the stroke outline's edges are
// handed over directly).
constexpr int32_t kFillTag = 1;

void AddEdgeToRasterizer(void* user, int32_t, const Point& p, const Point& q) {
    if (GEdgeSink* rasterizer = static_cast<const GPath*>(user)->GetRasterizer()) rasterizer->AddEdge(p, q);
}

// The edges of an area: every subpath is closed, as a fill needs, even when
// the path leaves it open (an arc's polyline, a line). An edge left open
// would leave its winding standing and shade pixels outside the shape.
class FillEdges : public GPathCallbackIterator {
public:
    explicit FillEdges(const GPath& path) : GPathCallbackIterator(const_cast<GPath*>(&path), kFillTag, AddEdgeToRasterizer) {}

    void MoveTo(const Point& point) override {
        CloseOpenSubpath();
        GPathIterator::MoveTo(point);
    }
    int32_t End() override {
        CloseOpenSubpath();
        return GPathIterator::End();
    }

private:
    void CloseOpenSubpath() {
        if (!startPending_ && !(current_ == start_)) SegmentTo(start_);
        startPending_ = true;
    }
};

// The rasteriser takes a fill whose drawable names a font of a small size
// for a glyph of small text and lightens its coverage, so that no pixel
// ends fully covered. Every path inherits the default text style, font
// included, yet a path is no glyph: its font is put aside while it fills.
class NotAGlyph {
public:
    explicit NotAGlyph(GPath& path) : path_(path), font_(path.GetTextFont()) { path_.GIText::SetFont(0); }
    ~NotAGlyph() { path_.GIText::SetFont(font_); }
    NotAGlyph(const NotAGlyph&) = delete;
    NotAGlyph& operator=(const NotAGlyph&) = delete;

private:
    GPath& path_;
    long font_;
};

// Names the draw call's rasteriser as the path's current one for as long as
// the call runs, and no longer, even when the drawing throws.
class CurrentRasterizer {
public:
    CurrentRasterizer(GPath& path, GRasterizer* rasterizer) : path_(path), own_(path.GetRasterizer()) {
        path_.SetRasterizer(rasterizer);
    }
    ~CurrentRasterizer() { path_.SetRasterizer(own_); }
    CurrentRasterizer(const CurrentRasterizer&) = delete;
    CurrentRasterizer& operator=(const CurrentRasterizer&) = delete;

private:
    GPath& path_;
    GEdgeSink* own_;
};

// The rasteriser that AccumulateFill gathers edges in until
// PaintAccumulatedFill paints them.
std::unique_ptr<GRasterizer>& AccumulatedFill() {
    static std::unique_ptr<GRasterizer> rasterizer;
    return rasterizer;
}

}  // namespace

int32_t GPath::DrawElementsTo(ConstIterator* iterator, bool transformed) const {
    if (!iterator) return 0;
    const GMatrix3& transform = GetTransform();
    auto pointAt = [&](int32_t position) {
        const Point point = PointAt(position);
        return transformed ? transform.Transform(point) : point;
    };
    iterator->Begin();
    for (int32_t position = 0; position < count_; position = NextElement(position)) {
        const int32_t code = static_cast<int32_t>(words_[position]);
        if (position + ElementSize(code) > count_) return 0;
        switch (code) {
        case kEmptyElement: break;
        case kMoveTo: iterator->MoveTo(pointAt(position + 1)); break;
        case kLineTo: iterator->LineTo(pointAt(position + 1)); break;
        case kQuadTo: iterator->QuadTo(pointAt(position + 1), pointAt(position + 3)); break;
        case kCurveTo: iterator->CubicTo(pointAt(position + 1), pointAt(position + 3), pointAt(position + 5)); break;
        case kArcTo:
            iterator->ArcTo(pointAt(position + 1), pointAt(position + 3), std::bit_cast<float>(words_[position + 5]),
                            static_cast<int32_t>(words_[position + 6]), static_cast<int32_t>(words_[position + 7]));
            iterator->Close();
            break;
        case kClose: iterator->Close(); break;
        default: return 0;
        }
    }
    return iterator->End();
}

bool GPath::HasOnlyKnownElements() const {
    for (int32_t position = 0; position < count_; position = NextElement(position)) {
        const int32_t code = static_cast<int32_t>(words_[position]);
        const bool known = code == kEmptyElement || code == kClose || (code >= kMoveTo && code <= kArcTo);
        if (!known || position + ElementSize(code) > count_) return false;
    }
    return true;
}

bool GPath::DrawContents(GDrawablePort*) {
    if (paintingAccumulated_) {
        if (AccumulatedFill()) {
            const NotAGlyph plainCoverage(*this);
            AccumulatedFill()->RenderFill(this);
        }
        return true;
    }
    GRasterizer rasterizer;
    const CurrentRasterizer current(*this, &rasterizer);
    FillAndStroke(rasterizer);
    return true;
}

// A fill in a colour of no weight, as a curve's see-through area under its
// line, changes no pixel; its edges are not worth finding.
bool GPath::FillLeavesPortAlone() const {
    const GPort* port = GetCurrentPort();
    return port && !GetFillGradient() && port->LeavesPixelsAlone(GetFillColor(), false);
}

// The stroke outline is made first, so that a path the drawing cannot walk
// paints nothing at all; then the fill is painted and the stroke over it.
// A NaN width counts as a width.
void GPath::FillAndStroke(GRasterizer& rasterizer) {
    const bool stroked = !(GetLineWidth() == 0);
    const bool filled = IsFillOn() && !FillLeavesPortAlone();
    GPathStroker stroker(static_cast<const GILine&>(*this));
    if (stroked && !filled) {
        StrokeOnly(stroker, rasterizer);
        return;
    }
    if (stroked && !stroker.Start(*this)) return;
    int32_t fillSegments = 0;
    if (filled) {
        if (!rasterizer.Begin(this)) return;
        FillEdges fill(*this);
        fillSegments = DrawElementsTo(&fill, true);
        if (fillSegments > 0) {
            const NotAGlyph plainCoverage(*this);
            rasterizer.RenderFill(this);
        }
    }
    if (!stroked || !rasterizer.Begin(this)) return;
    // The outline's edges go straight to the rasteriser: a stroke has many
    // short edges, and an iterator's calls for each cost about as much as
    // the edge's cells.
    const int32_t outlineEdges =
        stroker.ForEachOutlineEdge([&rasterizer](const Point& p, const Point& q) { rasterizer.AddEdge(p, q); });
    if (outlineEdges + fillSegments > 0) rasterizer.RenderLine(this);
}

// With no fill to paint first, the outline's edges go to the rasteriser as
// the stroker makes them, and no outline is kept; a path the drawing cannot
// walk still paints nothing, as its edges are never swept.
void GPath::StrokeOnly(GPathStroker& stroker, GRasterizer& rasterizer) {
    if (!rasterizer.Begin(this)) return;
    if (stroker.StreamOutline(*this, rasterizer) > 0) rasterizer.RenderLine(this);
}

void GPath::AccumulateFill(GPort*) {
    if (!HasOnlyKnownElements()) return;
    std::unique_ptr<GRasterizer>& shared = AccumulatedFill();
    if (!shared) {
        shared = std::make_unique<GRasterizer>();
        if (!shared->Begin(this)) {
            shared.reset();
            return;
        }
    }
    const CurrentRasterizer current(*this, shared.get());
    FillEdges fill(*this);
    DrawElementsTo(&fill, true);
}

void GPath::PaintAccumulatedFill(GPort* port) {
    if (!AccumulatedFill()) return;
    paintingAccumulated_ = true;
    DrawInPort(port);
    paintingAccumulated_ = false;
    AccumulatedFill().reset();
}

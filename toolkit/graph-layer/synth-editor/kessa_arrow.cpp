#include "toolkit/graph-layer/synth-editor/kessa_arrow.h"

#include "toolkit/graph-layer/core/graph_layer.h"
#include "toolkit/graph-layer/values/vs_point.h"
#include "toolkit/views/drawing/path.h"

namespace {

constexpr float kHeadLength = 5.0f;
constexpr float kHeadHalfHeight = 3.0f;
// The tip stands this far inside its point, clear of the marker drawn there.
constexpr float kTipInset = 5.0f;

}  // namespace

bool GAGAsKessaArrow::SetArrowFlags(uint8_t flags) {
    if (flags == flags_) return false;
    flags_ = flags;
    return true;
}

bool GAGAsKessaArrow::SetY(double y) {
    if (y == y_) return false;
    y_ = y;
    return true;
}

void GAGAsKessaArrow::Draw(GPort& port) {
    GAGLayer* layer = GetLayer();
    if (!layer || !IsAttached() || !IsVisible() || GetPointCount() < 2 || flags_ == 0) return;
    const GAGVsPoint* start = GetVsPoint(0);
    const GAGVsPoint* end = GetVsPoint(1);
    if (!start || !end) return;
    const float y = layer->YNmToPx(y_);
    const float sx = start->GetPointPx().x + (HasStartArrow() ? kTipInset : 0.0f);
    const float ex = end->GetPointPx().x - (HasEndArrow() ? kTipInset : 0.0f);
    GPath path;
    StylePath(path);
    float lineStart = sx, lineEnd = ex;
    if (HasStartArrow()) {
        path.AddMoveTo(sx, y);
        path.AddLineTo(sx + kHeadLength, y - kHeadHalfHeight);
        path.AddLineTo(sx + kHeadLength, y + kHeadHalfHeight);
        path.AddLineTo(sx, y);
        lineStart = sx + kHeadLength;
    }
    if (HasEndArrow()) {
        path.AddMoveTo(ex, y);
        path.AddLineTo(ex - kHeadLength, y - kHeadHalfHeight);
        path.AddLineTo(ex - kHeadLength, y + kHeadHalfHeight);
        path.AddLineTo(ex, y);
        lineEnd = ex - kHeadLength;
    }
    path.AddMoveTo(lineStart, y);
    path.AddLineTo(lineEnd, y);
    DrawPath(port, path);
}

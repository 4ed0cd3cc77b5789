#include "toolkit/graph-layer/shapes/envelope_curve.h"

#include "toolkit/drawing/port.h"
#include "toolkit/graph-layer/core/graph_layer.h"
#include "toolkit/views/drawing/path.h"

namespace {

bool SameRgb(const GRGB& a, const GRGB& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// The shaded band stays just inside the strip's +-0.5 value range.
constexpr double kShadeHalfHeight = 0.4999;
constexpr uint8_t kShadeAlpha = 20;

}  // namespace

GAGAsEnvelopeCurve::GAGAsEnvelopeCurve() { SetDefaultHighlight(); }

GAGAsEnvelopeCurve::GAGAsEnvelopeCurve(GAGLayer* layer, long id, unsigned long kind) : GAGAsCustom(layer, id, kind) {
    SetDefaultHighlight();
}

// Light fills get a darker highlight and dark fills a lighter one, so the
// picked-out range always stands apart from the rest.
void GAGAsEnvelopeCurve::SetDefaultHighlight() {
    const GRGB fill = GetFillColor();
    const int sum = fill.r + fill.g + fill.b;
    SetHighlightColor(sum <= 300 ? fill.Darker(80) : fill.Brighter(80));
}

bool GAGAsEnvelopeCurve::SetHighlightStart(double x) {
    if (x == highlightStart_ || x > highlightEnd_) return false;
    highlightStart_ = x;
    return true;
}

bool GAGAsEnvelopeCurve::SetHighlightEnd(double x) {
    if (x == highlightEnd_ || x < highlightStart_) return false;
    highlightEnd_ = x;
    return true;
}

bool GAGAsEnvelopeCurve::SetHighlightColor(const GRGB& colour) {
    if (SameRgb(colour, highlightColour_)) return false;
    highlightColour_ = colour;
    return true;
}

GRGB GAGAsEnvelopeCurve::ColorAt(double x) const {
    return x >= highlightStart_ && x < highlightEnd_ ? highlightColour_ : GetLineColor();
}

void GAGAsEnvelopeCurve::Draw(GPort& port) {
    if (!IsAttached() || !IsVisible() || points_.empty()) return;
    const double boundaries[3] = {highlightStart_, highlightEnd_, 1.0};
    size_t next = 0;
    for (double boundary : boundaries) {
        if (next >= points_.size()) break;
        next = DrawPiece(port, next, boundary);
    }
    ShadeRange(port);
}

size_t GAGAsEnvelopeCurve::DrawPiece(GPort& port, size_t from, double boundary) {
    const GAGXYNormer::Mapping mapping = GetLayer()->GetMapping();
    GPath path;
    StylePath(path);
    const GRGB colour = ColorAt(points_[from].x);
    path.GILine::SetColor(colour);
    path.GIFill::SetColor(colour);
    const GGeoPoint<float> first = mapping.XYNmToPxF(points_[from]);
    GGeoPoint<float> last = first;
    path.AddMoveTo(first);
    size_t k = from + 1;
    // One pixel to the right keeps neighbouring pieces from leaving a gap.
    for (; k < points_.size() && points_[k].x < boundary; ++k) {
        last = mapping.XYNmToPxF(points_[k]);
        last.x += 1.0f;
        path.AddLineTo(last);
    }
    CloseFillArea(path, first, last);
    DrawPath(port, path);
    return k;
}

void GAGAsEnvelopeCurve::ShadeRange(GPort& port) {
    const GAGXYNormer::Mapping mapping = GetLayer()->GetMapping();
    const GRGB shade(kShadeAlpha, highlightColour_.r, highlightColour_.g, highlightColour_.b);
    port.GILine::SetColor(shade);
    port.GIFill::SetColor(shade);
    const float left = mapping.XNmToPx(highlightStart_), right = mapping.XNmToPx(highlightEnd_);
    const float top = mapping.YNmToPx(kShadeHalfHeight), bottom = mapping.YNmToPx(-kShadeHalfHeight);
    port.FillRect(GGeoRect<float>(left, top, right, bottom));
}

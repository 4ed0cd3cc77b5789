#include "app/window/wave/region_graph_drawing.h"

#include "app/document/region.h"
#include "app/window/wave/wave_resources.h"

using platform::appkit::Point;

namespace {

constexpr int kCurveSteps = 24;  // line pieces of one drawn fade curve

bool present(const SvFadePoints& fade) { return fade.end.x > fade.start.x + 1.0; }

// A cubic curve from p0 to p3 with control points c1 and c2, as lines.
void curveTo(SvWavePath& path, Point p0, Point c1, Point c2, Point p3) {
    for (int i = 1; i <= kCurveSteps; ++i) {
        const double t = static_cast<double>(i) / kCurveSteps;
        const double u = 1.0 - t;
        const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        path.lineTo({a * p0.x + b * c1.x + c * c2.x + d * p3.x, a * p0.y + b * c1.y + c * c2.y + d * p3.y});
    }
}

}  // namespace

void SvRgnGraph_Draw(SvRegion& region, const SvWaveEditHost& host, SvWaveCanvas& canvas, bool drawingPoints) {
    const SvRgnFadePoints graph = SvRgnGraph_Get(region, host);
    const SvColor color = SvRgnGraph_LineColor(region.isSelected());
    for (int k = 0; k < graph.numLanes && k < 2; ++k) {
        const SvRgnFades& lane = graph.lanes[k];
        SvWavePath path;
        if (present(lane.fadeIn)) {
            path.moveTo(lane.fadeIn.start);
            curveTo(path, lane.fadeIn.start, lane.fadeIn.a, lane.fadeIn.b, lane.fadeIn.end);
        } else {
            path.moveTo(lane.fadeIn.end);
        }
        if (lane.fadeOut.start.x > lane.fadeIn.end.x) path.lineTo(lane.fadeOut.start);
        if (present(lane.fadeOut)) curveTo(path, lane.fadeOut.start, lane.fadeOut.b, lane.fadeOut.a, lane.fadeOut.end);
        canvas.strokePath(path, color, host.graphLineWidth());
    }
    if (!drawingPoints) return;
    SvWaveClipScope clip(canvas, host.rectOnRgnArea(region));
    for (int k = 0; k < graph.numLanes && k < 2; ++k) {
        const SvRgnFades& lane = graph.lanes[k];
        if (present(lane.fadeIn)) {
            SvPointImage_Draw(canvas, kSvPoint_FadeCurveAT0, lane.fadeIn.a);
            SvPointImage_Draw(canvas, kSvPoint_FadeCurveBR0, lane.fadeIn.b);
        }
        if (present(lane.fadeOut)) {
            SvPointImage_Draw(canvas, kSvPoint_FadeCurveAL0, lane.fadeOut.a);
            SvPointImage_Draw(canvas, kSvPoint_FadeCurveBT0, lane.fadeOut.b);
        }
        SvPointImage_Draw(canvas, kSvPoint_FadeBound0, lane.fadeIn.end);
        SvPointImage_Draw(canvas, kSvPoint_FadeBound0, lane.fadeOut.start);
    }
}

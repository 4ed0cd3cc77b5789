// The standard factory's response-curve graphs of single effects. The
// editor computes each curve and hands it over itself, so the graphs are
// neither registered nor bound: the editor keeps the returned pointer.

#include <algorithm>

#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/editors/graphs/fx_graph_curve.h"

namespace {

constexpr GRGB kCurveBlue{255, 133, 210, 245};

// The plot area inset from the view's frame, clipped to its bounds; the
// curve rises from the plot's lower left corner.
void PlotFromLowerLeft(GFXGraphCurve& graph, float inset) {
    const auto bounds = graph.GetBounds();
    GFXGraphCurve::Rect plot{inset, inset, bounds.Width() - 4.0f, bounds.Height() - 4.0f};
    plot.left = std::max(plot.left, bounds.left);
    plot.top = std::max(plot.top, bounds.top);
    plot.right = std::min(plot.right, bounds.right);
    plot.bottom = std::min(plot.bottom, bounds.bottom);
    graph.SetGraphRect(plot);
    graph.SetCurveOrigin(0, {plot.left, plot.bottom});
    graph.SetFrameColour(0, kCurveBlue);
    graph.SetCurveColour(0, kCurveBlue);
    // The curve lies over the editor's own picture of the graph.
    graph.SetDirectDraw(false);
}

}  // namespace

GFXGraphCurve* GFXCreate::CreateDunkaroGraph(long id, long x, long y) {
    GFXGraphCurve* graph = CreateCurveGraph(id, x, y, 114, 104, "uv_fx_graph_dunkaro");
    PlotFromLowerLeft(*graph, 5.0f);
    return graph;
}

GFXGraphCurve* GFXCreate::CreateHarmonicExciterGraph(long id, long x, long y) {
    GFXGraphCurve* graph = CreateCurveGraph(id, x, y, 151, 99, "uv_fx_graph_brilzo");
    PlotFromLowerLeft(*graph, 2.0f);
    return graph;
}

GFXGraphCurve* GFXCreate::CreateBitReductionGraph(long id, long x, long y) {
    GFXGraphCurve* graph = CreateCurveGraph(id, x, y, 139, 118, "uv_fx_graph_krumblar");
    // One value per pixel from the left edge, about the middle line.
    const auto bounds = graph->GetBounds();
    graph->SetCurveOrigin(0, {bounds.left, (bounds.top + bounds.bottom) / 2.0f});
    graph->SetFrameColour(0, kCurveBlue);
    graph->SetCurveColour(0, kCurveBlue);
    graph->SetDirectDraw(false);
    return graph;
}

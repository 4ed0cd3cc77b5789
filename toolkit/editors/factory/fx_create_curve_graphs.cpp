// The standard factory's response-curve graphs of single effects. The
// editor computes each curve and hands it over itself, so the graphs are
// neither registered nor bound: the editor keeps the returned pointer.

#include <algorithm>

#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/editors/graphs/fx_graph_curve.h"
#include "toolkit/editors/graphs/fx_graph_sub_bass.h"

namespace {

constexpr GRGB kCurveBlue{255, 133, 210, 245};
// The ends the tremolo's curves are mixed between, top curve to bottom.
constexpr GRGB kPulvinFrame{255, 63, 114, 90};
constexpr GRGB kPulvinCurve{255, 196, 254, 228};

// The plot area from (left, top) to four pixels inside the lower right
// corner, clipped to the view's bounds.
GFXGraphCurve::Rect InsetPlot(GFXGraphCurve& graph, float left, float top) {
    const auto bounds = graph.GetBounds();
    GFXGraphCurve::Rect plot{left, top, bounds.Width() - 4.0f, bounds.Height() - 4.0f};
    plot.left = std::max(plot.left, bounds.left);
    plot.top = std::max(plot.top, bounds.top);
    plot.right = std::min(plot.right, bounds.right);
    plot.bottom = std::min(plot.bottom, bounds.bottom);
    graph.SetGraphRect(plot);
    return graph.GetGraphRect();
}

// One blue curve from the origin, over what lies beneath the view: the
// editor's own picture of the graph.
void OneBlueCurve(GFXGraphCurve& graph, const GView::Point& origin) {
    graph.SetCurveOrigin(0, origin);
    graph.SetFrameColour(0, kCurveBlue);
    graph.SetCurveColour(0, kCurveBlue);
    graph.SetDirectDraw(false);
}

// The curve rises from the plot's lower left corner.
void PlotFromLowerLeft(GFXGraphCurve& graph, float left, float top) {
    const auto plot = InsetPlot(graph, left, top);
    OneBlueCurve(graph, {plot.left, plot.bottom});
}

GFXGraphCurve* LowerLeftGraph(GFXGraphCurve* graph, float inset) {
    PlotFromLowerLeft(*graph, inset, inset);
    return graph;
}

// The tremolo's curves share the plot's height: one curve sits at three
// quarters, two split it in halves, more get equal bands with colours
// mixed from the first to the last.
void SetPulvinCurves(GFXGraphCurve& graph, long count) {
    const auto plot = graph.GetGraphRect();
    const float height = plot.bottom - plot.top;
    if (count == 1) {
        graph.SetCurveOrigin(0, {0.0f, 0.75f * height});
        graph.SetFrameColour(0, kCurveBlue);
        graph.SetCurveColour(0, kCurveBlue);
        return;
    }
    if (count == 2) {
        graph.SetCurveOrigin(0, {0.0f, 0.5f * height});
        graph.SetCurveOrigin(1, {0.0f, height});
        graph.SetFrameColour(0, kCurveBlue);
        graph.SetCurveColour(0, kCurveBlue);
        graph.SetFrameColour(1, kPulvinFrame);
        graph.SetCurveColour(1, kPulvinCurve);
        return;
    }
    for (long k = 0; k < std::min(count, GFXGraphCurve::kSlotCount); ++k) {
        const float share = float(k) / float(count - 1);
        graph.SetCurveOrigin(k, {0.0f, height * float(k + 1) / float(count)});
        graph.SetFrameColour(k, GMixRGBA(share, kCurveBlue, kPulvinFrame));
        graph.SetCurveColour(k, GMixRGBA(share, kCurveBlue, kPulvinCurve));
    }
}

}  // namespace

GFXGraphCurve* GFXCreate::CreateDunkaroGraph(long id, long x, long y) {
    GFXGraphCurve* graph = CreateCurveGraph(id, x, y, 114, 104, "uv_fx_graph_dunkaro");
    PlotFromLowerLeft(*graph, 5.0f, 5.0f);
    return graph;
}

GFXGraphCurve* GFXCreate::CreateHarmonicExciterGraph(long id, long x, long y) {
    GFXGraphCurve* graph = CreateCurveGraph(id, x, y, 151, 99, "uv_fx_graph_brilzo");
    PlotFromLowerLeft(*graph, 2.0f, 2.0f);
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

GFXGraphCurve* GFXCreate::CreateBrondelGraph(long id, long x, long y) {
    GFXGraphCurve* graph = CreateCurveGraph(id, x, y, 381, 101, "uv_fx_graph_brondel");
    // The whole view plots; the response is drawn about the middle row.
    const auto bounds = graph->GetBounds();
    graph->SetGraphRect(bounds);
    OneBlueCurve(*graph, {0.0f, (bounds.top + bounds.bottom) / 2.0f + 1.0f});
    return graph;
}

GFXGraphCurve* GFXCreate::CreateDunkaroGraphFx(long id, long x, long y) {
    return LowerLeftGraph(CreateCurveGraph(id, x, y, 114, 104, "fx_graph_dunkaro"), 5.0f);
}

GFXGraphCurve* GFXCreate::CreateSibrantGraph1(long id, long x, long y) {
    return LowerLeftGraph(CreateCurveGraph(id, x, y, 152, 84, "uv_fx_graph_sibrant_01"), 2.0f);
}

GFXGraphCurve* GFXCreate::CreateSibrantGraph2(long id, long x, long y) {
    return LowerLeftGraph(CreateCurveGraph(id, x, y, 152, 84, "uv_fx_graph_sibrant_02"), 2.0f);
}

GFXGraphCurve* GFXCreate::CreateBreitanGraph(long id, long x, long y) {
    return LowerLeftGraph(CreateCurveGraph(id, x, y, 274, 151, "uv_fx_graph_breitan"), 5.0f);
}

GFXGraphCurve* GFXCreate::CreatePulvinGraph(long id, long x, long y, long count) {
    GFXGraphCurve* graph = CreateCurveGraph(id, x, y, 228, 150, "uv_fx_graph_pulvin");
    InsetPlot(*graph, 2.0f, 2.0f);
    graph->SetDirectDraw(false);
    SetPulvinCurves(*graph, count);
    return graph;
}

GFXGraphSubBass* GFXCreate::CreateGrondoGraph(long id, long x, long y) {
    GFXGraphSubBass* graph = CreateSubBassGraph(id, x, y, 158, 149, "uv_fx_graph_grondo");
    const auto plot = InsetPlot(*graph, 2.0f, 2.0f);
    const float height = plot.bottom - plot.top;
    // The high band's wave in the upper quarter, the low band's lower down.
    graph->SetCurveOrigin(0, {0.0f, height / 4.0f});
    graph->SetCurveOrigin(1, {0.0f, 3.0f * height / 4.0f - 5.0f});
    graph->SetFrameColour(0, {255, 240, 237, 155});
    graph->SetFrameColour(1, {255, 3, 245, 203});
    graph->SetCurveColour(0, kCurveBlue);
    graph->SetCurveColour(1, kCurveBlue);
    graph->SetDirectDraw(false);
    return graph;
}

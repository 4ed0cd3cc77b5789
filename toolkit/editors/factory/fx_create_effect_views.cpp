// The standard factory's graphs of single effects that are not response
// curves: the noise reduction's and the envelopes' graphs and the
// binaural panner's two pictures. Registered, so the editor finds them by
// id; the panners show their parameters through bound values.

#include <initializer_list>
#include <utility>

#include "toolkit/editors/factory/factory_views.h"
#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/editors/graphs/fx_graph_binaural_pan.h"
#include "toolkit/editors/graphs/fx_graph_panner.h"
#include "toolkit/views/special/fx_graph_denoiser.h"
#include "toolkit/views/special/fx_graph_envelope.h"

using factory_views::Make;
using factory_views::WidgetInfo;

namespace {

constexpr long kPannerWidth = 113, kPannerHeight = 92;
// Where the pictures put the listener's head, and how far from it a source
// on the unit sphere lies, in the graphs' pixels.
constexpr float kPannerCentreX = 57, kPannerCentreY = 49, kPannerRadius = 43;
constexpr float kVavoraCentreX = 58, kVavoraCentreY = 43, kVavoraRadius = 40;

// From (inset, inset) to four pixels inside the lower right corner.
template <typename Graph>
GView::Rect InsetRect(const Graph& graph, float inset) {
    const auto bounds = graph.GetBounds();
    return {inset, inset, bounds.Width() - 4.0f, bounds.Height() - 4.0f};
}

GFXGraphEnvelope* EnvelopeGraph(GFXGraphEnvelope* graph) {
    graph->SetGraphRect(InsetRect(*graph, 4.0f));
    return graph;
}

}  // namespace

void GFXCreate::BindNonZero(GControl* control, std::initializer_list<long> parameters) {
    long valueId = 0;
    for (long parameter : parameters) {
        if (parameter != 0) BindControl(control, parameter, valueId);
        ++valueId;
    }
}

GFXGraphDenoiser* GFXCreate::CreateClarvikGraph(long id, long p0, long p1, long p2, long p3, long x, long y) {
    GFXGraphDenoiser* graph = CreateDenoiserGraph(id, x, y, 128, 256, "uv_fx_graph_clarvik");
    graph->SetGraphRect(InsetRect(*graph, 2.0f));
    BindNonZero(graph, {p0, p1, p2, p3});
    return graph;
}

GFXGraphEnvelope* GFXCreate::CreateContorelGraph(long id, long x, long y) {
    return EnvelopeGraph(CreateEnvelopeGraph(id, x, y, 147, 86, "uv_fx_graph_contorel"));
}

GFXGraphEnvelope* GFXCreate::CreateKolvanGraph(long id, long x, long y) {
    return EnvelopeGraph(CreateEnvelopeGraph(id, x, y, 434, 96, "uv_fx_graph_kolvan"));
}

GFXGraphBinauralPanSpherical* GFXCreate::CreateBinauralVavoraGraph(long id, long p0, long p1, long p2, long p3,
                                                                   long p4, long x, long y) {
    auto* graph = Make<GFXGraphBinauralPanSpherical>(GetParent(), WidgetInfo(id, x, y, kPannerWidth, kPannerHeight),
                                                     id);
    RegisterControl(graph, id);
    graph->SetCentre(kVavoraCentreX, kVavoraCentreY);
    graph->SetSphereRadius(kVavoraRadius);
    BindNonZero(graph, {p0, p1, p2, p3, p4});
    graph->SetImageByName(0, "uv_bp_thumb_01", 0, false);
    graph->SetImageOffset(0, {8, 8});
    graph->SetLineColor({50, 255, 255, 255}, 0, 0);
    graph->SetLineColor({100, 0, 0, 0}, 1, 0);
    graph->SetFillColor({50, 0, 0, 0}, 1, 0);
    // Finer lines for the spokes further round the ring.
    const std::pair<long, float> widths[] = {{0, 1.2f}, {2, 0.8f}, {3, 0.4f}, {4, 0.5f}, {5, 0.1f}};
    for (const auto& [part, width] : widths) graph->SetLineWidth(width, part, 0);
    return graph;
}

GFXGraphPanner* GFXCreate::CreateBinauralPannerGraph(long id, long p0, long p1, long x, long y) {
    auto* graph = Make<GFXGraphPanner>(GetParent(), WidgetInfo(id, x, y, kPannerWidth, kPannerHeight), id);
    RegisterControl(graph, id);
    graph->SetCentre(kPannerCentreX, kPannerCentreY);
    graph->SetRadius(kPannerRadius);
    BindNonZero(graph, {p0, p1});
    graph->SetImageByName(0, "uv_bp_graph_01", 0, false);
    graph->SetImageOffset(0, {58, 47});
    graph->SetImageByName(1, "uv_bp_thumb_01", 0, false);
    graph->SetImageOffset(1, {8, 8});
    return graph;
}

// The factory's graph views. The editor draws into them from its own data,
// so none is bound; those the editor looks up by id are registered.

#include "toolkit/editors/factory/factory_views.h"
#include "toolkit/editors/factory/widget_factory.h"
#include "toolkit/editors/graphs/fx_graph_brenzara.h"
#include "toolkit/editors/graphs/fx_graph_curve.h"
#include "toolkit/editors/graphs/fx_graph_spectral_gate.h"
#include "toolkit/editors/graphs/fx_graph_sub_bass.h"
#include "toolkit/views/special/fx_graph_denoiser.h"
#include "toolkit/views/special/fx_graph_envelope.h"
#include "toolkit/views/special/fx_talvenor.h"

using factory_views::Make;
using factory_views::WidgetInfo;

namespace {

// Views that report to no one by id are made with sender id 0.
constexpr long kNoSender = 0;

void SetBackground(GImageArrayMixin& view, const char* image) {
    if (image) view.SetImageByName(0, image, 0, false);
}

}  // namespace

GFXGraphCurve* GCreate::CreateCurveGraph(long id, long x, long y, long w, long h, const char* image) {
    auto* graph = Make<GFXGraphCurve>(parent_, WidgetInfo(id, x, y, w, h), kNoSender);
    SetBackground(*graph, image);
    return graph;
}

GFXGraphEnvelope* GCreate::CreateEnvelopeGraph(long id, long x, long y, long w, long h, const char* image) {
    auto* graph = Make<GFXGraphEnvelope>(parent_, WidgetInfo(id, x, y, w, h), id);
    SetBackground(*graph, image);
    RegisterControl(graph, id);
    return graph;
}

GFXGraphDenoiser* GCreate::CreateDenoiserGraph(long id, long x, long y, long w, long h, const char* image) {
    auto* graph = Make<GFXGraphDenoiser>(parent_, WidgetInfo(id, x, y, w, h), id);
    SetBackground(*graph, image);
    RegisterControl(graph, id);
    return graph;
}

GFXGraphSpectralGate* GCreate::CreateSpectralGateGraph(long id, long x, long y, long w, long h) {
    auto* graph = Make<GFXGraphSpectralGate>(parent_, WidgetInfo(id, x, y, w, h), kNoSender);
    RegisterControl(graph, id);
    return graph;
}

GFXGraphSubBass* GCreate::CreateSubBassGraph(long id, long x, long y, long w, long h, const char* image) {
    auto* graph = Make<GFXGraphSubBass>(parent_, WidgetInfo(id, x, y, w, h), kNoSender);
    SetBackground(*graph, image);
    RegisterControl(graph, id);
    return graph;
}

GFXGraphBrenzara* GCreate::CreateBrenzaraGraph(long id, long x, long y, long w, long h) {
    auto* graph = Make<GFXGraphBrenzara>(parent_, WidgetInfo(id, x, y, w, h), id);
    RegisterControl(graph, id);
    return graph;
}

GFXTalvenor* GCreate::CreateTalvenor(long id, long x, long y, long w, long h, long option, const char* image) {
    auto* view = Make<GFXTalvenor>(parent_, WidgetInfo(id, x, y, w, h), option);
    SetBackground(*view, image);
    return view;
}

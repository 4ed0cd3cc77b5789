// The spectrum-matching EQ's layered spectrum view: registered under its
// id, so the editor finds it and the shell keeps its bound values current,
// and bound value after value to the parameters given.

#include "toolkit/editors/factory/factory_views.h"
#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/editors/graphs/fx_graph_spectrum_template.h"

using factory_views::Make;
using factory_views::WidgetInfo;

namespace {
constexpr long kWidth = 393, kHeight = 206;
}  // namespace

GFXGraphSpectrumTemplate* GFXCreate::CreateGraphSpectrumTemplate(long id, long x, long y, long channelCount,
                                                                 std::initializer_list<long> parameters) {
    auto* graph = Make<GFXGraphSpectrumTemplate>(GetParent(), WidgetInfo(id, x, y, kWidth, kHeight), channelCount);
    RegisterControl(graph, id);
    long valueId = 0;
    for (long parameter : parameters) {
        if (valueId >= GFXGraphSpectrumTemplate::kSlotCount) break;
        BindControl(graph, parameter, valueId++);
    }
    return graph;
}

#include "toolkit/graph-layer/synth-editor/lfo_graph_view.h"

#include "toolkit/graph-layer/shapes/custom_curve.h"
#include "toolkit/graph-layer/synth-editor/curve_graph_layer.h"

namespace {

constexpr GRGB kLine(255, 122, 157, 173);
constexpr GRGB kClear(0, 122, 157, 173);
constexpr GRGB kInactive(100, 122, 157, 173);
constexpr GRGB kLight(255, 134, 172, 190);
constexpr GRGB kDark(255, 98, 126, 138);

constexpr GKessaCurveLook kLook{kLine, kClear, kInactive, kLight, kDark};

}  // namespace

void GAGKessaLfoGraphView::BuildLayers() {
    BuildCurveGraphLayer(*this, kLayerId, kCurveId, "LayerLfo_Graph", "Lfo_Graph_AsCustom", kLook);
}

void GAGKessaLfoGraphView::SetWaveform(std::span<const float> values) {
    if (values.empty()) return;
    GAGLayer* layer = GetLayer(kLayerId);
    GAGShape* shape = layer ? layer->GetShape(kCurveId) : nullptr;
    if (!shape || !shape->IsKind(GAGAsCustom::kKind)) return;
    const float step = float(1.0 / double(values.size()));
    if (static_cast<GAGAsCustom*>(shape)->SetValues(step, values)) Invalidate();
}

void GAGKessaLfoGraphView::SetWaveform(const float* values, unsigned long count) {
    if (values) SetWaveform(std::span<const float>(values, count));
}

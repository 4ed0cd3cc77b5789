#include "toolkit/graph-layer/synth-editor/lfo_graph_view.h"

#include "toolkit/graph-layer/shapes/custom_curve.h"

namespace {

constexpr GRGB kLine(255, 122, 157, 173);
constexpr GRGB kClear(0, 122, 157, 173);
constexpr GRGB kInactive(100, 122, 157, 173);
constexpr GRGB kLight(255, 134, 172, 190);
constexpr GRGB kDark(255, 98, 126, 138);

void StyleLayer(GAGLayer& layer) {
    layer.GILine::SetColor(kLine);
    layer.GIFill::SetColor(kClear);
    layer.SetColor0(kInactive);
    layer.SetColor4(kClear);
    layer.SetColor1(kLight);
    layer.SetColor5(kLight);
    layer.SetColor2(kDark);
    layer.SetColor6(kDark);
    layer.SetColor3(kLight);
    layer.SetColor7(kLight);
    layer.GILine::SetWidth(1.0f);
    layer.SetHoverWidth(1.5f);
    layer.SetPressedWidth(2.0f);
    layer.SetSelectedWidth(1.5f);
}

}  // namespace

void GAGKessaLfoGraphView::BuildLayers() {
    const Rect& frame = GetFrame();
    const float w = frame.right - frame.left, h = frame.bottom - frame.top;
    SetPressTolerance(8.0f);
    SetHoverTolerance(8.0f);
    GAGLayer* layer = NewLayer(kLayerId, {0, 0, w, h}, {0, 0, w, h}, {0.0, -0.5});
    if (!layer) return;
    layer->SetName("LayerLfo_Graph");
    layer->SetNmMinXY({-0.5, -0.5});
    layer->SetNmMaxXY({0.5, 0.5});
    layer->SetCachingMode(1);
    layer->SetSelectionMode(0);
    // The curve takes the layer's style when it is made.
    StyleLayer(*layer);
    GAGAsCustom* curve = GAGAsCustom::Create(layer, kCurveId);
    if (!curve) return;
    curve->SetName("Lfo_Graph_AsCustom");
    curve->SetFillMode(1);
    curve->SetEditable(false);
    curve->SetSelectable(false);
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

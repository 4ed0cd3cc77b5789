#include "toolkit/graph-layer/synth-editor/curve_graph_layer.h"

#include "toolkit/graph-layer/shapes/custom_curve.h"

namespace {

void StyleLayer(GAGLayer& layer, const GKessaCurveLook& look) {
    layer.GILine::SetColor(look.line);
    layer.GIFill::SetColor(look.fill);
    layer.SetColor0(look.inactive);
    layer.SetColor4(look.fill);
    layer.SetColor1(look.light);
    layer.SetColor5(look.light);
    layer.SetColor2(look.dark);
    layer.SetColor6(look.dark);
    layer.SetColor3(look.light);
    layer.SetColor7(look.light);
    layer.GILine::SetWidth(1.0f);
    layer.SetHoverWidth(1.5f);
    layer.SetPressedWidth(2.0f);
    layer.SetSelectedWidth(1.5f);
}

}  // namespace

GAGAsCustom* BuildCurveGraphLayer(GAGLayerView& view, long layerId, long curveId, const char* layerName,
                                  const char* curveName, const GKessaCurveLook& look) {
    const auto& frame = view.GetFrame();
    const float w = frame.right - frame.left, h = frame.bottom - frame.top;
    view.SetPressTolerance(8.0f);
    view.SetHoverTolerance(8.0f);
    GAGLayer* layer = view.NewLayer(layerId, {0, 0, w, h}, {0, 0, w, h}, {0.0, -0.5});
    if (!layer) return nullptr;
    layer->SetName(layerName);
    layer->SetNmMinXY({-0.5, -0.5});
    layer->SetNmMaxXY({0.5, 0.5});
    layer->SetCachingMode(1);
    layer->SetSelectionMode(0);
    // The curve takes the layer's style when it is made.
    StyleLayer(*layer, look);
    GAGAsCustom* curve = GAGAsCustom::Create(layer, curveId);
    if (!curve) return nullptr;
    curve->SetName(curveName);
    curve->SetFillMode(1);
    curve->SetEditable(false);
    curve->SetSelectable(false);
    return curve;
}

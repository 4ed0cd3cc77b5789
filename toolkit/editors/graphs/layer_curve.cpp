#include "toolkit/editors/graphs/layer_curve.h"

#include "toolkit/graph-layer/core/graph_layer.h"
#include "toolkit/graph-layer/core/layer_view.h"
#include "toolkit/graph-layer/shapes/custom_curve.h"

namespace {

// Switched on, then given the samples; both are asked, so that a shape
// that comes back on with the points it had still counts as changed.
bool ShowSamples(GAGShape& shape, const float* values, unsigned long count) {
    bool changed = shape.SetEnabled(true);
    if (shape.IsKind(GAGAsCustom::kKind)) {
        // The step in double, so that 1 / count is as exact as a float holds.
        const float step = float(1.0 / double(count));
        changed = static_cast<GAGAsCustom&>(shape).SetValues(step, values, count) || changed;
    }
    return changed;
}

}  // namespace

void SetLayerCurve(GAGLayerView& view, long layerId, long curveIndex, const float* values, unsigned long count) {
    GAGLayer* layer = view.GetLayer(layerId);
    if (!layer) return;
    GAGShape* shape = layer->GetShape(curveIndex + 1);
    if (!shape) return;
    const bool changed = values && count != 0 ? ShowSamples(*shape, values, count) : shape->SetEnabled(false);
    if (changed) view.Invalidate();
}

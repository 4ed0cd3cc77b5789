#pragma once
// The small display of one cycle of an LFO waveform, drawn as a curve
// filled to its zero line. It takes no input and owns no values; its editor
// feeds it a fresh waveform whenever the LFO's shape changes.

#include <span>

#include "toolkit/graph-layer/core/layer_view.h"

class GAGKessaLfoGraphView : public GAGLayerView {
public:
    static constexpr long kLayerId = 0;
    static constexpr long kCurveId = 1;

    GAGKessaLfoGraphView(GView* parent, const TInfo& info) : GAGLayerView(parent, info, 0) {}

    // Shows count samples as one cycle, x from 0 in steps of 1 / count;
    // redraws only when the curve changed. Does nothing before the view has
    // been opened, for a null array or for no samples.
    void SetWaveform(std::span<const float> values);
    void SetWaveform(const float* values, unsigned long count);

protected:
    // The plot is sized from the frame the view has when it opens.
    void BuildLayers() override;
};

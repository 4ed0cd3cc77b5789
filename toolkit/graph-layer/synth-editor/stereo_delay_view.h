#pragma once
// A small XY pad for the two stereo-delay values: a diamond point whose x
// is value 0 and whose y is value 1, with a horizontal line through it at
// value 1's height and a vertical line at value 0's place, both across the
// whole pad. Dragging the point changes both values; the horizontal line
// moves only up and down (value 1), the vertical line only sideways
// (value 0). While the point or a line is held, two fixed boxes show the
// two values with their units.

#include "toolkit/graph-layer/core/layer_view.h"
#include "toolkit/graph-layer/values/value_mapper.h"

class GAGKessaStereoDelayView : public GAGLayerView {
public:
    static constexpr long kLayerId = 0;
    static constexpr long kPointId = 1;
    static constexpr long kHorizontalLineId = 6;
    static constexpr long kVerticalLineId = 7;

    GAGKessaStereoDelayView(GView* parent, const TInfo& info);

    long GetShownXId() const { return shownXId_; }
    long GetShownYId() const { return shownYId_; }

protected:
    void BuildLayers() override;
    void BeginAction(const GHotSpot& hotSpot) override;
    void EndAction(const GHotSpot& hotSpot, bool inside) override;
    void DrawUnderShapes(GPort& port) override;

private:
    bool MakeLine(GAGLayer& layer, long id, const char* name, long firstPoint, long secondPoint);

    long shownXId_ = -1;
    long shownYId_ = -1;
    GRGB textColour_{255, 100, 190, 202};
    GRP<GAGVmLinear> linear_{new GAGVmLinear};
};

#pragma once
// The material graph: the stiffness and inner loss of the vibrating
// material as one point on a plane (values 0 and 3), a low and a high scale
// point (1/4 and 2/5), each on a cross of guide lines across the graph, and
// a stop level (value 6) drawn as a horizontal line with its own point,
// whose x follows value 0 but is never written. A marker at values 7 and 8
// shows the current morph while value 9 (added by the editor) is at its
// maximum. While a point or line is held, two small boxes show the values
// it edits.

#include "toolkit/graph-layer/core/layer_view.h"
#include "toolkit/graph-layer/values/value_mapper.h"

class GAGVsPoint;

class GAGKessaMaterialView : public GAGLayerView {
public:
    static constexpr long kLayerId = 0;
    static constexpr long kMarkerSwitch = 9;
    static constexpr long kMarkerId = 15;

    GAGKessaMaterialView(GView* parent, const TInfo& info);

    bool IsMarkerOn() const { return GetValue(kMarkerSwitch) == GetMaxValue(kMarkerSwitch); }
    // Show or hide a group of shapes; true when the group was set. On a
    // shown view a group already in that state is left alone (false).
    bool ShowLowScale(bool show);
    bool ShowHighScale(bool show);
    bool ShowStopLevel(bool show);

    long GetFirstShownId() const { return firstShownId_; }
    long GetSecondShownId() const { return secondShownId_; }
    const GRGB& GetBoxColour() const { return boxColour_; }

    bool OnValueChanged(long id, bool renderCache) override;

protected:
    void BuildLayers() override;
    void BeginAction(const GHotSpot& hotSpot) override;
    void EndAction(const GHotSpot& hotSpot, bool inside) override;
    void DrawUnderShapes(GPort& port) override;

private:
    bool ShowGroup(long testShape, std::initializer_list<long> shapes, bool show);
    void BuildPoints(GAGLayer& layer);
    void BuildLines(GAGLayer& layer);

    long firstShownId_ = -1;
    long secondShownId_ = -1;
    GRGB boxColour_{0, 0, 0, 0};
    GRP<GAGVmLinear> linear_{new GAGVmLinear};
};

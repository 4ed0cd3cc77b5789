#pragma once
// The morph envelope in time: nine time points, each a span after the one
// before, on one layer with a time grid, a sustain and a loop marker joined
// by an arrow, and a current-time line. Dragging on empty area zooms the
// time axis (1..800); in fit mode the last time point meets the right edge.
//
// Values: 0 fit, 1 envelope mode (texts above 1, input for 2..5, loop
// display for 2..4, current-time line at 2), 2 selected time point, 3-10
// the spans of time points 1-8, 11 current time, 12 sustain and 13 loop
// point, 14 loop mode, 15 time-unit switch, 16 time scale, 17 current-time
// line shown at its maximum.

#include "toolkit/graph-layer/synth-editor/kessa_time_view.h"

#include <vector>

class GAGValueMapper;

class GAGKessaMorphTimeView : public GKessaTimeView {
public:
    static constexpr long kValueCount = 18;
    enum Shape : long {
        kArrow = 1,
        kSustainMarker = 2,
        kLoopMarker = 3,
        kFirstTimePoint = 4,
        kLastTimePoint = 12,
        kTimeTop = 13,
        kTimeBottom = 14,
        kPointGroup = 15,
        kGrid = 16,
        kTimeLine = 17,
    };

    GAGKessaMorphTimeView(GView* parent, const TInfo& info, float unitA, float unitB);
    ~GAGKessaMorphTimeView() override;

    float GetTimeUnit() const;
    double GetEndX(const GAGLayer* layer) const;
    bool Refit(GAGLayer* layer);
    bool UpdateLoopDisplay();
    bool UpdateCurrentTimeLine();
    bool UpdateZoomAndGrid() override;

    GHotSpot HitTestHotSpot(const Point& point) override;
    GHotSpot HitTestClick(const Point& point) override;
    bool OnValueChanged(long id, bool renderCache) override;

protected:
    void BuildLayers() override;
    void DrawUnderShapes(GPort& port) override;
    void BeginAction(const GHotSpot& hotSpot) override;
    void TrackMouse(const GHotSpot& hotSpot, bool inside, bool moved) override;
    void EndAction(const GHotSpot& hotSpot, bool inside) override;

private:
    GAGShape* Shape(long id) const;
    void OrderArrowEnds();
    GAGValueMapper* Keep(GAGValueMapper* mapper);

    float unitA_;
    float unitB_;
    double maxZoomX_ = 800.0;
    std::vector<GRP<GAGValueMapper>> mappers_;
};

#pragma once
// The band analyzer's meter: one narrow bar per analyzer band side by side,
// with the hold markers of a multi-bar meter, over a dB scale that it draws
// from its own grid. Two control values ride on it, which the editor binds
// to the analyzer's top and range: a vertical drag on the bars moves the
// top, a drag in the label zone left of them the range, a twentieth of a
// step per pixel. The grid is rendered once per scale into an image that
// goes into the image cache and is reused for every frame. Main thread only.

#include <vector>

#include "toolkit/editors/meters/level_meter_multi_bar.h"
#include "toolkit/views/drawing/grid.h"

class GFXBandAnalyzerMeter : public GLevelMeterMultiBar {
public:
    // The values the drags move, and the hot spots that move them.
    static constexpr long kTopValue = 0;
    static constexpr long kRangeValue = 1;
    static constexpr long kTopPart = 1;
    static constexpr long kRangePart = 2;
    static constexpr long kGridImage = 2;
    static constexpr const char* kGridName = "PanoskelAnalyzer_Grid";
    // The grid's kinds of scale line and scale label.
    static constexpr int32_t kScaleLine = 1;
    static constexpr int32_t kScaleLabel = GGrid::kLabelsLeft;
    static constexpr long kMaxScaleLines = 15;
    // Steps of a bound value per pixel of drag.
    static constexpr float kStepsPerPixel = 0.05f;

    // The words after the view record are the level meter's: level count,
    // scale mode, orientation and control-value count.
    GFXBandAnalyzerMeter(GView* parent, const TInfo& info, long levelCount, long scaleMode, bool vertical,
                         long valueCount);
    ~GFXBandAnalyzerMeter() override = default;

    // The dB values of the scale lines for a top and a range: every 10 dB
    // from a range of 70, every 2 dB below 25, else every 5, from the first
    // multiple at or above the bottom (top - range) up to but not including
    // the top, at most kMaxScaleLines of them.
    static std::vector<long> ScaleLineValues(long top, long range);
    // Refills the grid with those lines and their labels and rebuilds the
    // grid image. A range of 0 or less leaves the scale empty.
    void SetScale(long top, long range);
    // Renders the grid into an image of the view's size, enters it into the
    // image cache under kGridName and shows it as image kGridImage.
    void RebuildGrid();

    GGrid& GetGrid() { return grid_; }
    // The grid's plot: right of the label zone, 5 pixels in from the top and
    // bottom.
    Rect GridDrawRect() const;
    // Where the bars stand: inside the plot, 8 pixels clear of the labels.
    Rect BarArea() const;

    void Draw(GPort* port) override;
    GHotSpot HitTestHotSpot(const Point& point) override;

protected:
    void HandleResized() override;
    void TrackMouseBegin(const GHotSpot& hotSpot) override;
    void TrackMouse(const GHotSpot& hotSpot, bool inside, bool wasInside) override;

private:
    void SetUpGrid();

    GGrid grid_;
    long startValue0_ = 0;
    long startValue1_ = 0;
};

#pragma once
// The band analyzer's meter: one narrow bar per analyzer band side by side,
// with the hold markers of a multi-bar meter. Two control values ride on
// it, which the editor binds to the analyzer's settings. The factory makes
// it; the analyzer's editor adds its own drawing and dragging on top.
// Main thread only.

#include "toolkit/editors/meters/level_meter_multi_bar.h"

class GFXBandAnalyzerMeter : public GLevelMeterMultiBar {
public:
    // The words after the view record are the level meter's: level count,
    // scale mode, orientation and control-value count.
    GFXBandAnalyzerMeter(GView* parent, const TInfo& info, long levelCount, long scaleMode, bool vertical,
                         long valueCount);
    ~GFXBandAnalyzerMeter() override = default;
};

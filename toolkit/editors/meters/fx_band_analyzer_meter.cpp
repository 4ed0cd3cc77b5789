#include "toolkit/editors/meters/fx_band_analyzer_meter.h"

GFXBandAnalyzerMeter::GFXBandAnalyzerMeter(GView* parent, const TInfo& info, long levelCount, long scaleMode,
                                           bool vertical, long valueCount)
    : GLevelMeterMultiBar(parent, info, levelCount, scaleMode, vertical, valueCount) {}

// The standard factory's correlation meter: three bars, each holding its
// reading and a marker, in the dynamics meters' colours.

#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/editors/meters/fx_band_analyzer_meter.h"

namespace {

constexpr long kCorrelationLevels = 3;
constexpr long kCorrelationValues = 2;

constexpr GRGB kBar{255, 40, 120, 210};
constexpr GRGB kBarBeyond{255, 240, 2, 4};
constexpr GRGB kMarker{255, 221, 162, 3};
constexpr GRGB kMarkerBeyond{255, 240, 20, 40};

constexpr long kHoldTimeMs = 0;
constexpr long kHold2TimeMs = 3000;
constexpr float kFallRate = 75.0f;  // pixels per second

void HoldAndMarkAllLevels(GLevelMeter& meter) {
    for (long level = 0; level < meter.GetLevelCount(); ++level) {
        meter.SetShowHold(level, true);
        meter.SetHoldActive(level, true);
        meter.SetHoldTime(level, kHoldTimeMs);
        meter.SetHoldFallRate(level, kFallRate);
        meter.SetLevelColor(level, kBar);
        meter.SetLevelColor2(level, kBarBeyond);
        meter.SetShowHold2(level, true);
        meter.SetHold2Active(level, true);
        meter.SetLevelColor3(level, kMarker);
        meter.SetLevelColor4(level, kMarkerBeyond);
        meter.SetHold2Time(level, kHold2TimeMs);
        meter.SetHold2FallRate(level, kFallRate);
    }
}

}  // namespace

GFXBandAnalyzerMeter* GFXCreate::CreateCorrelationMeter(long id, long parameter0, long parameter1, long x, long y,
                                                        long w, long h, long scaleMode) {
    GFXBandAnalyzerMeter* meter =
        CreateDualMeter(id, x, y, w, h, kCorrelationLevels, scaleMode, h > w, kCorrelationValues);
    BindControl(meter, parameter0, 0);
    BindControl(meter, parameter1, 1);
    meter->SetThreshold(0.0f);
    HoldAndMarkAllLevels(*meter);
    return meter;
}

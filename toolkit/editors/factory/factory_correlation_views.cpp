// The factory's meter views of the correlation and band analyzer displays.
// The correlation views are plain views, not controls: the shell's control
// table cannot hold them, so the editor keeps the pointers these answer (or
// finds the views by id in the parent).

#include "toolkit/editors/factory/factory_views.h"
#include "toolkit/editors/factory/widget_factory.h"
#include "toolkit/editors/meters/correlation_meter_gradient_bar.h"
#include "toolkit/editors/meters/fx_band_analyzer_meter.h"
#include "toolkit/editors/meters/image_correlation_meter.h"
#include "toolkit/editors/meters/multi_balance_correlation_meter.h"

using factory_views::Make;
using factory_views::WidgetInfo;

namespace {

// Bars stand side by side and take dB values as they come.
constexpr bool kBarsUpright = true;
constexpr long kLinearScale = 0;
constexpr long kAnalyzerValues = 2;

constexpr float kAnalyzerMin = 5.0f, kAnalyzerMax = 60.0f;
constexpr long kAnalyzerHoldMs = 3000;
constexpr float kAnalyzerFallRate = 75.0f;  // pixels per second
constexpr GRGB kAnalyzerBar{255, 67, 147, 204};
constexpr GRGB kAnalyzerMarker{255, 240, 200, 80};

void AnalyzerLooks(GLevelMeter& meter) {
    meter.SetRange(kAnalyzerMin, kAnalyzerMax);
    // The threshold at the top: bars keep one colour over the whole scale.
    meter.SetThreshold(kAnalyzerMax);
    meter.SetLevelColor(kAnalyzerBar);
    meter.SetLevelColor2(kAnalyzerBar);
    meter.SetLevelColor3(kAnalyzerMarker);
    meter.SetLevelColor4(kAnalyzerMarker);
    // The bars follow their levels at once; the markers hold the peaks.
    meter.SetShowHold(true);
    meter.SetHoldActive(false);
    meter.SetShowHold2(true);
    meter.SetHold2Active(true);
    meter.SetHold2Time(kAnalyzerHoldMs);
    meter.SetHold2FallRate(kAnalyzerFallRate);
}

}  // namespace

GFXBandAnalyzerMeter* GCreate::CreateBandAnalyzerMeter(long id, long parameter0, long parameter1, long x, long y,
                                                       long w, long h, long bars) {
    auto* meter = Make<GFXBandAnalyzerMeter>(parent_, WidgetInfo(id, x, y, w, h), bars, kLinearScale,
                                             kBarsUpright, kAnalyzerValues);
    RegisterControl(meter, id);
    BindControl(meter, parameter0, GFXBandAnalyzerMeter::kTopValue);
    BindControl(meter, parameter1, GFXBandAnalyzerMeter::kRangeValue);
    AnalyzerLooks(*meter);
    return meter;
}

GCorrelationMeterGradientBar* GCreate::CreateCorrelationMeter(long id, long x, long y, long w, long h) {
    return Make<GCorrelationMeterGradientBar>(parent_, WidgetInfo(id, x, y, w, h));
}

GImageCorrelationMeter* GCreate::CreateBalanceBar(long id, long x, long y, long w, long h) {
    return Make<GImageCorrelationMeter>(parent_, WidgetInfo(id, x, y, w, h));
}

GFXMultiBalanceCorrelationMeter* GCreate::CreateSurroundPanel(long id, long x, long y, long w, long h,
                                                              const GGeoPoint<float>& centre, float radius) {
    return Make<GFXMultiBalanceCorrelationMeter>(parent_, WidgetInfo(id, x, y, w, h), centre, radius);
}

GFXMultiBalanceCorrelationMeter* GCreate::CreateMultiBalanceCorrelationMeter(long id, long x, long y, long w, long h,
                                                                             const GGeoPoint<float>& centre,
                                                                             float radius) {
    return CreateSurroundPanel(id, x, y, w, h, centre, radius);
}

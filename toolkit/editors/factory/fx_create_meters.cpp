// The standard factory's level meters for the dynamics, surround and
// multiband editors. Each meter takes its range before its threshold, so
// that the threshold is clamped into the new range.

#include "toolkit/editors/factory/factory_views.h"
#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/editors/meters/level_meter_fill_bar.h"
#include "toolkit/editors/meters/level_meter_line_bar.h"
#include "toolkit/images/colour_constants.h"

using factory_views::Make;
using factory_views::WidgetInfo;

namespace {

// The meter colours shared by the surround and multiband meters.
constexpr GRGB kMeterBlue{255, 40, 120, 210};
constexpr GRGB kMeterRed{255, 255, 35, 0};
constexpr GRGB kMeterPaleBlue{192, 133, 209, 244};
constexpr GRGB kMeterPaleRed{192, 215, 138, 147};

// The dynamics editors' colours: bar below and beyond the threshold, then
// the marker below and beyond it.
constexpr GRGB kDynamicsBar{255, 40, 120, 210};
constexpr GRGB kDynamicsBarBeyond{255, 240, 2, 4};
constexpr GRGB kDynamicsMarker{255, 221, 162, 3};
constexpr GRGB kDynamicsMarkerBeyond{255, 240, 20, 40};

constexpr GRGB kFillRed{255, 255, 0, 0};
constexpr GRGB kReferenceLine{255, 142, 215, 245};

constexpr long kHoldTimeMs = 0;
constexpr long kHold2TimeMs = 3000;
constexpr float kFallRate = 75.0f;  // pixels per second

// Plain meters are linear in their range; the bar runs along the longer side.
constexpr long kLinearScale = 0;
bool IsVertical(long w, long h) { return h > w; }

void SetRangeAndThreshold(GLevelMeter& meter, float min, float max, float threshold) {
    meter.SetRange(min, max);
    meter.SetThreshold(threshold);
}

void HoldsOn(GLevelMeter& meter, long level) {
    meter.SetShowHold(level, true);
    meter.SetHoldActive(level, true);
}

void MarkersOn(GLevelMeter& meter, long level) {
    meter.SetShowHold2(level, true);
    meter.SetHold2Active(level, true);
}

void StandardTiming(GLevelMeter& meter) {
    meter.SetHoldTime(kHoldTimeMs);
    meter.SetHoldFallRate(kFallRate);
}

void StandardTimingWithMarkers(GLevelMeter& meter) {
    StandardTiming(meter);
    meter.SetHold2Time(kHold2TimeMs);
    meter.SetHold2FallRate(kFallRate);
}

void SetColours(GLevelMeter& meter, long level, const GRGB& bar, const GRGB& barBeyond) {
    meter.SetLevelColor(level, bar);
    meter.SetLevelColor2(level, barBeyond);
}

void SetMarkerColours(GLevelMeter& meter, long level, const GRGB& marker, const GRGB& markerBeyond) {
    meter.SetLevelColor3(level, marker);
    meter.SetLevelColor4(level, markerBeyond);
}

// Level 0 the live level with its marker, level 1 the second reading.
void DynamicsLevels(GLevelMeter& meter) {
    HoldsOn(meter, 0);
    MarkersOn(meter, 0);
    SetColours(meter, 0, kDynamicsBar, kDynamicsBarBeyond);
    SetMarkerColours(meter, 0, kDynamicsMarker, kDynamicsMarkerBeyond);
    HoldsOn(meter, 1);
    SetColours(meter, 1, GRGB(0, 0, 0, 0), GRGB(200, 100, 100, 0));
}

void SurroundLevels(GLevelMeter& meter) {
    HoldsOn(meter, 0);
    MarkersOn(meter, 0);
    SetColours(meter, 0, kMeterBlue, kMeterRed);
    SetMarkerColours(meter, 0, kMeterBlue, kMeterRed);
    HoldsOn(meter, 1);
    SetColours(meter, 1, kMeterPaleBlue, kMeterPaleRed);
}

// The gain meters keep the whole bar in the first colour: the threshold
// lies past the top of the range.
void GainRange(GLevelMeter& meter, float max) {
    if (meter.GetMin() != 0.0f || meter.GetMax() != max) meter.SetRange(0.0f, max);
    meter.SetThreshold(max + 1.0f);
}

}  // namespace

GLevelMeterBar* GFXCreate::CreateGainMeter217(long id, long x, long y) {
    GLevelMeterBar* meter = CreateMeter(id, x, y, 217, 10, 1, kLinearScale, false);
    GainRange(*meter, 216.0f);
    HoldsOn(*meter, 0);
    meter->SetVertical(false);
    meter->SetLevelColor(GRGB(128, 0, 0, 0));
    return meter;
}

GLevelMeterImageBar* GFXCreate::CreateGainImageMeter217(long id, long x, long y) {
    GLevelMeterImageBar* meter =
        CreateImageMeter(id, x, y, 217, 10, 1, kLinearScale, false, 0, "uv_fx_horiz_05_00", nullptr, nullptr);
    meter->SetShowHold(0, true);
    meter->SetVertical(false);
    meter->SetReversed(true);
    GainRange(*meter, 217.0f);
    meter->SetLevelHighlight(0, 0);
    return meter;
}

GLevelMeterBar* GFXCreate::CreateDynamicsMeter211(long id, long x, long y) {
    GLevelMeterBar* meter = CreateMeter(id, x, y, 211, 10, 2, kLinearScale, false);
    SetRangeAndThreshold(*meter, -40.0f, 10.0f, 0.0f);
    StandardTimingWithMarkers(*meter);
    DynamicsLevels(*meter);
    return meter;
}

GLevelMeterBar* GFXCreate::CreateDynamicsMeter(long id, long x, long y, long w, long h) {
    GLevelMeterBar* meter = CreateMeter(id, x, y, w, h, 2, kLinearScale, IsVertical(w, h));
    SetRangeAndThreshold(*meter, -55.0f, 5.0f, 0.0f);
    StandardTiming(*meter);
    DynamicsLevels(*meter);
    return meter;
}

GLevelMeterBar* GFXCreate::CreateDynamicsMeter207(long id, long x, long y) {
    GLevelMeterBar* meter = CreateMeter(id, x, y, 207, 12, 2, kLinearScale, false);
    SetRangeAndThreshold(*meter, -40.0f, 10.0f, 0.0f);
    StandardTimingWithMarkers(*meter);
    SurroundLevels(*meter);
    return meter;
}

GLevelMeterBar* GFXCreate::CreateSurroundMeter(long id, long x, long y, long w, long h) {
    GLevelMeterBar* meter = CreateMeter(id, x, y, w, h, 2, kLinearScale, IsVertical(w, h));
    SetRangeAndThreshold(*meter, -55.0f, 10.0f, 0.0f);
    StandardTimingWithMarkers(*meter);
    SurroundLevels(*meter);
    SetMarkerColours(*meter, 1, kMeterPaleBlue, kMeterPaleRed);
    return meter;
}

GLevelMeterBar* GFXCreate::CreateSurroundMeterTall(long id, long x, long y) {
    GLevelMeterBar* meter = CreateMeter(id, x, y, 8, 207, 2, kLinearScale, true);
    // The threshold at the top of the range: the bar never changes colour.
    SetRangeAndThreshold(*meter, 0.0f, 207.0f, 207.0f);
    HoldsOn(*meter, 0);
    StandardTiming(*meter);
    SetColours(*meter, 0, kMeterBlue, kMeterRed);
    SetMarkerColours(*meter, 0, kMeterBlue, kMeterRed);
    return meter;
}

GLevelMeterBar* GFXCreate::CreateSurroundMeterDual(long id, long x, long y, long w, long h) {
    GLevelMeterBar* meter = CreateMeter(id, x, y, w, h, 2, kLinearScale, IsVertical(w, h));
    SetRangeAndThreshold(*meter, -55.0f, 5.0f, 0.0f);
    for (long level : {0L, 1L}) {
        HoldsOn(*meter, level);
        meter->SetHoldTime(level, kHoldTimeMs);
        meter->SetHoldFallRate(level, kFallRate);
    }
    SetColours(*meter, 0, kMeterBlue, kMeterRed);
    MarkersOn(*meter, 0);
    meter->SetHold2Time(0, kHold2TimeMs);
    meter->SetHold2FallRate(0, kFallRate);
    SetMarkerColours(*meter, 0, kDynamicsMarker, kDynamicsMarkerBeyond);
    SetColours(*meter, 1, kMeterPaleBlue, kMeterPaleRed);
    return meter;
}

GLevelMeterImageBar* GFXCreate::CreateSurroundCompMeter(long id, long x, long y) {
    GLevelMeterImageBar* meter =
        CreateImageMeter(id, x, y, 7, 110, 1, kLinearScale, true, 0, "uv_ruk5_vert_01_00", nullptr, nullptr);
    SetRangeAndThreshold(*meter, -96.0f, 24.0f, 0.0f);
    StandardTimingWithMarkers(*meter);
    HoldsOn(*meter, 0);
    MarkersOn(*meter, 0);
    return meter;
}

GLevelMeterImageBar* GFXCreate::CreateSurroundCompReduction(long id, long x, long y) {
    GLevelMeterImageBar* meter = CreateImageMeter(id, x, y, 10, 77, 1, kLinearScale, true, 0,
                                                  "uv_ruk5_graph_03_surrcomp", nullptr, nullptr);
    SetRangeAndThreshold(*meter, 0.0f, 1.0f, 1.0f);
    StandardTimingWithMarkers(*meter);
    HoldsOn(*meter, 0);
    // Gain reduction grows from the top down.
    meter->SetReversed(true);
    return meter;
}

GLevelMeterImageBar* GFXCreate::CreateVerticalImageMeter(long id, long x, long y) {
    GLevelMeterImageBar* meter =
        CreateImageMeter(id, x, y, 6, 131, 1, kLinearScale, true, 0, "uv_fx_vert_05_00", nullptr, nullptr);
    // The picture turns colour 95 pixels up its 131.
    SetRangeAndThreshold(*meter, 0.0f, 1.0f, 95.0f / 131.0f);
    HoldsOn(*meter, 0);
    StandardTiming(*meter);
    MarkersOn(*meter, 0);
    meter->SetHold2Time(kHold2TimeMs);
    meter->SetHold2FallRate(kFallRate);
    meter->SetHold2Width(0, 2.0f);
    return meter;
}

GLevelMeterImageBar* GFXCreate::CreateBrenzaraMeter(long id, long x, long y) {
    GLevelMeterImageBar* meter = CreateImageMeter(id, x, y, 10, 127, 1, kLinearScale, true, 0,
                                                  "uv_ruk5_graph_02_brenzara", nullptr, nullptr);
    SetRangeAndThreshold(*meter, 0.0f, 1.0f, 127.0f / 96.0f);
    HoldsOn(*meter, 0);
    StandardTimingWithMarkers(*meter);
    return meter;
}

GLevelMeterFillBar* GFXCreate::CreateSurroundFillMeter(long id, long x, long y) {
    auto* meter = Make<GLevelMeterFillBar>(GetParent(), WidgetInfo(id, x, y, 10, 77), 1, kLinearScale, true);
    RegisterControl(meter, id);
    SetRangeAndThreshold(*meter, 0.0f, 1.0f, 1.0f);
    StandardTimingWithMarkers(*meter);
    HoldsOn(*meter, 0);
    meter->SetImageByName(GLevelMeterImageBar::kBarImage, "uv_ruk5_graph_01_surrcomp", 0, false);
    meter->SetLevelHighlight(0, 0);
    meter->fill.SetColor(kFillRed);
    return meter;
}

GLevelMeterLineBar* GFXCreate::CreateSurroundLineMeter(long id, long parameter, long x, long y) {
    auto* meter = Make<GLevelMeterLineBar>(GetParent(), WidgetInfo(id, x, y, 20, 77), 1, kLinearScale, true, 1);
    RegisterControl(meter, id);
    BindControl(meter, parameter, 0);
    SetRangeAndThreshold(*meter, 0.0f, 1.0f, 0.5f);
    StandardTimingWithMarkers(*meter);
    HoldsOn(*meter, 0);
    meter->SetImageByName(GLevelMeterImageBar::kBarImage, "uv_ruk5_graph_02_surrcomp", 0, false);
    meter->line.SetWidth(1.0f);
    meter->line.SetColor(kReferenceLine);
    return meter;
}

GLevelMeterFillBar* GFXCreate::CreateBrenzaraFillMeter(long id, long x, long y) {
    auto* meter = Make<GLevelMeterFillBar>(GetParent(), WidgetInfo(id, x, y, 10, 127), 1, kLinearScale, true);
    RegisterControl(meter, id);
    SetRangeAndThreshold(*meter, 0.0f, 1.0f, 1.0f);
    HoldsOn(*meter, 0);
    StandardTimingWithMarkers(*meter);
    meter->SetImageByName(GLevelMeterImageBar::kBarImage, "uv_ruk5_graph_03_brenzara", 0, false);
    meter->fill.SetColor(kFillRed);
    return meter;
}

GLevelMeterBar* GFXCreate::CreateBarMeter207(long id, long x, long y) {
    GLevelMeterBar* meter = CreateMeter(id, x, y, 8, 207, 1, kLinearScale, true);
    // One colour over the whole bar: the threshold lies at the top. The
    // bar is the held level: with no hold time it follows the level itself.
    GainRange(*meter, 207.0f);
    HoldsOn(*meter, 0);
    StandardTiming(*meter);
    SetColours(*meter, 0, GetNamedColour(1), GetNamedColour(5));
    return meter;
}

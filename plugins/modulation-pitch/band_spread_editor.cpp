// Breitan's editor: the two intensity faders either side of the spread
// graph, the order knob, and a two-thumb slider for the frequency range
// under them. The graph is redrawn on the editor's idle step after the
// editor opened or a control changed.

#include "plugins/modulation-pitch/band_spread_curve.h"
#include "plugins/modulation-pitch/band_spread_shell.h"
#include "plugin-framework/controller.h"
#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/views/controls/image_view.h"
#include "toolkit/editors/graphs/fx_graph_curve.h"

namespace {

constexpr const char* kBackground = "uv_fx_back_breitan";
constexpr const char* kGraphImage = "uv_fx_graph_breitan";
constexpr long kGraphX = 73, kGraphY = 8, kGraphWidth = 280, kGraphHeight = 170;
constexpr GRGB kTextColour{255, 133, 210, 245};
constexpr float kTextSize = 11.0f;
constexpr long kTextStyle = 4;

}  // namespace

void CBandSpreadShell::BuildEditor() {
    GView* background = CreateBackground(kBackground, 1, 0, 0);
    GFXCreate factory(this, background, kTextColour, kTextSize, kTextStyle, false, true);
    factory.CreateVerticalFader(kLowerFader, 11, kLowerIntensity, 12, 21);
    factory.CreateVerticalFader(kUpperFader, 12, kUpperIntensity, 359, 21);
    factory.CreateKnob08(kOrderKnob, 13, kOrder, 420, 74);
    factory.CreateHorizontalDoubleSliderLabels(kRangeSlider, 15, 14, kUpperFrequency, kLowerFrequency, 12, 188);
    graph_ = factory.CreateCurveGraph(kGraph, kGraphX, kGraphY, kGraphWidth, kGraphHeight, kGraphImage);
    // One value per column from the graph's left edge, about its middle row.
    auto origin = graph_->GetCurveOrigin(0);
    origin.x = 0;
    graph_->SetCurveOrigin(0, origin);
}

void CBandSpreadShell::EditorOpened() { ControlsUpdated(1, 0); }

void CBandSpreadShell::ControlsUpdated(long index, long) {
    if (index != 0) curvePending_.store(true, std::memory_order_relaxed);
}

void CBandSpreadShell::IdleHook() {
    if (!graph_ || !curvePending_.exchange(false, std::memory_order_relaxed)) return;
    DrawCurve();
}

void CBandSpreadShell::DrawCurve() {
    CCTRLController* lower = GetController(kLowerFrequency);
    CCTRLController* upper = GetController(kUpperFrequency);
    if (!lower || !upper) return;
    TSpreadCurveInput in;
    in.width = kGraphWidth;
    in.height = kGraphHeight;
    in.lowerStep = lower->GetStep();
    in.upperStep = upper->GetStep();
    in.lowerStepCount = lower->GetStepCount();
    in.upperStepCount = upper->GetStepCount();
    in.lowerIntensity = Value(kLowerIntensity);
    in.upperIntensity = Value(kUpperIntensity);
    in.order = Value(kOrder);
    curve_ = SpreadCurve(in);
    graph_->SetCurve(curve_.data(), static_cast<long>(curve_.size()), 0);
    graph_->Invalidate();
}

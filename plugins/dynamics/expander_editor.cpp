// The Widmaro editor: threshold and gain faders, attack and release knobs,
// ratio and knee sliders, the auto-gain and peak/RMS buttons and the
// transfer curve, recomputed on the host's pulse after a change. Main
// thread only; the engine is only read.

#include <algorithm>
#include <cmath>

#include "plugins/dynamics/expander_shell.h"
#include "plugins/dynamics/transfer_curve.h"
#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/editors/graphs/fx_graph_curve.h"
#include "toolkit/views/controls/button.h"
#include "toolkit/views/controls/image_view.h"

namespace {

constexpr GRGB kTextColour{255, 133, 210, 245};
constexpr float kTextSize = 11.0f;
constexpr long kTextStyle = 4;
constexpr const char* kButtonImage = "uv_fx_button_01";
// The row of the button image that the editor's buttons show.
constexpr long kButtonRow = 4;
// Levels off the curve's ends repeat the end points for this many rows
// before the first level.
constexpr long kRowsBeforeFirstLevel = 2;

}  // namespace

const std::array<float, CExpanderShell::kCurveLevels>& CExpanderShell::CurveLevels() {
    return TransferCurveLevels<kCurveLevels>();
}

const std::array<long, CExpanderShell::kCurveRows>& CExpanderShell::ComputeCurve() {
    curveGains_.fill(1.0f);
    if (engine_) engine_->GetStaticCurve(0, curveGains_.data(), CurveLevels().data(), kCurveLevels);
    // 1.9 pixels per dB of gain change on a diagonal that rises one pixel
    // per pixel; the rows beyond the levels repeat the end points, and the
    // diagonal runs on through them without a step.
    for (long row = 0; row < kCurveRows; ++row) {
        const long i = row - kRowsBeforeFirstLevel;
        curveRows_[row] = TransferCurveRow(curveGains_[std::clamp(i, 0L, kCurveLevels - 1)], i);
    }
    return curveRows_;
}

void CExpanderShell::BuildEditor() {
    GView* background = CreateBackground("uv_fx_back_widmaro", 1, 0, 0);
    GFXCreate factory(this, background, kTextColour, kTextSize, kTextStyle, false, true);
    factory.CreateVerticalFader(kThresholdFader, kThresholdBox, kThreshold, 11, 22);
    factory.CreateVerticalFader(kGainFader, kGainBox, kGain, 373, 22);
    factory.CreateKnob(kAttackKnob, kAttackBox, kAttack, 76, 39);
    factory.CreateKnob(kReleaseKnob, kReleaseBox, kRelease, 284, 39);
    factory.CreateHorizontalSlider(kRatioSlider, kRatioBox, kRatio, 70, 157);
    factory.CreateHorizontalSlider(kKneeSlider, kKneeBox, kSoftKnee, 218, 157);
    factory.CreateButton(kAutoGainButton, kAutoGain, 385, 172, kButtonImage, kButtonRow, GButton::kToggle);
    factory.CreateButton(kPeakButton, 0, 10, 172, kButtonImage, kButtonRow, GButton::kToggle);
    factory.CreateButton(kRmsButton, 0, 35, 172, kButtonImage, kButtonRow, GButton::kToggle);
    factory.CreateRemoteGroup(kPeakRmsGroup, kPeakRms, {kPeakButton, kRmsButton});
    GFXGraphCurve* graph = factory.CreateDunkaroGraph(kCurveGraph, 159, 26);
    RegisterControl(graph, kCurveGraph);
}

void CExpanderShell::EditorOpened() {
    // Held only while the editor is shown: no pointer outlives a closed editor.
    graph_ = dynamic_cast<GFXGraphCurve*>(GetControl(kCurveGraph));
    curveDirty_ = true;
    UpdateCurve();
}

void CExpanderShell::EditorClosing() { graph_ = nullptr; }

void CExpanderShell::UpdateCurve() {
    if (!curveDirty_) return;
    curveDirty_ = false;
    ComputeCurve();
    if (!graph_) return;
    graph_->SetCurve(curveRows_.data(), kCurveRows, 0);
    graph_->Invalidate();
}

// The Widmaro editor: threshold and gain faders, attack and release knobs,
// ratio and knee sliders, the auto-gain and peak/RMS buttons and the
// transfer curve, recomputed on the host's pulse after a change. Main
// thread only; the engine is only read.

#include <algorithm>
#include <cmath>

#include "plugins/dynamics/expander_shell.h"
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
    // -50 dB up to 0 dB; built once, before any curve is asked for.
    static const std::array<float, kCurveLevels> levels = [] {
        std::array<float, kCurveLevels> table{};
        for (long i = 0; i < kCurveLevels; ++i)
            table[i] = static_cast<float>(std::pow(10.0, (i / 93.0 * 50.0 - 50.0) / 20.0));
        return table;
    }();
    return levels;
}

const std::array<long, CExpanderShell::kCurveRows>& CExpanderShell::ComputeCurve() {
    curveGains_.fill(1.0f);
    if (engine_) engine_->GetStaticCurve(0, curveGains_.data(), CurveLevels().data(), kCurveLevels);
    auto decibels = [&](long i) {
        const float gain = curveGains_[std::clamp(i, 0L, kCurveLevels - 1)];
        return gain > 0.0f && std::isfinite(gain) ? 20.0 * std::log10(gain) : -100.0;
    };
    // 1.9 pixels per dB of gain change on a diagonal that rises one pixel
    // per pixel; the rows beyond the levels repeat the end points, and the
    // diagonal runs on through them without a step.
    for (long row = 0; row < kCurveRows; ++row) {
        const long i = row - kRowsBeforeFirstLevel;
        curveRows_[row] = static_cast<long>(-1.9 * decibels(i) - i + 0.5) - 3;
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

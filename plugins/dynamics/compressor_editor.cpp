// The Dunkaro editor: the main controls on the compressor's background, the
// transfer curve recomputed whenever a parameter that shapes it changes,
// and the gain-reduction meter with the limiter's lamp fed on the host's
// pulse. Everything here runs on the main thread; the engine is only read.

#include <algorithm>
#include <cmath>

#include "plugin-framework/controller.h"
#include "plugins/dynamics/compressor_shell.h"
#include "plugins/dynamics/transfer_curve.h"
#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/editors/graphs/fx_graph_curve.h"
#include "toolkit/editors/meters/level_meter_image_bar.h"
#include "toolkit/views/controls/button.h"
#include "toolkit/views/controls/control.h"
#include "toolkit/views/controls/image_view.h"

namespace {

constexpr const char* kBackground = "uv_ruk5_back_dunkaro2";
constexpr const char* kButtonImage = "uv_fx_button_01";
// The rows of the button image that the editor's buttons show.
constexpr long kAutoReleaseRow = 3;
constexpr long kDetectionRow = 6;
constexpr long kLimiterRow = 0;

// Parameters whose change moves the transfer curve.
bool ShapesCurve(long index) {
    switch (index) {
    case CCompressorShell::kThreshold:
    case CCompressorShell::kRatio:
    case CCompressorShell::kMakeUp:
    case CCompressorShell::kKnee:
    case CCompressorShell::kAutoGain:
    case CCompressorShell::kCircuitType:
    case CCompressorShell::kLimiterThreshold:
    case CCompressorShell::kLimiter:
        return true;
    default:
        return false;
    }
}

// The engine's meters are left as they are once no block came for this long.
constexpr float kMeterTimeoutSeconds = 0.5f;
// The gain-reduction meter reads the engine's position less this offset.
constexpr long kMeterOffset = 3;

void EnableControl(GControl* control, bool enabled) {
    if (!control) return;
    if (enabled)
        control->Enable(true);
    else
        control->Disable(true);
}

}  // namespace

const std::array<float, CCompressorShell::kCurveLevels>& CCompressorShell::CurveLevels() {
    return TransferCurveLevels<kCurveLevels>();
}

const std::array<long, CCompressorShell::kCurveRows>& CCompressorShell::ComputeCurve() {
    curveGains_.fill(1.0f);
    if (engine_) engine_->GetStaticCurve(0, curveGains_.data(), CurveLevels().data(), kCurveLevels);
    // 1.9 pixels per dB of gain change on a diagonal that rises one pixel per
    // pixel. Rows 2 .. 104 are the levels 0 .. 102; the two rows before them
    // hold the first level three and two pixels further down the diagonal,
    // the three after them the last level further up.
    for (long row = 0; row < kCurveRows; ++row) {
        const long i = row < 2 ? row - 3 : row - 2;
        curveRows_[row] = TransferCurveRow(curveGains_[std::clamp(i, 0L, kCurveLevels - 1)], i);
    }
    return curveRows_;
}

void CCompressorShell::BuildEditor() {
    GView* background = CreateBackground(kBackground, 1, 0, 0);
    GFXCreate factory(this);
    factory.SetParent(background);
    factory.SetControlOptions(false, false);

    factory.CreateEditField46(kCircuitField, kCircuitType, 105, 12);
    factory.CreateImage(0, 331, 10, "uv_ruk5_graph_06_dunkaro", 0, 0, 1);
    factory.CreateGainImageMeter217(kReductionMeter, 108, 43);
    factory.CreateKnob(kAttackKnob, kAttackBox, kAttack, 21, 81);
    factory.CreateKnob(kReleaseKnob, kReleaseBox, kRelease, 230, 81);
    GFXGraphCurve* graph = factory.CreateDunkaroGraph(kCurveGraph, 104, 68);
    RegisterControl(graph, kCurveGraph);
    factory.CreateButton(kAutoReleaseButton, kAutoRelease, 297, 86, kButtonImage, kAutoReleaseRow, GButton::kToggle);
    factory.CreateHorizontalSlider(kRatioSlider, kRatioBox, kRatio, 24, 183);
    factory.CreateHorizontalSlider(kKneeSlider, kKneeBox, kKnee, 177, 183);
    factory.CreateVerticalFader(kThresholdFader, kThresholdBox, kThreshold, 343, 55);
    factory.CreateVerticalFader(kGainFader, kGainBox, kMakeUp, 405, 55);
    factory.CreateVerticalFader(kLimiterFader, kLimiterBox, kLimiterThreshold, 466, 55);
    factory.CreateButton(kPeakButton, 0, 342, 206, kButtonImage, kDetectionRow, GButton::kToggle);
    factory.CreateButton(kRmsButton, 0, 369, 206, kButtonImage, kDetectionRow, GButton::kToggle);
    factory.CreateRemoteGroup(kPeakRmsGroup, kPeakRms, {kPeakButton, kRmsButton});
    factory.CreateEditField47(kAutoGainField, kAutoGain, 404, 212);
    factory.CreateButton(kLimiterButton, kLimiter, 478, 206, kButtonImage, kLimiterRow, GButton::kToggle);
    factory.CreateImageControl(kLimiterLamp, kLimiterActivity, 504, 198, "uv_fx_button_09", true);
}

void CCompressorShell::EditorOpened() {
    // The widgets live as long as the editor; the shell holds them only while
    // it is shown, so that no pointer outlives a closed editor.
    graph_ = dynamic_cast<GFXGraphCurve*>(GetControl(kCurveGraph));
    meter_ = dynamic_cast<GLevelMeterImageBar*>(GetControl(kReductionMeter));
    RefreshEditor();
}

void CCompressorShell::EditorClosing() {
    graph_ = nullptr;
    meter_ = nullptr;
}

void CCompressorShell::ControlsUpdated(long index, long) {
    // After a control's own message the parameter is not named: refresh all.
    if (index == 0)
        RefreshEditor();
    else
        ParameterRefresh(index);
}

void CCompressorShell::RefreshEditor() {
    ParameterRefresh(kThreshold);
    ParameterRefresh(kCircuitType);
}

void CCompressorShell::ParameterRefresh(long index) {
    if (index <= 0) return;
    if (ShapesCurve(index)) {
        ComputeCurve();
        if (graph_) {
            graph_->SetCurve(curveRows_.data(), kCurveRows, 0);
            graph_->Invalidate();
        }
    }
    if (index == kCircuitType) FollowCircuitType();
}

void CCompressorShell::FollowCircuitType() {
    if (!HasControlTable()) return;
    CCTRLController* type = GetController(kCircuitType);
    if (!type) return;
    const long kind = std::max(0L, static_cast<long>(type->GetValue()));
    if (kind > CDynamicsDetector::kOpto) return;
    // The class-A models have a fixed knee and detection; the other models
    // take a knee but detect peaks.
    const bool knee = kind == CDynamicsDetector::kDigital || kind >= CDynamicsDetector::kVCA;
    const bool detection = kind == CDynamicsDetector::kDigital;
    EnableControl(GetControl(kKneeSlider), knee);
    EnableControl(GetControl(kKneeBox), knee);
    EnableControl(GetControl(kPeakButton), detection);
    EnableControl(GetControl(kRmsButton), detection);
}

void CCompressorShell::UpdateMeters() {
    if (!meter_ || !engine_) return;
    constexpr long kEngine = 2;
    const float seconds = GetExchangeFloat(CDynamicsDetector::kSecondsSinceBlock, 0, kEngine);
    float lamp = 1.0f;
    if (seconds < kMeterTimeoutSeconds) {
        const long position = GetExchangeLong(CDynamicsDetector::kReductionPosition, 0, kEngine);
        meter_->SetLevel(0, static_cast<float>(position - kMeterOffset), true);
        const float activity = GetExchangeFloat(CDynamicsDetector::kLimiterActivity, 0, kEngine);
        lamp = activity > 1.02f ? 3.0f : activity > 1.0001f ? 2.0f : 1.0f;
    }
    SetLimiterLamp(lamp);
}

void CCompressorShell::SetLimiterLamp(float lamp) {
    CCTRLController* controller = GetController(kLimiterActivity);
    // Set at every update as a user change, which the lamp control shows;
    // the controller never marks the setting changed.
    if (controller) controller->SetValue(lamp, kReasonUser, nullptr);
}

// Krumblar's editor: faders for Drive, Resolution and Clip Level, a slider
// for the rate reduction, three buttons for the clip mode and a graph of one
// sine period through the current settings. Mix has no control here.

#include "plugins/distortion-amp/bit_reduction_dsp.h"
#include "plugins/distortion-amp/bit_reduction_shell.h"
#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/editors/graphs/fx_graph_curve.h"
#include "toolkit/images/rgb.h"
#include "toolkit/views/controls/image_view.h"

namespace {

constexpr const char* kBackground = "uv_fx_back_krumblar";
constexpr const char* kModeButtons = "uv_fx_button_04";
constexpr GRGB kTextColour{255, 133, 210, 245};
constexpr float kTextSize = 11.0f;
constexpr long kTextStyle = 4;
constexpr long kToggle = 1;

}  // namespace

void CBitReductionShell::BuildEditor() {
    GView* background = CreateBackground(kBackground, 1, 0, 0);
    GFXCreate factory(this, background, kTextColour, kTextSize, kTextStyle, false, true);
    factory.CreateVerticalFader(kDriveFader, 12, kDrive, 12, 20);
    factory.CreateVerticalFader(kResolutionFader, 10, kResolution, 76, 20);
    factory.CreateHorizontalSlider(kDownsamplingSlider, 9, kDownsampling, 128, 140);
    factory.CreateButton(kClipButton, 0, 282, 54, kModeButtons, 0, kToggle);
    factory.CreateButton(kWrapButton, 0, 282, 84, kModeButtons, 1, kToggle);
    factory.CreateButton(kFoldButton, 0, 282, 114, kModeButtons, 2, kToggle);
    factory.CreateRemoteGroup(kClipModeGroup, kClipMode, {kWrapButton, kFoldButton, kClipButton});
    factory.CreateVerticalFader(kClipLevelFader, 14, kClipLevel, 312, 20);
    RegisterControl(factory.CreateBitReductionGraph(kCurveGraph, 128, 18), kCurveGraph);
}

void CBitReductionShell::EditorOpened() {
    // The graph lives as long as the editor; the shell holds it only while
    // it is shown.
    graph_ = dynamic_cast<GFXGraphCurve*>(GetControl(kCurveGraph));
    curveShown_ = false;
    DrawCurve(CurrentCurveSettings());
}

void CBitReductionShell::EditorClosing() { graph_ = nullptr; }

void CBitReductionShell::EditorIdle() {
    CEditorShellBasis::EditorIdle();
    const TCurveSettings settings = CurrentCurveSettings();
    if (!curveShown_ || !(settings == drawn_)) DrawCurve(settings);
}

CBitReductionShell::TCurveSettings CBitReductionShell::CurrentCurveSettings() {
    return {Value(kDrive), Value(kClipLevel), Value(kClipMode), Value(kResolution), Value(kDownsampling)};
}

void CBitReductionShell::DrawCurve(const TCurveSettings& settings) {
    if (!graph_ || !preview_) return;
    preview_->SetParameters(settings.drive, settings.clip, settings.mode, settings.bits, settings.factor, 1.0f);
    int32_t values[kCurveValues];
    if (preview_->GetCurve(values, kCurveValues) != 0) return;  // the previous curve stays
    for (long i = 0; i < kCurveValues; ++i) curve_[i] = values[i];
    graph_->SetCurve(curve_.data(), kCurveValues, 0);
    graph_->Invalidate();
    drawn_ = settings;
    curveShown_ = true;
}

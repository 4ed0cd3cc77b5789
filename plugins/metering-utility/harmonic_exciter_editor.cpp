// The Brilzo editor: the harmonics knob, the frequency slider, the input
// button, the two colour buttons acting as one menu, and the graph of the
// split's upper part, redrawn on the host's pulse after a change.
//
// The graph is computed from a DSP object of the editor's own, set from the
// controllers, so the main thread never writes to the one the audio thread
// runs.

#include <cmath>

#include "plugin-framework/controller.h"
#include "plugins/metering-utility/harmonic_exciter_shell.h"
#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/editors/graphs/fx_graph_curve.h"
#include "toolkit/views/controls/button.h"
#include "toolkit/views/controls/image_view.h"

namespace {

constexpr GRGB kTextColour{255, 133, 210, 245};
constexpr float kTextSize = 11.0f;
constexpr long kTextStyle = 4;
constexpr const char* kButtonImage = "uv_fx_button_01";
// The graph's frame and scale take two pixels on every side.
constexpr long kGraphMargin = 4;
// 2 pi x 20 Hz: the graph's left edge.
constexpr double kLowestAngle = 125.6637061436;

}  // namespace

void CHarmonicExciterShell::BuildEditor() {
    GView* background = CreateBackground("uv_fx_back_brilzo", 1, 0, 0);
    GFXCreate factory(this, background, kTextColour, kTextSize, kTextStyle, false, true);
    factory.CreateKnob(kHarmonicsKnob, kHarmonicsBox, kHarmonics, 180, 48);
    factory.CreateHorizontalSlider(kFrequencySlider, kFrequencyBox, kFrequency, 12, 146);
    factory.CreateButton(kInputButton, kInput, 178, 6, kButtonImage, 0, GButton::kToggle);
    factory.CreateButton(kColor1Button, 0, 178, 145, kButtonImage, 0, GButton::kToggle);
    factory.CreateButton(kColor2Button, 0, 178, 166, kButtonImage, 1, GButton::kToggle);
    factory.CreateRemoteGroup(kColorGroup, kColor, {kColor1Button, kColor2Button});
    graph_ = factory.CreateHarmonicExciterGraph(kResponseGraph, 8, 37);
}

void CHarmonicExciterShell::EditorOpened() { ControlsUpdated(kFrequency, 0); }

void CHarmonicExciterShell::ControlsUpdated(long index, long) {
    if (index != 0) SetStateFlags(GetStateFlags() | kGraphStale);
}

std::vector<long> CHarmonicExciterShell::ResponseCurve(long width, long height) {
    CHarmonicExciterDSP model(GetSampleRate(), 1, 1);
    float values[kControllerCount] = {};
    for (long i = kFrequency; i < kControllerCount; ++i)
        if (CCTRLController* controller = GetController(i)) values[i] = controller->GetValue();
    model.SetParameters(values[kFrequency], values[kColor], values[kHarmonics], values[kInput]);
    const long n = width - kGraphMargin, h = height - kGraphMargin;
    std::vector<long> curve(static_cast<size_t>(std::max(0L, n)));
    const float perHertz = static_cast<float>(kLowestAngle / GetSampleRate());
    for (long i = 0; i < n; ++i) {
        const float w = static_cast<float>(std::pow(10.0, 3.0 * i / n)) * perHertz;
        const float level = model.GetResponse(std::sin(w), std::cos(w));
        // Far below the split the level is minus infinity: the curve lies
        // on the graph's floor.
        const float pixels = std::isfinite(level) ? std::max(2.0f * level, -1000.0f) : -1000.0f;
        curve[static_cast<size_t>(i)] = 5 - h - static_cast<long>(pixels);
    }
    return curve;
}

void CHarmonicExciterShell::IdleHook() {
    if ((GetStateFlags() & kGraphStale) == 0 || !graph_) return;
    SetStateFlags(GetStateFlags() & ~kGraphStale);
    const auto bounds = graph_->GetBounds();
    const std::vector<long> curve =
        ResponseCurve(static_cast<long>(bounds.Width()), static_cast<long>(bounds.Height()));
    graph_->SetCurve(curve.data(), static_cast<long>(curve.size()), 0);
    graph_->Invalidate();
}

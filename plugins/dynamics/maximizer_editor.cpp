// The Kendrova editor: the input scale, gain and ceiling knobs between the
// input and output meters, each side with its held peak readout and an over
// lamp per channel; a click on a side's display clears its peak and lamps.
// Fed on the host's pulse from the maximizer's peak exchange; main thread
// only.

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "plugins/dynamics/maximizer_shell.h"
#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/editors/meters/level_meter_bar.h"
#include "toolkit/foundation/change_message.h"
#include "toolkit/shape-graph/controls/click_area.h"
#include "toolkit/views/controls/control.h"
#include "toolkit/views/controls/image_view.h"
#include "toolkit/views/controls/value.h"

namespace {

constexpr GRGB kTextColour{255, 133, 210, 245};
constexpr float kTextSize = 11.0f;
constexpr float kReadoutTextSize = 9.0f;
constexpr long kTextStyle = 4;
constexpr float kMeterHeight = 207.0f;
// Readouts show no level this far down.
constexpr float kQuietestReadoutDb = -140.0f;
constexpr long kMaximizer = 2;

}  // namespace

// The exchange id, readout, lamps and meters of one side of the editor.
struct CMaximizerShell::Side {
    bool output;
    long exchange;
    long readout;
    long lamps[2];
};

const CMaximizerShell::Side& CMaximizerShell::InputSide() {
    static const Side side{false, CMaximizerDSP::kInputMeter, kInputReadout, {kInputLamp1, kInputLamp2}};
    return side;
}

const CMaximizerShell::Side& CMaximizerShell::OutputSide() {
    static const Side side{true, CMaximizerDSP::kOutputMeter, kOutputReadout, {kOutputLamp1, kOutputLamp2}};
    return side;
}

float CMaximizerShell::MeterPosition(float decibels) {
    if (decibels <= -60.0f) return 210.0f;
    if (decibels < -40.0f) return -1.6f * decibels + 113.0f;
    if (decibels < -15.0f) return -3.2f * decibels + 49.0f;
    if (decibels < -3.0f) return -5.333f * decibels + 17.0f;
    if (decibels < 0.0f) return -10.667f * decibels + 1.0f;
    return 1.0f;
}

void CMaximizerShell::BuildEditor() {
    GView* background = CreateBackground("uv_fx_back_kendrova", 1, 0, 0);
    GFXCreate factory(this, background, kTextColour, kTextSize, kTextStyle, false, true);
    factory.SetSize(kReadoutTextSize);
    factory.CreateValueLabel(kInputReadout, 0, 23, 49, 52, 11);
    factory.CreateValueLabel(kOutputReadout, 0, 205, 49, 52, 11);
    factory.SetSize(kTextSize);
    factory.CreateCenterKnob2(kInputScaleKnob, kInputScaleBox, kInputScale, 104, 18);
    factory.CreateKnob(kGainKnob, kGainBox, kGain, 104, 117);
    factory.CreateKnob(kCeilingKnob, kCeilingBox, kCeiling, 104, 216);
    // The over lamps light at a full-scale peak and stay lit until cleared.
    factory.CreateToggleImage09(kInputLamp1, 26, 68);
    factory.CreateToggleImage09(kInputLamp2, 54, 68);
    factory.CreateToggleImage09(kOutputLamp1, 208, 68);
    factory.CreateToggleImage09(kOutputLamp2, 236, 68);
    factory.CreateClickArea(kInputClickArea, 20, 25, 77, 75);
    factory.CreateClickArea(kOutputClickArea, 202, 25, 77, 75);
    factory.CreateBarMeter207(kInputMeter1, 30, 81);
    factory.CreateBarMeter207(kInputMeter2, 60, 81);
    factory.CreateBarMeter207(kOutputMeter1, 212, 81);
    factory.CreateBarMeter207(kOutputMeter2, 242, 81);
}

void CMaximizerShell::EditorOpened() {
    // Held only while the editor is shown: no pointer outlives a closed editor.
    for (long i = 0; i < 4; ++i) meters_[i] = dynamic_cast<GLevelMeterBar*>(GetControl(kInputMeter1 + i));
}

void CMaximizerShell::OnControlMessage(GChangeMessage& message) {
    if (message.GetId() == GViewClickArea::kMessagePress) {
        if (message.GetValueId() == kInputClickArea) ClearSide(InputSide());
        if (message.GetValueId() == kOutputClickArea) ClearSide(OutputSide());
    }
    CEditorShellBasis::OnControlMessage(message);
}

void CMaximizerShell::ClearSide(const Side& side) {
    Hold(side.output) = kNoPeak;
    if (GControl* readout = GetControl(side.readout)) {
        if (GRP<GValue> value = readout->GetValueObject(0)) value->SetText("", "");
        readout->Invalidate();
    }
    for (long lamp : side.lamps)
        if (GControl* control = GetControl(lamp)) control->SetValue(0, true, false, false, 0, 0);
}

void CMaximizerShell::UpdateMeters() {
    if (!maximizer_ || std::any_of(meters_.begin(), meters_.end(), [](GLevelMeterBar* m) { return !m; })) return;
    if (!GetExchangeBool(CMaximizerDSP::kNewData, 0, kMaximizer)) return;
    ShowSide(InputSide());
    ShowSide(OutputSide());
}

void CMaximizerShell::ShowSide(const Side& side) {
    // Each read also clears that channel's running peak; a mono shell shows
    // its one channel on both meters.
    float peaks[2];
    peaks[0] = GetExchangeFloat(side.exchange, 0, kMaximizer);
    peaks[1] = GetOutputChannels(0) > 1 ? GetExchangeFloat(side.exchange, 1, kMaximizer) : peaks[0];
    for (long channel = 0; channel < 2; ++channel) {
        const float peak = peaks[channel];
        if (!(peak >= 0.0f)) continue;
        if (peak >= 1.0f)
            if (GControl* lamp = GetControl(side.lamps[channel])) lamp->SetValue(1, true, false, false, 0, 0);
        const float decibels = peak > 0.0f ? 20.0f * std::log10(peak) : -1000.0f;
        // The bar is lit from the bottom up to the scale's position.
        GetMeter(side.output, channel)->SetLevel(0, kMeterHeight - MeterPosition(decibels), true);
    }
    const float peak = std::max(peaks[0], peaks[1]);
    float& hold = Hold(side.output);
    if (!(peak > 0.0f) || peak <= hold) return;
    hold = peak;
    const float decibels = 20.0f * std::log10(peak);
    if (decibels <= kQuietestReadoutDb) return;
    char text[32];
    std::snprintf(text, sizeof text, "%2.1f dB", decibels);
    if (GControl* readout = GetControl(side.readout)) {
        if (GRP<GValue> value = readout->GetValueObject(0)) value->SetText(text, "");
        readout->Invalidate();
    }
}

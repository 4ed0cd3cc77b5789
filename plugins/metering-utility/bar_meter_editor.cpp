// The Pegmora editor: per channel a meter with its peak and RMS bars and a
// readout of the maximum, laid out by channel configuration, and the
// bar-mode field. Fed on the host's pulse from the level meter DSP's
// exchange; main thread only.

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "plugin-framework/controller.h"
#include "plugins/metering-utility/bar_meter_shell.h"
#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/editors/meters/level_meter.h"
#include "toolkit/editors/meters/level_meter_bar.h"
#include "toolkit/images/colour_constants.h"
#include "toolkit/views/controls/image_view.h"
#include "toolkit/views/controls/text_control.h"
#include "toolkit/views/controls/value.h"

namespace {

constexpr float kTextSize = 11.0f;
constexpr long kTextStyle = 4;
// The toolkit's "green", the readouts' colour up to full scale.
constexpr int32_t kReadoutColour = 1;
// Where a bar that is not shown rests.
constexpr float kBarOffDb = -100.0f;
// Horizontal meters show less of the quiet end than vertical ones.
constexpr float kHorizontalFloorDb = -40.0f;
constexpr float kMeterTopDb = 10.0f;
constexpr float kMeterThresholdDb = 0.0f;
constexpr long kDsp = 2;
constexpr long kPeakBar = 0;
constexpr long kRmsBar = 1;

struct Placement {
    long x, y, dx, dy, w, h;
};

}  // namespace

struct CBarMeterShell::Layout {
    long code;
    const char* background;
    long meters;
    Placement meter;
    Placement readout;
    long fieldX, fieldY;
};

const CBarMeterShell::Layout* CBarMeterShell::LayoutFor(long configurationCode) {
    static const Layout layouts[] = {
        {3, "uv_fx_back_pegmora_mono", 1, {37, 25, 0, 33, 207, 12}, {250, 25, 0, 33, 24, 12}, 211, 66},
        {10, "uv_fx_back_pegmora_stereo", 2, {37, 25, 0, 33, 207, 12}, {250, 25, 0, 33, 24, 12}, 211, 88},
        {23, "uv_ruk5_back_pegmora_lcrs", 4, {60, 34, 42, 0, 18, 259}, {51, 17, 42, 0, 38, 12}, 180, 340},
        {17, "uv_ruk5_back_pegmora_quadro", 4, {60, 34, 42, 0, 18, 259}, {51, 17, 42, 0, 38, 12}, 180, 340},
        {29, "uv_ruk5_back_pegmora_51", 6, {55, 34, 28, 0, 14, 259}, {51, 17, 28, 0, 24, 12}, 180, 340},
        {35, "uv_ruk5_back_pegmora_61", 7, {54, 34, 24, 0, 11, 259}, {51, 17, 24, 0, 19, 12}, 180, 340},
        {41, "uv_ruk5_back_pegmora_71sdds", 8, {54, 34, 21, 0, 11, 259}, {51, 17, 21, 0, 17, 12}, 180, 340},
        {47, "uv_ruk5_back_pegmora_71itu", 8, {54, 34, 21, 0, 11, 259}, {51, 17, 21, 0, 17, 12}, 180, 340},
    };
    for (const Layout& layout : layouts)
        if (layout.code == configurationCode) return &layout;
    return nullptr;
}

void CBarMeterShell::BuildEditor() {
    const Layout* layout = LayoutFor(SelectedConfigurationCode());
    if (!layout) return;
    GView* background = CreateBackground(layout->background, 1, 0, 0);
    GFXCreate factory(this, background, GetNamedColour(kReadoutColour), kTextSize, kTextStyle, false, false);
    factory.SetControlOptions(false, false);
    const long count = std::min(layout->meters, Channels());
    for (long i = 0; i < count; ++i) {
        const Placement& m = layout->meter;
        GLevelMeterBar* meter = factory.CreateSurroundMeter(kFirstMeter + i, m.x + m.dx * i, m.y + m.dy * i, m.w, m.h);
        if (m.w > m.h) {
            meter->SetRange(kHorizontalFloorDb, kMeterTopDb);
            meter->SetThreshold(kMeterThresholdDb);
        }
        const Placement& r = layout->readout;
        factory.CreateLabel(kFirstReadout + i, 0, r.x + r.dx * i, r.y + r.dy * i, r.w, r.h, false);
    }
    factory.CreateEditField46(kBarModeField, kBarMode, layout->fieldX, layout->fieldY);
}

void CBarMeterShell::EditorOpened() {
    // Held only while the editor is shown: no pointer outlives a closed editor.
    meters_.fill(nullptr);
    for (long i = 0; i < Channels() && i < kMaxChannels; ++i)
        meters_[i] = dynamic_cast<GLevelMeter*>(GetControl(kFirstMeter + i));
    ApplyBarMode();
}

GLevelMeter* CBarMeterShell::GetMeter(long channel) const {
    return channel >= 0 && channel < kMaxChannels ? meters_[channel] : nullptr;
}

bool CBarMeterShell::AllMetersPresent() const {
    for (long i = 0; i < Channels() && i < kMaxChannels; ++i)
        if (!meters_[i]) return false;
    return Channels() > 0;
}

void CBarMeterShell::ControlsUpdated(long index, long controlId) {
    if (!AllMetersPresent()) return;
    if (index == kBarMode || controlId == kBarModeField) ApplyBarMode();
    if (controlId >= kFirstReadout && controlId < kFirstReadout + Channels()) ClearReadouts();
    if (controlId >= kFirstMeter && controlId < kFirstMeter + Channels()) RestartHolds();
}

void CBarMeterShell::ApplyBarMode() {
    CCTRLController* controller = GetController(kBarMode);
    if (!controller || !AllMetersPresent()) return;
    const long mode = static_cast<long>(controller->GetValue());
    if (mode < kPeak || mode > kPeakAndRms) return;
    const bool peak = mode != kRms;
    const bool rms = mode != kPeak;
    for (long i = 0; i < Channels(); ++i) {
        GLevelMeter& meter = *meters_[i];
        meter.SetLevelVisible(kPeakBar, peak);
        meter.SetHoldActive(kPeakBar, peak);
        meter.SetHold2Active(kPeakBar, peak);
        meter.SetLevelVisible(kRmsBar, rms);
        meter.SetHoldActive(kRmsBar, rms);
        if (!peak) meter.SetLevel(kPeakBar, kBarOffDb, false);
        if (!rms) meter.SetLevel(kRmsBar, kBarOffDb, false);
        meter.Invalidate();
    }
}

void CBarMeterShell::ClearReadouts() {
    for (long i = 0; i < Channels(); ++i) {
        GetExchangeData(CLevelMeterDSP::kClearMaximum, 4, i, kDsp, false);
        if (GControl* readout = GetControl(kFirstReadout + i)) {
            if (GRP<GValue> value = readout->GetValueObject(0)) value->SetText("", "");
            readout->Invalidate();
        }
    }
}

void CBarMeterShell::RestartHolds() {
    for (long i = 0; i < Channels(); ++i) {
        GetExchangeData(CLevelMeterDSP::kRestartHold, 4, i, kDsp, false);
        if (meters_[i]) meters_[i]->Invalidate();
    }
}

std::string CBarMeterShell::ReadoutText(float maximumDb) {
    if (!(maximumDb >= kQuietestReadoutDb)) return "";
    char text[32];
    if (std::fabs(maximumDb) >= 10.0f)
        std::snprintf(text, sizeof text, "%4d", static_cast<int>(maximumDb));
    else
        std::snprintf(text, sizeof text, "%.1f", maximumDb);
    return text;
}

float CBarMeterShell::SecondsSinceLastBlock() {
    return GetExchangeFloat(CLevelMeterDSP::kSecondsSinceBlock, 0, kDsp);
}

void CBarMeterShell::DropBarsWhenAudioStopped() {
    if (GetExchangeBool(CLevelMeterDSP::kNewData, 0, kDsp)) {
        audioRunning_ = true;
        return;
    }
    const double gap = static_cast<double>(SecondsSinceLastBlock()) * GetSampleRate();
    if (!audioRunning_ || !(gap > 2.0 * static_cast<double>(GetMaxBlockSize()))) return;
    // Playback stopped: the bars fall to silence; the readouts keep their maxima.
    audioRunning_ = false;
    GetExchangeData(CLevelMeterDSP::kResetLevels, 4, 0, kDsp, false);
    GetExchangeData(CLevelMeterDSP::kTakeNewData, 4, 0, kDsp, false);
}

void CBarMeterShell::RefreshDisplay() {
    if (!dsp_ || !AllMetersPresent()) return;
    DropBarsWhenAudioStopped();
    if (!GetExchangeBool(CLevelMeterDSP::kNewData, 0, kDsp)) return;
    GetExchangeData(CLevelMeterDSP::kClearNewData, 4, 0, kDsp, false);
    for (long i = 0; i < Channels(); ++i) {
        const long channel = i < static_cast<long>(channelOrder_.size()) ? channelOrder_[i] : i;
        ShowChannel(i, channel);
    }
}

void CBarMeterShell::ShowChannel(long index, long channel) {
    GLevelMeter& meter = *meters_[index];
    if (meter.GetLevelVisible(kPeakBar))
        meter.SetLevel(kPeakBar, GetExchangeFloat(CLevelMeterDSP::kPeak, channel, kDsp), false);
    if (meter.GetLevelVisible(kRmsBar))
        meter.SetLevel(kRmsBar, GetExchangeFloat(CLevelMeterDSP::kLevel, channel, kDsp), false);
    if (auto* readout = dynamic_cast<GTextControl*>(GetControl(kFirstReadout + index))) {
        const float maximum = -GetExchangeFloat(CLevelMeterDSP::kMaximumHeadroom, channel, kDsp);
        const GRGB colour = maximum > meter.GetThreshold() ? meter.GetLevelColor2(kPeakBar) : GetNamedColour(kReadoutColour);
        readout->SetTextColor(colour, 0, 0);
        if (GRP<GValue> value = readout->GetValueObject(0)) value->SetText(ReadoutText(maximum), "");
        readout->Invalidate();
    }
    meter.Invalidate();
}

#include "plugins/delay/dual_delay_shell.h"

#include <algorithm>

#include "plugin-framework/controller.h"
#include "plugin-framework/dependency.h"
#include "plugin-framework/full_wet_mix.h"
#include "plugin-framework/menu_controllers.h"
#include "plugin-framework/numeric_controllers.h"
#include "plugin-framework/shell_constants.h"

namespace {

using P = CDualDelayShell::Parameter;

constexpr double kDefaults[CDualDelayShell::kParameterCount] = {
    0, 30, 30, 120, 125, 40, 40, 10, 10, 5000, 500, 0, 4, 50, 4, 50, 1, 2, 1, 1, 1, 1, 0,
};

CCTRLMenu* InputMenu(const char* name, const char* shortName, CPlugInShell* shell) {
    auto* menu = new CCTRLMenu(name, shortName, "", 5, shell, 0, false);
    menu->SetEntry(0, " OFF  ", 0.0f);
    menu->SetEntry(1, " Left ", 1.0f);
    menu->SetEntry(2, " Right", 2.0f);
    menu->SetEntry(3, " L + R", 3.0f);
    menu->SetEntry(4, " L - R", 4.0f);
    return menu;
}

CCTRLMenu* PhaseMenu(const char* name, const char* shortName, CPlugInShell* shell) {
    auto* menu = new CCTRLMenu(name, shortName, "", 2, shell, 0, false);
    menu->SetEntry(0, "normal", 1.0f);
    menu->SetEntry(1, "inv", -1.0f);
    return menu;
}

}  // namespace

CDualDelayShell::CDualDelayShell() : CEditorShellBasis("Duplenne", "Duplen", nullptr, 0) {
    SetPlugInInfo(kPlugInId, 1, "Delay");
    SetEditorSize(465, 318, kControlCount);
}

CDualDelayShell::~CDualDelayShell() = default;

CPlugInShell* CDualDelayShell::Create(int32_t) { return new CDualDelayShell; }

TConfigurationTable CDualDelayShell::GetConfigurations() { return kConfigurationSetB; }

void CDualDelayShell::MakeControllers() {
    AddController(new CCTRLLinear("Left Mix", "LMix", "%", 0.0f, 100.0f, 100, this, 0, "%f", 0));
    AddController(new CCTRLLinear("Right Mix", "RMix", "%", 0.0f, 100.0f, 100, this, 0, "%f", 0));
    AddController(new CCTRLFloat("Left Delay", "LDelay", "ms", 10.0f, 500.0f, 2000.0f, 49, 124, this, 0, "%f", 0));
    AddController(new CCTRLFloat("Right Delay", "RDelay", "ms", 10.0f, 500.0f, 2000.0f, 49, 124, this, 0, "%f", 0));
    AddController(new CCTRLLinear("Left Feedback", "L FB", "%", 0.0f, 99.0f, 99, this, 0, "%f", 0));
    AddController(new CCTRLLinear("Right Feedback", "R FB", "%", 0.0f, 99.0f, 99, this, 0, "%f", 0));
    AddController(new CCTRLLinear("Crossfeed L->R", "L->R", "%", 0.0f, 99.0f, 99, this, 0, "%f", 0));
    AddController(new CCTRLLinear("Crossfeed R->L", "R->L", "%", 0.0f, 99.0f, 99, this, 0, "%f", 0));
    AddController(new CCTRLLog("Tipsel", "HiCut", "Hz", 20.0f, 20000.0f, 119, this, 0, "%f", -2));
    AddController(new CCTRLLog("Sobrel", "LoCut", "Hz", 20.0f, 20000.0f, 119, this, 0, "%f", -2));
    auto* beatSync = new CCTRLMenu("Beat Sync", "B Sync", "", 2, this, 0, false);
    beatSync->SetEntry(0, "ms", 0.0f);
    beatSync->SetEntry(1, "BPM", 1.0f);
    beatSync->AddStateFlags(kCtrlHidden);
    AddController(beatSync);
    AddController(new CCTRLLog("Left Note", "L Note", "", 2.0f, 16.0f, 3, this, 0, "%f", -2));
    AddController(new CCTRLLinear("Groove Left", "GrLeft", "%", 33.0f, 75.0f, 126, this, 0, "%f", 0));
    AddController(new CCTRLLog("Right Note", "R Note", "", 2.0f, 16.0f, 3, this, 0, "%f", -2));
    AddController(new CCTRLLinear("Groove Right", "GrRight", "%", 33.0f, 75.0f, 126, this, 0, "%f", 0));
    AddController(InputMenu("Left Input", "LeftIn", this));
    AddController(InputMenu("Right Input", "RightIn", this));
    AddController(PhaseMenu("Phase Left FB", "PhLtFB", this));
    AddController(PhaseMenu("Phase Right FB", "PhRtFB", this));
    AddController(PhaseMenu("Phase L->R FB", "PhLRFB", this));
    AddController(PhaseMenu("Phase R->L FB", "PhRLFB", this));
    AddController(new CCTRLMenuOnOff("tempo freeze", "freeze", this, 0));
}

long CDualDelayShell::InitPlugIn() {
    dsp_ = std::make_unique<CDualDelayDSP>(GetEngineSampleRate(),
                                           std::max(1L, GetInputChannels(0)), std::max(1L, GetOutputChannels(0)));
    if (GetTempo() != dsp_->GetTempo()) dsp_->MarkDelaysChanged();
    dsp_->SetTempo(GetTempo() > 0.0f ? GetTempo() : 120.0f);
    MakeControllers();
    IndexControllers();
    AddDependency(new CDEPKeepOrder(this, P::kLowCut, P::kHighCut));
    SetDefaults(kParameterCount, kDefaults);
    ResetParameters(0);
    AllParametersChanged(0);
    return 0;
}

long CDualDelayShell::ProcessBuffers(TBufferList& list) { return dsp_ ? dsp_->ProcessBlock(list) : 0; }

void CDualDelayShell::ResetDSP() {
    if (dsp_) dsp_->Reset();
}

CDataExchange* CDualDelayShell::GetDSPObject() {
    return dsp_ ? static_cast<CDataExchange*>(dsp_.get()) : CPlugInShell::GetDSPObject();
}

void CDualDelayShell::AllParametersChanged(long reason) {
    if (!dsp_) return;
    CPlugInShell::AllParametersChanged(reason);
    tempoFrozen_ = Value(P::kTempoFreeze) == 1.0f;
    const bool beatSync = Value(P::kBeatSync) != 0.0f;
    // In beat-sync mode the delays go as ms x BPM; the DSP divides by its tempo.
    auto noteDelay = [&](long groove, long note) {
        const float value = Value(note);
        return value > 0.0f ? Value(groove) * 4800.0f / value : 0.0f;
    };
    const float left = beatSync ? noteDelay(P::kGrooveLeft, P::kLeftNote) : Value(P::kLeftDelay);
    const float right = beatSync ? noteDelay(P::kGrooveRight, P::kRightNote) : Value(P::kRightDelay);
    dsp_->SetParameters(Value(P::kLeftMix), Value(P::kRightMix), left, right,
                        Value(P::kLeftFeedback) * Value(P::kPhaseLeftFeedback),
                        Value(P::kRightFeedback) * Value(P::kPhaseRightFeedback),
                        Value(P::kCrossLeftToRight) * Value(P::kPhaseLeftToRight),
                        Value(P::kCrossRightToLeft) * Value(P::kPhaseRightToLeft), Value(P::kHighCut),
                        Value(P::kLowCut), beatSync ? 1.0f : 0.0f, Value(P::kLeftInput), Value(P::kRightInput),
                        GetEngineSampleRate());
    // The echoes are a tail, not a delay of the signal.
    SetTailLength(dsp_->GetTail());
}

void CDualDelayShell::TempoChanged(float bpm) {
    // The editor's note-delay texts show the host tempo even while the DSP
    // keeps a frozen one.
    refreshPending_ = true;
    if (!dsp_ || tempoFrozen_) return;
    if (bpm != dsp_->GetTempo()) dsp_->MarkDelaysChanged();
    dsp_->SetTempo(bpm);
}

bool CDualDelayShell::SetSetting(const void* data, long size, long flags) {
    const bool accepted = CEditorShellBasis::SetSetting(data, size, flags);
    // A setting always comes up with its millisecond delays.
    if (accepted && Value(P::kBeatSync) == 1.0f) GetController(P::kBeatSync)->SetValue(0.0f, kReasonUser, nullptr);
    return accepted;
}

// As a send effect the echo plays wet only.
bool CDualDelayShell::ApplyWetOnly() {
    SetMixFullyWet(*this, kLeftMix);
    return SetMixFullyWet(*this, kRightMix);
}

#include "plugins/dynamics/noise_gate_shell.h"

#include <algorithm>

#include "plugin-framework/controller.h"
#include "plugin-framework/menu_controllers.h"
#include "plugin-framework/numeric_controllers.h"
#include "plugin-framework/shell_constants.h"

namespace {

// The value setter's reason for a change the shell itself makes.
constexpr long kReasonFromShell = 3;
// The exchange slot of the shell's DSP object.
constexpr long kDSPExchange = 2;
constexpr float kIdleSeconds = 0.5f;

}  // namespace

CThresholdGateShell::CThresholdGateShell() : CEditorShellBasis("Klosmer", "Klos", nullptr, 0) {
    SetPlugInInfo(kPlugInId, 1, "Dynamics");
}

CThresholdGateShell::~CThresholdGateShell() = default;

CPlugInShell* CThresholdGateShell::Create(int32_t) { return new CThresholdGateShell; }

// Mono or stereo, each with a side chain of its width.
TConfigurationTable CThresholdGateShell::GetConfigurations() { return kConfigurationSetE; }

long CThresholdGateShell::InitPlugIn() {
    SetEditorSize(kEditorWidth, kEditorHeight, kEditorControls);
    gate_ = std::make_unique<CGateDSP>(GetEngineSampleRate(), GetInputChannels(1),
                                       std::max(1L, GetOutputChannels(0)));
    AddController(new CCTRLLinear("Threshold", "Thr", "dB", -100.0f, 0.0f, 100, this, 0, "%f", 0));
    AddController(new CCTRLLinear("Hysteresis", "Hyst", "dB", -20.0f, 0.0f, 40, this, 0, "%f", 0));
    AddController(new CCTRLLinear("Reduction", "Red", "dB", -100.0f, 20.0f, 120, this, 1, "%f", 0));
    AddController(new CCTRLLinear("Attack", "Att", "ms", 0.0f, 100.0f, 100, this, 0, "%f", 0));
    AddController(new CCTRLLinear("Hold", "Hold", "ms", 0.0f, 1000.0f, 100, this, 0, "%f", 0));
    AddController(new CCTRLPoly("Release", "Rel", "ms", 0.0f, 10000.0f, 6, 200, this, 0, "%4.1f", 5, 0.02f));
    AddController(new CCTRLLog("Key Tipsel", "Key Hi", "Hz", 200.0f, 20000.0f, 100, this, 0, "%f", -2));
    AddController(new CCTRLLog("Key Sobrel", "Key Lo", "Hz", 20.0f, 10000.0f, 100, this, 0, "%f", -2));
    auto* lookahead = new CCTRLLinear("Lookahead", "Lookad", "ms", 0.0f, 20.0f, 100, this, 0, "%f", 0);
    lookahead->AddStateFlags(kCtrlQuietHostCode);
    AddController(lookahead);
    AddController(new CCTRLMenuOnOff("Monitor", "Monitr", this, 0));
    auto* lamp = new CCTRLLinear("Limiter Activity", "LmtAct", "", 1.0f, 3.0f, 2, this, 0, "%f", 0);
    // A display value the editor's lamp shows: it never marks the setting changed.
    lamp->AddStateFlags(kCtrlHidden | kCtrlNotModifying);
    AddController(lamp);
    IndexControllers();
    SetDefaults({0.0, -20.0, -3.0, -100.0, 1.0, 0.0, 3.0, 20000.0, 20.0, 0.0, 0.0, kLampIdle});
    ResetParameters(0);
    AllParametersChanged(0);
    return 0;
}

long CThresholdGateShell::ProcessBuffers(TBufferList& list) { return gate_ ? gate_->ProcessBlock(list) : 0; }

void CThresholdGateShell::ResetDSP() {
    if (gate_) gate_->Reset();
}

CDataExchange* CThresholdGateShell::GetDSPObject() {
    return gate_ ? static_cast<CDataExchange*>(gate_.get()) : CPlugInShell::GetDSPObject();
}

long CThresholdGateShell::GetDelaySamples() { return gate_ ? gate_->GetDelaySamples() : 0; }

void CThresholdGateShell::AllParametersChanged(long reason) {
    CPlugInShell::AllParametersChanged(reason);
    if (!gate_) return;
    float v[kParameterCount] = {};
    for (long i = kThreshold; i < kActivity; ++i)
        if (CCTRLController* controller = GetController(i)) v[i] = controller->GetValue();
    gate_->SetParameters(v[kThreshold], v[kHysteresis], v[kReduction], v[kAttack], v[kHold], v[kRelease],
                         v[kKeyHighCut], v[kKeyLowCut], v[kLookahead], v[kMonitor], GetEngineSampleRate());
    SetLatency(gate_->GetDelaySamples());
    SetTailLength(gate_->GetTail());
}

void CThresholdGateShell::UpdateActivityLamp() {
    CCTRLController* lamp = GetController(kActivity);
    if (!lamp || !gate_) return;
    const bool processing = GetExchangeFloat(CGateDSP::kSecondsSinceBlock, 0, kDSPExchange) < kIdleSeconds;
    const bool open = processing && GetExchangeLong(CGateDSP::kOpenState, 0, kDSPExchange) != 0;
    const float shown = open ? kLampOpen : kLampIdle;
    if (lamp->GetValue() != shown) lamp->SetValue(shown, kReasonFromShell, nullptr);
}

#include "plugins/dynamics/simple_gate_shell.h"

#include <algorithm>

#include "plugin-framework/controller.h"
#include "plugin-framework/numeric_controllers.h"
#include "plugin-framework/shell_constants.h"

namespace {

constexpr float kHysteresisDb = -3.0f;
constexpr float kReductionDb = -100.0f;
constexpr float kKeyFiltersOffHighCut = 20000.0f;
constexpr float kKeyFiltersOffLowCut = 20.0f;

}  // namespace

CSimpleGateShell::CSimpleGateShell() : CEditorShellBasis("Blokkan", "Blokkn", nullptr, 0) {
    SetPlugInInfo(kPlugInId, 1, "Dynamics");
}

CSimpleGateShell::~CSimpleGateShell() = default;

CPlugInShell* CSimpleGateShell::Create(int32_t) { return new CSimpleGateShell; }

// Mono or stereo, each with a side chain of its width.
TConfigurationTable CSimpleGateShell::GetConfigurations() { return kConfigurationSetE; }

long CSimpleGateShell::InitPlugIn() {
    SetEditorSize(kEditorWidth, kEditorHeight, kEditorControls);
    gate_ = std::make_unique<CGateDSP>(GetEngineSampleRate(), GetInputChannels(1),
                                       std::max(1L, GetOutputChannels(0)));
    AddController(new CCTRLLinear("Threshold", "Threshold", "dB", -100.0f, 0.0f, 100, this, 0, "%f", 0));
    AddController(new CCTRLLinear("Attack", "Attack", "ms", 0.0f, 100.0f, 100, this, 0, "%f", 0));
    AddController(new CCTRLLinear("Hold", "Hold", "ms", 0.0f, 1000.0f, 100, this, 0, "%f", 0));
    AddController(new CCTRLLinear("Release", "Release", "ms", 0.0f, 300.0f, 100, this, 0, "%f", 0));
    auto* lookahead = new CCTRLLinear("Lookahead", "Lookahead", "ms", 0.0f, 20.0f, 100, this, 0, "%f", 0);
    lookahead->AddStateFlags(kCtrlQuietHostCode);
    AddController(lookahead);
    IndexControllers();
    SetDefaults({0.0, -20.0, 1.0, 0.0, 3.0, 0.0});
    ResetParameters(0);
    AllParametersChanged(0);
    return 0;
}

long CSimpleGateShell::ProcessBuffers(TBufferList& list) { return gate_ ? gate_->ProcessBlock(list) : 0; }

void CSimpleGateShell::ResetDSP() {
    if (gate_) gate_->Reset();
}

CDataExchange* CSimpleGateShell::GetDSPObject() {
    return gate_ ? static_cast<CDataExchange*>(gate_.get()) : CPlugInShell::GetDSPObject();
}

long CSimpleGateShell::GetDelaySamples() { return gate_ ? gate_->GetDelaySamples() : 0; }

void CSimpleGateShell::AllParametersChanged(long reason) {
    CPlugInShell::AllParametersChanged(reason);
    if (!gate_) return;
    float v[kParameterCount] = {};
    for (long i = kThreshold; i < kParameterCount; ++i)
        if (CCTRLController* controller = GetController(i)) v[i] = controller->GetValue();
    gate_->SetParameters(v[kThreshold], kHysteresisDb, kReductionDb, v[kAttack], v[kHold], v[kRelease],
                         kKeyFiltersOffHighCut, kKeyFiltersOffLowCut, v[kLookahead], 0.0f, GetEngineSampleRate());
    SetLatency(gate_->GetDelaySamples());
    SetTailLength(gate_->GetTail());
}

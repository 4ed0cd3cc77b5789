#include "plugins/dynamics/transient_shaper_shell.h"

#include <algorithm>

#include "plugin-framework/controller.h"
#include "plugin-framework/numeric_controllers.h"
#include "plugin-framework/shell_constants.h"

CTransientShaperShell::CTransientShaperShell() : CEditorShellBasis("Contorel", "Contore", nullptr, 0) {
    SetPlugInInfo(kPlugInId, 1, "Dynamics");
}

CTransientShaperShell::~CTransientShaperShell() = default;

CPlugInShell* CTransientShaperShell::Create(int32_t) { return new CTransientShaperShell; }

TConfigurationTable CTransientShaperShell::GetConfigurations() { return kConfigurationSetA; }

long CTransientShaperShell::InitPlugIn() {
    SetEditorSize(kEditorWidth, kEditorHeight, kEditorControls);
    shaper_ = std::make_unique<CTransientShaperDSP>(GetEngineSampleRate(), std::max(1L, GetOutputChannels(0)));
    // Attack time: 0..20 ms over the first 40 steps, 20..200 ms over the rest.
    AddController(new CCTRLFloat("Attack time", "Att", "ms", 0.0f, 20.0f, 200.0f, 40, 100, this, 0, "%f", 0));
    AddController(new CCTRLLinear("Attack Gain", "Att", "%", -100.0f, 100.0f, 100, this, 0, "%f", 0));
    AddController(new CCTRLLog("Release Time", "Rel", "ms", 2.0f, 2000.0f, 119, this, 0, "%f", -2));
    AddController(new CCTRLLinear("Release Gain", "Rel", "%", -100.0f, 100.0f, 100, this, 0, "%f", 0));
    AddController(new CCTRLLinear("Threshold", "Thr.", "dB", -100.0f, 0.0f, 100, this, 0, "%f", 0));
    auto* lookahead = new CCTRLLinear("Lookahead", "LA", "ms", 0.0f, 100.0f, 100, this, 0, "%f", 0);
    lookahead->AddStateFlags(kCtrlQuietHostCode);
    AddController(lookahead);
    AddController(new CCTRLLinear("Out Level", "Out", "dB", -20.0f, 20.0f, 40, this, 1, "%f", 0));
    IndexControllers();
    SetDefaults({0.0, 20.0, 0.0, 200.0, 0.0, -100.0, 1.0, 0.0});
    ResetParameters(0);
    AllParametersChanged(0);
    return 0;
}

long CTransientShaperShell::ProcessBuffers(TBufferList& list) { return shaper_ ? shaper_->ProcessBlock(list) : 0; }

void CTransientShaperShell::ResetDSP() {
    if (shaper_) shaper_->Reset();
}

CDataExchange* CTransientShaperShell::GetDSPObject() {
    return shaper_ ? static_cast<CDataExchange*>(shaper_.get()) : CPlugInShell::GetDSPObject();
}

long CTransientShaperShell::GetDelaySamples() { return shaper_ ? shaper_->GetDelaySamples() : 0; }

void CTransientShaperShell::AllParametersChanged(long reason) {
    CPlugInShell::AllParametersChanged(reason);
    if (!shaper_) return;
    float v[kParameterCount] = {};
    for (long i = kAttackTime; i < kParameterCount; ++i)
        if (CCTRLController* controller = GetController(i)) v[i] = controller->GetValue();
    shaper_->SetParameters(v[kAttackTime], v[kReleaseTime], v[kAttackGain], v[kReleaseGain], v[kThreshold],
                           v[kLookahead], v[kOutLevel], GetEngineSampleRate());
    SetLatency(shaper_->GetDelaySamples());
    SetTailLength(shaper_->GetTail());
}

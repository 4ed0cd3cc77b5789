#include "plugins/dynamics/width_gain_balance_shell.h"

#include "plugin-framework/numeric_controllers.h"
#include "plugin-framework/shell_constants.h"

CWidthGainBalanceShell::CWidthGainBalanceShell() : CEditorShellBasis("Sarvik", "", nullptr, 0) {
    SetPlugInInfo(kPlugInId, 1, "Dynamics");
}

CWidthGainBalanceShell::~CWidthGainBalanceShell() = default;

CPlugInShell* CWidthGainBalanceShell::Create(int32_t) { return new CWidthGainBalanceShell; }

// Stereo in, stereo out: width and balance mean nothing on other layouts.
TConfigurationTable CWidthGainBalanceShell::GetConfigurations() { return kConfigurationSetC; }

long CWidthGainBalanceShell::InitPlugIn() {
    SetEditorSize(kEditorWidth, kEditorHeight, kEditorControls);
    stage_ = std::make_unique<CWidthGainBalance>();
    // Flags 1: positive values show a plus sign.
    AddController(new CCTRLLinear("Stereo width", "Width", "%", -100.0f, 100.0f, 100, this, 1, "%f", 0));
    AddController(new CCTRLLinear("Gain", "Gain", "dB", -96.0f, 6.0f, 102, this, 0, "%f", 0));
    AddController(new CCTRLLinear("Balance", "Bal", "%", -100.0f, 100.0f, 100, this, 1, "%f", 0));
    IndexControllers();
    SetDefaults({0.0, 100.0, 0.0, 0.0});
    ResetParameters(0);
    AllParametersChanged(0);
    return 0;
}

long CWidthGainBalanceShell::ProcessBuffers(TBufferList& list) { return stage_ ? stage_->ProcessBlock(list) : 0; }

CDataExchange* CWidthGainBalanceShell::GetDSPObject() {
    return stage_ ? static_cast<CDataExchange*>(stage_.get()) : CPlugInShell::GetDSPObject();
}

void CWidthGainBalanceShell::AllParametersChanged(long reason) {
    CPlugInShell::AllParametersChanged(reason);
    if (!stage_) return;
    float values[kParameterCount] = {};
    for (long i = kWidth; i < kParameterCount; ++i)
        if (CCTRLController* controller = GetController(i)) values[i] = controller->GetValue();
    stage_->SetParameters(values[kWidth], values[kGain], values[kBalance]);
}

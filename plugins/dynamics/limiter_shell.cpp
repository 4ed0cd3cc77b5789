#include "plugins/dynamics/limiter_shell.h"

#include "plugin-framework/menu_controllers.h"
#include "plugin-framework/numeric_controllers.h"
#include "plugin-framework/shell_constants.h"

CLimiterShell::CLimiterShell() : CEditorShellBasis("Capstrel", "Capst", nullptr, 0) {
    SetPlugInInfo(kPlugInId, 1, "Dynamics");
}

CLimiterShell::~CLimiterShell() = default;

CPlugInShell* CLimiterShell::Create(int32_t) { return new CLimiterShell; }

TConfigurationTable CLimiterShell::GetConfigurations() { return kConfigurationSetG; }

long CLimiterShell::InitPlugIn() {
    SetEditorSize(kEditorWidth, kEditorHeight, kEditorControls);
    limiter_ = std::make_unique<CLookaheadLimiter>(GetEngineSampleRate(),
                                                   GetOutputChannels(0));
    AddController(new CCTRLLinear("Gain", "Gain", "dB", -20.0f, 20.0f, 80, this, 1, "%f", 0));
    auto* lookahead = new CCTRLLinear("Lookahead", "Lookad", "ms", 0.0f, 10.0f, 100, this, 1, "%f", 0);
    lookahead->AddStateFlags(kCtrlQuietHostCode);
    AddController(lookahead);
    AddController(new CCTRLMenuOnOff("Softknee", "Knee", this, 0));
    AddController(new CCTRLLog("Release", "Rel", "ms", 2.0f, 2000.0f, 119, this, 0, "%f", -2));
    AddController(new CCTRLLinear("Output Level", "Level", "dB", -10.0f, 1.0f, 110, this, 1, "%f", 0));
    IndexControllers();
    SetDefaults({0.0, 0.0, 2.0, 1.0, 2.0, 0.0});
    ResetParameters(0);
    // The values the controllers start with, applied before the first block.
    applied_.fill(-1.0e9f);
    AllParametersChanged(0);
    return 0;
}

long CLimiterShell::ProcessBuffers(TBufferList& list) { return limiter_ ? limiter_->ProcessBlock(list) : 0; }

void CLimiterShell::ResetDSP() {
    if (limiter_) limiter_->Reset();
}

CDataExchange* CLimiterShell::GetDSPObject() {
    return limiter_ ? static_cast<CDataExchange*>(limiter_.get()) : CPlugInShell::GetDSPObject();
}

long CLimiterShell::GetDelaySamples() { return limiter_ ? limiter_->GetDelaySamples() : 0; }

void CLimiterShell::AllParametersChanged(long reason) {
    if (!limiter_) return;
    CPlugInShell::AllParametersChanged(reason);
    bool changed = false;
    for (long i = kGain; i < kParameterCount; ++i) {
        CCTRLController* controller = GetController(i);
        const float value = controller ? controller->GetValue() : 0.0f;
        if (value != applied_[i]) changed = true;
        applied_[i] = value;
    }
    if (changed)
        limiter_->SetParameters(applied_[kGain], applied_[kLookahead], applied_[kSoftKnee], applied_[kRelease],
                                applied_[kOutputLevel]);
    // The latency is the ring's real delay: one frame even at lookahead 0.
    SetLatency(limiter_->GetDelaySamples());
    SetTailLength(limiter_->GetTail());
}

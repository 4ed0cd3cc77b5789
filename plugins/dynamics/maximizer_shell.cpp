#include "plugins/dynamics/maximizer_shell.h"

#include "plugin-framework/menu_controllers.h"
#include "plugin-framework/numeric_controllers.h"
#include "plugin-framework/shell_constants.h"

namespace {

// Performance change reason of the mode controller.
constexpr unsigned long kPerformanceModeChanged = 8;

template <typename T>
T* Deferred(T* controller, uint32_t flags) {
    controller->AddStateFlags(flags);
    controller->SetDeferredUpdate(true);
    return controller;
}

}  // namespace

CMaximizerShell::CMaximizerShell() : CEditorShellBasis("Kendrova", "Kendrov", nullptr, 0) {
    SetPlugInInfo(kPlugInId, 1, "Dynamics");
}

CMaximizerShell::~CMaximizerShell() = default;

CPlugInShell* CMaximizerShell::Create(int32_t) { return new CMaximizerShell; }

TConfigurationTable CMaximizerShell::GetConfigurations() { return kConfigurationSetA; }

long CMaximizerShell::InitPlugIn() {
    if (GetInputChannels(0) != GetOutputChannels(0)) return -1002;
    SetEditorSize(kEditorWidth, kEditorHeight, kEditorControls);
    const float rate = GetEngineSampleRate();
    maximizer_ = std::make_unique<CMaximizerDSP>(rate, GetOutputChannels(0), GetMaxBlockSize());
    AddController(new CCTRLLinear("Input Scale", "Input", "dB", -10.0f, 10.0f, 100, this, 1, "%f", 0));
    AddController(new CCTRLLinear("Gain", "Gain", "dB", 0.0f, 12.0f, 120, this, 1, "%f", 0));
    AddController(new CCTRLLinear("Out Ceiling", "Ceilng", "dB", -2.0f, 0.0f, 20, this, 0, "%f", 0));
    auto* mode = Deferred(new CCTRLMenu("Mode", "Mode", "", 2, this, 0, false), kCtrlPlugInMark);
    mode->SetEntry(0, "OptFit", 0.0f);
    mode->SetEntry(1, "NoOver", 1.0f);
    AddController(mode);
    AddController(Deferred(new CCTRLLinear("Lookahead", "Lookahead", "ms", 20.0f, 200.0f, 180, this, 0, "%f", 0),
                           kCtrlPlugInMark | kCtrlQuietHostCode));
    AddController(Deferred(new CCTRLMenuOnOff("Remove DC", "Rem DC", this, 0), kCtrlPlugInMark));
    IndexControllers();
    SetDefaults({0.0, 0.0, 3.0, 0.0, 1.0, 50.0, 1.0});
    ResetParameters(0);
    AllParametersChanged(0);
    ParameterChanged(kRemoveDC);
    return 0;
}

long CMaximizerShell::ProcessBuffers(TBufferList& list) {
    return maximizer_ ? maximizer_->ProcessBlock(list) : 0;
}

void CMaximizerShell::ResetDSP() {
    if (maximizer_) maximizer_->RequestReset();
}

CDataExchange* CMaximizerShell::GetDSPObject() {
    return maximizer_ ? static_cast<CDataExchange*>(maximizer_.get()) : CPlugInShell::GetDSPObject();
}

long CMaximizerShell::GetDelaySamples() { return maximizer_ ? maximizer_->GetLookahead() : 0; }

float CMaximizerShell::GetPerformance() {
    // NoOver divides per sample; OptFit only per excursion.
    return static_cast<float>(GetOutputChannels(0)) + (appliedMode_ != 0.0f ? 1.0f : 0.0f);
}

void CMaximizerShell::AllParametersChanged(long reason) {
    if (!maximizer_) return;
    CPlugInShell::AllParametersChanged(reason);
    float values[kParameterCount] = {};
    for (long i = kInputScale; i < kParameterCount; ++i) {
        CCTRLController* controller = GetController(i);
        values[i] = controller ? controller->GetValue() : 0.0f;
    }
    maximizer_->SetParameters(values[kInputScale], values[kGain], values[kCeiling], values[kMode],
                              values[kLookahead], GetEngineSampleRate());
    if (values[kMode] != appliedMode_) {
        appliedMode_ = values[kMode];
        PerformanceChanged(kPerformanceModeChanged);
    }
    // The ring still holds a lookahead of sound when the input stops.
    SetLatency(maximizer_->GetLookahead());
    SetTailLength(maximizer_->GetLookahead());
}

void CMaximizerShell::ParameterChanged(long index) {
    if (!maximizer_) return;
    if (index == kMode || index == kLookahead) {
        // A lone deferred change arrives here only: apply it in full.
        AllParametersChanged(0);
    } else if (index == kRemoveDC) {
        CCTRLController* controller = GetController(kRemoveDC);
        const bool on = controller && controller->GetValue() == 1.0f;
        maximizer_->SetRemoveDC(on);
        // Switching starts the rings, meters and filter over; a pass that
        // merely lists the controller changes nothing.
        if (on != appliedRemoveDC_) maximizer_->RequestReset();
        appliedRemoveDC_ = on;
    }
}

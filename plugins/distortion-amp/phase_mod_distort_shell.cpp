#include "plugins/distortion-amp/phase_mod_distort_shell.h"

#include <algorithm>

#include "plugin-framework/controller.h"
#include "plugin-framework/menu_controllers.h"
#include "plugin-framework/numeric_controllers.h"
#include "plugin-framework/shell_constants.h"

namespace {

constexpr long kUnequalChannels = -1002;
constexpr unsigned long kInfoFlags = 0x20001;

// The stage's parameter number of each controller, by controller index.
constexpr long kStageParameter[CPhaseModDistortShell::kParameterCount] = {
    -1,
    CPhaseModDistortDSP::kMix,
    CPhaseModDistortDSP::kIntensity,
    CPhaseModDistortDSP::kMaxModulation,
    CPhaseModDistortDSP::kCutoff,
    CPhaseModDistortDSP::kResonance,
    CPhaseModDistortDSP::kMonitor,
    CPhaseModDistortDSP::kPhaseReverse,
};

}  // namespace

CPhaseModDistortShell::CPhaseModDistortShell() : CEditorShellBasis("Knickel", "Knickl", nullptr, 0) {
    SetPlugInInfo(kPlugInId, kInfoFlags, "Distortion");
}

CPhaseModDistortShell::~CPhaseModDistortShell() = default;

CPlugInShell* CPhaseModDistortShell::Create(int32_t) { return new CPhaseModDistortShell; }

TConfigurationTable CPhaseModDistortShell::GetConfigurations() { return kConfigurationSetA; }

long CPhaseModDistortShell::InitPlugIn() {
    const long channels = GetOutputChannels(0);
    if (GetInputChannels(0) != channels) return kUnequalChannels;
    SetEditorSize(280, 274, 19);
    dsp_ = std::make_unique<CPhaseModDistortDSP>(GetEngineSampleRate(), channels, GetMaxBlockSize());
    AddController(new CCTRLLinear("Mix", "Mix", "%", 0.0f, 100.0f, 100, this, 0, "%f", 0));
    AddController(new CCTRLLinear("Intensity", "Int.", "%", 0.0f, 100.0f, 100, this, 0, "%f", 0));
    AddController(new CCTRLPoly("Max. Modulation", "Max", "%", 0.0f, 100.0f, 2, 100, this, 0, "%f", 3, 0.0f));
    AddController(new CCTRLLog("Cutoff", "Cutoff", "Hz", 20.0f, 20000.0f, 119, this, 0, "%f", -2));
    AddController(new CCTRLLinear("Resonance", "Reso", "%", 0.0f, 100.0f, 100, this, 0, "%f", 0));
    AddController(new CCTRLMenuOnOff("Monitor", "Monitr", this, 0));
    AddController(new CCTRLMenuOnOff("Phase Reverse", "Ph Rev", this, kCtrlPlugInMark));
    IndexControllers();
    SetDefaults({0.0, 100.0, 50.0, 10.0, 4000.0, 0.0, 0.0, 0.0});
    ResetParameters(0);
    return 0;
}

long CPhaseModDistortShell::ProcessBuffers(TBufferList& list) { return dsp_ ? dsp_->ProcessBlock(list) : 0; }

void CPhaseModDistortShell::ResetDSP() {
    if (dsp_) dsp_->Reset();
}

CDataExchange* CPhaseModDistortShell::GetDSPObject() {
    return dsp_ ? static_cast<CDataExchange*>(static_cast<CDSPObject*>(dsp_.get())) : CPlugInShell::GetDSPObject();
}

// A controller change arrives here on the thread that made it, often not the
// audio thread: only the shell's own latency bookkeeping happens now, and
// the stage takes every value at the start of the next block
// (AllParametersChanged), so that the audio thread never sees a half-made
// filter update.
void CPhaseModDistortShell::ParameterChanged(long index) {
    if (!dsp_ || index < kMix || index >= kParameterCount) return;
    const float maxModulation = std::clamp(Value(kMaxModulation), 0.0f, 100.0f);
    centreDelay_ = static_cast<long>(CPhaseModDistortDSP::CentreDelayFor(dsp_->GetRingLength(), maxModulation));
    // What the engine compensates is the time an input sample takes to reach
    // the output: the dry path's trunc(g) + 1 samples, about where the
    // modulated path is centred.
    SetLatency(centreDelay_ + 1);
}

void CPhaseModDistortShell::AllParametersChanged(long reason) {
    if (!dsp_) return;
    CPlugInShell::AllParametersChanged(reason);
    for (long index = kMix; index < kParameterCount; ++index) dsp_->SetParameter(Value(index), kStageParameter[index]);
}

#include "plugins/metering-utility/noise_reduction_shell.h"

#include <new>

#include "dsp/noise_reduction_dsp.h"
#include "plugin-framework/numeric_controllers.h"
#include "plugin-framework/shell_constants.h"
#include "toolkit/foundation/exceptions.h"

namespace {

// Shown with their unit; no unit for the two plain numbers.
constexpr unsigned char kWithUnit = 1, kPlain = 0;
constexpr long kSteps = 100;

}  // namespace

CNoiseReductionShell::CNoiseReductionShell() : CEditorShellBasis("Clarvik", nullptr, nullptr, 0) {
    SetPlugInInfo(kPlugInId, kInfoFlags, "Specialized");
}

CNoiseReductionShell::~CNoiseReductionShell() = default;

CPlugInShell* CNoiseReductionShell::Create(int32_t) { return new (std::nothrow) CNoiseReductionShell; }

TConfigurationTable CNoiseReductionShell::GetConfigurations() { return kConfigurationSetA; }

long CNoiseReductionShell::InitPlugIn() {
    SetEditorSize(kEditorWidth, kEditorHeight, kControlIds);
    const long channels = GetInputChannels(0);
    if (channels != GetOutputChannels(0)) return kDifferentChannelCounts;
    const float rate = GetEngineSampleRate();
    dsp_.reset(GCheckAlloc(new (std::nothrow) CNoiseReductionDSP(rate, channels)));

    AddController(new (std::nothrow) CCTRLLinear("Threshold", "Thrshd", "dB", -100.0f, 0.0f, kSteps, this, kWithUnit, "%f", 0));
    AddController(new (std::nothrow) CCTRLLinear("Reduce", "Reduce", "dB", -100.0f, 0.0f, kSteps, this, kWithUnit, "%f", 0));
    AddController(new (std::nothrow) CCTRLLinear("Noise Type", "Type", "", -1.0f, 1.0f, kSteps, this, kPlain, "%f", 0));
    AddController(new (std::nothrow) CCTRLLinear("Freq. Smoothing", "FrSmth", "Hz", 0.0f, 1000.0f, kSteps, this, kPlain, "%f", 0));
    AddController(new (std::nothrow) CCTRLLinear("Time Smoothing", "TmSmth", "ms", 0.0f, 1000.0f, kSteps, this, kPlain, "%f", 0));
    AddController(new (std::nothrow) CCTRLLog("Transition", "Trans.", "", 0.1f, 100.0f, kSteps, this, kPlain, "%f", -2));
    IndexControllers();
    SetDefaults({0.0, -60.0, -100.0, 0.0, 0.0, 0.0, 1.0});
    ResetParameters(0);
    // Every sample leaves one frame late, whatever the settings.
    SetLatency(CNoiseReductionDSP::kDelayFrames);
    return 0;
}

long CNoiseReductionShell::ProcessBuffers(TBufferList& list) { return dsp_ ? dsp_->ProcessBlock(list) : 0; }

void CNoiseReductionShell::ResetDSP() {
    if (dsp_) dsp_->Reset();
}

CDataExchange* CNoiseReductionShell::GetDSPObject() {
    return dsp_ ? static_cast<CDataExchange*>(dsp_.get()) : CPlugInShell::GetDSPObject();
}

long CNoiseReductionShell::GetDelaySamples() { return CNoiseReductionDSP::kDelayFrames; }

float CNoiseReductionShell::GetPerformance() { return 6.0f * float(GetOutputChannels(0)) + 2.0f; }

void CNoiseReductionShell::AllParametersChanged(long reason) {
    CEditorShellBasis::AllParametersChanged(reason);
    if (!dsp_) return;
    // The DSP holds out-of-range values in range itself; its answer needs no action here.
    dsp_->SetParameters(Value(kThreshold), Value(kReduce), Value(kNoiseType), Value(kFrequencySmoothing),
                        Value(kTimeSmoothing), Value(kTransition));
    // The delay is the latency; what the frames still hold when the input
    // stops is the tail.
    SetTailLength(dsp_->GetLatency());
}

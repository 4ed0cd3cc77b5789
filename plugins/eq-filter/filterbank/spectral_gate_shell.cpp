#include "plugins/eq-filter/filterbank/spectral_gate_shell.h"

#include <new>

#include "plugin-framework/controller.h"
#include "plugin-framework/numeric_controllers.h"
#include "plugin-framework/shell_constants.h"
#include "plugins/eq-filter/channel-eq/spectral_gate_dsp.h"
#include "toolkit/foundation/exceptions.h"

namespace {

constexpr unsigned long kInfoFlags = 0x20001;
// Bit 3 of a controller's flags: the parameter has steps the host can set.
constexpr uint32_t kBlankClearedFlag = 0x8;

CCTRLController* Level(const char* name, const char* shortName, CPlugInShell* shell) {
    return new (std::nothrow)
        CCTRLFloat(name, shortName, "dB", -100.0f, -20.0f, 20.0f, 40, 120, shell, 1, "%f", 0);
}

CCTRLController* Modulation(const char* name, const char* shortName, CPlugInShell* shell) {
    return new (std::nothrow) CCTRLFloat(name, shortName, "%", 0.0f, 10.0f, 100.0f, 50, 95, shell, 0, "%f", 0);
}

}  // namespace

CFreqBandGateShell::CFreqBandGateShell() : CEditorShellBasis("Prismak", "Prismk", nullptr, 0) {
    SetPlugInInfo(kPlugInId, kInfoFlags, "Filter");
}

CFreqBandGateShell::~CFreqBandGateShell() = default;

CPlugInShell* CFreqBandGateShell::Create(int32_t) { return new (std::nothrow) CFreqBandGateShell; }

TConfigurationTable CFreqBandGateShell::GetConfigurations() { return kConfigurationSetA; }

long CFreqBandGateShell::InitPlugIn() {
    SetEditorSize(kEditorWidth, kEditorHeight, kControlIds);
    const float rate = GetEngineSampleRate();
    processor_.reset(GCheckAlloc(new (std::nothrow) CSpectralGateDSP(
        rate, GetInputChannels(0), GetOutputChannels(0), this, GetMaxBlockSize())));

    AddController(new (std::nothrow) CCTRLLinear("Threshold", "Thrshd", "dB", -100.0f, 0.0f, 100, this, 1, "%f", 0));
    auto* blank = GCheckAlloc(new (std::nothrow) CCTRLController("Blank", this));
    blank->ClearStateFlags(kBlankClearedFlag);
    AddController(blank);
    AddController(Level("Sub Energy", "SubEgy", this));
    AddController(Level("Super Energy", "SupEgy", this));
    AddController(new (std::nothrow) CCTRLLinear("Speed", "Speed", "Hz", 0.1f, 2.0f, 119, this, 0, "%f", 0));
    AddController(new (std::nothrow) CCTRLLog("Centerfrequency", "Center", "Hz", 20.0f, 20000.0f, 119, this, 0, "%f", -2));
    AddController(new (std::nothrow) CCTRLLog("Bandwidth", "BW", "Hz", 20.0f, 20000.0f, 119, this, 0, "%f", -2));
    AddController(Modulation("CF-Modulation", "CF-Mod", this));
    AddController(Modulation("BW-Modulation", "BW-Mod", this));
    AddController(Level("Low Level", "LF Lvl", this));
    AddController(Level("High Level", "HF Lvl", this));
    AddController(new (std::nothrow) CCTRLLinear("Gain", "Gain", "dB", -20.0f, 20.0f, 40, this, 1, "%f", 0));
    // Every frame leaves the processor one frame late, whatever the values.
    SetLatency(kLatency);
    IndexControllers();
    SetDefaults({0.0, -30.0, 0.0, -20.0, 0.0, 0.5, 1000.0, 20000.0, 0.0, 0.0, -100.0, -100.0, 0.0});
    ResetParameters(0);
    AllParametersChanged(0);
    return 0;
}

long CFreqBandGateShell::ProcessBuffers(TBufferList& list) {
    return processor_ ? processor_->ProcessBlock(list) : 0;
}

void CFreqBandGateShell::ResetDSP() {
    if (processor_) processor_->Reset();
}

CDataExchange* CFreqBandGateShell::GetDSPObject() {
    return processor_ ? static_cast<CDataExchange*>(processor_.get()) : CPlugInShell::GetDSPObject();
}

float CFreqBandGateShell::GetPerformance() { return static_cast<float>(GetOutputChannels(0)); }

void CFreqBandGateShell::AllParametersChanged(long reason) {
    CEditorShellBasis::AllParametersChanged(reason);
    if (!processor_) return;
    const float rate = GetEngineSampleRate();
    // Centre and width reach the processor as percentages of the rate. The
    // processor holds out-of-range values in range itself.
    processor_->SetParameters(Value(kThreshold), Value(kSubEnergy), Value(kSuperEnergy), Value(kSpeed),
                              Value(kCentre) / rate * 100.0f, Value(kCentreModulation),
                              Value(kBandwidth) / rate * 100.0f, Value(kBandwidthModulation), Value(kLowLevel),
                              Value(kHighLevel), Value(kGain), rate);
    // The frames still in the overlap-add ring after the input stops.
    SetTailLength(processor_->GetTailLength());
}

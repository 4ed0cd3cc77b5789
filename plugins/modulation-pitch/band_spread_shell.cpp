#include "plugins/modulation-pitch/band_spread_shell.h"

#include <new>

#include "plugin-framework/controller.h"
#include "plugin-framework/dependency.h"
#include "plugin-framework/numeric_controllers.h"
#include "plugin-framework/shell_constants.h"
#include "plugins/modulation-pitch/refused_layout.h"

CBandSpreadShell::CBandSpreadShell() : CEditorShellBasis("Breitan", "Breitn", nullptr, 0) {
    SetPlugInInfo(kPlugInId, 0x20001, "Imaging");
}

CBandSpreadShell::~CBandSpreadShell() { ClearDependencies(); }

CPlugInShell* CBandSpreadShell::Create(int32_t) { return new CBandSpreadShell; }

TConfigurationTable CBandSpreadShell::GetConfigurations() { return kConfigurationSetD; }

long CBandSpreadShell::InitPlugIn() {
    SetEditorSize(500, 219, 17);
    const float rate = GetEngineSampleRate();
    try {
        dsp_ = std::make_unique<CBandSpreadDSP>(rate, GetInputChannels(0), GetOutputChannels(0));
    } catch (const std::bad_alloc&) {
        dsp_.reset();
        return kRefusedLayout;
    }
    AddController(new CCTRLLog("Lower Frequency", "LowFrq", "Hz", 20.0f, 20000.0f, 100, this, 0, "%f", -2));
    AddController(new CCTRLLog("Upper Frequency", "UpFreq", "Hz", 20.0f, 20000.0f, 100, this, 0, "%f", -2));
    AddController(new CCTRLLinear("Order", "Order", "", 2.0f, 12.0f, 10, this, 0, "%f", 0));
    AddController(new CCTRLLinear("Lower Intensity", "LowInt", "%", -100.0f, 100.0f, 100, this, 0, "%f", 0));
    AddController(new CCTRLLinear("Upper Intensity", "UppInt", "%", -100.0f, 100.0f, 100, this, 0, "%f", 0));
    IndexControllers();
    AddDependency(new CDEPKeepOrder(this, kLowerFrequency, kUpperFrequency));
    SetDefaults({0.0, 200.0, 2000.0, 8.0, 100.0, 100.0});
    ResetParameters(0);
    AllParametersChanged(0);
    dsp_->Reset();
    return 0;
}

// The bands' ring-out is a tail, not a delay of the signal: it is reported
// as such and the latency stays 0.
void CBandSpreadShell::AllParametersChanged(long reason) {
    if (!dsp_) return;
    CPlugInShell::AllParametersChanged(reason);
    dsp_->SetBands(Value(kLowerFrequency), Value(kUpperFrequency), Value(kOrder), Value(kLowerIntensity),
                   Value(kUpperIntensity));
    SetTailLength(dsp_->GetTail());
}

long CBandSpreadShell::ProcessBuffers(TBufferList& list) { return dsp_ ? dsp_->ProcessBlock(list) : 0; }

void CBandSpreadShell::ResetDSP() {
    if (dsp_) dsp_->Reset();
}

CDataExchange* CBandSpreadShell::GetDSPObject() {
    return dsp_ ? static_cast<CDataExchange*>(dsp_.get()) : CPlugInShell::GetDSPObject();
}

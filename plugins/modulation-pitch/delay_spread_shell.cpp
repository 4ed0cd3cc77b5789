#include "plugins/modulation-pitch/delay_spread_shell.h"

#include <cstdio>
#include <new>

#include "plugin-framework/controller.h"
#include "plugin-framework/menu_controllers.h"
#include "plugin-framework/numeric_controllers.h"
#include "plugin-framework/shell_constants.h"
#include "plugin-framework/full_wet_mix.h"
#include "plugins/modulation-pitch/refused_layout.h"

CDelaySpreadShell::CDelaySpreadShell() : CEditorShellBasis("Lateska", nullptr, nullptr, 0) {
    SetPlugInInfo(kPlugInId, 1, "Modulation");
}

CDelaySpreadShell::~CDelaySpreadShell() = default;

CPlugInShell* CDelaySpreadShell::Create(int32_t) { return new CDelaySpreadShell; }

TConfigurationTable CDelaySpreadShell::GetConfigurations() { return kConfigurationSetB; }

float CDelaySpreadShell::SpeedOfEntry(long entry) {
    const double distance = 200.0 - static_cast<double>(entry);
    return static_cast<float>(10000.0 / (distance * distance));
}

long CDelaySpreadShell::InitPlugIn() {
    SetEditorSize(298, 178, 15);
    const float rate = GetEngineSampleRate();
    try {
        dsp_ = std::make_unique<CDelaySpreadDSP>(rate, GetInputChannels(0), GetOutputChannels(0));
    } catch (const std::bad_alloc&) {
        dsp_.reset();
        return kRefusedLayout;
    }
    AddController(new CCTRLLinear("LFO Intensity", "LFOInt", " %", 0.0f, 100.0f, 100, this, 0, "%f", 0));
    auto* speed = new CCTRLMenu("LFO Speed", "LfoSpd", " Hz", kSpeedEntries, this, 0, true);
    for (long i = 0; i < kSpeedEntries; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "%2.3f", SpeedOfEntry(i));
        speed->SetEntry(i, name, SpeedOfEntry(i));
    }
    AddController(speed);
    AddController(new CCTRLLinear("Channel Delay", "ChaDel", " sam", 0.0f, 250.0f, 250, this, 0, "%f", 0));
    AddController(new CCTRLLinear("Mix", "Mix", " %", 0.0f, 100.0f, 100, this, 0, "%f", 0));
    IndexControllers();
    SetTailLength(dsp_->GetTailLength());
    SetDefaults({0.0, 20.0, SpeedOfEntry(100), 0.0, 100.0});
    ResetParameters(0);
    AllParametersChanged(0);
    dsp_->Reset();
    return 0;
}

// Every change reaches the DSP here, at the start of the next block on the
// audio thread, never while a block runs.
void CDelaySpreadShell::AllParametersChanged(long reason) {
    if (!dsp_) return;
    CPlugInShell::AllParametersChanged(reason);
    for (long index = kIntensity; index < kParameterCount; ++index)
        dsp_->SetParameter(static_cast<unsigned long>(index), Value(index));
}

long CDelaySpreadShell::ProcessBuffers(TBufferList& list) { return dsp_ ? dsp_->ProcessBlock(list) : 0; }

void CDelaySpreadShell::ResetDSP() {
    if (dsp_) dsp_->Reset();
}

CDataExchange* CDelaySpreadShell::GetDSPObject() {
    return dsp_ ? static_cast<CDataExchange*>(dsp_.get()) : CPlugInShell::GetDSPObject();
}

bool CDelaySpreadShell::ApplyWetOnly() { return SetMixFullyWet(*this, kMix); }

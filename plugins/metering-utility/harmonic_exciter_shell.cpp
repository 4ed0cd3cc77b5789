#include "plugins/metering-utility/harmonic_exciter_shell.h"

#include "plugin-framework/menu_controllers.h"
#include "plugin-framework/numeric_controllers.h"
#include "plugin-framework/shell_constants.h"

// Info flags: an editor of its own (1) and 0x20000.
CHarmonicExciterShell::CHarmonicExciterShell() : CEditorShellBasis("Brilzo", "", nullptr, 0) {
    SetPlugInInfo(kPlugInId, 0x20001, "Specialized");
}

CHarmonicExciterShell::~CHarmonicExciterShell() = default;

CPlugInShell* CHarmonicExciterShell::Create(int32_t) { return new CHarmonicExciterShell; }

// Mono to mono, stereo to stereo.
TConfigurationTable CHarmonicExciterShell::GetConfigurations() { return kConfigurationSetA; }

// The eightfold oversampled path costs per channel.
float CHarmonicExciterShell::GetPerformance() { return 4.0f * static_cast<float>(GetOutputChannels(0)); }

long CHarmonicExciterShell::InitPlugIn() {
    SetEditorSize(kEditorWidth, kEditorHeight, kEditorControls);
    dsp_ = std::make_unique<CHarmonicExciterDSP>(GetSampleRate(), GetInputChannels(0), GetOutputChannels(0));
    AddController(new CCTRLLog("Frequency", "Freq.", "Hz", 20.0f, 20000.0f, 119, this, 0, "%f", -2));
    auto* color = new CCTRLMenu("Color", "Color", "", 2, this, 0, false);
    color->SetEntry(0, "Color1", nullptr, 0.0f);
    color->SetEntry(1, "Color2", nullptr, 1.0f);
    AddController(color);
    AddController(new CCTRLPoly("Harmonics", "Harm", "%", 0.0f, 200.0f, 2, 100, this, 1, "%f", 3, 0.0f));
    AddController(new CCTRLMenuOnOff("Input", "Input", this, 0));
    IndexControllers();
    SetDefaults({0.0, 1000.0, 0.0, 20.0, 1.0});
    ResetParameters(0);
    AllParametersChanged(0);
    return 0;
}

long CHarmonicExciterShell::ProcessBuffers(TBufferList& list) { return dsp_ ? dsp_->ProcessBlock(list) : 0; }

void CHarmonicExciterShell::ResetDSP() {
    if (dsp_) dsp_->Reset();
}

CDataExchange* CHarmonicExciterShell::GetDSPObject() {
    return dsp_ ? static_cast<CDataExchange*>(dsp_.get()) : CPlugInShell::GetDSPObject();
}

void CHarmonicExciterShell::AllParametersChanged(long reason) {
    CPlugInShell::AllParametersChanged(reason);
    if (!dsp_) return;
    float values[kControllerCount] = {};
    for (long i = kFrequency; i < kControllerCount; ++i)
        if (CCTRLController* controller = GetController(i)) values[i] = controller->GetValue();
    lastStatus_ = dsp_->SetParameters(values[kFrequency], values[kColor], values[kHarmonics], values[kInput]);
}

#include "plugins/modulation-pitch/organ_vibrato_shell.h"

#include "plugin-framework/controller.h"
#include "plugin-framework/menu_controllers.h"
#include "plugin-framework/numeric_controllers.h"
#include "plugin-framework/shell_constants.h"
#include "plugins/modulation-pitch/refused_layout.h"

COrganVibratoShell::COrganVibratoShell() : CEditorShellBasis("Wavrelos", "Wavrel", nullptr, 0) {
    SetPlugInInfo(kPlugInId, 1, "Modulation");
    SetEditorSize(270, 135, 12);
}

COrganVibratoShell::~COrganVibratoShell() { ClearDependencies(); }

CPlugInShell* COrganVibratoShell::Create(int32_t) { return new COrganVibratoShell; }

TConfigurationTable COrganVibratoShell::GetConfigurations() { return kConfigurationSetB; }

CCTRLController* COrganVibratoShell::GetController(long index) {
    if (index <= 0 || index >= kControllerCount) return nullptr;
    return controllers_[index].get();
}

void COrganVibratoShell::Put(long index, CCTRLController* controller) {
    controllers_[index].reset(controller);
    controller->SetIndex(index);
}

long COrganVibratoShell::InitPlugIn() {
    const long outputs = GetOutputChannels(0);
    try {
        dsp_ = std::make_unique<COrganVibratoDSP>(GetEngineSampleRate(),
                                                  GetInputChannels(0), outputs, GetMaxBlockSize());
    } catch (const std::bad_alloc&) {
        dsp_.reset();
        return kRefusedLayout;
    }
    auto* mode = new CCTRLMenu("Vibrato", "Vib", "", 7, this, 0, false);
    const char* modes[] = {"C0", "V1", "C1", "V2", "C2", "V3", "C3"};
    for (long i = 0; i < 7; ++i) mode->SetEntry(i, modes[i], static_cast<float>(i));
    Put(kMode, mode);
    Put(kChorusIntensity, new CCTRLLinear("Chorus Int", "ChInt", "", -1.0f, 1.0f, 100, this, 0, "%f", 0));
    if (outputs == 1) {
        Put(kRateLeft, new CCTRLLinear("Vibrato Rate", "VibRt", "Hz", 1.0f, 8.0f, 140, this, 0, "%f", 0));
    } else {
        Put(kRateLeft, new CCTRLLinear("Vibrato Rate Left", "VibRtL", "Hz", 1.0f, 8.0f, 140, this, 0, "%f", 0));
        Put(kRateRight, new CCTRLLinear("Vibrato Rate Right", "VibRtR", "Hz", 1.0f, 8.0f, 140, this, 0, "%f", 0));
        auto* phase = new CCTRLLinear("Stereo Phase", "StPhse", "", kFreePhase, 360.0f, 37, this, 0, "%f", 0);
        phase->SetSpecial(kFreePhase, "free");
        Put(kStereoPhase, phase);
    }
    SetDefaults({0.0, 6.0, 0.0, 6.86, 6.86, kFreePhase});
    ResetParameters(0);
    dsp_->Reset();
    return 0;
}

float COrganVibratoShell::GetPerformance() {
    if (GetOutputChannels(0) == 1) return 2.0f;
    return Value(kMode) >= 3.0f ? 4.0f : 5.0f;
}

// Every change goes to the DSP as one whole set of settings.
void COrganVibratoShell::ParameterChanged(long index) {
    if (!dsp_ || !GetController(index)) return;
    TScannerSettings s;
    s.mode = Value(kMode);
    s.intensity = Value(kChorusIntensity);
    s.rateLeft = Value(kRateLeft);
    const bool stereo = GetController(kStereoPhase) != nullptr;
    s.rateRight = stereo ? Value(kRateRight) : s.rateLeft;
    s.phaseOffset = stereo ? Value(kStereoPhase) / 360.0f : 0.0f;
    dsp_->SetSettings(s);
    if (index == kMode) PerformanceChanged(kPerformanceReason);
}

long COrganVibratoShell::ProcessBuffers(TBufferList& list) { return dsp_ ? dsp_->ProcessBlock(list) : 0; }

void COrganVibratoShell::ResetDSP() {
    if (dsp_) dsp_->Reset();
}

CDataExchange* COrganVibratoShell::GetDSPObject() {
    return dsp_ ? static_cast<CDataExchange*>(dsp_.get()) : CPlugInShell::GetDSPObject();
}

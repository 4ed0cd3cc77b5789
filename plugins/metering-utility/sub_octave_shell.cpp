#include "plugins/metering-utility/sub_octave_shell.h"

#include "plugin-framework/numeric_controllers.h"
#include "plugin-framework/shell_constants.h"

// Info flag 1: an editor of its own.
CSubOctaveShell::CSubOctaveShell() : CEditorShellBasis("Grondo", "", nullptr, 0) {
    SetPlugInInfo(kPlugInId, 1, "Specialized");
}

CSubOctaveShell::~CSubOctaveShell() = default;

CPlugInShell* CSubOctaveShell::Create(int32_t) { return new CSubOctaveShell; }

// Mono to mono, stereo to stereo.
TConfigurationTable CSubOctaveShell::GetConfigurations() { return kConfigurationSetA; }

long CSubOctaveShell::InitPlugIn() {
    SetEditorSize(kEditorWidth, kEditorHeight, kEditorControls);
    dsp_ = std::make_unique<CSubOctaveDSP>(GetSampleRate(), GetInputChannels(0), GetOutputChannels(0));
    AddController(new CCTRLLinear("Dry", "Dry", "%", 0.0f, 100.0f, 100, this, 0, "%f", 0));
    AddController(new CCTRLLinear("Freq. Mix", "FrqMix", "", 0.0f, 100.0f, 100, this, 0, "%f", 0));
    AddController(new CCTRLLinear("Ratio High", "Rat Hi", "", 1.0f, 8.0f, 7, this, 0, "%f", 0));
    AddController(new CCTRLLinear("Ratio Low", "Rat Lo", "", 1.0f, 8.0f, 7, this, 0, "%f", 0));
    AddController(new CCTRLLog("Center High", "CntrHi", "Hz", 40.0f, 2000.0f, 119, this, 0, "%f", -2));
    AddController(new CCTRLLog("Bandwidth High", "BW Hi", "Oct", 0.2f, 2.0f, 9, this, 0, "%f", -2));
    AddController(new CCTRLLog("Center Low", "CntrLo", "Hz", 40.0f, 2000.0f, 119, this, 0, "%f", -2));
    AddController(new CCTRLLog("Bandwidth Low", "BW Lo", "Oct", 0.2f, 2.0f, 9, this, 0, "%f", -2));
    AddController(new CCTRLPoly("Wet", "Wet", "", 0.0f, 500.0f, 2, 100, this, 0, "%.1f", 3, 0.0f));
    IndexControllers();
    // The single-precision 0.22 and 0.4, as earlier settings hold them.
    SetDefaults({0.0, 100.0, 50.0, 2.0, 2.0, 83.0, static_cast<double>(0.22f), 59.0, static_cast<double>(0.4f),
                 100.0});
    ResetParameters(0);
    AllParametersChanged(0);
    return 0;
}

long CSubOctaveShell::ProcessBuffers(TBufferList& list) { return dsp_ ? dsp_->ProcessBlock(list) : 0; }

void CSubOctaveShell::ResetDSP() {
    if (dsp_) dsp_->Reset();
}

CDataExchange* CSubOctaveShell::GetDSPObject() {
    return dsp_ ? static_cast<CDataExchange*>(dsp_.get()) : CPlugInShell::GetDSPObject();
}

void CSubOctaveShell::AllParametersChanged(long reason) {
    CPlugInShell::AllParametersChanged(reason);
    if (!dsp_) return;
    float v[kControllerCount] = {};
    for (long i = kDry; i < kControllerCount; ++i)
        if (CCTRLController* controller = GetController(i)) v[i] = controller->GetValue();
    dsp_->SetParameters(v[kDry], v[kFreqMix], v[kRatioHigh], v[kRatioLow], v[kCenterHigh], v[kBandwidthHigh],
                        v[kCenterLow], v[kBandwidthLow], v[kWet], GetSampleRate());
    // The generated tone is a tail that rings on, not a delay of the signal:
    // the host must not shift the output by it.
    SetTailLength(dsp_->GetTail());
}

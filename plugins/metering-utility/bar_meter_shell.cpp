#include "plugins/metering-utility/bar_meter_shell.h"

#include "plugin-framework/menu_controllers.h"
#include "plugin-framework/shell_constants.h"

namespace {

// The menu's state flags: stored in settings and shown to the host.
constexpr unsigned long kBarModeFlags = 6;
constexpr long kRefused = -1001;

}  // namespace

CBarMeterShell::CBarMeterShell() : CEditorShellBasis("Pegmora", "Pegmor", nullptr, 0) {
    SetPlugInInfo(kPlugInId, 1, "Metering");
}

CBarMeterShell::~CBarMeterShell() = default;

CPlugInShell* CBarMeterShell::Create(int32_t) { return new CBarMeterShell; }

TConfigurationTable CBarMeterShell::GetConfigurations() { return kConfigurationSetG3; }

long CBarMeterShell::SelectedConfigurationCode() {
    const long selected = GetSelectedConfiguration();
    TConfigurationTable table = GetConfigurations();
    for (long i = 0; table && table[i]; ++i)
        if (i == selected) return table[i]->identifier;
    return 0;
}

long CBarMeterShell::InitPlugIn() {
    const long channels = GetInputChannels(0);
    if (channels < 1 || channels > kMaxChannels || channels != GetOutputChannels(0)) return kRefused;
    switch (SelectedConfigurationCode()) {
        case 3: SetEditorSize(300, 94, kEditorControls); break;
        case 10: SetEditorSize(300, 116, kEditorControls); break;
        case 17: case 23: case 29: case 35: case 41: case 47: SetEditorSize(270, 367, kEditorControls); break;
        default: break;  // no configuration chosen: no editor size
    }
    channelOrder_ = GetChannelOrder(GetInputLayout(0));
    if (static_cast<long>(channelOrder_.size()) < channels) return kRefused;
    const float rate = GetEngineSampleRate();
    dsp_ = std::make_unique<CLevelMeterDSP>(rate, channels, kDspMaxBlock);
    dsp_->SetIntegration(CLevelMeterCore::kSlow, 100.0f, 100.0f);
    auto* mode = new CCTRLMenu("Analyzer Bar Mode", "Bar Mode", "", 3, this, kBarModeFlags, false);
    mode->SetEntry(kPeak, "Peak", 0.0f);
    mode->SetEntry(kRms, "RMS", 1.0f);
    mode->SetEntry(kPeakAndRms, "Peak&RMS", 2.0f);
    mode->SetDefault(0.0f, nullptr);
    AddController(mode);
    IndexControllers();
    ResetParameters(0);
    return 0;
}

long CBarMeterShell::ProcessBuffers(TBufferList& list) { return dsp_ ? dsp_->ProcessBlock(list) : 0; }

void CBarMeterShell::ResetDSP() {
    if (dsp_) dsp_->ResetAll();
}

CDataExchange* CBarMeterShell::GetDSPObject() {
    return dsp_ ? static_cast<CDataExchange*>(dsp_.get()) : CPlugInShell::GetDSPObject();
}

void CBarMeterShell::ParameterChanged(long index) {
    if (index != kBarMode || !dsp_ || !GetController(kBarMode)) return;
    // Every mode integrates at the slow weighting; a change of mode starts
    // every measurement, the maxima included, over.
    dsp_->SetIntegration(CLevelMeterCore::kSlow, 100.0f, 100.0f);
    dsp_->ResetAll();
}

#include "plugins/metering-utility/correlation_meter_shell.h"

#include "plugin-framework/shell_constants.h"

namespace {

constexpr long kRefused = -1001;
constexpr long kEditorWidth = 373;
constexpr long kEditorHeight = 62;
constexpr long kEditorControls = 8;

}  // namespace

CPhaseCorrelationShell::CPhaseCorrelationShell() : CEditorShellBasis("Bindoral", "Bindor", nullptr, 0) {
    SetPlugInInfo(kPlugInId, 1, "Metering");
}

CPhaseCorrelationShell::~CPhaseCorrelationShell() = default;

CPlugInShell* CPhaseCorrelationShell::Create(int32_t) { return new CPhaseCorrelationShell; }

TConfigurationTable CPhaseCorrelationShell::GetConfigurations() { return kConfigurationSetC; }

long CPhaseCorrelationShell::InitPlugIn() {
    SetEditorSize(kEditorWidth, kEditorHeight, kEditorControls);
    if (GetInputChannels(0) != 2 || GetOutputChannels(0) != 2) return kRefused;
    const float rate = GetEngineSampleRate();
    dsp_ = std::make_unique<CCorrelationDSP>(rate, 2, 1, kDspMaxBlock);
    dsp_->SetHoldTime(kHoldMs);
    dsp_->SetFallTime(kFallMs);
    IndexControllers();
    ResetParameters(0);
    return 0;
}

long CPhaseCorrelationShell::ProcessBuffers(TBufferList& list) { return dsp_ ? dsp_->ProcessBlock(list) : 0; }

void CPhaseCorrelationShell::ResetDSP() {
    if (dsp_) dsp_->ResetAll();
}

CDataExchange* CPhaseCorrelationShell::GetDSPObject() {
    return dsp_ ? static_cast<CDataExchange*>(dsp_.get()) : CPlugInShell::GetDSPObject();
}

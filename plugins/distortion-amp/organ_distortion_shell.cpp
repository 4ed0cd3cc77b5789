#include "plugins/distortion-amp/organ_distortion_shell.h"

#include "dsp/organ_distortion_module.h"
#include "plugin-framework/controller.h"
#include "plugin-framework/menu_controllers.h"
#include "plugin-framework/numeric_controllers.h"
#include "plugin-framework/shell_constants.h"
#include "plugins/distortion-amp/organ_distortion_dsp.h"

namespace {

constexpr long kTooManyOutputs = -1001;
constexpr unsigned long kPerformanceParameterChanged = 8;
constexpr uint32_t kDistTypeMark = 0x2;

}  // namespace

COrganDistortionShell::COrganDistortionShell() : CEditorShellBasis("Krazzel II", "Krzl II", nullptr, 0) {
    SetPlugInInfo(kPlugInId, 1, "Distortion");
}

COrganDistortionShell::~COrganDistortionShell() = default;

CPlugInShell* COrganDistortionShell::Create(int32_t) { return new COrganDistortionShell; }

TConfigurationTable COrganDistortionShell::GetConfigurations() { return kConfigurationSetA; }

long COrganDistortionShell::InitPlugIn() {
    SetEditorSize(269, 102, 11);
    const long result = GetOutputChannels(0) >= 3 ? kTooManyOutputs : 0;
    const float rate = GetEngineSampleRate();
    dsp_ = std::make_unique<COrganDistortionDSP>(rate, GetOutputChannels(0), GetMaxBlockSize());
    const long preGain = AddController(new CCTRLLinear("Pre Gain", "PrGain", "dB", -10.0f, 20.0f, 60, this, 0, "%f", 0));
    const long drive = AddController(new CCTRLLinear("Drive", "Drive", "", 0.0f, 1.0f, 100, this, 0, "%f", 0));
    const long tone = AddController(new CCTRLLinear("Tone", "Tone", "dB", -10.0f, 10.0f, 80, this, 0, "%f", 0));
    auto* type = new CCTRLMenu("Dist Type", "DstTyp", "", 3, this, 0, false);
    type->SetEntry(0, "Growl", 0.0f);
    type->SetEntry(1, "Bity", 1.0f);
    type->SetEntry(2, "Nasty", 2.0f);
    type->AddStateFlags(kDistTypeMark);
    const long distType = AddController(type);
    for (long index : {preGain, drive, tone, distType})
        if (CCTRLController* controller = GetController(index)) controller->SetDefault(0.0f, nullptr);
    IndexControllers();
    ResetParameters(0);
    AllParametersChanged(0);
    return result;
}

long COrganDistortionShell::ProcessBuffers(TBufferList& list) { return dsp_ ? dsp_->ProcessBlock(list) : 0; }

void COrganDistortionShell::ResetDSP() {
    if (dsp_) dsp_->Reset();
}

CDataExchange* COrganDistortionShell::GetDSPObject() {
    return dsp_ ? static_cast<CDataExchange*>(dsp_.get()) : CPlugInShell::GetDSPObject();
}

float COrganDistortionShell::GetPerformance() {
    return GetOutputChannels(0) >= 2 && type_.load() > 0 ? 3.0f : 2.0f;
}

// Runs where the value was set (often the host's or the editor's thread):
// only the type is noted here, for the performance figure; the chains get
// the values on the audio thread, before the next block.
void COrganDistortionShell::ParameterChanged(long index) {
    if (index != kDistType) return;
    type_.store(static_cast<long>(Value(kDistType)));
    PerformanceChanged(kPerformanceParameterChanged);
}

void COrganDistortionShell::AllParametersChanged(long reason) {
    CPlugInShell::AllParametersChanged(reason);
    ApplyChangedParameters();
}

void COrganDistortionShell::ApplyChangedParameters() {
    if (!dsp_) return;
    const TApplied now{Value(kPreGain), Value(kDrive), Value(kTone), static_cast<long>(Value(kDistType))};
    for (COrganDistortionModule* chain : {&dsp_->Left(), &dsp_->Right()}) {
        if (!appliedValid_ || now.preGain != applied_.preGain) chain->SetPreGain(now.preGain);
        if (!appliedValid_ || now.drive != applied_.drive) chain->SetDrive(now.drive);
        if (!appliedValid_ || now.tone != applied_.tone) chain->SetTone(now.tone);
        if (!appliedValid_ || now.type != applied_.type) chain->SetType(now.type);
    }
    applied_ = now;
    appliedValid_ = true;
}

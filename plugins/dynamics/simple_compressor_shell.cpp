#include "plugins/dynamics/simple_compressor_shell.h"

#include <algorithm>

#include "plugin-framework/numeric_controllers.h"
#include "plugin-framework/shell_constants.h"
#include "plugins/dynamics/linked_detector.h"

namespace {

constexpr long kEngineType[CSimpleCompressorShell::kParameterCount] = {
    -1, CCompressorBase::kThreshold, CCompressorBase::kRatio, CCompressorBase::kAttack, CCompressorBase::kRelease,
};

constexpr double kDefaults[CSimpleCompressorShell::kParameterCount] = {0, -20, 2, 0, 100};

// The exchange slot of the shell's DSP object.
constexpr long kDSPExchange = 2;
constexpr float kIdleSeconds = 0.5f;

}  // namespace

CSimpleCompressorShell::CSimpleCompressorShell() : CEditorShellBasis("Drossel", "Drossl", nullptr, 0) {
    SetPlugInInfo(kPlugInId, 1, "Dynamics");
}

CSimpleCompressorShell::~CSimpleCompressorShell() = default;

CPlugInShell* CSimpleCompressorShell::Create(int32_t) { return new CSimpleCompressorShell; }

// Mono or stereo, each with a side chain of its width.
TConfigurationTable CSimpleCompressorShell::GetConfigurations() { return kConfigurationSetE; }

long CSimpleCompressorShell::InitPlugIn() {
    SetEditorSize(kEditorWidth, kEditorHeight, kEditorControls);
    const long channels = std::max(1L, GetOutputChannels(0));
    engine_ = MakeLinkedDetector(*this, channels);
    AddController(new CCTRLLinear("Threshold", "Thrhd", "dB", -50.0f, 0.0f, 100, this, 0, "%f", 0));
    AddController(new CCTRLLog("Ratio", "Ratio", " :1", 1.0f, 30.0f, 119, this, 0, "%f", -2));
    AddController(new CCTRLFloat("Attack", "Att", "ms", 0.0f, 20.0f, 200.0f, 40, 100, this, 0, "%f", 0));
    AddController(new CCTRLLog("Release", "Rel", "ms", 2.0f, 2000.0f, 119, this, 0, "%4.1f", -2));
    IndexControllers();
    SetDefaults(kParameterCount, kDefaults);
    ResetParameters(0);
    // The fixed part: no make-up, knee 1, peak detection, auto gain referred
    // to 0 dB, no output distortion.
    engine_->SetParameter(-1, CCompressorBase::kMakeUp, 0.0f);
    engine_->SetParameter(-1, CCompressorBase::kKnee, 1.0f);
    engine_->SetParameter(-1, CCompressorBase::kRms, 0.0f);
    engine_->SetParameter(-1, CCompressorBase::kAutoGain, 0.0f);
    engine_->SetParameter(-1, CCompressorBase::kOutputDistortion, 0.0f);
    return 0;
}

long CSimpleCompressorShell::ProcessBuffers(TBufferList& list) { return engine_ ? engine_->ProcessBlock(list) : 0; }

void CSimpleCompressorShell::ResetDSP() {
    if (engine_) engine_->Reset();
}

CDataExchange* CSimpleCompressorShell::GetDSPObject() {
    return engine_ ? static_cast<CDataExchange*>(engine_.get()) : CPlugInShell::GetDSPObject();
}

void CSimpleCompressorShell::ParameterChanged(long index) {
    CCTRLController* controller = GetController(index);
    if (!controller || !engine_ || index <= 0 || index >= kParameterCount) return;
    engine_->SetParameter(-1, kEngineType[index], controller->GetValue());
}

long CSimpleCompressorShell::ReadReductionMeter() {
    if (!engine_) return -1;
    if (!(GetExchangeFloat(CDynamicsDetector::kSecondsSinceBlock, 0, kDSPExchange) <= kIdleSeconds)) return -1;
    return GetExchangeLong(CDynamicsDetector::kReductionPosition, 0, kDSPExchange);
}

#include "plugins/dynamics/expander_shell.h"

#include <algorithm>

#include "plugin-framework/menu_controllers.h"
#include "plugin-framework/numeric_controllers.h"
#include "plugin-framework/shell_constants.h"
#include "plugins/dynamics/linked_detector.h"

namespace {

// Engine parameter type of each controller.
constexpr long kEngineType[CExpanderShell::kParameterCount] = {
    -1,
    CCompressorBase::kThreshold,
    CCompressorBase::kRatio,
    CCompressorBase::kAttack,
    CCompressorBase::kRelease,
    CCompressorBase::kMakeUp,
    CCompressorBase::kKnee,
    CCompressorBase::kRms,
    CCompressorBase::kAutoGain,
    CCompressorBase::kOutputDistortion,
};

constexpr double kDefaults[CExpanderShell::kParameterCount] = {0, -20, 0.8, 0, 100, 0, 1, 0, 1, 1};

// Performance change reason of the detection mode.
constexpr unsigned long kPerformanceModelChanged = 8;

CCTRLMenu* Menu(CCTRLMenu* menu, std::initializer_list<std::pair<const char*, float>> entries) {
    long index = 0;
    for (auto [text, value] : entries) menu->SetEntry(index++, text, value);
    return menu;
}

}  // namespace

CExpanderShell::CExpanderShell() : CEditorShellBasis("Widmaro", "Widmar", nullptr, 0) {
    SetPlugInInfo(kPlugInId, 1, "Dynamics");
}

CExpanderShell::~CExpanderShell() = default;

CPlugInShell* CExpanderShell::Create(int32_t) { return new CExpanderShell; }

// Mono or stereo, each with a side chain of its width.
TConfigurationTable CExpanderShell::GetConfigurations() { return kConfigurationSetE; }

long CExpanderShell::InitPlugIn() {
    SetEditorSize(kEditorWidth, kEditorHeight, kEditorControls);
    const long channels = std::max(1L, GetOutputChannels(0));
    engine_ = MakeLinkedDetector(*this, channels);
    MakeControllers();
    IndexControllers();
    SetDefaults(kParameterCount, kDefaults);
    ResetParameters(0);
    return 0;
}

void CExpanderShell::MakeControllers() {
    AddController(new CCTRLLinear("Threshold", "Thrhd", "dB", -50.0f, 0.0f, 100, this, 0, "%f", 0));
    AddController(new CCTRLLog("Ratio", "Ratio", ":1", 0.5f, 1.0f, 100, this, 0, "%f", -2));
    AddController(new CCTRLFloat("Attack", "Att", "ms", 0.0f, 20.0f, 200.0f, 40, 100, this, 0, "%f", 0));
    AddController(new CCTRLLog("Release", "Rel", "ms", 2.0f, 2000.0f, 119, this, 0, "%f", -2));
    AddController(new CCTRLFloat("Gain", "Gain", "dB", -50.0f, -20.0f, 20.0f, 30, 110, this, 1, "%f", 0));
    AddController(new CCTRLLinear("Softknee", "SK", "", 0.0f, 1.0f, 10, this, 0, "%f", 0));
    AddController(Menu(new CCTRLMenu("Peak/RMS", "Pk/RMS", "", 2, this, 0, false), {{"Peak", 0.0f}, {"RMS", 1.0f}}));
    AddController(new CCTRLMenuOnOff("Auto Gain", "Gain", this, 0));
    AddController(Menu(new CCTRLMenu("Output Clip", "Clip", "", 3, this, 0, false),
                       {{"Off", 0.0f}, {"Soft", 1.0f}, {"Hard", 2.0f}}));
}

long CExpanderShell::ProcessBuffers(TBufferList& list) { return engine_ ? engine_->ProcessBlock(list) : 0; }

void CExpanderShell::ResetDSP() {
    if (engine_) engine_->Reset();
}

CDataExchange* CExpanderShell::GetDSPObject() {
    return engine_ ? static_cast<CDataExchange*>(engine_.get()) : CPlugInShell::GetDSPObject();
}

float CExpanderShell::GetPerformance() {
    CCTRLController* rms = GetController(kPeakRms);
    if (rms && rms->GetValue() != 0.0f) return 3.0f;
    return static_cast<float>(std::max(1L, GetOutputChannels(0)));
}

void CExpanderShell::ParameterChanged(long index) {
    if (index == kPeakRms) PerformanceChanged(kPerformanceModelChanged);
    CCTRLController* controller = GetController(index);
    if (!controller || !engine_ || index <= 0 || index >= kParameterCount) return;
    float value = controller->GetValue();
    // Off sends a positive level, which switches auto gain off; on refers it
    // to 0 dB.
    if (index == kAutoGain) value = value != 0.0f ? -0.0f : 1.0f;
    engine_->SetParameter(-1, kEngineType[index], value);
    if (controller->IsDeferredUpdate()) engine_->Reset();
}

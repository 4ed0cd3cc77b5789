#include "plugins/dynamics/compressor_shell.h"

#include <algorithm>

#include "plugin-framework/menu_controllers.h"
#include "plugin-framework/numeric_controllers.h"
#include "plugin-framework/shell_constants.h"
#include "toolkit/foundation/exceptions.h"

namespace {

// Engine parameter types by controller; -1 where the controller needs more
// than a plain hand-over or none at all.
constexpr long kEngineType[CCompressorShell::kParameterCount] = {
    -1, CCompressorBase::kThreshold, -1, CCompressorBase::kAttack, CCompressorBase::kRelease,
    CCompressorBase::kMakeUp, CCompressorBase::kKnee, CCompressorBase::kRms, -1,
    CCompressorBase::kOutputDistortion, -1, -1, CCompressorBase::kLimiterThreshold, CCompressorBase::kLimiterOn,
    -1, -1, CCompressorBase::kFilterMode, CCompressorBase::kFilterType, CCompressorBase::kFilterFrequency,
    CCompressorBase::kFilterQ, CCompressorBase::kFilterGain, CCompressorBase::kStaticDistortion,
    CCompressorBase::kDynamicDistortion, -1, -1, CCompressorBase::kMix,
};

constexpr double kDefaults[CCompressorShell::kParameterCount] = {
    0, -20, 2, 0, 1000, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7000, 1, 0, 0, 0, 1, 0, 100,
};

// Performance change reason of the detection and circuit controllers.
constexpr unsigned long kPerformanceModelChanged = 8;

template <typename T>
T* Marked(T* controller, uint32_t flags) {
    controller->AddStateFlags(flags);
    return controller;
}

// The side-chain filter's controllers, shown under their label's name.
template <typename T>
T* InFilterGroup(T* controller) {
    controller->SetGroupName("Side Chain Filter");
    return controller;
}

CCTRLMenu* Menu(CCTRLMenu* menu, std::initializer_list<std::pair<const char*, float>> entries) {
    long index = 0;
    for (auto [text, value] : entries) menu->SetEntry(index++, text, value);
    return menu;
}

}  // namespace

CCompressorShell::CCompressorShell() : CEditorShellBasis("Dunkaro", "Dunk", nullptr, 0) {
    SetPlugInInfo(kPlugInId, 1, "Dynamics");
}

CCompressorShell::~CCompressorShell() = default;

CPlugInShell* CCompressorShell::Create(int32_t) { return new CCompressorShell; }

TConfigurationTable CCompressorShell::GetConfigurations() { return kConfigurationSetE; }

long CCompressorShell::InitPlugIn() {
    SetEditorSize(kEditorWidth, kEditorHeight, kEditorControls);
    const long channels = std::max(1L, GetOutputChannels(0));
    engine_ = std::make_unique<CDynamicsDetector>(GetEngineSampleRate(),
                                                  GetInputChannels(1), channels, this, GetMaxBlockSize());
    engine_->SetControlBlock(1);
    if (channels == 2) engine_->Link(0, 1, true);
    MakeControllers();
    IndexControllers();
    SetDefaults(kParameterCount, kDefaults);
    ResetParameters(0);
    return 0;
}

void CCompressorShell::MakeControllers() {
    constexpr uint32_t kMark = kCtrlPlugInMark;
    AddController(new CCTRLLinear("Compressor Threshold", "Thrhd", "dB", -50.0f, 0.0f, 100, this, 1, "%f", 0));
    AddController(new CCTRLLog("Ratio", "Ratio", ":1", 1.0f, 30.0f, 85, this, 0, "%f", -2));
    AddController(new CCTRLFloat("Attack", "Att", "ms", 0.0f, 20.0f, 200.0f, 40, 100, this, 0, "%f", 0));
    AddController(new CCTRLLog("Release", "Rel", "ms", 5.0f, 5000.0f, 119, this, 0, "%f", -2));
    AddController(new CCTRLFloat("Gain", "MakeUp", "dB", -20.0f, 20.0f, 50.0f, 80, 110, this, 0, "%f", 0));
    AddController(new CCTRLLinear("Knee", "SK", "", 0.0f, 1.0f, 10, this, 0, "%f", 0));
    AddController(new CCTRLMenuToggle("Peak/RMS", "Pk/RMS", this, "PEAK", 0.0f, "RMS", 1.0f, 0));
    AddController(Menu(new CCTRLMenu("Auto Gain", "AutoG", "", 3, this, 0, false),
                       {{"Off", 0.0f}, {"0dB", 1.0f}, {"-12dB", 2.0f}}));
    AddController(Menu(new CCTRLMenu("Output Distortion", "OutDst", "", 4, this, kMark, false),
                       {{"Off", 0.0f}, {"Soft", 1.0f}, {"Hard", 2.0f}, {"Clip", 3.0f}}));
    AddController(Menu(new CCTRLMenu("Circuit Type", "Type", "", 6, this, 6, false),
                       {{"Korund", 0.0f}, {"ClassA_R", 1.0f}, {"ClassA_U", 2.0f}, {"VCA", 4.0f}, {"FET", 5.0f},
                        {"Opto", 6.0f}}));
    AddController(new CCTRLMenuToggle("Side Chain Detection", "SC Det", this, "Max", 0.0f, "Sum", 1.0f, 0));
    AddController(new CCTRLLinear("Limiter Threshold", "Lmtr", "dB", -10.0f, 0.0f, 100, this, 0, "%f", 0));
    AddController(new CCTRLMenuOnOff("Limiter", "Lmtr", this, 0));
    AddController(new CCTRLMenuOnOff("Auto Release", "AutRel", this, 0));
    AddController(Marked(new CCTRLController("Side Chain Filter", this), kMark));
    AddController(InFilterGroup(Menu(new CCTRLMenu("Activity", "Act", "", 3, this, kMark, false),
                                     {{"Off", 0.0f}, {"Listen", 2.0f}, {"On", 1.0f}})));
    AddController(InFilterGroup(Menu(new CCTRLMenu("Mode", "SC FM", "", 5, this, kMark, false),
                                     {{"LP", 0.0f}, {"BP", 1.0f}, {"HP", 2.0f}, {"Tessi", 4.0f}, {"HS", 6.0f}})));
    AddController(InFilterGroup(
        Marked(new CCTRLLog("Frequency", "SC Frq", "Hz", 16.352f, 19912.0f, 123, this, 0, "%f", 5), kMark)));
    AddController(InFilterGroup(Marked(new CCTRLLog("Q", "SC Q", "", 0.5f, 5.0f, 20, this, 0, "%f", -2), kMark)));
    AddController(
        InFilterGroup(Marked(new CCTRLLinear("Gain", "SC Gn", "dB", -24.0f, 24.0f, 96, this, 0, "%f", 0), kMark)));
    AddController(new CCTRLMenuOnOff("Static Dist", "SD", this, kCtrlHidden));
    AddController(new CCTRLMenuOnOff("Dynamic Dist", "DD", this, kCtrlHidden));
    // A display value the editor's lamp shows: it never marks the setting changed.
    AddController(Marked(new CCTRLLinear("Limiter Activity", "LmtAct", "", 1.0f, 3.0f, 2, this, 0, "%f", 0),
                         kCtrlHidden | kCtrlNotModifying));
    AddController(Marked(new CCTRLController("Output Mix", this), kMark));
    AddController(Marked(new CCTRLLinear("Mix", "Mix", "%", 0.0f, 100.0f, 200, this, 0, "%f", 0), kMark));
}

long CCompressorShell::ProcessBuffers(TBufferList& list) { return engine_ ? engine_->ProcessBlock(list) : 0; }

void CCompressorShell::ResetDSP() {
    if (engine_) engine_->Reset();
}

CDataExchange* CCompressorShell::GetDSPObject() {
    return engine_ ? static_cast<CDataExchange*>(engine_.get()) : CPlugInShell::GetDSPObject();
}

float CCompressorShell::GetPerformance() { return GetOutputChannels(0) > 1 ? 2.0f : 1.0f; }

void CCompressorShell::ParameterChanged(long index) {
    if (index == kPeakRms || index == kCircuitType) PerformanceChanged(kPerformanceModelChanged);
    CCTRLController* controller = GetController(index);
    if (!controller || !engine_ || index <= 0 || index >= kParameterCount) return;
    SendToEngine(index, controller->GetValue());
    if (controller->IsDeferredUpdate()) engine_->Reset();
}

void CCompressorShell::SendToEngine(long index, float value) {
    CDynamicsDetector& engine = *engine_;
    switch (index) {
    case kRatio: {
        // The class-A models follow the knob's position, the others its ratio.
        CCTRLController* ratio = GetController(kRatio);
        const long steps = ratio->GetStepCount();
        const float position = steps > 0 ? static_cast<float>(std::max(0L, ratio->GetStep())) / steps : 0.0f;
        engine.SetParameter(-1, CCompressorBase::kCurvePosition, position);
        engine.SetParameter(-1, CCompressorBase::kRatio, value);
        break;
    }
    case kAutoGain: {
        // Off sends a positive level, which switches auto gain off.
        static constexpr float kLevels[3] = {1.0f, -0.0f, -12.0f};
        engine.SetParameter(-1, CCompressorBase::kAutoGain, kLevels[std::clamp(static_cast<long>(value), 0L, 2L)]);
        break;
    }
    case kAutoRelease:
        engine.SetParameter(-1, CCompressorBase::kReleaseFactor, value != 0.0f ? 0.5f : 1.0f);
        break;
    case kCircuitType:
        engine.SetCircuitModel(0, static_cast<long>(value));
        break;
    case kSideChainDetection:
        engine.SetLinkMode(-1, static_cast<int8_t>(static_cast<long>(value) + 1));
        break;
    default:
        if (kEngineType[index] >= 0) engine.SetParameter(-1, kEngineType[index], value);
        break;
    }
}

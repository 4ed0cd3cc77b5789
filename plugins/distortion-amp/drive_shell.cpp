#include "plugins/distortion-amp/drive_shell.h"

#include "dsp/fuzz_distortion.h"
#include "plugin-framework/controller.h"
#include "plugin-framework/numeric_controllers.h"
#include "plugin-framework/shell_constants.h"
#include "plugins/distortion-amp/overdrive_dsp.h"

namespace {

constexpr long kUnequalChannels = -1002;
constexpr unsigned long kInfoFlags = 1;
constexpr long kEditorControls = 14;

constexpr CDriveShellBase::TEditorLayout kOverdriveLayout{270, 187, "uv_fx_back_brutzel", 25, 197,
                                                          CDriveShellBase::kOverdriveToneKnob, 14, 0.7f, 0.88f,
                                                          0.28f};
constexpr CDriveShellBase::TEditorLayout kDistortionLayout{270, 191, "uv_fx_back_krazzel", 27, 195,
                                                           CDriveShellBase::kDistortionToneKnob, 15, 0.72f, 0.92f,
                                                           0.32f};

}  // namespace

CDriveShellBase::CDriveShellBase(const char* longName, const char* shortName, long plugInId, float maxDriveDb,
                                 long driveSteps, const TEditorLayout& layout)
    : CEditorShellBasis(longName, shortName, nullptr, 0),
      layout_(layout),
      maxDriveDb_(maxDriveDb),
      driveSteps_(driveSteps) {
    SetPlugInInfo(plugInId, kInfoFlags, "Distortion");
}

CDriveShellBase::~CDriveShellBase() = default;

TConfigurationTable CDriveShellBase::GetConfigurations() { return kConfigurationSetA; }

long CDriveShellBase::InitPlugIn() {
    if (GetInputChannels(0) != GetOutputChannels(0)) return kUnequalChannels;
    SetEditorSize(layout_.width, layout_.height, kEditorControls);
    const float rate = GetEngineSampleRate();
    stage_ = MakeStage(rate, GetInputChannels(0));
    AddController(new CCTRLLinear("Drive", "Drive", "dB", 0.0f, maxDriveDb_, driveSteps_, this, 1, "%f", 0));
    AddController(new CCTRLLog("Tone", "Tone", "Hz", 20.0f, 20000.0f, 119, this, 0, "%f", -2));
    AddController(new CCTRLLinear("Output", "Output", "dB", -40.0f, 20.0f, 120, this, 1, "%f", 0));
    IndexControllers();
    SetDefaults({0.0, 6.0, 1000.0, 0.0});
    ResetParameters(0);
    AllParametersChanged(0);
    return 0;
}

long CDriveShellBase::ProcessBuffers(TBufferList& list) { return stage_ ? stage_->ProcessBlock(list) : 0; }

void CDriveShellBase::ResetDSP() {
    if (stage_) ResetStage();
}

CDataExchange* CDriveShellBase::GetDSPObject() {
    return stage_ ? static_cast<CDataExchange*>(stage_.get()) : CPlugInShell::GetDSPObject();
}

void CDriveShellBase::AllParametersChanged(long reason) {
    if (!stage_) return;
    CPlugInShell::AllParametersChanged(reason);
    auto value = [this](long index) {
        CCTRLController* controller = GetController(index);
        return controller ? controller->GetValue() : 0.0f;
    };
    const float output = value(kOutput), tone = value(kTone), drive = value(kDrive);
    ApplyParameters(drive, tone, output);
}

// ---- The overdrive ----

COverdriveShell::COverdriveShell() : CDriveShellBase("Brutzel", "Brutzl", kPlugInId, 24.0f, 96, kOverdriveLayout) {}

CPlugInShell* COverdriveShell::Create(int32_t) { return new COverdriveShell; }

std::unique_ptr<CDSPObject> COverdriveShell::MakeStage(float sampleRate, long channels) {
    return std::make_unique<COverdriveDSP>(sampleRate, channels);
}

void COverdriveShell::ApplyParameters(float driveDb, float toneHz, float outputDb) {
    static_cast<COverdriveDSP*>(Stage())->SetParameters(driveDb, toneHz, outputDb);
}

void COverdriveShell::ResetStage() { static_cast<COverdriveDSP*>(Stage())->Reset(); }

// ---- The distortion ----

CDistortionShell::CDistortionShell() : CDriveShellBase("Krazzel", "Krzl", kPlugInId, 50.0f, 100, kDistortionLayout) {}

CPlugInShell* CDistortionShell::Create(int32_t) { return new CDistortionShell; }

std::unique_ptr<CDSPObject> CDistortionShell::MakeStage(float sampleRate, long channels) {
    return std::make_unique<CFuzzDistortion>(sampleRate, channels);
}

void CDistortionShell::ApplyParameters(float driveDb, float toneHz, float outputDb) {
    static_cast<CFuzzDistortion*>(Stage())->SetParameters(driveDb, toneHz, outputDb);
}

void CDistortionShell::ResetStage() { static_cast<CFuzzDistortion*>(Stage())->Reset(); }

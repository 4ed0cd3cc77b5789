#include "plugins/distortion-amp/clip_drive_shell.h"

#include "plugin-framework/controller.h"
#include "plugin-framework/numeric_controllers.h"
#include "plugin-framework/shell_constants.h"

namespace {

constexpr long kUnequalChannels = -1002;
constexpr unsigned long kInfoFlags = 0x20001;

}  // namespace

CClipDriveShell::CClipDriveShell() : CEditorShellBasis("Snabbel", "Snabl", nullptr, 0) {
    SetPlugInInfo(kPlugInId, kInfoFlags, "Distortion");
}

CClipDriveShell::~CClipDriveShell() = default;

CPlugInShell* CClipDriveShell::Create(int32_t) { return new CClipDriveShell; }

TConfigurationTable CClipDriveShell::GetConfigurations() { return kConfigurationSetA; }

long CClipDriveShell::InitPlugIn() {
    const long channels = GetOutputChannels(0);
    if (GetInputChannels(0) != channels) return kUnequalChannels;
    SetEditorSize(458, 227, 24);
    dsp_ = std::make_unique<CClipDriveDSP>(GetEngineSampleRate(), channels, GetMaxBlockSize());
    AddController(new CCTRLLinear("Clip Drive", "Drive", "dB", 0.0f, 50.0f, 100, this, 1, "%f", 0));
    AddController(new CCTRLLog("Clip Tone", "Tone", "Hz", 20.0f, 20000.0f, 119, this, 0, "%f", -2));
    AddController(new CCTRLLinear("Clip Symmetry", "Sym", "%", -100.0f, 100.0f, 100, this, 1, "%f", 0));
    AddController(new CCTRLLinear("Mix", "Mix", "%", 0.0f, 100.0f, 100, this, 1, "%f", 0));
    AddController(new CCTRLLog("Clip Filter", "ClFilt", "Hz", 20.0f, 20000.0f, 119, this, 0, "%f", -2));
    AddController(new CCTRLLog("LP Filter", "LpFilt", "Hz", 20.0f, 20000.0f, 119, this, 0, "%f", -2));
    AddController(new CCTRLLinear("HiShelving Gain", "EQGain", "dB", -30.0f, 30.0f, 120, this, 1, "%f", 0));
    AddController(new CCTRLLog("HiShelving Freqency", "EQFreq", "Hz", 20.0f, 20000.0f, 119, this, 0, "%f", -2));
    AddController(new CCTRLLinear("Input Gain", "InGain", "dB", -30.0f, 30.0f, 120, this, 1, "%f", 0));
    AddController(new CCTRLLinear("Output Gain", "OtGain", "dB", -30.0f, 30.0f, 120, this, 1, "%f", 0));
    for (long index : {kInputGain, kOutputGain}) GetController(index)->AddStateFlags(kCtrlPlugInMark);
    IndexControllers();
    SetDefaults({0.0, 6.0, 720.0, 0.0, 50.0, 2000.0, 720.0, 0.0, 3200.0, 0.0, 0.0});
    ResetParameters(0);
    return 0;
}

long CClipDriveShell::ProcessBuffers(TBufferList& list) { return dsp_ ? dsp_->ProcessBlock(list) : 0; }

void CClipDriveShell::ResetDSP() {
    if (dsp_) dsp_->Reset();
}

CDataExchange* CClipDriveShell::GetDSPObject() { return dsp_ ? dsp_.get() : CPlugInShell::GetDSPObject(); }

void CClipDriveShell::AllParametersChanged(long reason) {
    if (!dsp_) return;
    CPlugInShell::AllParametersChanged(reason);
    float values[kParameterCount] = {};
    for (long index = kDrive; index < kParameterCount; ++index) {
        CCTRLController* controller = GetController(index);
        values[index] = controller ? controller->GetValue() : 0.0f;
    }
    // Out-of-range values were clamped and used; nothing more to do here.
    dsp_->SetParameters(values[kDrive], values[kTone], values[kSymmetry], values[kMix], values[kClipFilter],
                        values[kLpFilter], values[kShelfGain], values[kShelfFrequency], values[kInputGain],
                        values[kOutputGain], GetEngineSampleRate());
}

#include "plugins/distortion-amp/bit_reduction_shell.h"

#include <iterator>

#include "plugin-framework/controller.h"
#include "plugin-framework/numeric_controllers.h"
#include "plugin-framework/shell_constants.h"
#include "plugins/distortion-amp/bit_reduction_dsp.h"

namespace {

constexpr long kUnequalChannels = -1002;
constexpr uint32_t kMixControllerMark = 0x40;

// What a host with its host flag raised shows, and the neutral steps the
// hidden controllers keep: 0 dB drive, 0 dB clip level, plain clipping.
// Restrictions count controllers from 0.
constexpr int32_t kReducedVisible[] = {CBitReductionShell::kResolution - 1, CBitReductionShell::kDownsampling - 1};
constexpr TParameterRestriction::FixedStep kReducedFixed[] = {{CBitReductionShell::kDrive - 1, 0},
                                                              {CBitReductionShell::kClipLevel - 1, 50},
                                                              {CBitReductionShell::kClipMode - 1, 0}};

}  // namespace

CBitReductionShell::CBitReductionShell() : CEditorShellBasis("Krumblar", nullptr, nullptr, 0) {
    SetPlugInInfo(kPlugInId, 1, "Distortion");
}

CBitReductionShell::~CBitReductionShell() = default;

CPlugInShell* CBitReductionShell::Create(int32_t) { return new CBitReductionShell; }

TConfigurationTable CBitReductionShell::GetConfigurations() { return kConfigurationSetA; }

long CBitReductionShell::InitPlugIn() {
    if (GetInputChannels(0) != GetOutputChannels(0)) return kUnequalChannels;
    SetEditorSize(372, 183, 20);
    dsp_ = std::make_unique<CBitReductionDSP>(GetInputChannels(0), GetMaxBlockSize());
    preview_ = std::make_unique<CBitReductionDSP>(1, 0);
    AddController(new CCTRLLinear("Drive", "Drive", "dB", 0.0f, 50.0f, 100, this, 1, "%f", 0));
    AddController(new CCTRLLinear("Clip Level", "ClipLv", "dB", -10.0f, 0.0f, 50, this, 1, "%f", 0));
    AddController(new CCTRLLinear("Clip Mode", "ClipMd", "", 1.0f, 3.0f, 2, this, 0, "%f", 0));
    AddController(new CCTRLLinear("Resolution", "Res", "bit", 1.0f, 24.0f, 23, this, 0, "%f", 0));
    AddController(new CCTRLLinear(GetHostFlag() ? "Sample Rate Reduction" : "Downsampling", "Down", "x", 1.0f, 40.0f,
                                  39, this, 0, "%f", 0));
    const long mix = AddController(new CCTRLPoly("Mix", "Mix", "%", 0.0f, 100.0f, 2, 100, this, 1, "%f", 3, 0.0f));
    if (CCTRLController* controller = GetController(mix)) controller->AddStateFlags(kMixControllerMark);
    IndexControllers();
    SetDefaults({0.0, 6.0, 0.0, 1.0, 12.0, 1.0, 100.0});
    ResetParameters(0);
    if (GetHostFlag()) {
        RestrictParameters(kReducedVisible, kReducedFixed);
    }
    AllParametersChanged(0);
    return 0;
}

long CBitReductionShell::ProcessBuffers(TBufferList& list) { return dsp_ ? dsp_->ProcessBlock(list) : 0; }

void CBitReductionShell::ResetDSP() {
    if (dsp_) dsp_->Reset();
}

CDataExchange* CBitReductionShell::GetDSPObject() {
    return dsp_ ? static_cast<CDataExchange*>(dsp_.get()) : CPlugInShell::GetDSPObject();
}

void CBitReductionShell::AllParametersChanged(long reason) {
    if (!dsp_ || busy_.exchange(true)) return;
    CPlugInShell::AllParametersChanged(reason);
    const float mix = Value(kMix), factor = Value(kDownsampling), bits = Value(kResolution);
    const float mode = Value(kClipMode), clip = Value(kClipLevel), drive = Value(kDrive);
    dsp_->SetParameters(drive, clip, mode, bits, factor, mix / 100.0f);
    busy_.store(false);
}

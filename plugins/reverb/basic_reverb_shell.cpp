#include "plugins/reverb/basic_reverb_shell.h"

#include "plugin-framework/numeric_controllers.h"
#include "plugin-framework/shell_constants.h"
#include "plugins/reverb/reverb_shell_support.h"
#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/foundation/exceptions.h"
#include "toolkit/views/controls/image_view.h"

namespace {

constexpr double kDefaults[CBasicReverbShell::kParameterCount] = {0, 20, 20, 20, 100, 100};

}  // namespace

CBasicReverbShell::CBasicReverbShell() : CEditorShellBasis("Lumco", nullptr, nullptr, 0) {
    SetPlugInInfo(kPlugInId, 1, reverb::kCategory);
}

CBasicReverbShell::~CBasicReverbShell() = default;

CPlugInShell* CBasicReverbShell::Create(int32_t) { return new CBasicReverbShell; }

TConfigurationTable CBasicReverbShell::GetConfigurations() { return kConfigurationSetB; }

long CBasicReverbShell::InitPlugIn() {
    SetEditorSize(309, 174, kControlCount);
    engine_ = std::make_unique<CBasicReverbDSP>(GetEngineSampleRate(), reverb::EngineInputs(*this),
                                               reverb::EngineOutputs(*this));
    AddController(new CCTRLLinear("Mix", "Mix", "%", 0.0f, 100.0f, 100, this, 0, "%f", 0));
    AddController(new CCTRLFloat("Pre Delay", "PreDel", "ms", 0.0f, 50.0f, 200.0f, 50, 125, this, 0, "%f", 0));
    AddController(new CCTRLLinear("Reflectivity", "Reflct", "%", 0.0f, 100.0f, 100, this, 0, "%f", 0));
    AddController(new CCTRLLinear("Roomsize", "Size", "", 10.0f, 200.0f, 95, this, 0, "%f", 0));
    AddController(new CCTRLLinear("Density/Time", "DnTime", "%", 0.0f, 100.0f, 4, this, 0, "%f", 0));
    IndexControllers();
    SetDefaults(kParameterCount, kDefaults);
    ResetParameters(0);
    // The engine starts with the defaults before the first block.
    AllParametersChanged(0);
    return 0;
}

long CBasicReverbShell::ProcessBuffers(TBufferList& list) { return engine_ ? engine_->ProcessBlock(list) : 0; }

void CBasicReverbShell::ResetDSP() {
    if (engine_) engine_->Reset();
}

float CBasicReverbShell::GetPerformance() { return GetOutputChannels(0) > 1 ? 4.0f : 2.0f; }

void CBasicReverbShell::AllParametersChanged(long reason) {
    CEditorShellBasis::AllParametersChanged(reason);
    if (!engine_) return;
    engine_->SetParameters(Value(kMix), Value(kPreDelay),
                           Value(kReflectivity), Value(kRoomSize), kHighCutHz,
                           kLowCutHz, Value(kDensity));
    SetTailLength(reverb::TailForHost(engine_->GetTailLength()));
}

void CBasicReverbShell::BuildEditor() {
    GImageView* background = CreateBackground("uv_fx_back_lumco", 1, 0, 0);
    if (!background) return;
    GFXCreate factory(this, background, reverb::kEditorTextColour, reverb::kEditorTextSize, reverb::kEditorTextStyle,
                      true, true);
    factory.CreateVerticalFader(kPreDelayFader, kPreDelayValue, kPreDelay, 16, 24);
    factory.CreateKnob(kReflectivityKnob, kReflectivityValue, kReflectivity, 80, 23);
    factory.CreateKnob(kRoomSizeKnob, kRoomSizeValue, kRoomSize, 157, 23);
    factory.CreateHorizontalSlider(kDensitySlider, kDensityValue, kDensity, 82, 127);
    factory.CreateVerticalFader(kMixFader, kMixValue, kMix, 247, 24);
}

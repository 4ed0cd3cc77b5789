#include "plugins/reverb/simple_reverb_shell.h"

#include <cmath>
#include <limits>

#include "plugin-framework/numeric_controllers.h"
#include "plugin-framework/shell_constants.h"
#include "plugins/reverb/reverb_shell_support.h"
#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/views/controls/image_view.h"

namespace {

constexpr double kDefaults[CSimpleReverbShell::kParameterCount] = {0, 20, 20, 20, 100, 6000, 400, 100, 1, 0, 0};

}  // namespace

CSimpleReverbShell::CSimpleReverbShell() : CEditorShellBasis("Esmora", "Esmor", nullptr, 0) {
    SetPlugInInfo(kPlugInId, 1, reverb::kCategory);
    for (float& sent : sentModulation_) sent = std::numeric_limits<float>::quiet_NaN();
}

CSimpleReverbShell::~CSimpleReverbShell() = default;

CPlugInShell* CSimpleReverbShell::Create(int32_t) { return new CSimpleReverbShell; }

TConfigurationTable CSimpleReverbShell::GetConfigurations() { return kConfigurationSetB; }

long CSimpleReverbShell::InitPlugIn() {
    SetEditorSize(520, 229, kControlCount);
    engine_ = std::make_unique<CBasicReverbDSP>(GetEngineSampleRate(), reverb::EngineInputs(*this),
                                               reverb::EngineOutputs(*this));
    AddController(new CCTRLLinear("Mix", "Mix", "%", 0.0f, 100.0f, 100, this, 0, "%f", 0));
    AddController(new CCTRLFloat("Pre Delay", "PreDel", "ms", 0.0f, 50.0f, 200.0f, 50, 125, this, 0, "%f", 0));
    AddController(new CCTRLLinear("Reflectivity", "Reflct", "%", 0.0f, 100.0f, 100, this, 0, "%f", 0));
    AddController(new CCTRLLinear("Roomsize", "Size", "", 10.0f, 200.0f, 95, this, 0, "%f", 0));
    AddController(new CCTRLLog("Tipsel", "HiCut", "Hz", 1200.0f, 12000.0f, 119, this, 0, "%f", -2));
    AddController(new CCTRLLog("Sobrel", "LoCut", "Hz", 20.0f, 6000.0f, 119, this, 0, "%f", -2));
    AddController(new CCTRLLinear("Density/Time", "DnTime", "%", 0.0f, 100.0f, 100, this, 0, "%f", 0));
    AddController(new CCTRLLog("Modulation Rate", "MdRate", "Hz", 0.1f, 100.0f, 100, this, 0, "%f", -2));
    AddController(new CCTRLLinear("Modulation Int", "ModInt", "", 0.0f, 1.0f, 100, this, 0, "%f", 0));
    AddController(new CCTRLLinear("Modulation Phase", "ModPhs", "", -180.0f, 180.0f, 36, this, 0, "%f", 0));
    IndexControllers();
    SetDefaults(kParameterCount, kDefaults);
    ResetParameters(0);
    // The engine starts with the defaults before the first block.
    AllParametersChanged(0);
    return 0;
}

long CSimpleReverbShell::ProcessBuffers(TBufferList& list) { return engine_ ? engine_->ProcessBlock(list) : 0; }

void CSimpleReverbShell::ResetDSP() {
    if (engine_) engine_->Reset();
}

float CSimpleReverbShell::GetPerformance() { return 2.0f * static_cast<float>(reverb::EngineOutputs(*this)); }

// Parameter changes reach the engine here, on the processing side, so the
// engine is never written from the editor's thread while it plays.
void CSimpleReverbShell::AllParametersChanged(long reason) {
    CEditorShellBasis::AllParametersChanged(reason);
    if (!engine_) return;
    engine_->SetParameters(Value(kMix), Value(kPreDelay),
                           Value(kReflectivity), Value(kRoomSize),
                           Value(kHighCut), Value(kLowCut),
                           Value(kDensity));
    SendModulation();
    SetTailLength(reverb::TailForHost(engine_->GetTailLength()));
}

void CSimpleReverbShell::SendModulation() {
    constexpr long kIndexes[3] = {kModulationRate, kModulationIntensity, kModulationPhase};
    constexpr int kKinds[3] = {CBasicReverbDSP::kRate, CBasicReverbDSP::kDepth, CBasicReverbDSP::kPhase};
    for (int i = 0; i < 3; ++i) {
        const float value = Value(kIndexes[i]);
        if (value == sentModulation_[i]) continue;
        sentModulation_[i] = value;
        engine_->SetModulation(kKinds[i], value);
    }
}

void CSimpleReverbShell::BuildEditor() {
    GImageView* background = CreateBackground("uv_fx_back_esmora", 1, 0, 0);
    if (!background) return;
    GFXCreate factory(this, background, reverb::kEditorTextColour, reverb::kEditorTextSize, reverb::kEditorTextStyle,
                      true, true);
    factory.CreateVerticalFader(kPreDelayFader, kPreDelayValue, kPreDelay, 25, 22);
    factory.CreateVerticalFader(kReflectivityFader, kReflectivityValue, kReflectivity, 94, 22);
    factory.CreateVerticalFader(kRoomSizeFader, kRoomSizeValue, kRoomSize, 163, 22);
    factory.CreateVerticalFader(kDensityFader, kDensityValue, kDensity, 232, 22);
    factory.CreateHorizontalSlider(kLowCutSlider, kLowCutValue, kLowCut, 6, 178);
    factory.CreateHorizontalSlider(kHighCutSlider, kHighCutValue, kHighCut, 153, 178);
    factory.CreateKnob(kRateKnob, kRateValue, kModulationRate, 304, 17);
    factory.CreateCenterKnob(kPhaseKnob, kPhaseValue, kModulationPhase, 304, 123);
    factory.CreateVerticalFader(kIntensityFader, kIntensityValue, kModulationIntensity, 382, 22);
    factory.CreateVerticalFader(kMixFader, kMixValue, kMix, 458, 22);
}

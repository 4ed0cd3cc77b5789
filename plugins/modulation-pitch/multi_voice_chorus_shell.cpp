#include "plugins/modulation-pitch/multi_voice_chorus_shell.h"

#include <array>

#include "plugin-framework/controller.h"
#include "plugin-framework/host.h"
#include "plugin-framework/numeric_controllers.h"
#include "plugin-framework/shell_constants.h"
#include "plugin-framework/full_wet_mix.h"
#include "plugins/modulation-pitch/refused_layout.h"

CMultiVoiceChorusShell::CMultiVoiceChorusShell() : CEditorShellBasis("Plurvo", nullptr, nullptr, 0) {
    SetPlugInInfo(kPlugInId, 0x20001, "Modulation");
}

CMultiVoiceChorusShell::~CMultiVoiceChorusShell() = default;

CPlugInShell* CMultiVoiceChorusShell::Create(int32_t) { return new CMultiVoiceChorusShell; }

TConfigurationTable CMultiVoiceChorusShell::GetConfigurations() { return kConfigurationSetH1; }

long CMultiVoiceChorusShell::InitPlugIn() {
    SetEditorSize(476, 348, kControlCount);
    const long inputs = GetInputChannels(0), outputs = GetOutputChannels(0);
    const float rate = GetEngineSampleRate();
    try {
        if (outputs < 3) {
            dsp_ = std::make_unique<CMultiVoiceChorusDSP>(rate, inputs, outputs, GetMaxBlockSize(), nullptr);
        } else {
            std::array<float, CMultiVoiceChorusDSP::kMaxOutputs> angles{};
            for (long c = 0; c < outputs && c < CMultiVoiceChorusDSP::kMaxOutputs; ++c)
                angles[c] = GetHost() ? GetHost()->GetChannelPosition(GetOutputLayout(0), c) : CHost::kNoChannelPosition;
            dsp_ = std::make_unique<CMultiVoiceChorusDSP>(rate, inputs, outputs, GetMaxBlockSize(), angles.data());
        }
    } catch (const std::bad_alloc&) {
        dsp_.reset();
        return kRefusedLayout;
    }
    AddController(new CCTRLLinear("Mix", "Mix", "%", 0.0f, 100.0f, 100, this, 0, "%f", 0));
    AddController(new CCTRLLinear("Effect Volume", "Effect", "dB", -10.0f, 10.0f, 100, this, 0, "%f", 0));
    AddController(new CCTRLLinear("Voices", "Voices", "", 1.0f, 8.0f, 7, this, 0, "%f", 0));
    AddController(new CCTRLFloat("Rate LFO 1", "Rate 1", "Hz", 0.0f, 2.0f, 20.0f, 60, 120, this, 0, "%f", 0));
    AddController(new CCTRLLinear("Intensity LFO 1", "LFO 1", "%", 0.0f, 100.0f, 100, this, 0, "%f", 0));
    AddController(new CCTRLFloat("Rate LFO 2", "Rate 2", "Hz", 0.0f, 2.0f, 20.0f, 60, 120, this, 0, "%f", 0));
    AddController(new CCTRLLinear("Intensity LFO 2", "LFO 2", "%", 0.0f, 100.0f, 100, this, 0, "%f", 0));
    AddController(new CCTRLLinear("Random Rate", "RndRte", "Hz", 1.0f, 10.0f, 90, this, 0, "%f", 0));
    AddController(new CCTRLLinear("Random Intensity", "RndInt", "%", 0.0f, 100.0f, 100, this, 0, "%f", 0));
    AddController(new CCTRLLinear("Phase", "Phase", "%", -90.0f, 100.0f, 19, this, kFormatPlusSign, "%f", 0));
    AddController(new CCTRLLinear("Spread", "Spread", "%", 0.0f, 200.0f, 100, this, 0, "%f", 0));
    IndexControllers();
    SetDefaults({0.0, 50.0, 0.0, 3.0, 0.7, 20.0, 5.5, 5.0, 2.0, 0.0, 100.0, 100.0});
    ResetParameters(0);
    AllParametersChanged(0);
    dsp_->Reset();
    return 0;
}

void CMultiVoiceChorusShell::AllParametersChanged(long reason) {
    if (!dsp_) return;
    CPlugInShell::AllParametersChanged(reason);
    CMultiVoiceChorusDSP::Values v;
    v.mix = Value(kMix);
    v.effectVolume = Value(kEffectVolume);
    v.voices = Value(kVoices);
    v.rate1 = Value(kRate1);
    v.intensity1 = Value(kIntensity1);
    v.rate2 = Value(kRate2);
    v.intensity2 = Value(kIntensity2);
    v.randomRate = Value(kRandomRate);
    v.randomIntensity = Value(kRandomIntensity);
    v.phase = Value(kPhase);
    v.spread = Value(kSpread);
    dsp_->SetParameters(v);
    const long voices = static_cast<long>(v.voices);
    if (voices != voices_) {
        voices_ = voices;
        PerformanceChanged(kPerformanceReason);
    }
}

long CMultiVoiceChorusShell::ProcessBuffers(TBufferList& list) { return dsp_ ? dsp_->ProcessBlock(list) : 0; }

void CMultiVoiceChorusShell::ResetDSP() {
    if (dsp_) dsp_->Reset();
}

CDataExchange* CMultiVoiceChorusShell::GetDSPObject() {
    return dsp_ ? static_cast<CDataExchange*>(dsp_.get()) : CPlugInShell::GetDSPObject();
}

bool CMultiVoiceChorusShell::ApplyWetOnly() { return SetMixFullyWet(*this, kMix); }

// The guitar amp's parameters as the DSP takes them: a table names the
// setter of every id, and each setter says what its values do.
#include <algorithm>
#include <cmath>

#include "dsp/allpass_modulator.h"
#include "dsp/amp_tone_stack.h"
#include "dsp/biquad_chain.h"
#include "dsp/spring_reverb.h"
#include "dsp/wave_shaper.h"
#include "plugin-framework/setter_table.h"
#include "plugin-framework/tempo_sync_helper.h"
#include "plugins/distortion-amp/guitar_amp_model_fx.h"
#include "plugins/distortion-amp/guitar_amp_models.h"

namespace {

// The tone stack's own indices of the three knobs the amp shows.
constexpr unsigned long kToneStackModel = 0;
constexpr unsigned long kToneStackBass = 1;
constexpr unsigned long kToneStackMiddle = 4;
constexpr unsigned long kToneStackMidPosition = 5;
constexpr unsigned long kToneStackTreble = 10;

// The amp's tone knobs run 0..10 around a middle of 5; the tone stack takes -1..+1.
float ToneKnob(float value) { return value / 5.0f - 1.0f; }

// The waveshaper stages' values: curve, oversampling, bias (and, for the
// first tube, the inter-stage level) from these ids on.
constexpr long kTube1Values = 25;
constexpr long kTube2Values = 29;
constexpr long kPowerAmpValues = 35;

CGuitarAmpModelFX::Stage StageOf(long id) {
    if (id >= kPowerAmpValues) return CGuitarAmpModelFX::kPowerAmp;
    return id >= kTube2Values ? CGuitarAmpModelFX::kTube2 : CGuitarAmpModelFX::kTube1;
}

}  // namespace

const CGuitarAmpModelFX::Setter* CGuitarAmpModelFX::Setters() {
    using C = CGuitarAmpModelFX;
    using Run = TSetterRun<Setter>;
    // 41..75 are the seven filter bands' five values each.
    static constexpr Run kRuns[] = {
        {0, 0, &C::SelectModel},
        {1, 1, &C::SetGain},
        {2, 2, &C::SetBass},
        {3, 3, &C::SetMiddle},
        {4, 4, &C::SetTreble},
        {5, 5, &C::SetPresence},
        {6, 6, &C::SetMaster},
        {7, 9, &C::SetCabinetChoice},
        {10, 10, &C::SetModulationOn},
        {11, 11, &C::SetModulationMode},
        {12, 12, &C::SetModulationDepth},
        {13, 13, &C::Ignore},
        {14, 14, &C::SetModulationRate},
        {15, 16, &C::SetModulationSync},
        {17, 17, &C::SetReverbOn},
        {18, 18, &C::SetReverbSpring},
        {19, 19, &C::SetReverbLevel},
        {20, 20, &C::SetOutputLevel},
        {21, 21, &C::SetToneStackModel},
        {22, 22, &C::SetToneStackPlace},
        {23, 23, &C::SetPresenceModel},
        {24, 24, &C::SetGainOffset},
        {kTube1Values, kTube1Values, &C::SetStageCurve},
        {kTube1Values + 1, kTube1Values + 1, &C::SetStageOversampling},
        {kTube1Values + 2, kTube1Values + 2, &C::SetStageBias},
        {28, 28, &C::SetInterStageLevel},
        {kTube2Values, kTube2Values, &C::SetStageCurve},
        {kTube2Values + 1, kTube2Values + 1, &C::SetStageOversampling},
        {kTube2Values + 2, kTube2Values + 2, &C::SetStageBias},
        {32, 32, &C::SetMasterOffset},
        {33, 34, &C::Ignore},
        {kPowerAmpValues, kPowerAmpValues, &C::SetStageCurve},
        {kPowerAmpValues + 1, kPowerAmpValues + 1, &C::SetStageOversampling},
        {kPowerAmpValues + 2, kPowerAmpValues + 2, &C::SetStageBias},
        {38, 38, &C::Ignore},
        {39, 39, &C::SetInputHighPassSlope},
        {40, 40, &C::SetInputHighPassFrequency},
        {41, 75, &C::SetBandParameter},
        {76, 76, &C::SetCompressorOn},
    };
    static constexpr auto kSetters = SetterTable<Setter, std::size_t(kParameterCount)>(kRuns);
    static_assert(SetterTableIsWhole(kSetters), "every parameter has a setter");
    return kSetters.data();
}

void CGuitarAmpModelFX::SetParameter(long id, float value) {
    if (!std::isfinite(value) || id < 0 || id >= kParameterCount) return;
    (this->*Setters()[id])(id, value);
}

void CGuitarAmpModelFX::Ignore(long, float) {}

// ---- The amp's knobs ----

void CGuitarAmpModelFX::SelectModel(long, float value) {
    const int menu = static_cast<int>(value);
    if (menu >= 1 && menu <= kGuitarAmpModelCount) LoadModel(menu);
}

void CGuitarAmpModelFX::SetGain(long, float value) {
    gainDb_ = gainTable_.GetValue(value) + 30.0f;
    ApplyInputGain();
}

void CGuitarAmpModelFX::SetBass(long, float value) { toneStack_->SetParameter(kToneStackBass, ToneKnob(value), true); }

void CGuitarAmpModelFX::SetMiddle(long, float value) {
    toneStack_->SetParameter(kToneStackMiddle, ToneKnob(value), true);
}

void CGuitarAmpModelFX::SetTreble(long, float value) {
    toneStack_->SetParameter(kToneStackTreble, ToneKnob(value), true);
}

void CGuitarAmpModelFX::SetPresence(long, float value) {
    presence_ = std::clamp(ToneKnob(value), -1.0f, 1.0f);
    ApplyPresence();
}

void CGuitarAmpModelFX::SetMaster(long, float value) {
    masterDb_ = masterTable_.GetValue(value);
    ApplyMaster();
}

// 7 the speaker, 8 the microphone type, 9 its position.
void CGuitarAmpModelFX::SetCabinetChoice(long id, float value) {
    const int menu = static_cast<int>(value);
    (id == 7 ? speaker_ : id == 8 ? microphoneType_ : microphonePosition_) = menu;
    SelectCabinet();
}

void CGuitarAmpModelFX::SetOutputLevel(long, float value) { SetOutLevel(DbToLinear(value)); }

// ---- Tremolo/vibrato and spring reverb ----

void CGuitarAmpModelFX::SetModulationOn(long, float value) { modulation_->SetEnabled(value != 0.0f); }

void CGuitarAmpModelFX::SetModulationMode(long, float value) {
    const int menu = static_cast<int>(value);
    if (value >= 0.0f && menu <= 2) modulation_->SetMode(menu);
}

void CGuitarAmpModelFX::SetModulationDepth(long, float value) { modulation_->SetDepth(value * 0.1f); }

void CGuitarAmpModelFX::SetModulationRate(long, float value) {
    tempoSync_ = false;
    modulation_->SetRate(value);
}

// 15 a length in whole notes, 16 one in bars; the other is set to zero.
void CGuitarAmpModelFX::SetModulationSync(long id, float value) {
    tempoSync_ = true;
    if (tempoSyncHelper_) tempoSyncHelper_->SetSync(id == 16 ? value : 0.0f, id == 15 ? value : 0.0f);
}

void CGuitarAmpModelFX::SetReverbOn(long, float value) { reverb_->SetEnabled(value != 0.0f); }

void CGuitarAmpModelFX::SetReverbSpring(long, float value) {
    // The menu's springs in the reverb's own order.
    static const unsigned long kSprings[3] = {0, 2, 1};
    const int menu = static_cast<int>(value);
    if (value >= 0.0f && menu <= 2) reverb_->SetSpring(kSprings[menu]);
}

void CGuitarAmpModelFX::SetReverbLevel(long, float value) {
    const float g = value * 0.1f;
    reverb_->SetWetLevel(g * g * 0.5f);
}

// ---- The model's internal values ----

void CGuitarAmpModelFX::SetToneStackModel(long, float value) {
    const int menu = static_cast<int>(value);
    toneStack_->SetParameter(kToneStackMidPosition, 2.0f, false);
    toneStack_->SetParameter(kToneStackModel, float(menu >= 1 && menu <= 3 ? menu : 0), true);
}

void CGuitarAmpModelFX::SetToneStackPlace(long, float value) {
    const int menu = static_cast<int>(value);
    if (value >= 0.0f && menu <= kAfterPost) place_ = menu;
}

void CGuitarAmpModelFX::SetPresenceModel(long, float value) {
    presenceModel_ = static_cast<int>(value);
    ApplyPresence();
}

void CGuitarAmpModelFX::SetGainOffset(long, float value) {
    gainOffsetDb_ = value;
    ApplyInputGain();
}

void CGuitarAmpModelFX::SetMasterOffset(long, float value) {
    masterOffsetDb_ = value;
    ApplyMaster();
}

void CGuitarAmpModelFX::SetStageCurve(long id, float value) {
    static const long kTubeCurves[6] = {CWaveShaper::kBypass,   CWaveShaper::kAsymmetric, CWaveShaper::kTanh,
                                        CWaveShaper::kCubic,    CWaveShaper::kSquareLaw,  CWaveShaper::kDiode};
    static const long kPowerCurves[4] = {CWaveShaper::kBypass, CWaveShaper::kTanh, CWaveShaper::kCubic,
                                         CWaveShaper::kDiode};
    const Stage stage = StageOf(id);
    if (stage == kPowerAmp)
        SetShaperCurve(stage, value, kPowerCurves, 4);
    else
        SetShaperCurve(stage, value, kTubeCurves, 6);
}

void CGuitarAmpModelFX::SetStageOversampling(long id, float value) { SetShaperOversampling(StageOf(id), value); }

void CGuitarAmpModelFX::SetStageBias(long id, float value) {
    const Stage stage = StageOf(id);
    bias_[stage] = value;
    shapers_[stage]->SetBias(value);
}

void CGuitarAmpModelFX::SetInterStageLevel(long, float value) {
    interChain_->SetLevel(0, 0, DbToLinear(value), true);
}

// 0 a first-order high-pass, 1 and 2 a second-order one of two qualities.
void CGuitarAmpModelFX::SetInputHighPassSlope(long, float value) {
    const int menu = static_cast<int>(value);
    if (menu == 0) {
        inputChain_->SetType(0, 0, CBiquadChain::kFirstOrderHighPass, true);
    } else if (menu == 1 || menu == 2) {
        inputChain_->SetType(0, 0, CBiquadChain::kPrototypeHighPass, false);
        inputChain_->SetResonance(0, 0, menu == 1 ? 0.5f : 0.7f, kCornerDb, true);
    }
}

void CGuitarAmpModelFX::SetInputHighPassFrequency(long, float value) {
    inputChain_->SetFrequency(0, 0, LimitFrequency(value), true);
}

void CGuitarAmpModelFX::SetCompressorOn(long, float value) { compressorOn_ = static_cast<int>(value); }

// The bass amp's parameters as the DSP takes them: a table names the setter
// of every index, and each setter says what its values do.
#include <cmath>

#include "dsp/amp_tone_stack.h"
#include "dsp/mixer.h"
#include "plugin-framework/setter_table.h"
#include "plugins/distortion-amp/bass_amp_model_fx.h"
#include "plugins/distortion-amp/bass_compressor_stage.h"
#include "plugins/distortion-amp/bass_pre_amp_stage.h"

namespace {

// Pre-amps A and B take eight values each from these indices on.
constexpr long kPreAmpA = 1;
constexpr long kPreAmpB = 9;
constexpr long kPreAmpValues = 8;

// Where the tone stack's knobs are, by their position in the tone stack.
struct ToneStackKnob {
    long index;
    unsigned long position;
};
constexpr ToneStackKnob kToneStackKnobs[] = {
    {32, 1}, {38, 2}, {39, 3}, {42, 4}, {43, 6}, {44, 5}, {45, 7}, {46, 8}, {47, 9}, {53, 10},
};

unsigned long ToneStackPositionOf(long index) {
    for (const ToneStackKnob& knob : kToneStackKnobs)
        if (knob.index == index) return knob.position;
    return 0;
}

}  // namespace

const CBassAmpModelFX::Setter* CBassAmpModelFX::Setters() {
    using C = CBassAmpModelFX;
    using Run = TSetterRun<Setter>;
    static constexpr Run kRuns[] = {
        {0, 0, &C::Ignore},
        {kPreAmpA, kPreAmpB + kPreAmpValues - 1, &C::SetPreAmpValue},
        {17, 18, &C::Ignore},
        {19, 19, &C::SetPreAmpBlend},
        {20, 20, &C::SetCompressorOn},
        {21, 21, &C::SetCompressorModel},
        {22, 22, &C::SetCompressorRatio},
        {23, 23, &C::SetCompressorThreshold},
        {24, 29, &C::Ignore},
        {30, 30, &C::SetToneStackOn},
        {31, 31, &C::SetToneStackModel},
        {32, 32, &C::SetToneStackLevel},
        {33, 37, &C::Ignore},
        {38, 38, &C::SetToneStackLevel},
        {39, 39, &C::SetToneStackFrequency},
        {40, 41, &C::Ignore},
        {42, 42, &C::SetToneStackLevel},
        {43, 43, &C::SetToneStackFrequency},
        {44, 44, &C::SetToneStackMidPosition},
        {45, 46, &C::SetToneStackLevel},
        {47, 47, &C::SetToneStackFrequency},
        {48, 52, &C::Ignore},
        {53, 53, &C::SetToneStackLevel},
        {54, 55, &C::Ignore},
        {56, 56, &C::SetMaster},
        {57, 57, &C::SetSpeaker},
        {58, 58, &C::SetMicrophone},
        {59, 62, &C::Ignore},
        {63, 63, &C::SetOutputMixLevel},
        {64, 64, &C::Ignore},
        {65, 65, &C::SetOutputMixLevel},
        {66, 66, &C::SetOutputLevel},
    };
    static constexpr auto kSetters = SetterTable<Setter, std::size_t(kParameterCount)>(kRuns);
    static_assert(SetterTableIsWhole(kSetters), "every parameter has a setter");
    return kSetters.data();
}

void CBassAmpModelFX::SetParameter(long index, float value) {
    if (!std::isfinite(value) || index < 0 || index >= kParameterCount) return;
    (this->*Setters()[index])(index, value);
}

void CBassAmpModelFX::Ignore(long, float) {}

// ---- Pre-amps and compressor ----

void CBassAmpModelFX::SetPreAmpValue(long index, float value) {
    const int menu = static_cast<int>(value);
    CBassPreAmpStage& stage = index < kPreAmpB ? *preAmpA_ : *preAmpB_;
    const long position = (index - kPreAmpA) % kPreAmpValues;
    switch (position) {
    case CBassPreAmpStage::kModel: SetPreAmp(stage, position, float(menu >= 1 && menu <= 8 ? menu : 0)); break;
    case CBassPreAmpStage::kGain:
    case CBassPreAmpStage::kTweak: SetPreAmp(stage, position, value / 10.0f); break;
    default: SetPreAmp(stage, position, value); break;
    }
}

// 0..10 from all A to all B.
void CBassAmpModelFX::SetPreAmpBlend(long, float value) {
    for (long c = 0; c < channels_; ++c) {
        abMixer_->SetGain(c, 1.0f - value * 0.1f);
        abMixer_->SetGain(channels_ + c, value * 0.1f);
    }
}

void CBassAmpModelFX::SetCompressorOn(long, float value) { compressor_->SetEnabled(value != 0.0f); }

void CBassAmpModelFX::SetCompressorModel(long, float value) {
    // The menu's models in the stage's own order.
    static const float kStageModel[4] = {0.0f, 1.0f, 3.0f, 2.0f};
    const int menu = static_cast<int>(value);
    compressor_->SetParameter(CBassCompressorStage::kModel, menu >= 1 && menu <= 3 ? kStageModel[menu] : 0.0f, true);
}

void CBassAmpModelFX::SetCompressorRatio(long, float value) {
    compressor_->SetParameter(CBassCompressorStage::kRatio, value * 0.1f, true);
}

void CBassAmpModelFX::SetCompressorThreshold(long, float value) {
    compressor_->SetParameter(CBassCompressorStage::kThreshold, value, true);
}

// ---- Tone stack ----

void CBassAmpModelFX::SetToneStackOn(long, float value) { toneStack_->SetEnabled(value != 0.0f); }

void CBassAmpModelFX::SetToneStackModel(long, float value) {
    // The menu's models among the tone stack's own.
    static const int kToneStackModel[6] = {5, 6, 4, 7, 9, 10};
    const int menu = static_cast<int>(value);
    SetToneStack(0, float(menu >= 0 && menu <= 5 ? kToneStackModel[menu] : 7));
}

// Level knobs run 0..10 around a middle of 5; the tone stack takes -1..+1.
void CBassAmpModelFX::SetToneStackLevel(long index, float value) {
    SetToneStack(ToneStackPositionOf(index), value * 0.2f - 1.0f);
}

void CBassAmpModelFX::SetToneStackFrequency(long index, float value) {
    SetToneStack(ToneStackPositionOf(index), value * 0.1f);
}

void CBassAmpModelFX::SetToneStackMidPosition(long index, float value) {
    const int menu = static_cast<int>(value);
    SetToneStack(ToneStackPositionOf(index), float(menu == 0 || menu == 1 || menu == 3 || menu == 4 ? menu : 2));
}

// ---- Output ----

void CBassAmpModelFX::SetMaster(long, float value) { master_->SetMasterGainDb(masterTable_.GetValue(value)); }

void CBassAmpModelFX::SetSpeaker(long, float value) {
    speaker_ = static_cast<int>(value);
    SelectCabinet();
}

void CBassAmpModelFX::SetMicrophone(long, float value) {
    microphone_ = static_cast<int>(value);
    SelectCabinet();
}

// 63 the output mixer's first inputs, 65 its second.
void CBassAmpModelFX::SetOutputMixLevel(long index, float value) {
    const long first = index == 63 ? 0 : channels_;
    for (long c = 0; c < channels_; ++c) outputMixer_->SetGainDb(first + c, value, false);
}

void CBassAmpModelFX::SetOutputLevel(long, float value) { SetOutLevel(std::pow(10.0f, value * 0.05f)); }

#include "plugins/distortion-amp/bass_pre_amp_stage.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <new>

#include "dsp/biquad_chain.h"
#include "dsp/wave_shaper.h"
#include "plugin-framework/proc_data.h"
#include "toolkit/foundation/exceptions.h"

namespace {

constexpr float kUnset = std::numeric_limits<float>::quiet_NaN();
// A frequency that stands for half the sample rate.
constexpr float kHalfRate = -1.0f;
constexpr float kCorner = -3.0f;

constexpr long HP2 = CBiquadChain::kPrototypeHighPass;
constexpr long PK = CBiquadChain::kPeak;
constexpr long HS = CBiquadChain::kHighShelf;
constexpr long LS = CBiquadChain::kLowShelf;
constexpr long LP1 = CBiquadChain::kFirstOrderLowPass;
constexpr long HP1 = CBiquadChain::kFirstOrderHighPass;

// The level that most models put on one input band, taken back on output
// band 1 so that the waveshaper sees a lower level than the chain passes.
const float kPad = std::pow(10.0f, -1.25f);
const float kPadBack = std::pow(10.0f, 1.25f);
const float kPadBackNet = std::pow(10.0f, 1.25f) * std::pow(10.0f, -0.25f);

float Pow10(float x) { return std::pow(10.0f, x); }

// Reads an 11-point list (t = 0, 0.1, ..., 1.0) by linear interpolation.
float AtTweak(const float (&list)[11], float t) {
    const float x = std::clamp(t, 0.0f, 1.0f) * 10.0f;
    const int i = std::min(int(x), 9);
    const float f = x - float(i);
    return list[i] + f * (list[i + 1] - list[i]);
}

}  // namespace

struct CBassPreAmpStage::TBand {
    Chain chain;
    long band;
    bool on;
    long type;
    float hz;
    float q = kUnset;
    float gain = kUnset;
    float scale = kUnset;
};

CBassPreAmpStage::CBassPreAmpStage(CProcData* context, long channels)
    : CDSPModule(context), channels_(std::clamp(channels, 1L, 2L)),
      gainTable_(0.0f, 0.25f, 5) {
    static const float kGainDb[5] = {-60.0f, -25.0f, -16.0f, -7.0f, 0.0f};
    gainTable_.SetValues(kGainDb);
    for (int c = 0; c < 2; ++c) {
        inputs_[c] = ZeroBuffer();
        outputs_[c] = ScratchBuffer();
    }
    // A fresh stage voices its model (0) and gain on the first Apply.
    std::fill(std::begin(changed_), std::end(changed_), true);
}

CBassPreAmpStage::~CBassPreAmpStage() = default;

float* CBassPreAmpStage::SetInput(long channel, float* buffer) {
    if (channel < 0 || channel > 1) return buffer;
    inputs_[channel] = buffer ? buffer : ZeroBuffer();
    if (input_) input_->SetInput(channel, inputs_[channel]);
    return inputs_[channel];
}

float* CBassPreAmpStage::SetOutput(long channel, float* buffer) {
    if (channel < 0 || channel > 1) return buffer;
    outputs_[channel] = buffer ? buffer : ScratchBuffer();
    if (input_) {
        input_->SetOutput(channel, outputs_[channel]);
        shaper_->SetInput(channel, outputs_[channel]);
        shaper_->SetOutput(channel, channel < channels_ ? outputs_[channel] : nullptr);
        output_->SetInput(channel, outputs_[channel]);
        output_->SetOutput(channel, outputs_[channel]);
    }
    return outputs_[channel];
}

void CBassPreAmpStage::Update() {
    input_.reset(GCheckAlloc(new (std::nothrow) CBiquadChain(channels_, kBands, context_, true, false)));
    output_.reset(GCheckAlloc(new (std::nothrow) CBiquadChain(channels_, kBands, context_, true, false)));
    shaper_.reset(GCheckAlloc(new (std::nothrow) CWaveShaper(context_)));
    input_->Update();
    output_->Update();
    for (CBiquadChain* chain : {input_.get(), output_.get()}) {
        chain->SetType(0, 0, HP1, false);
        chain->SetFrequency(0, 0, 20.0f, true);
        for (long b = 0; b < kBands; ++b) chain->SetBandActive(0, b, false, true);
    }
    shaper_->SetOversampling(context_->GetSampleRate() < 80000.0f ? 2 : 1);
    shaper_->SetMode(CWaveShaper::kAsymmetric);
    setUp_ = true;
    for (long c = 0; c < channels_; ++c) {
        SetInput(c, inputs_[c]);
        SetOutput(c, outputs_[c]);
    }
}

void CBassPreAmpStage::Reset() {
    if (!setUp_) return;
    input_->Reset();
    shaper_->Reset();
    output_->Reset();
}

void CBassPreAmpStage::Process() {
    if (!setUp_ || !IsEnabled()) return;
    input_->Process();
    shaper_->Process();
    output_->Process();
}

void CBassPreAmpStage::SetParameter(long position, float value, bool applyNow) {
    if (position < 0 || position >= kPositions) return;
    if (value != p_[position]) changed_[position] = true;
    p_[position] = value;
    if (changed_[kModel]) std::fill(std::begin(changed_), std::end(changed_), true);
    if (applyNow) Apply();
}

float CBassPreAmpStage::InputGainDb() const { return gainTable_.GetValue(p_[kGain]) + 16.0f; }

long CBassPreAmpStage::GainBand() const { return int(p_[kModel]) == 6 ? 2 : 0; }

void CBassPreAmpStage::Apply() {
    if (!setUp_) return;
    const int model = std::clamp(int(p_[kModel]), 0, 8);
    if (changed_[kModel]) {
        SwitchAllOff();
        BaseVoicing(model);
    }
    Adjust(model);
    if (changed_[kGain]) input_->SetLevel(0, GainBand(), Pow10(InputGainDb() / 20.0f), true);
    std::fill(std::begin(changed_), std::end(changed_), false);
}

void CBassPreAmpStage::Set(const TBand& b) {
    CBiquadChain& chain = ChainOf(b.chain);
    const float hz = b.hz == kHalfRate ? context_->GetSampleRate() * 0.5f : b.hz;
    chain.SetType(0, b.band, b.type, false);
    if (!std::isnan(b.q)) chain.SetResonance(0, b.band, b.q, kCorner, false);
    if (!std::isnan(b.gain)) chain.SetGain(0, b.band, b.gain, false);
    if (!std::isnan(b.scale)) chain.SetLevel(0, b.band, b.scale, false);
    chain.SetFrequency(0, b.band, hz, true);
    On(b.chain, b.band, b.on);
}

void CBassPreAmpStage::On(Chain chain, long band, bool on) { ChainOf(chain).SetBandActive(0, band, on, true); }

void CBassPreAmpStage::SwitchAllOff() {
    for (long b = 0; b < kBands; ++b) {
        input_->SetBandActive(0, b, false, true);
        output_->SetBandActive(0, b, false, true);
        // A scale left on a band from the previous model would scale the
        // whole chain once the band is on again.
        input_->SetLevel(0, b, 1.0f, false);
        output_->SetLevel(0, b, 1.0f, false);
    }
}

void CBassPreAmpStage::SetShaper(long curve, bool settings) {
    shaper_->SetMode(curve);
    if (!settings) return;
    shaper_->SetDrive(1.0f);
    shaper_->SetBias(0.0f);
}

void CBassPreAmpStage::BaseVoicing(int model) {
    // The output chain of models 3 and 4 (and the start of model 5's).
    const std::initializer_list<TBand> outputA = {
        {kOut, 0, false, HP1, 10.0f},
        {kOut, 1, true, PK, 500.0f, 0.71f, 0.0f, 10.0f},
    };
    const std::initializer_list<TBand> outputB = {
        {kOut, 0, false, HP1, 10.0f},
        {kOut, 1, true, PK, 850.0f, 0.71f, -1.5f, kPadBackNet},
        {kOut, 2, false, PK, 250.0f, 0.2f, 4.5f},
    };
    auto set = [this](std::initializer_list<TBand> bands) {
        for (const TBand& b : bands) Set(b);
    };
    switch (model) {
    case 0:
        set({{kIn, 0, true, PK, 1000.0f, 0.71f, 0.0f}});
        SetShaper(CWaveShaper::kBypass, false);
        break;
    case 1:
        set({{kIn, 0, true, HP1, 10.0f},
             {kIn, 1, true, LS, 134.0f, 0.5f, -18.0f},
             {kIn, 2, true, PK, 5400.0f, 0.48f, 4.0f, kPad},
             {kIn, 3, false, HS, 3750.0f, 0.5f, 20.0f}});
        set(outputB);
        SetShaper(CWaveShaper::kAsymmetric, true);
        break;
    case 2:
        set({{kIn, 0, true, HP1, 10.0f},
             {kIn, 1, true, LS, 49.5f, 0.5f, -18.0f},
             {kIn, 2, true, PK, 5700.0f, 0.467f, 7.0f, kPad},
             {kIn, 3, true, HS, 6300.0f, 0.5f, -8.5f}});
        set(outputB);
        SetShaper(CWaveShaper::kAsymmetric, true);
        break;
    case 3:
        set({{kIn, 0, true, HP2, 114.0f, 0.35f},
             {kIn, 1, true, PK, 305.0f, 0.2f, 1.5f},
             {kIn, 2, true, HS, 12000.0f, 0.5f, -1.5f, kPad},
             {kIn, 3, false, LS, 670.0f, 0.5f, -10.0f, Pow10(0.15f)},
             {kIn, 4, false, HS, 2350.0f, 0.5f, 28.0f},
             {kIn, 5, false, PK, 540.0f, 2.8f, -21.5f},
             {kIn, 6, false, LS, 130.0f, 0.5f, -2.5f},
             {kIn, 7, false, HP1, 200.0f}});
        set(outputA);
        SetShaper(CWaveShaper::kAsymmetric, true);
        break;
    case 4:
        set({{kIn, 0, true, HP2, 250.0f, 0.48f},
             {kIn, 1, true, HS, 2000.0f, 0.5f, -2.0f, kPad},
             {kIn, 2, false, PK, 75.0f, 0.2f, -10.0f},
             {kIn, 3, false, HS, 1220.0f, 0.5f, 16.0f},
             {kIn, 4, false, PK, 200.0f, 0.33f, -1.0f},
             {kIn, 5, false, LS, 46.0f, 0.5f, 24.0f, Pow10(-0.4f)}});
        set(outputA);
        SetShaper(CWaveShaper::kAsymmetric, true);
        break;
    case 5:
        set({{kIn, 0, true, HP1, 20.0f},
             {kIn, 1, true, HS, 11000.0f, 0.5f, -3.0f, kPad},
             {kIn, 2, false, PK, 2500.0f, 0.31f, 7.0f},
             {kIn, 3, false, HS, 2800.0f, 0.5f, 9.0f},
             {kIn, 4, false, PK, 300.0f, 0.37f, -0.5f},
             {kIn, 5, false, LS, 100.0f, 0.71f, 1.5f, Pow10(0.1f)},
             {kIn, 6, false, PK, 500.0f, 1.4f, -12.5f},
             {kIn, 7, false, PK, 3000.0f, 0.11f, 0.0f}});
        set(outputA);
        set({{kOut, 2, false, LP1, kHalfRate}});
        SetShaper(CWaveShaper::kAsymmetric, true);
        break;
    case 6:
        set({{kIn, 0, false, HP1, 20.0f},
             {kIn, 1, false, LS, 110.0f, 0.64f, 3.5f},
             {kIn, 2, true, PK, 50.0f, 0.51f, 0.0f},
             {kIn, 3, false, PK, 750.0f, 0.51f, 0.0f},
             {kIn, 4, false, HS, 10000.0f, 0.5f, 0.0f},
             {kOut, 0, false, HS, 6900.0f, 0.5f, -13.5f},
             {kOut, 1, false, LP1, 20000.0f}});
        SetShaper(CWaveShaper::kBypass, false);
        break;
    case 7:
        set({{kIn, 0, true, HP2, 25.0f, 0.98f},
             {kIn, 1, true, HS, 6000.0f, 0.5f, -20.0f, kPad},
             {kOut, 0, false, HP1, 10.0f},
             {kOut, 1, true, PK, 340.0f, 0.16f, 0.0f, kPadBack},
             {kOut, 2, false, LS, 40.0f, 0.45f}});
        SetShaper(CWaveShaper::kAsymmetric, true);
        break;
    case 8:
        set({{kIn, 0, true, HP1, 25.0f},
             {kIn, 1, true, PK, 67.0f, 0.3f, 12.0f},
             {kIn, 2, true, PK, 3250.0f, 0.43f, 13.0f},
             {kIn, 3, true, LP1, 20000.0f},
             {kIn, 4, false, HS, 1340.0f, 0.5f, 20.5f},
             {kIn, 5, false, PK, 180.0f, 0.41f, -1.0f},
             {kIn, 6, false, LS, 25.0f, 0.5f, -4.0f, Pow10(0.225f)},
             {kIn, 7, false, PK, 550.0f, 0.98f, -14.5f}});
        SetShaper(CWaveShaper::kBypass, true);
        break;
    default:
        break;
    }
}

void CBassPreAmpStage::Adjust(int model) {
    const float bright = p_[kBright], low = p_[kExtraLow], high = p_[kExtraHigh];
    switch (model) {
    case 1:
        if (Changed(kBright)) On(kIn, 3, bright > 0.0f);
        if (Changed(kExtraLow)) On(kOut, 2, low > 0.0f);
        break;
    case 2:
        if (Changed(kBright)) {
            const bool on = bright != 0.0f;
            input_->SetFrequency(0, 3, on ? 2450.0f : 6300.0f, false);
            input_->SetGain(0, 3, on ? 11.0f : -8.5f, true);
        }
        if (Changed(kExtraLow)) On(kOut, 2, low > 0.0f);
        break;
    case 3:
        if (Changed(kBright)) On(kIn, 3, bright > 0.0f);
        if (Changed(kExtraLow)) {
            On(kIn, 5, low == 1.0f);
            On(kIn, 6, low == 1.0f);
            On(kIn, 7, low == -1.0f);
        }
        if (Changed(kExtraHigh)) On(kIn, 4, high > 0.0f);
        break;
    case 4:
        if (Changed(kBright)) On(kIn, 2, bright > 0.0f);
        if (Changed(kExtraLow)) On(kIn, 5, low == 1.0f);
        if (Changed(kExtraHigh)) {
            On(kIn, 3, high > 0.0f);
            On(kIn, 4, high > 0.0f);
        }
        break;
    case 5:
        if (Changed(kBright) || Changed(kExtraLow)) {
            const bool deep = low != 0.0f;
            Set({kIn, 2, bright > 0.0f, PK, deep ? 5000.0f : 2500.0f, deep ? 0.27f : 0.31f, deep ? 9.0f : 7.0f});
        }
        if (Changed(kExtraLow)) {
            On(kIn, 5, low == 1.0f);
            On(kIn, 6, low == 1.0f);
        }
        if (Changed(kExtraHigh)) {
            On(kIn, 3, high > 0.0f);
            On(kIn, 4, high > 0.0f);
        }
        if (Changed(kTweak)) AdjustModel5Tweak();
        break;
    case 6:
        if (Changed(kToneSelect)) AdjustModel6Tone();
        if (Changed(kHFDamp)) {
            On(kOut, 0, p_[kHFDamp] > 0.0f);
            On(kOut, 1, p_[kHFDamp] > 0.0f);
        }
        break;
    case 7:
        if (Changed(kTweak)) AdjustModel7Tweak();
        break;
    case 8:
        if (Changed(kBright)) {
            On(kIn, 4, bright == 1.0f);
            On(kIn, 5, bright == 1.0f);
        }
        if (Changed(kExtraLow)) {
            On(kIn, 6, low == 1.0f);
            On(kIn, 7, low == 1.0f);
        }
        break;
    default:
        break;
    }
}

void CBassPreAmpStage::AdjustModel5Tweak() {
    static const float kHz[11] = {3000, 2800, 2500, 2200, 2000, 1720, 1340, 1120, 900, 760, 760};
    static const float kQ[11] = {0.11f, 0.11f, 0.11f, 0.11f, 0.13f, 0.16f, 0.2f, 0.24f, 0.28f, 0.31f, 0.31f};
    static const float kDb[11] = {0, 1.5f, 3, 4.5f, 6, 7.5f, 10, 11.5f, 13.5f, 14, 14.5f};
    const float t = p_[kTweak];
    const float half = context_->GetSampleRate() * 0.5f;
    const float kTop[11] = {half, half, half, half, half, half, half, half, 22000.0f, 10000.0f, 5000.0f};
    input_->SetFrequency(0, 7, AtTweak(kHz, t), false);
    input_->SetResonance(0, 7, AtTweak(kQ, t), kCorner, false);
    input_->SetGain(0, 7, AtTweak(kDb, t), true);
    On(kIn, 7, t > 0.0f);
    output_->SetFrequency(0, 2, AtTweak(kTop, t), true);
    On(kOut, 2, t > 0.0f);
}

void CBassPreAmpStage::AdjustModel7Tweak() {
    static const float kHz[11] = {340, 340, 300, 280, 270, 265, 265, 270, 270, 270, 280};
    static const float kDb[11] = {0, -2.5f, -6.5f, -9.5f, -13, -15.5f, -17.5f, -21, -23.5f, -27.5f, -28.5f};
    static const float kQ[11] = {0.11f, 0.16f, 0.27f, 0.39f, 0.71f, 0.88f, 1.1f, 1.4f, 1.8f, 2.3f, 2.6f};
    static const float kLowDb[11] = {0, -1, -1, -1, -1, -1, -1, -1.5f, -2, -4, -4};
    static const float kLowScale[11] = {0, 2, 4.5f, 6, 7, 8, 8.5f, 10, 11, 13, 13};
    const float t = p_[kTweak];
    output_->SetFrequency(0, 1, AtTweak(kHz, t), false);
    output_->SetGain(0, 1, AtTweak(kDb, t), false);
    output_->SetResonance(0, 1, AtTweak(kQ, t), kCorner, true);
    output_->SetGain(0, 2, AtTweak(kLowDb, t), false);
    output_->SetLevel(0, 2, Pow10(AtTweak(kLowScale, t) / 20.0f), true);
    On(kOut, 2, t > 0.0f);
}

void CBassPreAmpStage::AdjustModel6Tone() {
    const float tone = p_[kToneSelect];
    if (!(tone >= 0.0f && tone <= 6.0f)) return;
    CBiquadChain& in = *input_;
    auto band0 = [&](bool on, float hz, float scale) {
        in.SetFrequency(0, 0, hz, false);
        in.SetLevel(0, 0, scale, true);
        On(kIn, 0, on);
    };
    auto peakBand = [&](long band, bool on, float hz, float q, float dB) {
        in.SetFrequency(0, band, hz, false);
        in.SetResonance(0, band, q, kCorner, false);
        in.SetGain(0, band, dB, true);
        On(kIn, band, on);
    };
    auto gainBand = [&](float hz, float q, float dB) {
        if (hz > 0.0f) {
            in.SetFrequency(0, 2, hz, false);
            in.SetResonance(0, 2, q, kCorner, false);
        }
        in.SetGain(0, 2, dB, true);
    };
    switch (int(tone)) {
    case 0:
        On(kIn, 0, false);
        On(kIn, 1, false);
        gainBand(0.0f, 0.0f, 0.0f);
        On(kIn, 3, false);
        On(kIn, 4, false);
        break;
    case 1:
        band0(true, 24.0f, Pow10(0.2f));
        On(kIn, 1, false);
        gainBand(42.5f, 0.51f, -1.0f);
        peakBand(3, true, 830.0f, 0.28f, -10.5f);
        peakBand(4, true, 9600.0f, 0.5f, -2.0f);
        break;
    case 2:
        band0(true, 23.0f, Pow10(0.175f));
        On(kIn, 1, false);
        gainBand(57.0f, 0.46f, -1.5f);
        peakBand(3, true, 650.0f, 2.2f, -22.5f);
        On(kIn, 4, false);
        break;
    case 3:
        band0(true, 25.0f, Pow10(0.025f));
        On(kIn, 1, true);
        gainBand(0.0f, 0.0f, 0.0f);
        peakBand(3, true, 670.0f, 0.1f, -3.0f);
        On(kIn, 4, false);
        break;
    case 4:
        band0(true, 20.0f, 1.0f);
        On(kIn, 1, false);
        gainBand(0.0f, 0.0f, 0.0f);
        peakBand(3, true, 7500.0f, 0.79f, -4.5f);
        peakBand(4, true, 14400.0f, 0.5f, -1.5f);
        break;
    case 5:
        band0(true, 190.0f, Pow10(0.2f));
        On(kIn, 1, false);
        gainBand(0.0f, 0.0f, 0.0f);
        On(kIn, 3, false);
        On(kIn, 4, false);
        break;
    case 6:
        band0(true, 180.0f, Pow10(0.075f));
        On(kIn, 1, false);
        gainBand(0.0f, 0.0f, 0.0f);
        On(kIn, 3, false);
        peakBand(4, true, 10000.0f, 0.45f, -8.0f);
        break;
    default:
        break;
    }
}

#include "plugins/distortion-amp/guitar_amp_model_fx.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>

#include "dsp/allpass_modulator.h"
#include "dsp/amp_tone_stack.h"
#include "dsp/biquad_chain.h"
#include "dsp/delay_line.h"
#include "dsp/denormal_guard.h"
#include "dsp/multiband_compressor.h"
#include "dsp/spring_reverb.h"
#include "dsp/wave_shaper.h"
#include "plugin-framework/sample_rate.h"
#include "plugin-framework/tempo_sync_helper.h"
#include "plugins/distortion-amp/guitar_amp_models.h"
#include "toolkit/foundation/exceptions.h"

namespace {

// The high-pass that opens every filter chain.
constexpr float kHighPassHz = 20.0f;
constexpr float kHighPassQ = 0.707f;

long CheckedChannels(long channels) {
    if (channels < 1 || channels > 2) GCheckAlloc(nullptr);
    return channels;
}

long BlockLimit(long maxBlock) { return maxBlock > 0 ? std::min(maxBlock, CDSPModule::kMaxBlock) : 512; }


template <typename T, typename... Args>
std::unique_ptr<T> Make(Args&&... args) {
    return std::unique_ptr<T>(GCheckAlloc(new (std::nothrow) T(std::forward<Args>(args)...)));
}

std::unique_ptr<CBiquadChain> MakeChain(CProcData* context, long channels, long bands) {
    auto chain = Make<CBiquadChain>(channels, bands, context, true, false);
    chain->Update();
    chain->SetType(0, 0, CBiquadChain::kPrototypeHighPass, false);
    chain->SetFrequency(0, 0, kHighPassHz, false);
    chain->SetResonance(0, 0, kHighPassQ, CGuitarAmpModelFX::kCornerDb, true);
    chain->SetBandActive(0, 0, true, true);
    for (long b = 1; b < bands; ++b) chain->SetBandActive(0, b, false, true);
    return chain;
}

// Presence model 2: q and gain over the presence -1..1.
const float kPresencePoints[6] = {-1.0f, -0.6f, -0.2f, 0.2f, 0.6f, 1.0f};
const float kPresenceQ[6] = {0.27f, 0.27f, 0.27f, 0.3f, 0.43f, 1.4f};
const float kPresenceGainDb[6] = {0.0f, 1.5f, 4.5f, 8.0f, 13.5f, 24.0f};

float ReadPresenceTable(const float* values, float p) {
    if (p <= kPresencePoints[0]) return values[0];
    for (int i = 1; i < 6; ++i)
        if (p <= kPresencePoints[i])
            return values[i - 1] + (p - kPresencePoints[i - 1]) / (kPresencePoints[i] - kPresencePoints[i - 1]) *
                                       (values[i] - values[i - 1]);
    return values[5];
}

// The two-band compressor after the cabinet: a high band above 2800 Hz
// that is held down harder than the rest.
void CompressorBands(CMultibandCompressor::TBandSettings (&bands)[CMultibandCompressor::kBands]) {
    struct TRow {
        float crossover, detectorAttack, reduction, expanderThreshold, expanderRatio, compressorThreshold,
            compressorRatio, makeUp, attack, release, mode;
    };
    static const TRow kRows[CMultibandCompressor::kBands] = {
        {2800.0f, 0.0f, 0.0f, -50.0f, 1.01f, -21.5f, 1.9333333f, -7.5f, 0.5f, 15.0f, 2.0f},
        {20.0f, 0.0f, 0.0f, -50.0f, 1.01f, -13.5f, 1.355556f, 0.0f, 0.5f, 12.0f, 2.0f},
        {20.0f, 0.0f, 0.0f, -50.0f, 1.01f, -13.5f, 1.355556f, 0.0f, 0.5f, 12.0f, 0.0f},
        {20.0f, 0.0f, 0.0f, -50.0f, 1.01f, -13.5f, 1.355556f, 0.0f, 0.5f, 12.0f, 0.0f},
    };
    for (long k = 0; k < CMultibandCompressor::kBands; ++k) {
        const TRow& r = kRows[k];
        bands[k].crossover = r.crossover;
        bands[k].detectorAttack = r.detectorAttack;
        bands[k].reduction = r.reduction;
        bands[k].expanderThreshold = r.expanderThreshold;
        bands[k].expanderRatio = r.expanderRatio;
        bands[k].compressorThreshold = r.compressorThreshold;
        bands[k].compressorRatio = r.compressorRatio;
        bands[k].makeUp = r.makeUp;
        bands[k].attack = r.attack;
        bands[k].release = r.release;
        bands[k].mode = r.mode;
    }
}

}  // namespace

CCabinetTable& CGuitarAmpModelFX::Table() { return GuitarCabinetTable(); }

CGuitarAmpModelFX::CGuitarAmpModelFX(float sampleRate, long channels, CPlugInShell* shell, long maxBlock)
    : CProcData(BlockLimit(maxBlock)),
      CDSPObject(static_cast<long>(FiniteRateOrFallback(sampleRate)), CheckedChannels(channels), channels, shell,
                 BlockLimit(maxBlock)),
      channels_(channels), lease_(Table(), FiniteRateOrFallback(sampleRate)), gainTable_(0.0f, 2.5f, 5),
      masterTable_(0.0f, 2.5f, 5) {
    static const float kGainDb[5] = {-60.0f, -25.0f, -16.0f, -7.0f, 0.0f};
    static const float kMasterDb[5] = {-60.0f, -10.0f, 0.0f, 4.0f, 12.0f};
    gainTable_.SetValues(kGainDb);
    masterTable_.SetValues(kMasterDb);
    SetSampleRate(FiniteRateOrFallback(sampleRate));
    SetControlInterval(kControlInterval);
    const long defaultFactor = GetSampleRate() < 80000.0f ? 2 : 1;
    std::fill(std::begin(oversampling_), std::end(oversampling_), defaultFactor);
    BuildChain(shell);
    ConnectChain();
    ConfigureCompressor();
}

CGuitarAmpModelFX::~CGuitarAmpModelFX() = default;

void CGuitarAmpModelFX::BuildChain(CPlugInShell* shell) {
    CProcData* context = this;
    const size_t floats = size_t(CProcData::GetMaxBlock() * channels_) + 4;
    workStore_.reset(GCheckAlloc(new (std::nothrow) float[floats]()));
    const auto address = reinterpret_cast<std::uintptr_t>(workStore_.get());
    work_ = workStore_.get() + ((16 - address % 16) % 16) / sizeof(float);

    toneStack_ = Make<CAmpToneStack>(context, channels_);
    toneStack_->Update();
    inputChain_ = MakeChain(context, channels_, 4);
    interChain_ = MakeChain(context, channels_, 3);
    postChain_ = MakeChain(context, channels_, 4);
    outputChain_ = MakeChain(context, channels_, 2);
    for (long stage = kTube1; stage <= kPowerAmp; ++stage) {
        shapers_[stage] = Make<CWaveShaper>(context);
        shapers_[stage]->SetMode(curve_[stage]);
        shapers_[stage]->SetOversampling(oversampling_[stage]);
    }
    modulation_ = Make<CAllpassModulator>(context, channels_);
    modulation_->Prepare();
    modulation_->SetMode(0);
    if (shell) tempoSyncHelper_ = Make<CTempoSyncHelper>(shell);
    reverb_ = Make<CSpringReverb>(context, channels_);
    reverb_->Update();
    reverb_->SetSpring(0);
    reverb_->SetDryLevel(1.0f);
    reverb_->SetWetLevel(0.5f);
    compressor_ = Make<CMultibandCompressor>(GetSampleRate(), channels_, CProcData::GetMaxBlock());
    cabinetLine_ = Make<CDelayLine>(context, 0, channels_, 1, kMaxCabinetTaps);
    cabinetLine_->SetMode(2);
}

void CGuitarAmpModelFX::ConnectChain() {
    for (long c = 0; c < channels_; ++c) {
        float* w = Work(c);
        toneStack_->SetInput(c, w);
        toneStack_->SetOutput(c, w);
        for (CBiquadChain* chain : {inputChain_.get(), interChain_.get(), postChain_.get(), outputChain_.get()}) {
            chain->SetInput(c, w);
            chain->SetOutput(c, w);
        }
        for (auto& shaper : shapers_) {
            shaper->SetInput(c, w);
            shaper->SetOutput(c, w);
        }
        modulation_->SetInput(c, w);
        modulation_->SetOutput(c, w);
        reverb_->SetInput(c, w);
        reverb_->SetOutput(c, w);
        cabinetLine_->SetInput(c, w);
    }
}

void CGuitarAmpModelFX::ConfigureCompressor() {
    CMultibandCompressor::TBandSettings bands[CMultibandCompressor::kBands];
    CompressorBands(bands);
    compressor_->SetParameters(2.0f, 0.0f, -2.0f, bands, 0.0f);
}

void CGuitarAmpModelFX::CopySafeInput(const float* in, float* out, long frames) const {
    for (long n = 0; n < frames; ++n) {
        const float x = in ? in[n] : 0.0f;
        out[n] = std::isfinite(x) ? std::clamp(x, -kLoudestInput, kLoudestInput) : 0.0f;
    }
}

bool CGuitarAmpModelFX::OutputsFinite(TBufferList& list, long frames) const {
    for (long c = 0; c < channels_; ++c) {
        const float* out = list.outputs[c];
        float sum = 0.0f;
        for (long n = 0; n < frames; ++n) sum += out[n] * 0.0f;
        if (sum != 0.0f) return false;
    }
    return true;
}

void CGuitarAmpModelFX::UpdateTempoSync(long frames) {
    if (!tempoSync_ || !tempoSyncHelper_) return;
    long offset = -1;
    if (tempoSyncHelper_->Update(CDSPObject::GetBlockPosition(), frames, &offset, nullptr) &&
        tempoSyncHelper_->GetSyncedTimeMs() > 0.0f)
        modulation_->SetRate(1000.0f / tempoSyncHelper_->GetSyncedTimeMs());
    if (offset >= 0) modulation_->Restart(offset, true);
}

long CGuitarAmpModelFX::ProcessList(TBufferList& list) {
    const long frames = std::min<long>(list.frameCount, CProcData::GetMaxBlock());
    if (frames <= 0 || !list.outputs) return 0;
    for (long c = 0; c < channels_; ++c)
        if (!list.outputs[c]) return 0;
    CDenormalGuard flushDenormals;
    BeginBlock(frames, CDSPObject::GetBlockPosition());
    UpdateTempoSync(frames);
    for (long c = 0; c < channels_; ++c) {
        CopySafeInput(list.inputs ? list.inputs[c] : nullptr, Work(c), frames);
        cabinetLine_->SetOutput(c, list.outputs[c]);
    }
    if (place_ == kBeforeInput) toneStack_->Process();
    inputChain_->Process();
    shapers_[kTube1]->Process();
    interChain_->Process();
    if (place_ == kBetweenTubes) toneStack_->Process();
    shapers_[kTube2]->Process();
    postChain_->Process();
    if (place_ == kAfterPost) toneStack_->Process();
    reverb_->Process();
    modulation_->Process();
    shapers_[kPowerAmp]->Process();
    outputChain_->Process();
    cabinetLine_->Process();
    if (compressorOn_ == 1) {
        // The compressor reads its bands from a copy: it writes the outputs
        // band by band.
        float* inputs[2] = {};
        for (long c = 0; c < channels_; ++c) {
            std::copy_n(list.outputs[c], frames, Work(c));
            inputs[c] = Work(c);
        }
        TBufferList compressorList{list.blockPosition, int32_t(frames), inputs, list.outputs};
        compressor_->ProcessList(compressorList);
    }
    // The input is checked, so only an overflow inside the chain can get
    // here; the block goes out silent and no filter keeps the bad state.
    if (!OutputsFinite(list, frames)) {
        for (long c = 0; c < channels_; ++c) std::fill_n(list.outputs[c], frames, 0.0f);
        Reset();
    }
    return frames;
}

void CGuitarAmpModelFX::Reset() {
    toneStack_->Reset();
    inputChain_->Reset();
    interChain_->Reset();
    postChain_->Reset();
    for (auto& shaper : shapers_) shaper->Reset();
    modulation_->Reset();
    reverb_->Reset();
    outputChain_->Reset();
    cabinetLine_->Reset();
    compressor_->Reset();
}

float CGuitarAmpModelFX::LimitFrequency(float hz) const {
    return std::clamp(hz, 1.0f, kHighestFrequencyShare * GetSampleRate() * 0.999f);
}

float CGuitarAmpModelFX::DbToLinear(float db) { return std::pow(10.0f, db / 20.0f); }

void CGuitarAmpModelFX::ApplyInputGain() { inputChain_->SetLevel(0, 0, DbToLinear(gainDb_ + gainOffsetDb_), true); }

void CGuitarAmpModelFX::ApplyMaster() { postChain_->SetLevel(0, 0, DbToLinear(masterDb_ + masterOffsetDb_), true); }

void CGuitarAmpModelFX::ApplyPresence() {
    constexpr long kBand = 3;
    CBiquadChain& chain = *postChain_;
    const float p = presence_;
    switch (presenceModel_) {
    case 1:
        chain.SetType(0, kBand, CBiquadChain::kPeak, false);
        chain.SetFrequency(0, kBand, LimitFrequency(8700.0f), false);
        chain.SetResonance(0, kBand, 0.23f, kCornerDb, false);
        chain.SetGain(0, kBand, 5.0f * p, true);
        break;
    case 2:
        chain.SetType(0, kBand, CBiquadChain::kPeak, false);
        chain.SetFrequency(0, kBand, LimitFrequency(7600.0f), false);
        chain.SetResonance(0, kBand, ReadPresenceTable(kPresenceQ, p), kCornerDb, false);
        chain.SetGain(0, kBand, ReadPresenceTable(kPresenceGainDb, p), true);
        break;
    case 3: {
        const float half = 0.5f - 0.5f * p;
        chain.SetType(0, kBand, CBiquadChain::kHighShelf, false);
        chain.SetFrequency(0, kBand, LimitFrequency(3100.0f), false);
        chain.SetResonance(0, kBand, 0.96f, kCornerDb, false);
        chain.SetGain(0, kBand, -20.0f * half * half, true);
        break;
    }
    default: chain.SetBandActive(0, kBand, false, true); return;
    }
    chain.SetLevel(0, kBand, 1.0f, true);
    chain.SetBandActive(0, kBand, true, true);
}

void CGuitarAmpModelFX::SetShaperCurve(Stage stage, float value, const long* curves, long count) {
    const long menu = static_cast<long>(value);
    if (value < 0.0f || menu >= count) return;
    curve_[stage] = curves[menu];
    shapers_[stage]->SetMode(curve_[stage]);
}

void CGuitarAmpModelFX::SetShaperOversampling(Stage stage, float value) {
    oversampling_[stage] = value == 1.0f ? long(std::floor(80000.0f / GetSampleRate())) + 1 : 1;
    shapers_[stage]->SetOversampling(oversampling_[stage]);
}

// Ids 41..75: seven bands of five values (on, type, frequency, q, gain):
// input bands 1-3, inter-stage bands 1-2, post bands 1-2.
void CGuitarAmpModelFX::SetBandParameter(long id, float value) {
    const long slot = (id - 41) / 5;
    const long field = (id - 41) % 5;
    CBiquadChain* chain = inputChain_.get();
    long band = slot + 1;
    if (slot >= 5) {
        chain = postChain_.get();
        band = slot - 4;
    } else if (slot >= 3) {
        chain = interChain_.get();
        band = slot - 2;
    }
    switch (field) {
    case 0: chain->SetBandActive(0, band, value > 0.0f, true); break;
    case 1: {
        const long type = static_cast<long>(value);
        if (value >= 0.0f && type <= CBiquadChain::kMirroredHighShelf) chain->SetType(0, band, type, true);
        break;
    }
    case 2: chain->SetFrequency(0, band, LimitFrequency(value), true); break;
    case 3: chain->SetResonance(0, band, std::max(value, 0.01f), kCornerDb, true); break;
    default: chain->SetGain(0, band, value, true); break;
    }
}

void CGuitarAmpModelFX::LoadModel(int model) {
    model_ = model;
    const TGuitarAmpModel& row = kGuitarAmpModels[model];
    // The tone stack model stays the player's choice.
    for (int i = 1; i < kGuitarAmpInternalIds; ++i) SetParameter(kGuitarAmpFirstInternalId + i, row.values[i]);
}

void CGuitarAmpModelFX::SelectCabinet() {
    if (speaker_ < 1 || speaker_ > kSpeakers) return;
    const TCabinetResponse* record = Table().Find(speaker_, microphoneType_, microphonePosition_);
    if (!record || !record->workingData) return;
    cabinetLine_->SetTaps(0, 0, record->workingLength, record->workingOnset, record->workingData, 1.0f);
    cabinet_ = record;
}

#include "plugins/distortion-amp/bass_amp_model_fx.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "dsp/amp_tone_stack.h"
#include "dsp/biquad_chain.h"
#include "dsp/cabinet_table.h"
#include "dsp/delay_line.h"
#include "dsp/denormal_guard.h"
#include "dsp/mixer.h"
#include "dsp/parameter_guards.h"
#include "dsp/wave_shaper.h"
#include "plugin-framework/sample_rate.h"
#include "plugins/distortion-amp/bass_compressor_stage.h"
#include "plugins/distortion-amp/bass_pre_amp_stage.h"
#include "toolkit/foundation/exceptions.h"

namespace {

long CheckedChannels(long channels) {
    if (channels < 1 || channels > 2) GCheckAlloc(nullptr);
    return channels;
}

long BlockLimit(long maxBlock) { return maxBlock > 0 ? std::min(maxBlock, CDSPModule::kMaxBlock) : 512; }

// Channels stay apart: left for channel 0, right for channel 1 of a stereo
// DSP, centre for a mono one.
float PanOf(long channel, long channels) {
    if (channels < 2) return 0.0f;
    return channel % 2 == 0 ? -1.0f : 1.0f;
}

template <typename T, typename... Args>
std::unique_ptr<T> Make(Args&&... args) {
    return std::unique_ptr<T>(GCheckAlloc(new (std::nothrow) T(std::forward<Args>(args)...)));
}

}  // namespace

CCabinetTable& CBassAmpModelFX::Table() { return BassCabinetTable(); }

CBassAmpModelFX::CBassAmpModelFX(float sampleRate, long channels, long maxBlock, CPlugInShell* shell, bool dual)
    : CProcData(BlockLimit(maxBlock)),
      CDSPObject(static_cast<long>(FiniteRateOrFallback(sampleRate)), CheckedChannels(channels), channels, shell,
                 BlockLimit(maxBlock)),
      channels_(channels), dual_(dual), lease_(Table(), FiniteRateOrFallback(sampleRate)),
      masterTable_(0.0f, 2.5f, 5) {
    static const float kMasterDb[5] = {-60.0f, -10.0f, 0.0f, 4.0f, 12.0f};
    masterTable_.SetValues(kMasterDb);
    SetSampleRate(FiniteRateOrFallback(sampleRate));
    SetControlInterval(kControlInterval);
    BuildChain();
    ConnectChain();
}

CBassAmpModelFX::~CBassAmpModelFX() = default;

void CBassAmpModelFX::BuildChain() {
    CProcData* context = this;
    const long n = CProcData::GetMaxBlock();
    for (long c = 0; c < channels_; ++c) {
        bufferA_[c].reset(GCheckAlloc(new (std::nothrow) float[size_t(n)]()));
        bufferB_[c].reset(GCheckAlloc(new (std::nothrow) float[size_t(n)]()));
    }
    preAmpA_ = Make<CBassPreAmpStage>(context, channels_);
    preAmpB_ = Make<CBassPreAmpStage>(context, channels_);
    preAmpA_->Update();
    preAmpB_->Update();
    preAmpA_->Apply();
    preAmpB_->Apply();
    abMixer_ = Make<CMixer>(context, 2 * channels_, channels_, nullptr);
    compressor_ = Make<CBassCompressorStage>(context, channels_);
    compressor_->Update();
    toneStack_ = Make<CAmpToneStack>(context, channels_);
    toneStack_->Update();
    master_ = Make<CMixer>(context, channels_, channels_, nullptr);
    powerAmp_ = Make<CWaveShaper>(context);
    powerAmp_->SetOversampling(GetSampleRate() < 80000.0f ? 2 : 1);
    powerAmp_->SetMode(CWaveShaper::kBypass);
    postFilter_ = Make<CBiquadChain>(channels_, 2, context, true, false);
    postFilter_->Update();
    postFilter_->SetType(0, 0, CBiquadChain::kFirstOrderHighPass, false);
    postFilter_->SetFrequency(0, 0, 10.0f, true);
    for (long b = 0; b < 2; ++b) postFilter_->SetBandActive(0, b, false, true);
    cabinetLine_ = Make<CDelayLine>(context, 0, channels_, 1, kMaxCabinetTaps);
    cabinetLine_->SetMode(2);
    cabinetLine_->SetBandLimits(50.0f, 500.0f);
    outputMixer_ = Make<CMixer>(context, 2 * channels_, channels_, nullptr);
}

void CBassAmpModelFX::ConnectChain() {
    for (long c = 0; c < channels_; ++c) {
        float* a = bufferA_[c].get();
        float* b = bufferB_[c].get();
        const float pan = PanOf(c, channels_);
        // Pre-amp A runs in place on A, which holds the checked host input.
        preAmpA_->SetInput(c, a);
        preAmpA_->SetOutput(c, a);
        preAmpB_->SetInput(c, a);
        preAmpB_->SetOutput(c, b);
        abMixer_->SetInput(c, a);
        abMixer_->SetInput(channels_ + c, b);
        abMixer_->SetPan(c, pan);
        abMixer_->SetPan(channels_ + c, pan);
        abMixer_->SetGain(channels_ + c, 0.0f);
        abMixer_->SetOutput(c, a);
        outputMixer_->SetInput(c, a);
        outputMixer_->SetInput(channels_ + c, b);
        outputMixer_->SetPan(c, pan);
        outputMixer_->SetPan(channels_ + c, pan);
        outputMixer_->SetGain(channels_ + c, 0.0f);
        compressor_->SetInput(c, a);
        compressor_->SetOutput(c, a);
        toneStack_->SetInput(c, a);
        toneStack_->SetOutput(c, a);
        master_->SetInput(c, a);
        master_->SetPan(c, pan);
        master_->SetOutput(c, a);
        powerAmp_->SetInput(c, a);
        powerAmp_->SetOutput(c, a);
        postFilter_->SetInput(c, a);
        postFilter_->SetOutput(c, a);
        cabinetLine_->SetInput(c, a);
    }
}

// A sample times zero is a zero for finite samples and NaN otherwise; eight
// running sums (rather than one) let the compiler keep them in vector lanes
// instead of waiting on one sum at every sample.
bool CBassAmpModelFX::OutputsFinite(TBufferList& list, long frames) const {
    for (long c = 0; c < channels_; ++c) {
        const float* out = list.outputs[c];
        float sums[8] = {};
        long n = 0;
        for (; n + 8 <= frames; n += 8)
            for (int j = 0; j < 8; ++j) sums[j] += out[n + j] * 0.0f;
        for (; n < frames; ++n) sums[0] += out[n] * 0.0f;
        for (float sum : sums)
            if (sum != 0.0f) return false;
    }
    return true;
}

long CBassAmpModelFX::ProcessList(TBufferList& list) {
    const long frames = std::min<long>(list.frameCount, CProcData::GetMaxBlock());
    if (frames <= 0) return 0;
    CDenormalGuard flushDenormals;
    BeginBlock(frames, CDSPObject::GetBlockPosition());
    for (long c = 0; c < channels_; ++c) {
        FiniteWithin(list.inputs[c], bufferA_[c].get(), frames, kLoudestInput);
        cabinetLine_->SetOutput(c, list.outputs[c]);
    }
    preAmpA_->Process();
    compressor_->Process();
    toneStack_->Process();
    master_->Process();
    powerAmp_->Process();
    postFilter_->Process();
    cabinetLine_->Process();
    // The input is checked, so only an overflow inside the chain can get
    // here; the block goes out silent and no filter keeps the bad state.
    if (!OutputsFinite(list, frames)) {
        for (long c = 0; c < channels_; ++c) std::fill_n(list.outputs[c], frames, 0.0f);
        Reset();
    }
    return frames;
}

void CBassAmpModelFX::Reset() {
    preAmpA_->Reset();
    preAmpB_->Reset();
    abMixer_->Reset();
    compressor_->Reset();
    toneStack_->Reset();
    master_->Reset();
    powerAmp_->Reset();
    postFilter_->Reset();
    cabinetLine_->Reset();
    outputMixer_->Reset();
}

void CBassAmpModelFX::SetPreAmp(CBassPreAmpStage& stage, long position, float value) {
    stage.SetParameter(position, value, true);
}

void CBassAmpModelFX::SetToneStack(unsigned long position, float value) {
    toneStack_->SetParameter(position, value, true);
}

void CBassAmpModelFX::SelectCabinet() {
    if (speaker_ < 1 || speaker_ > 6) return;
    const TCabinetResponse* record = Table().Find(speaker_, microphone_, variant_);
    if (!record || !record->workingData) return;
    cabinetLine_->SetTaps(0, 0, record->workingLength, record->workingOnset, record->workingData, 1.0f);
    cabinet_ = record;
}

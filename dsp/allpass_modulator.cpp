#include "dsp/allpass_modulator.h"

#include <algorithm>
#include <cmath>

#include "dsp/biquad_chain.h"
#include "dsp/lfo.h"
#include "dsp/mixer.h"
#include "plugin-framework/proc_data.h"

std::atomic<long> CAllpassModulator::instancesCreated_{0};

namespace {

// Mixer inputs per channel: the dry signal, then the two all-pass copies.
constexpr long kInputsPerChannel = 3;
constexpr long kBandsPerPath = 2;
constexpr long kPathChannels = 2;

}  // namespace

CAllpassModulator::CAllpassModulator(CProcData* context, long channels)
    : CDSPModule(context), channels_(static_cast<int32_t>(std::clamp(channels, 1L, 2L))) {
    for (int c = 0; c < 2; ++c) {
        inputs_[c] = ZeroBuffer();
        outputs_[c] = ScratchBuffer();
    }
    ++instancesCreated_;
}

CAllpassModulator::~CAllpassModulator() = default;

float* CAllpassModulator::SetInput(long channel, float* buffer) {
    if (channel < 0 || channel > 1) return buffer;
    float* effective = buffer ? buffer : ZeroBuffer();
    for (auto& path : chains_)
        if (path) path->SetInput(channel, effective);
    if (mixer_) mixer_->SetInput(kInputsPerChannel * channel, effective);
    inputs_[channel] = effective;
    return effective;
}

float* CAllpassModulator::SetOutput(long channel, float* buffer) {
    if (channel < 0 || channel > 1) return buffer;
    float* effective = buffer ? buffer : ScratchBuffer();
    if (mixer_) mixer_->SetOutput(channel, effective);
    outputs_[channel] = effective;
    return effective;
}

void CAllpassModulator::Prepare() {
    const long maxBlock = std::max(1L, context_->GetMaxBlock());
    const long controlBlock = std::max(1L, context_->GetControlBlock());
    const long controlValues = std::max(1L, (maxBlock + controlBlock - 1) / controlBlock);
    lfoOutput_ = std::make_unique<float[]>(static_cast<size_t>(controlValues));
    work_ = std::make_unique<float[]>(static_cast<size_t>(4 * maxBlock));
    // Path 1 channel 0, path 2 channel 0, path 1 channel 1, path 2 channel 1.
    for (int k = 0; k < 4; ++k) allpassOutputs_[k] = work_.get() + k * maxBlock;

    for (int path = 0; path < 2; ++path) {
        chains_[path] = std::make_unique<CBiquadChain>(kPathChannels, kBandsPerPath, context_, true, false);
        CBiquadChain& chain = *chains_[path];
        chain.Update();
        for (long band = 0; band < kBandsPerPath; ++band) {
            chain.SetBandActive(-1, band, false, true);
            chain.SetType(-1, band, CBiquadChain::kFirstOrderAllPass, true);
        }
        for (long channel = 0; channel < kPathChannels; ++channel) {
            chain.SetInput(channel, inputs_[channel]);
            chain.SetOutput(channel, allpassOutputs_[path + 2 * channel]);
        }
    }

    mixer_ = std::make_unique<CMixer>(context_, kInputsPerChannel * channels_, channels_, nullptr);
    for (long channel = 0; channel < channels_; ++channel) {
        for (long k = 0; k < kInputsPerChannel; ++k) {
            const long input = kInputsPerChannel * channel + k;
            // One channel: the three inputs sum centred at 4/3; two channels:
            // each channel's inputs go to its own side.
            mixer_->SetPan(input, channels_ == 1 ? 0.0f : (channel == 0 ? -1.0f : 1.0f));
            mixer_->SetGain(input, channels_ == 1 ? 4.0f / 3.0f : 1.0f);
            mixer_->SetChannelControlInput(input, 0, lfoOutput_.get());
        }
        mixer_->SetInput(kInputsPerChannel * channel, inputs_[channel]);
        mixer_->SetInput(kInputsPerChannel * channel + 1, allpassOutputs_[2 * channel]);
        mixer_->SetInput(kInputsPerChannel * channel + 2, allpassOutputs_[2 * channel + 1]);
        mixer_->SetOutput(channel, outputs_[channel]);
    }

    lfo_ = std::make_unique<CLfo>(context_);
    lfo_->Update();
    lfo_->SetOutput(0, lfoOutput_.get());
    lfo_->SetWaveform(CLfo::kSine);

    ApplyMode();
    ApplyDepth();
    Reset();
    ready_ = true;
}

void CAllpassModulator::Reset() {
    for (auto& path : chains_)
        if (path) path->Reset();
    if (mixer_) mixer_->Reset();
    if (lfo_) lfo_->Reset();
}

void CAllpassModulator::ProcessGroup(long channels, long index, CDSPModule** group) {
    if (group) {
        for (long i = 1; i < index; ++i)
            if (group[i]) group[i]->ProcessGroup(channels, i, nullptr);
    }
    if (!IsEnabled() || !ready_) return;
    chains_[0]->Process();
    chains_[1]->Process();
    lfo_->Process();
    mixer_->Process();
}

void CAllpassModulator::SetMode(long mode) {
    if (mode < kDry || mode > kSecondOrderAllPass) return;
    mode_ = static_cast<int32_t>(mode);
    ApplyMode();
}

void CAllpassModulator::ApplyMode() {
    if (!mixer_) return;
    const bool dry = mode_ == kDry;
    for (long channel = 0; channel < channels_; ++channel) {
        mixer_->EnableChannel(kInputsPerChannel * channel, dry);
        mixer_->EnableChannel(kInputsPerChannel * channel + 1, !dry);
        mixer_->EnableChannel(kInputsPerChannel * channel + 2, !dry);
    }
    const long type = mode_ == kSecondOrderAllPass ? CBiquadChain::kAllPass : CBiquadChain::kFirstOrderAllPass;
    for (int path = 0; path < 2; ++path) {
        CBiquadChain& chain = *chains_[path];
        for (long band = 0; band < kBandsPerPath; ++band) chain.SetBandActive(-1, band, false, true);
        if (dry) continue;
        chain.SetType(-1, 0, type, false);
        chain.SetFrequency(-1, 0, kPathFrequencies[path], false);
        if (type == CBiquadChain::kAllPass) chain.SetResonance(-1, 0, kSecondOrderQ, -3.0f, false);
        chain.SetType(-1, 0, type, true);
        chain.SetBandActive(-1, 0, true, true);
    }
}

void CAllpassModulator::SetDepth(float depth) {
    depth_ = std::isnan(depth) ? 0.0f : std::clamp(depth, -1.0f, 1.0f);
    ApplyDepth();
}

// The LFO swings each input's gain between 1 - |x| and 1: the dry input and
// the second copy one way, the first copy the other, so that in the
// all-pass modes the two copies cross-fade.
void CAllpassModulator::ApplyDepth() {
    if (!mixer_) return;
    const float a = depth_ / 2.0f;
    const float offset = 1.0f - std::fabs(depth_) / 2.0f;
    for (long channel = 0; channel < channels_; ++channel) {
        const long first = kInputsPerChannel * channel;
        const float depths[kInputsPerChannel] = {a, -a, a};
        for (long k = 0; k < kInputsPerChannel; ++k) {
            mixer_->SetGainControlOffset(first + k, offset);
            mixer_->SetGainControlDepth(first + k, depths[k]);
        }
    }
}

void CAllpassModulator::SetRate(float hz) {
    if (lfo_) lfo_->SetRate(hz);
}

void CAllpassModulator::Restart(long frameOffset, bool sync) {
    if (lfo_) lfo_->SetSyncPosition(frameOffset, sync);
}

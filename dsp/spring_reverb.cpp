#include "dsp/spring_reverb.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <new>

#include "dsp/convolver.h"
#include "dsp/mixer.h"
#include "dsp/quadratic_resampler.h"
#include "dsp/rate_converters.h"
#include "dsp/ir_normalization_gain.h"
#include "dsp/ring_delay.h"
#include "dsp/spring_responses.h"
#include "plugin-framework/proc_data.h"
#include "toolkit/foundation/exceptions.h"

std::atomic<long> CSpringReverb::instances_{0};

namespace {
constexpr long kConverterSizeExponent = 7;
constexpr long kConverterMode = 1;

// The responses are converted once per process for the rate of the first
// reverb that is set up; a reverb at another rate converts its own copy.
std::mutex gSharedMutex;
std::unique_ptr<CSpringReverb::ResponseSet> gShared;

std::unique_ptr<float[]> Floats(long count) {
    return std::unique_ptr<float[]>(GCheckAlloc(new (std::nothrow) float[count]()));
}
}  // namespace

std::unique_ptr<CSpringReverb::ResponseSet> CSpringReverb::MakeResponses(float rate) {
    auto set = std::make_unique<ResponseSet>();
    set->rate = rate;
    std::vector<float> recorded(kSpringCapacity);
    for (int i = 0; i < kSpringCount; ++i) {
        const int32_t length = SynthesiseSpring(i, recorded.data());
        float* channels[1] = {recorded.data()};
        const float gain = IRNormalizationGain(channels, 1, length, kSpringRecordedRate);
        for (int32_t n = 0; n < length; ++n) recorded[n] *= gain;
        std::vector<float>& out = set->samples[i];
        if (std::fabs(kSpringRecordedRate - rate) / rate >= 0.01f && length != 1) {
            const double ratio = static_cast<double>(rate) / kSpringRecordedRate;
            long converted = static_cast<long>(std::ceil(length * ratio / 4096.0)) * 4096;
            converted = std::min<long>(converted, kSpringCapacity);
            out.assign(converted, 0.0f);
            CQuadraticResampler resampler;
            resampler.Process(out.data(), converted, ratio, recorded.data(), length, 1.0, 0, 1, nullptr, nullptr);
            set->length[i] = static_cast<int32_t>(converted);
            set->offset[i] = static_cast<int32_t>(kSpringRecordedOffset * ratio);
        } else {
            out.assign(recorded.begin(), recorded.begin() + length);
            set->length[i] = length;
            set->offset[i] = kSpringRecordedOffset;
        }
    }
    return set;
}

CSpringReverb::CSpringReverb(CProcData* context, long channels)
    : CDSPModule(context),
      channels_(static_cast<int32_t>(std::clamp(channels, 1L, static_cast<long>(kMaxChannels)))),
      convolutionRate_(context->GetSampleRate()) {
    for (int c = 0; c < kMaxChannels; ++c) {
        inputs_[c] = ZeroBuffer();
        outputs_[c] = ScratchBuffer();
    }
    ++instances_;
}

CSpringReverb::~CSpringReverb() { --instances_; }

float* CSpringReverb::SetInput(long channel, float* buffer) {
    if (channel < 0 || channel >= channels_) return buffer;
    inputs_[channel] = buffer ? buffer : ZeroBuffer();
    if (downmix_) {
        downmix_->SetInput(channel, inputs_[channel]);
        outputMixer_->SetInput(channel, inputs_[channel]);
    }
    return inputs_[channel];
}

float* CSpringReverb::SetOutput(long channel, float* buffer) {
    if (channel < 0 || channel >= channels_) return buffer;
    outputs_[channel] = buffer ? buffer : ScratchBuffer();
    if (outputMixer_) outputMixer_->SetOutput(channel, outputs_[channel]);
    return outputs_[channel];
}

void CSpringReverb::Update() {
    const long maxBlock = context_->GetMaxBlock();
    wetSum_ = Floats(maxBlock);
    mono_ = Floats(maxBlock);
    reducedBuffer_ = Floats(maxBlock);

    const float rate = context_->GetSampleRate();
    divisor_ = 1;
    while (rate / static_cast<float>(divisor_) > 40000.0f) divisor_ *= 2;
    reducedRate_ = divisor_ > 1;
    convolutionRate_ = rate / static_cast<float>(divisor_);
    CProcData* convolutionContext = context_;
    float* convolutionBuffer = mono_.get();
    if (reducedRate_) {
        reduced_ = std::make_unique<CProcData>(maxBlock);
        reduced_->SetSampleRate(convolutionRate_);
        down_.reset(GCheckAlloc(new (std::nothrow)
                                    CResampler(context_, reduced_.get(), nullptr, kConverterSizeExponent, kConverterMode)));
        up_.reset(GCheckAlloc(new (std::nothrow)
                                  CUpSampler(reduced_.get(), context_, nullptr, kConverterSizeExponent, kConverterMode)));
        down_->Update();
        up_->Update();
        down_->SetInput(0, mono_.get());
        down_->SetOutput(0, reducedBuffer_.get());
        up_->SetInput(0, reducedBuffer_.get());
        up_->SetOutput(0, mono_.get());
        convolutionContext = reduced_.get();
        convolutionBuffer = reducedBuffer_.get();
    }
    delay_.reset(GCheckAlloc(new (std::nothrow) CRingDelay(convolutionContext, 4096, 1)));
    delay_->Update();
    head_.reset(GCheckAlloc(new (std::nothrow) CConvolver(convolutionContext)));
    tail_.reset(GCheckAlloc(new (std::nothrow) CConvolver(convolutionContext)));
    if (head_->Setup(kHeadOrder, 0, 3) < 0 || tail_->Setup(kTailOrder, 0, 3) < 0) throw GSysMemoryException();
    split_ = tail_->GetLatency() - head_->GetLatency();
    head_->SetIRLength(split_);
    tail_->SetIRLength(kSpringCapacity - split_);
    head_->SetInput(0, convolutionBuffer);
    tail_->SetInput(0, convolutionBuffer);

    downmix_.reset(GCheckAlloc(new (std::nothrow) CMixer(context_, channels_, 1, nullptr)));
    downmix_->SetOutput(0, mono_.get());
    outputMixer_.reset(GCheckAlloc(new (std::nothrow) CMixer(context_, channels_ + 1, channels_, nullptr)));
    for (int c = 0; c < channels_; ++c) {
        downmix_->SetInput(c, inputs_[c]);
        outputMixer_->SetInput(c, inputs_[c]);
        outputMixer_->SetOutput(c, outputs_[c]);
        outputMixer_->SetGain(c, dry_);
    }
    outputMixer_->SetInput(channels_, mono_.get());
    outputMixer_->SetGain(channels_, wet_);
    if (channels_ == 1) {
        outputMixer_->SetPan(0, 0.0f);
    } else if (channels_ == 2) {
        outputMixer_->SetPan(0, -1.0f);
        outputMixer_->SetPan(1, 1.0f);
    }

    {
        std::lock_guard<std::mutex> lock(gSharedMutex);
        if (!gShared) gShared = MakeResponses(convolutionRate_);
        if (gShared->rate == convolutionRate_) {
            responses_ = gShared.get();
        } else {
            ownResponses_ = MakeResponses(convolutionRate_);
            responses_ = ownResponses_.get();
        }
    }
    LoadResponses();
    SetSpring(static_cast<unsigned long>(spring_));
    Reset();
    ready_ = true;
}

void CSpringReverb::LoadResponses() {
    const long headBlock = head_->GetBlockSize(), tailBlock = tail_->GetBlockSize();
    for (int i = 0; i < kSpringCount; ++i) {
        head_->ClearSlot(i);
        tail_->ClearSlot(i);
        const float* samples = responses_->samples[i].data();
        const long length = responses_->length[i];
        const long headPart = std::min(length, split_);
        for (long at = 0; at < headPart; at += headBlock)
            head_->AddPartition(samples + at, i, std::min(headBlock, headPart - at));
        for (long at = headPart; at < length; at += tailBlock)
            tail_->AddPartition(samples + at, i, std::min(tailBlock, length - at));
    }
}

// Only the chosen slot writes into the buffers; the others go to scratch.
void CSpringReverb::RouteSlots() {
    float* convolutionBuffer = reducedRate_ ? reducedBuffer_.get() : mono_.get();
    for (int i = 0; i < kSpringCount; ++i) {
        const bool chosen = i == spring_;
        head_->SetSlotEnabled(i, chosen);
        tail_->SetSlotEnabled(i, chosen);
        head_->SetOutput(i, chosen ? wetSum_.get() : nullptr);
        tail_->SetOutput(i, chosen ? convolutionBuffer : nullptr);
    }
}

void CSpringReverb::SetSpring(unsigned long index) {
    if (index > 2) return;
    spring_ = static_cast<long>(index);
    if (head_) RouteSlots();
}

void CSpringReverb::SetDryLevel(float level) {
    dry_ = level;
    if (outputMixer_)
        for (int c = 0; c < channels_; ++c) outputMixer_->SetGain(c, level);
}

void CSpringReverb::SetWetLevel(float level) {
    wet_ = level;
    if (outputMixer_) outputMixer_->SetGain(channels_, level);
}

void CSpringReverb::Reset() {
    if (downmix_) downmix_->Reset();
    if (outputMixer_) outputMixer_->Reset();
    if (delay_) delay_->Reset();
    if (down_) down_->Reset();
    if (up_) up_->Reset();
    if (head_) head_->Reset(0);
    if (tail_) tail_->Reset(0);
    const long maxBlock = context_->GetMaxBlock();
    for (auto* buffer : {&wetSum_, &mono_, &reducedBuffer_})
        if (*buffer) std::fill_n(buffer->get(), maxBlock, 0.0f);
}

void CSpringReverb::ProcessGroup(long channels, long index, CDSPModule** group) {
    if (!IsEnabled() || !ready_) return;
    if (group)
        for (long k = 1; k < index; ++k) group[k]->ProcessGroup(channels, k, nullptr);
    const long frames = context_->GetBlockLength();
    downmix_->Process();
    if (reducedRate_) {
        const long b = down_->Convert();
        reduced_->BeginBlock(b, context_->GetBlockPosition() / divisor_);
        delay_->Process();
        head_->Process();
        tail_->Process();
        for (long i = 0; i < b; ++i) reducedBuffer_[i] += wetSum_[i];
        up_->Convert();
    } else {
        delay_->Process();
        head_->Process();
        tail_->Process();
        for (long i = 0; i < frames; ++i) mono_[i] += wetSum_[i];
    }
    bool inPlace = true;
    for (int c = 0; c < channels_; ++c) inPlace = inPlace && inputs_[c] == outputs_[c];
    outputMixer_->SetAccumulate(inPlace ? dry_ : 0.0f);
    for (int c = 0; c < channels_; ++c) outputMixer_->EnableChannel(c, !inPlace);
    outputMixer_->ProcessGroup(channels, group ? 0 : index, nullptr);
}

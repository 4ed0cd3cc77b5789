#include "plugins/modulation-pitch/formant_pitch_dsp.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "dsp/denormal_guard.h"
#include "dsp/time_constant.h"
#include "plugins/modulation-pitch/clean_sample.h"
#include "toolkit/foundation/exceptions.h"

namespace {
constexpr float kControlInterval = 0.0004f;  // seconds per control step
constexpr float kSmoothingMs = 100.0f;

float* NewBuffer(long frames) { return GCheckAlloc(new (std::nothrow) float[static_cast<size_t>(frames)]()); }

// 440 Hz x 2^((semitones - 12) / 12) in cycles per sample.
float NoteFromA3(float semitones, float rate) { return 440.0f * std::exp2((semitones - 12.0f) / 12.0f) / rate; }

float FiniteOrZero(float x) { return std::isfinite(x) ? x : 0.0f; }
}  // namespace

CFormantPitchDSP::CFormantPitchDSP(float sampleRate, long inputChannels, long outputChannels, CPlugInShell* shell,
                                   long maxBlock)
    : CDSPObject(CDSPObject::RateWord(sampleRate), inputChannels, outputChannels, shell, maxBlock),
      CProcData(maxBlock),
      channels_(outputChannels) {
    if (inputChannels != outputChannels || outputChannels < 1 || outputChannels > 2 || maxBlock < 1 ||
        maxBlock > CDSPModule::kMaxBlock || !(sampleRate > 0.0f) || !std::isfinite(sampleRate))
        GCheckAlloc(nullptr);
    CProcData* context = this;
    SetSampleRate(sampleRate);
    SetControlInterval(kControlInterval);

    for (long c = 0; c < channels_; ++c) {
        highPass_[c] = std::make_unique<CBiquadChain>(1, 1, context, true, false);
        highPass_[c]->Update();
        highPass_[c]->SetType(-1, 0, CBiquadChain::kPrototypeHighPass, false);
        highPass_[c]->SetFrequency(-1, 0, 20.0f, true);
        highPass_[c]->SetBandActive(-1, 0, true, true);
    }
    for (auto* buffer : {&pitch_, &formant_, &mix_, &status_}) buffer->reset(NewBuffer(maxBlock));

    analyzer_ = std::make_unique<CPitchGrainAnalyzer>(context, channels_);
    analyzer_->Update();
    analyzer_->SetHighestFrequency(1000.0f);
    analyzer_->SetLowestFrequency(40.0f);
    analyzer_->SetOverlap(8);
    analyzer_->SetThreshold(0.6f);
    analyzer_->SetOutput(1, pitch_.get());
    analyzer_->SetOutput(2, status_.get());
    analyzer_->display = true;

    synthesizer_ = std::make_unique<CPitchGrainSynthesizer>(context, analyzer_.get());
    synthesizer_->Update();
    synthesizer_->SetResultBuffer(pitch_.get());
    synthesizer_->SetControlInput(CPitchGrainSynthesizer::kFormantInput, formant_.get());
    synthesizer_->SetControlInput(CPitchGrainSynthesizer::kStatusInput, status_.get());
    synthesizer_->keepUnvoicedFormants = false;

    formantSmoother_ = std::make_unique<CParamSmoother>(context);
    mixSmoother_ = std::make_unique<CParamSmoother>(context);
    formantSmoother_->SetOutput(0, formant_.get());
    mixSmoother_->SetOutput(0, mix_.get());
    for (auto* smoother : {formantSmoother_.get(), mixSmoother_.get()}) {
        smoother->SetTime(kSmoothingMs);
        smoother->Update();
    }

    dryDelayLength_ = static_cast<int32_t>(synthesizer_->Latency());
    for (long c = 0; c < channels_; ++c) {
        delayedDry_[c].reset(NewBuffer(maxBlock));
        dryRing_[c].reset(NewBuffer(dryDelayLength_));
        crossfaders_[c] = std::make_unique<CTriInputModule>(context);
        crossfaders_[c]->SetRateMode(CTriInputModule::kControlMix);
        crossfaders_[c]->SetInput(0, delayedDry_[c].get());
        crossfaders_[c]->SetControlInput(0, mix_.get());
    }
    for (auto& word : result_) word.store(-1, std::memory_order_relaxed);
    result_[2].store(0, std::memory_order_relaxed);
    Reset();
}

CFormantPitchDSP::~CFormantPitchDSP() = default;

long CFormantPitchDSP::SetParameter(unsigned long index, float value) {
    // A value that is not a number would poison the pitch and gain paths:
    // it changes nothing.
    if (!std::isfinite(value)) return 0;
    const float rate = GetSampleRate();
    switch (index) {
        case kTransposition:
            pitchRatio_ = std::exp2(value / 12.0f);
            robotTarget_ = NoteFromA3(value, rate);
            break;
        case kFormantShift: formantSmoother_->SetTarget(std::exp2(value / 12.0f), false); break;
        // A share outside 0..100 % would amplify dry and wet against each other.
        case kMix: mixSmoother_->SetTarget(std::clamp(0.01f * value, 0.0f, 1.0f), false); break;
        case kRobotize: robotize_ = value == 1.0f; break;
        case kPitchBase: pitchBase_ = NoteFromA3(value, rate); break;
        case kPitchTracking: trackingExponent_ = 0.01f * value; break;
        // A negative time would make the glide diverge.
        case kGlide:
            glideCoefficient_ = TimeConstant(std::max(0.0f, value), rate / static_cast<float>(GetControlBlock()));
            break;
        case kGrainSize: analyzer_->SetGrainSize(value); break;
        case kFormantMode: synthesizer_->keepUnvoicedFormants = value > 0.0f; break;
        default: break;
    }
    return 0;
}

long CFormantPitchDSP::Reset() {
    runningTotal_ = 0;
    SetBlockPosition(0);
    SetBlockLength(0);
    std::fill_n(pitch_.get(), CProcData::GetMaxBlock(), 0.0f);
    std::fill_n(status_.get(), CProcData::GetMaxBlock(), 0.0f);
    dryPosition_ = 0;
    for (long c = 0; c < channels_; ++c) std::fill_n(dryRing_[c].get(), dryDelayLength_, 0.0f);
    glideState_ = 0.0f;
    for (long c = 0; c < channels_; ++c) highPass_[c]->Reset();
    analyzer_->Reset();
    synthesizer_->Reset();
    formantSmoother_->Reset();
    mixSmoother_->Reset();
    return 0;
}

long CFormantPitchDSP::ProcessList(TBufferList& list) {
    CDenormalGuard flushDenormals;
    return channels_ == 2 ? ProcessStereo(list) : ProcessChannels(list);
}

long CFormantPitchDSP::ProcessChannel(const float* in, float* out, long frames, long channel) {
    if (channel != 0) return frames;
    return ProcessMono(in, out, frames);
}

long CFormantPitchDSP::ProcessStereoPair(const float* inL, const float* inR, float* outL, float* outR, long frames) {
    return ProcessStereo(inL, inR, outL, outR, frames);
}

void CFormantPitchDSP::BeginOwnBlock(long frames) {
    BeginBlock(frames, static_cast<long>(runningTotal_));
    runningTotal_ += frames;
}

void CFormantPitchDSP::FilterAndDelay(long channel, const float* in, float* out, long frames) {
    for (long i = 0; i < frames; ++i) out[i] = CleanSample(in ? in[i] : 0.0f);
    highPass_[channel]->SetInput(0, out);
    highPass_[channel]->SetOutput(0, out);
    highPass_[channel]->Process();
    float* ring = dryRing_[channel].get();
    float* delayed = delayedDry_[channel].get();
    int32_t position = dryPosition_;
    for (long k = 0; k < frames; ++k) {
        delayed[k] = ring[position];
        ring[position] = out[k];
        if (++position == dryDelayLength_) position = 0;
    }
}

void CFormantPitchDSP::AdvanceDryPosition(long frames) {
    dryPosition_ = static_cast<int32_t>((dryPosition_ + frames) % dryDelayLength_);
}

long CFormantPitchDSP::ProcessMono(const float* in, float* out, long frames) {
    if (frames <= 0 || !out) return frames;
    BeginOwnBlock(frames);
    FilterAndDelay(0, in, out, frames);
    AdvanceDryPosition(frames);
    analyzer_->SetInput(0, out);
    UpdatePitchControl();
    synthesizer_->SetOutput(0, out);
    synthesizer_->Process();
    mixSmoother_->Process();
    Mix(0, out);
    PublishResult();
    return frames;
}

long CFormantPitchDSP::ProcessStereo(const float* inL, const float* inR, float* outL, float* outR, long frames) {
    if (frames <= 0 || !outL || !outR) return frames;
    BeginOwnBlock(frames);
    FilterAndDelay(0, inL, outL, frames);
    FilterAndDelay(1, inR, outR, frames);
    AdvanceDryPosition(frames);
    analyzer_->SetInput(0, outL);
    analyzer_->SetInput(1, outR);
    UpdatePitchControl();
    synthesizer_->SetOutput(0, outL);
    synthesizer_->SetOutput(1, outR);
    synthesizer_->Process();
    mixSmoother_->Process();
    Mix(0, outL);
    Mix(1, outR);
    PublishResult();
    return frames;
}

void CFormantPitchDSP::Mix(long channel, float* out) {
    crossfaders_[channel]->SetInput(1, out);
    crossfaders_[channel]->SetOutput(0, out);
    crossfaders_[channel]->Process();
}

void CFormantPitchDSP::UpdatePitchControl() {
    const long steps = GetBlockLength() / GetControlBlock();
    if (steps == 0) return;
    analyzer_->Process();
    formantSmoother_->Process();
    MapPitch(steps);
    if (glideCoefficient_ < 1.0f) Glide(steps);
}

void CFormantPitchDSP::MapPitch(long steps) {
    float* pitch = pitch_.get();
    for (long i = 0; i < steps; ++i) {
        const float p = pitch[i];
        float mapped = p;
        if (!robotize_)
            mapped = p * pitchRatio_;
        else if (trackingExponent_ == 0.0f)
            mapped = robotTarget_;
        else if (p > 0.0f)
            mapped = std::pow(p / pitchBase_, trackingExponent_) * robotTarget_;
        // A pitch base of 0 or an extreme exponent gives no pitch, not an
        // infinite one.
        pitch[i] = FiniteOrZero(mapped);
    }
}

void CFormantPitchDSP::Glide(long steps) {
    float* pitch = pitch_.get();
    const float* status = status_.get();
    const float g = glideCoefficient_;
    float c = glideState_;
    for (long i = 0; i < steps; ++i) {
        const float e = pitch[i];
        const bool voiced = status[i] != 0.0f;
        if (e > 0.0f && voiced) {
            c = c + (e - c) * g;
            pitch[i] = c;
        } else if (voiced) {
            c = 0.0f;
        } else {
            pitch[i] = c;
        }
    }
    glideState_ = c;
}

void CFormantPitchDSP::PublishResult() {
    long octave = -1, pitchClass = -1, cents = 0;
    analyzer_->GetNearestNote(&octave, &pitchClass, &cents);
    result_[0].store(static_cast<int32_t>(octave), std::memory_order_relaxed);
    result_[1].store(static_cast<int32_t>(pitchClass), std::memory_order_relaxed);
    result_[2].store(static_cast<int32_t>(cents), std::memory_order_relaxed);
}

const void* CFormantPitchDSP::GetData(long id, long size, long index, bool swap) {
    if (id != kNearestNote || index != 0 || size < static_cast<long>(sizeof answer_)) return nullptr;
    for (int i = 0; i < 3; ++i) {
        uint32_t word = static_cast<uint32_t>(result_[i].load(std::memory_order_relaxed));
        if (swap) word = __builtin_bswap32(word);
        answer_[i] = static_cast<int32_t>(word);
    }
    return answer_;
}

#include "plugins/modulation-pitch/pitch_grain_synthesizer.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "plugin-framework/proc_data.h"
#include "toolkit/foundation/exceptions.h"

namespace {
constexpr float kHighestRate = 768000.0f;
// Marks at most every other sample: a faster pitch input is held there, so
// that a mark's fraction of a sample stays within one sample.
constexpr float kHighestMarkRate = 0.5f;

long PowerOfTwoAtLeast(long wanted) {
    long length = 1;
    while (length < wanted) length <<= 1;
    return length;
}

float* NewFloats(long count) { return GCheckAlloc(new (std::nothrow) float[static_cast<size_t>(count)]()); }

// Four-point Lagrange interpolation of w[0..last] at k + u; indexes outside
// count as silence.
float Lagrange(const float* w, long last, long k, double u) {
    const auto at = [&](long i) { return i < 0 || i > last ? 0.0 : static_cast<double>(w[i]); };
    const double u2 = u * u, u3 = u2 * u;
    return static_cast<float>(at(k - 1) * (-u3 / 6.0 + u2 / 2.0 - u / 3.0) + at(k) * (u3 / 2.0 - u2 - u / 2.0 + 1.0) +
                              at(k + 1) * (-u3 / 2.0 + u2 / 2.0 + u) + at(k + 2) * (u3 - u) / 6.0);
}
}  // namespace

CPitchGrainSynthesizer::CPitchGrainSynthesizer(CProcData* context, CPitchGrainAnalyzer* analyzer)
    : CNoteFrequencyModule(context),
      analyzer_(analyzer),
      channels_(analyzer ? analyzer->ChannelCount() : 0),
      outputs_(GCheckAlloc(new (std::nothrow) float*[static_cast<size_t>(std::max(1L, channels_))])),
      formant_(ZeroBuffer()),
      delayOffset_(ZeroBuffer()),
      status_(ZeroBuffer()) {
    if (!analyzer) throw GSysMemoryException();
    SetConvertEachBlock(false);
    for (long c = 0; c < channels_; ++c) outputs_[c] = ScratchBuffer();
}

CPitchGrainSynthesizer::~CPitchGrainSynthesizer() = default;

float* CPitchGrainSynthesizer::SetOutput(long index, float* buffer) {
    if (index < 0 || index >= channels_) return buffer;
    outputs_[index] = buffer ? buffer : ScratchBuffer();
    return outputs_[index];
}

float* CPitchGrainSynthesizer::SetControlInput(long index, float* buffer) {
    float* chosen = buffer ? buffer : ZeroBuffer();
    switch (index) {
        case kModulationInput: return CNoteFrequencyModule::SetControlInput(index, buffer);
        case kFormantInput: formant_ = chosen; return chosen;
        case kDelayOffsetInput: delayOffset_ = chosen; return chosen;
        case kStatusInput: status_ = chosen; return chosen;
        default: return buffer;
    }
}

void CPitchGrainSynthesizer::Update() {
    ready_ = false;
    const float rate = context_->GetSampleRate();
    if (!(rate > 0.0f) || rate > kHighestRate) throw GSysMemoryException();
    const long n = analyzer_->FrameLength();
    const long hop = analyzer_->HopLength();
    ringLength_ = PowerOfTwoAtLeast(static_cast<long>(2.0f * rate));
    maxGrainLength_ = std::max(8L, static_cast<long>(0.25f * rate));
    analysisDelay_ = (n - hop) / 2 - n;
    placementPad_ = static_cast<long>(rate / 20.0f);
    unvoicedRate_ = 1.0f / static_cast<float>(hop);
    historyLength_ = std::max(1L, ringLength_ / context_->GetControlBlock());
    rings_.reset(GCheckAlloc(new (std::nothrow) std::unique_ptr<float[]>[static_cast<size_t>(std::max(1L, channels_))]));
    for (long c = 0; c < channels_; ++c) rings_[c].reset(NewFloats(ringLength_));
    work1_.reset(NewFloats(maxGrainLength_));
    work2_.reset(NewFloats(maxGrainLength_));
    pitchHistory_.reset(NewFloats(historyLength_));
    statusHistory_.reset(NewFloats(historyLength_));
    SetScale(1.0f);
    ready_ = true;
}

void CPitchGrainSynthesizer::Reset() {
    if (!ready_) return;
    for (long c = 0; c < channels_; ++c) std::fill_n(rings_[c].get(), ringLength_, 0.0f);
    std::fill_n(pitchHistory_.get(), historyLength_, 0.0f);
    std::fill_n(statusHistory_.get(), historyLength_, 0.0f);
    phase_ = 0.0f;
    historyIndex_ = 0;
}

void CPitchGrainSynthesizer::Process() {
    if (!IsEnabled() || !ready_) return;
    CNoteFrequencyModule::Process();
    const long frames = context_->GetBlockLength();
    const long control = context_->GetControlBlock();
    for (long k = 0; k * control < frames; ++k) RenderStep(k, k * control, std::min(frames, control * (k + 1)));
    for (long c = 0; c < channels_; ++c) CopyOutRing(c, frames);
}

void CPitchGrainSynthesizer::RenderStep(long k, long from, long to) {
    const float* pitch = GetResultBuffer();
    const float rawOffset = delayOffset_[k];
    const float limit = static_cast<float>(ringLength_);
    const long offset = std::isfinite(rawOffset) ? static_cast<long>(std::clamp(rawOffset, -limit, limit)) : 0;

    pitchHistory_[historyIndex_] = pitch[k];
    statusHistory_[historyIndex_] = status_[k];
    const long control = context_->GetControlBlock();
    const long read = ((historyIndex_ + offset / control) % historyLength_ + historyLength_) % historyLength_;
    float f = pitchHistory_[read];
    const float st = statusHistory_[read];
    historyIndex_ = (historyIndex_ + 1) % historyLength_;

    if (st == 0.0f) {
        if (!unvoicedStretch_) phase_ = 0.0f;
        f = unvoicedRate_;
        unvoicedStretch_ = true;
    } else if (unvoicedStretch_) {
        RenderGrain(from, offset, 0.0, formant_[k]);
        phase_ = 0.5f;
        unvoicedStretch_ = false;
    }
    f = std::isfinite(f) ? std::clamp(f, 0.0f, kHighestMarkRate) : 0.0f;
    for (long j = from; j < to; ++j) {
        if (phase_ >= 1.0f) {
            phase_ -= 1.0f;
            RenderGrain(j, offset, -static_cast<double>(phase_) / f, formant_[k]);
        }
        phase_ += f;
    }
}

void CPitchGrainSynthesizer::RenderGrain(long j, long delayOffset, double q, float formant) {
    const int64_t blockStart = context_->GetBlockPosition();
    const double time = q + static_cast<double>(j + blockStart + analysisDelay_ + delayOffset);
    CPitchGrainAnalyzer::TGrain grain;
    if (!analyzer_->FindGrain(time, &grain)) return;

    q += std::floor(grain.end) - grain.end;
    long writeBase = j + 2;
    // q lies above -2 here (a mark's fraction and a grain's are both below
    // one sample); the bound keeps a damaged value from looping long.
    for (int i = 0; q < 0.0 && i < 4; ++i) {
        q += 1.0;
        --writeBase;
    }
    q = std::clamp(q, 0.0, 1.0);

    float factor = formant + formantOffset;
    if (!(factor > 0.0f) || !std::isfinite(factor)) factor = 1.0f;  // no formant input: unresampled
    if (grain.unvoiced && keepUnvoicedFormants) factor = 1.0f;
    const long limit = maxGrainLength_ - 4;
    const long length = std::min<long>(grain.length, limit);
    if (length <= 0) return;
    const long resampled =
        factor == 1.0f ? length : std::min<long>(limit, static_cast<long>(std::ceil(static_cast<double>(length) / factor)));

    const uint64_t mask = static_cast<uint64_t>(ringLength_ - 1);
    const int64_t start = std::max<int64_t>(0, placementPad_ - grain.length) + blockStart + writeBase;
    for (long c = 0; c < channels_; ++c) {
        const float* shaped = ShapeGrain(grain.data[c], length, resampled, factor, q);
        float* ring = rings_[c].get();
        for (long i = 0; i < resampled + 4; ++i) ring[static_cast<uint64_t>(start + i) & mask] += shaped[i];
    }
}

float* CPitchGrainSynthesizer::ShapeGrain(const float* grain, long length, long resampled, double factor, double q) {
    float* w1 = work1_.get();
    w1[0] = 0.0f;
    std::copy_n(grain, length, w1 + 1);
    std::fill_n(w1 + length + 1, 3, 0.0f);
    float* g = w1;
    if (factor != 1.0) {
        float* w2 = work2_.get();
        double x = 0.0;
        for (long i = 0; i < resampled; ++i, x += factor) {
            const long k = static_cast<long>(x);
            w2[i] = Lagrange(w1, length, k, x - static_cast<double>(k));
        }
        std::fill_n(w2 + resampled, 4, 0.0f);
        g = w2;
    }
    // Sub-sample shift: a linear blend with the sample before.
    const float a = static_cast<float>(1.0 - q), b = static_cast<float>(q);
    for (long i = resampled + 3; i > 0; --i) g[i] = a * g[i] + b * g[i - 1];
    g[0] = a * g[0];
    return g;
}

void CPitchGrainSynthesizer::CopyOutRing(long channel, long frames) {
    float* ring = rings_[channel].get();
    float* out = outputs_[channel];
    const uint64_t mask = static_cast<uint64_t>(ringLength_ - 1);
    const uint64_t start = static_cast<uint64_t>(context_->GetBlockPosition());
    for (long i = 0; i < frames; ++i) {
        float& cell = ring[(start + static_cast<uint64_t>(i)) & mask];
        out[i] = cell;
        cell = 0.0f;
    }
}

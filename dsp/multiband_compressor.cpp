#include "dsp/multiband_compressor.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "dsp/denormal_guard.h"
#include "dsp/float_vec.h"
#include "dsp/parameter_guards.h"
#include "dsp/time_constant.h"
#include "plugin-framework/sample_rate.h"
#include "toolkit/foundation/exceptions.h"

namespace {

constexpr float kLowestCrossoverHz = 20.0f;
// The crossovers are first-order bilinear low-passes, stable only below half
// the sample rate; above this share of it they are held.
constexpr float kHighestCrossoverShare = 0.49f;
constexpr float kMeterDecay = 0.9999f;
// 120 dB over full scale: far beyond any real signal, and low enough that
// the crossover sums cannot overflow.
constexpr float kInputLimit = 1.0e6f;

long DelayRingLength(float sampleRate) {
    const long wanted = static_cast<long>(sampleRate * 0.02f + 0.5f);
    long length = 1;
    while (length < wanted) length <<= 1;
    return length;
}

float Decibels(float v) { return v > 0.0f ? 20.0f * std::log10(v) : -100.0f; }

float MakeUpGain(const CMultibandCompressor::TBandSettings& s) {
    const float gain = static_cast<float>(std::pow(10.0, double(s.makeUp) / 20.0));
    return std::isfinite(gain) ? gain : 1.0f;
}

}  // namespace

// One channel's crossover cascade: three complementary first-order stages;
// what a stage leaves below its crossover (the remainder) feeds the next.
class CMultibandCompressor::CSplitter {
public:
    explicit CSplitter(long maxBlock) : remainder_(static_cast<size_t>(maxBlock), 0.0f) {}

    void SetCrossovers(const TBandSettings settings[kBands], float sampleRate) {
        for (long i = 0; i < 3; ++i) {
            if (settings[i].mode > 0.0f) {
                float f = settings[i].crossover;
                if (!(f >= kLowestCrossoverHz)) f = kLowestCrossoverHz;
                f = std::min(f, kHighestCrossoverShare * sampleRate);
                const float w = static_cast<float>(f * 3.14159265359 / sampleRate);
                const float k = std::cos(w) / std::sin(w);
                a_[i] = 1.0f / (k + 1.0f);
                b_[i] = 2.0f * a_[i] - 1.0f;
            } else {
                a_[i] = b_[i] = 0.0f;
            }
        }
    }

    void Reset() {
        std::fill(std::begin(state_), std::end(state_), 0.0f);
        std::fill(remainder_.begin(), remainder_.end(), 0.0f);
    }

    // Band `stage` of this channel into `band`; stage 0 reads `input`.
    void Split(long stage, const float* input, float* band, long n) {
        float* rest = remainder_.data();
        if (stage == 3) {
            std::copy(rest, rest + n, band);
            return;
        }
        if (stage == 0) {
            // Non-finite or absurd input would poison the recursion for good.
            for (long j = 0; j < n; ++j) {
                const float x = input ? input[j] : 0.0f;
                rest[j] = std::isfinite(x) ? std::clamp(x, -kInputLimit, kInputLimit) : 0.0f;
            }
        }
        if (a_[stage] == 0.0f && b_[stage] == 0.0f) {
            // An inactive stage passes everything on to the next.
            std::fill(band, band + n, 0.0f);
            return;
        }
        const float a = a_[stage], b = b_[stage];
        float s = state_[stage];
        for (long j = 0; j < n; ++j) {
            const float x = rest[j];
            // The 1e-10 keeps the recursion out of denormals.
            const float w = x - (s + 1e-10f) * b;
            const float lowPass = (s + w) * a;
            rest[j] = lowPass;
            band[j] = x - lowPass;
            s = w;
        }
        state_[stage] = s;
    }

private:
    std::vector<float> remainder_;
    float a_[3] = {}, b_[3] = {}, state_[3] = {};
};

// One band's gain curve, detector and gain smoothing.
class CMultibandCompressor::CBand {
public:
    CBand(long index, float sampleRate) : index_(index), sampleRate_(sampleRate) {}

    void SetParameters(const TBandSettings settings[kBands]) {
        const TBandSettings& s = settings[index_];
        UpdateTime(gainAttack_, lastGainAttack_, s.attack);
        UpdateTime(gainRelease_, lastGainRelease_, s.release);
        UpdateTime(detectorAttack_, lastDetectorAttack_, s.detectorAttack);
        detectorRelease_ = TimeConstant(200.0f, sampleRate_);
        mode_ = std::isfinite(s.mode) ? s.mode : 0.0f;
        makeUp_ = MakeUpGain(s);
        if (makeUp_ != lastMakeUp_) makeUpChanged_ = true;
        lastMakeUp_ = makeUp_;
    }

    // The curve of the set the block reads; the set outlives the block.
    void UseTable(const float* table) { table_ = table; }

    void Reset() {
        envelope_ = gain_ = 0.0f;
        gainMin_ = 1.0f;
        gainMeter_.store(1.0f, std::memory_order_relaxed);
        inputPeak_ = inputHold_ = 0.0f;
        inputHoldOut_.store(0.0f, std::memory_order_relaxed);
        makeUpChanged_ = false;
    }

    void TakeMeterRequests() {
        if (restartGainMin_.exchange(false, std::memory_order_relaxed)) gainMin_ = 1e10f;
        if (clearInputPeak_.exchange(false, std::memory_order_relaxed)) inputPeak_ = 0.0f;
    }

    // Levels in, gains out (one buffer); answers the block's largest gain.
    float ComputeGains(float* levelsToGains, long n) {
        UpdateInputPeak(levelsToGains, n);
        float largest = 1.0f;
        if (mode_ < 2.0f) {
            std::fill(levelsToGains, levelsToGains + n, mode_);
        } else {
            const float before = gain_;
            largest = 0.0f;
            for (long j = 0; j < n; ++j) {
                const float p = levelsToGains[j] * levelsToGains[j];
                const bool rising = p > envelope_;
                envelope_ += (p - envelope_ + 1e-20f) * (rising ? detectorAttack_ : detectorRelease_);
                gain_ += (Lookup(std::sqrt(envelope_)) - gain_) * (rising ? gainAttack_ : gainRelease_);
                levelsToGains[j] = gain_;
                largest = std::max(largest, gain_);
            }
            if (makeUpChanged_) {
                // A make-up change glides over the block instead of stepping.
                makeUpChanged_ = false;
                CFloatVec::Ramp(before, gain_, levelsToGains, static_cast<unsigned long>(n));
            }
        }
        gainMin_ = std::min(gainMin_, largest);
        gainMeter_.store(gainMin_, std::memory_order_relaxed);
        return largest;
    }

    float InputHold() const { return inputHold_; }
    void ClearInputPeak() { inputPeak_ = 0.0f; }
    float Mode() const { return mode_; }

    std::atomic<float> gainMeter_{1.0f};
    std::atomic<float> inputHoldOut_{0.0f};
    std::atomic<bool> restartGainMin_{false};
    std::atomic<bool> clearInputPeak_{false};

private:
    void UpdateTime(float& coefficient, float& last, float timeMs) {
        if (timeMs == last) return;
        last = timeMs;
        coefficient = TimeConstant(std::isfinite(timeMs) ? std::max(timeMs, 0.0f) : 0.0f, sampleRate_);
    }

    float Lookup(float level) const {
        const float x = level * float(kTableSize - 1);
        if (!(x < float(kTableSize - 1))) return table_[kTableSize - 1];
        const long j = static_cast<long>(x);
        const float f = x - float(j);
        return table_[j] + (table_[j + 1] - table_[j]) * f;
    }

    void UpdateInputPeak(const float* levels, long n) {
        if (mode_ <= 0.0f) {
            inputPeak_ = inputHold_ = 0.0f;
        } else {
            for (long j = 0; j < n; ++j) inputPeak_ = std::max(inputPeak_, levels[j]);
            inputHold_ = inputPeak_ >= inputHold_
                             ? inputPeak_
                             : inputHold_ * static_cast<float>(std::pow(double(kMeterDecay), double(n)));
        }
        inputHoldOut_.store(inputHold_, std::memory_order_relaxed);
    }

    long index_;
    float sampleRate_;
    float gainAttack_ = 1.0f, gainRelease_ = 1.0f, detectorAttack_ = 1.0f, detectorRelease_ = 1.0f;
    float envelope_ = 0.0f, gain_ = 0.0f, gainMin_ = 1.0f;
    float inputPeak_ = 0.0f, inputHold_ = 0.0f;
    float makeUp_ = 1.0f, mode_ = 0.0f;
    bool makeUpChanged_ = false;
    // The values the coefficients were last built from; the first
    // SetParameters differs from all of them.
    float lastMakeUp_ = -1.0f, lastDetectorAttack_ = -1.0f, lastGainAttack_ = -1.0f, lastGainRelease_ = -1.0f;
    const float* table_ = nullptr;
};

CMultibandCompressor::CMultibandCompressor(float sampleRate, long channels, long maxBlock)
    : CDSPObject(long(std::bit_cast<int32_t>(sampleRate)), channels, channels, nullptr, maxBlock > 0 ? maxBlock : 4096),
      sampleRate_(RateOrFallback(sampleRate)),
      channels_(channels),
      maxBlock_(maxBlock > 0 ? maxBlock : 4096) {
    if (channels < 1 || channels > CSampleDelayDSP::kMaxChannels) throw GSysMemoryException();
    const long ring = DelayRingLength(sampleRate_);
    for (long k = 0; k < kBands; ++k) {
        bands_.push_back(std::make_unique<CBand>(k, sampleRate_));
        delays_.push_back(std::make_unique<CSampleDelayDSP>(sampleRate_, channels, channels, ring));
    }
    for (long c = 0; c < channels; ++c) {
        splitters_.push_back(std::make_unique<CSplitter>(maxBlock_));
        bandBuffers_.emplace_back(static_cast<size_t>(maxBlock_), 0.0f);
    }
    for (auto& buffer : bandBuffers_) bandPointers_.push_back(buffer.data());
    levels_.assign(static_cast<size_t>(maxBlock_), 0.0f);
    scratch_.assign(static_cast<size_t>(maxBlock_), 0.0f);
    channelPeak_.assign(static_cast<size_t>(channels), 0.0f);
    channelHold_.assign(static_cast<size_t>(channels), 0.0f);
    channelHoldOut_ = std::make_unique<std::atomic<float>[]>(static_cast<size_t>(channels));
    clearChannelPeak_ = std::make_unique<std::atomic<bool>[]>(static_cast<size_t>(channels));
    for (long c = 0; c < channels; ++c) {
        channelHoldOut_[c].store(0.0f);
        clearChannelPeak_[c].store(false);
    }
    bandList_.inputs = bandPointers_.data();
    bandList_.outputs = bandPointers_.data();
}

CMultibandCompressor::~CMultibandCompressor() = default;

long CMultibandCompressor::SetParameters(float bands, float lookaheadMs, float outputGainDb,
                                         const TBandSettings settings[kBands], float autoGain) {
    PublishCurves(settings, autoGain);
    return ApplySettings(bands, lookaheadMs, outputGainDb, settings);
}

void CMultibandCompressor::PublishCurves(const TBandSettings settings[kBands], float autoGain) {
    CMultibandGainCurves::TCurveInputs inputs[kBands];
    for (long k = 0; k < kBands; ++k) {
        const TBandSettings& s = settings[k];
        inputs[k] = {s.reduction, s.expanderThreshold, s.expanderRatio, s.compressorThreshold, s.compressorRatio,
                     MakeUpGain(s)};
    }
    curves_.Publish(inputs, autoGain);
}

long CMultibandCompressor::ApplySettings(float bands, float lookaheadMs, float outputGainDb,
                                         const TBandSettings settings[kBands]) {
    bool clamped = false;
    bands = ClampInto(bands, 2.0f, 4.0f, clamped);
    lookaheadMs = ClampInto(lookaheadMs, 0.0f, 20.0f, clamped);
    outputGainDb = ClampInto(outputGainDb, -20.0f, 20.0f, clamped);
    bandCount_ = static_cast<long>(bands);
    outputGainTarget_ = static_cast<float>(std::pow(10.0, outputGainDb / 20.0));
    for (long k = 0; k < kBands; ++k) {
        bands_[k]->SetParameters(settings);
        for (long c = 0; c < channels_; ++c) delays_[k]->SetDelay(c, lookaheadMs * 0.001f * sampleRate_);
    }
    for (auto& splitter : splitters_) splitter->SetCrossovers(settings, sampleRate_);
    return clamped ? kClampedStatus : 0;
}

long CMultibandCompressor::GetDelaySamples() const { return delays_[0]->GetDelay(0); }

long CMultibandCompressor::Reset() {
    for (long k = 0; k < kBands; ++k) {
        outputLevelMax_[k] = 0.0f;
        outputLevel_[k].store(0.0f, std::memory_order_relaxed);
        bands_[k]->Reset();
        // A new compressor's first block fades in through its delays.
        delays_[k]->ResetAsNew();
    }
    std::fill(channelPeak_.begin(), channelPeak_.end(), 0.0f);
    std::fill(channelHold_.begin(), channelHold_.end(), 0.0f);
    for (long c = 0; c < channels_; ++c) {
        channelHoldOut_[c].store(0.0f, std::memory_order_relaxed);
        splitters_[c]->Reset();
        std::fill(bandBuffers_[c].begin(), bandBuffers_[c].end(), 0.0f);
    }
    outputGain_ = outputGainTarget_;
    return 0;
}

void CMultibandCompressor::TakeMeterRequests() {
    for (long k = 0; k < kBands; ++k) {
        bands_[k]->TakeMeterRequests();
        if (restartOutputLevel_[k].exchange(false, std::memory_order_relaxed)) outputLevelMax_[k] = 0.0f;
    }
    for (long c = 0; c < channels_; ++c)
        if (clearChannelPeak_[c].exchange(false, std::memory_order_relaxed)) channelPeak_[c] = 0.0f;
}

long CMultibandCompressor::ProcessList(TBufferList& list) {
    CDenormalGuard flushDenormals;
    const long n = std::clamp(static_cast<long>(list.frameCount), 0L, maxBlock_);
    if (n == 0 || !list.outputs) return n;
    TakeMeterRequests();
    const CMultibandGainCurves::TCurveSet& curves = curves_.Current();
    for (long k = 0; k < kBands; ++k) bands_[k]->UseTable(curves[k].data());
    bandList_.blockPosition = list.blockPosition;
    bandList_.frameCount = static_cast<int32_t>(n);
    float* levels = levels_.data();
    for (long k = 0; k < kBands; ++k) {
        std::fill(levels, levels + n, 0.0f);
        for (long c = 0; c < channels_; ++c) {
            const float* in = list.inputs ? list.inputs[c] : nullptr;
            float* band = bandPointers_[c];
            splitters_[c]->Split(k, in, band, n);
            // Stereo link: the loudest channel drives the detector.
            for (long j = 0; j < n; ++j) levels[j] = std::max(levels[j], std::fabs(band[j]));
        }
        CBand& band = *bands_[k];
        const float largest = band.ComputeGains(levels, n);
        // The gains come from the undelayed signal: the lookahead.
        delays_[k]->ProcessList(bandList_);
        for (long c = 0; c < channels_; ++c) {
            float* out = list.outputs[c];
            if (!out) continue;
            const float* b = bandPointers_[c];
            if (k == 0) for (long j = 0; j < n; ++j) out[j] = b[j] * levels[j];
            else for (long j = 0; j < n; ++j) out[j] += b[j] * levels[j];
        }
        band.ClearInputPeak();
        outputLevelMax_[k] = std::max(outputLevelMax_[k], largest * band.InputHold());
        outputLevel_[k].store(outputLevelMax_[k], std::memory_order_relaxed);
    }
    ApplyOutputGain(list, n);
    UpdateChannelPeaks(list, n);
    return n;
}

void CMultibandCompressor::ApplyOutputGain(TBufferList& list, long n) {
    if (outputGain_ == outputGainTarget_) {
        for (long c = 0; c < channels_; ++c)
            if (float* out = list.outputs[c]) for (long j = 0; j < n; ++j) out[j] *= outputGain_;
        return;
    }
    CFloatVec::Ramp(outputGain_, outputGainTarget_, scratch_.data(), static_cast<unsigned long>(n));
    for (long c = 0; c < channels_; ++c)
        if (float* out = list.outputs[c]) for (long j = 0; j < n; ++j) out[j] *= scratch_[j];
    outputGain_ = outputGainTarget_;
}

void CMultibandCompressor::UpdateChannelPeaks(TBufferList& list, long n) {
    const float decay = static_cast<float>(std::pow(double(kMeterDecay), double(n)));
    for (long c = 0; c < channels_; ++c) {
        if (const float* out = list.outputs[c])
            for (long j = 0; j < n; ++j) channelPeak_[c] = std::max(channelPeak_[c], std::fabs(out[j]));
        channelHold_[c] = channelPeak_[c] >= channelHold_[c] ? channelPeak_[c] : channelHold_[c] * decay;
        channelHoldOut_[c].store(channelHold_[c], std::memory_order_relaxed);
    }
}

const void* CMultibandCompressor::GetData(long id, long, long index, bool swap) {
    const bool bandInRange = index >= 0 && index < kBands;
    const bool channelInRange = index >= 0 && index < channels_;
    // An index out of range leaves the previous answer as it was.
    switch (id) {
        case kGainMeter:
            if (!bandInRange) return &answer_;
            answer_.asFloat = Decibels(bands_[index]->gainMeter_.load(std::memory_order_relaxed));
            bands_[index]->restartGainMin_.store(true, std::memory_order_relaxed);
            break;
        case kInputPeak:
            if (!bandInRange) return &answer_;
            answer_.asFloat = Decibels(bands_[index]->inputHoldOut_.load(std::memory_order_relaxed));
            bands_[index]->clearInputPeak_.store(true, std::memory_order_relaxed);
            break;
        case kOutputLevel:
            if (!bandInRange) return &answer_;
            answer_.asFloat = Decibels(outputLevel_[index].load(std::memory_order_relaxed));
            restartOutputLevel_[index].store(true, std::memory_order_relaxed);
            break;
        case kChannelPeak:
            if (!channelInRange) return &answer_;
            answer_.asFloat = Decibels(channelHoldOut_[index].load(std::memory_order_relaxed));
            clearChannelPeak_[index].store(true, std::memory_order_relaxed);
            break;
        case kSecondsSinceBlock: answer_.asFloat = GetSecondsSinceTimeStamp(); break;
        default: return &answer_;
    }
    answer_.SwapIf(swap);
    return &answer_;
}

#include "plugins/eq-filter/filterbank/filterbank_dsp.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "dsp/crossfade_modules.h"
#include "dsp/denormal_guard.h"
#include "dsp/dsp_module.h"
#include "dsp/filter_bank.h"
#include "dsp/lfo.h"
#include "dsp/param_smoother.h"
#include "dsp/tempo_clock.h"
#include "toolkit/foundation/exceptions.h"

namespace {

constexpr long kDefaultMaxBlock = 4096;
constexpr float kControlIntervalSeconds = 0.0004f;
constexpr float kLevelGlideMs = 50.0f;
constexpr float kFormantGlideMs = 50.0f;
constexpr float kCrossfadeGlideMs = 200.0f;
constexpr float kNoteSpan = 0.5f;
constexpr long kFrequencyControl = CFilterBank::kMaxBands;
// Work buffers: two bank inputs, four bank outputs, two control lines.
constexpr long kWorkBuffers = 8;

long UsableMaxBlock(long maxBlock) {
    if (maxBlock <= 0) return kDefaultMaxBlock;
    return std::min(maxBlock, CDSPModule::kMaxBlock);
}

// The range each parameter is held to, so that a value from a damaged
// setting or an automation lane cannot drive a filter or a gain to
// infinity. The controllers never leave these ranges.
struct TRange {
    float low, high;
};

TRange RangeOf(long index) {
    using P = CZellFilterbankDSP;
    if ((index >= P::kLevelA1 && index < P::kBoostA) || (index >= P::kLevelB1 && index < P::kBoostB))
        return {0.0f, 100.0f};
    switch (index) {
        case P::kBoostA: case P::kBoostB: return {-20.0f, 20.0f};
        case P::kBandCount: return {5.0f, 20.0f};
        case P::kStereo: return {0.0f, 5.0f};
        case P::kStereoMode: case P::kSlope: case P::kDistortion: case P::kLowBandMode: case P::kHighBandMode:
            return {0.0f, 1.0f};
        case P::kLowFrequency: return {20.0f, 20000.0f};
        case P::kHighFrequency: return {20.0f, 20000.0f};
        case P::kFormantShift: return {-2.0f, 2.0f};
        case P::kResonance: return {0.5f, 16.0f};
        // Negative rates select a note value of the tempo clock.
        case P::kLfo1Rate: case P::kLfo2Rate: return {-34.0f, 200.0f};
        case P::kLfo1Waveform: case P::kLfo2Waveform: return {0.0f, 7.0f};
        case P::kLfoToFormant: case P::kLfoToCrossfade: return {0.0f, 1.0f};
        case P::kCrossfade: return {0.0f, 100.0f};
        case P::kOutputLevel: return {-60.0f, 60.0f};
        default: return {0.0f, 0.0f};
    }
}

float HeldInRange(long index, float value) {
    const TRange range = RangeOf(index);
    if (std::isnan(value)) return range.low;
    return std::clamp(value, range.low, range.high);
}

float DecibelsToGain(float db) { return std::pow(10.0f, db * 0.05f); }

template <typename T>
std::unique_ptr<T> Make(CProcData* context) {
    return std::unique_ptr<T>(GCheckAlloc(new (std::nothrow) T(context)));
}

}  // namespace

CZellFilterbankDSP::CZellFilterbankDSP(float sampleRate, long inputChannels, long outputChannels,
                                       CPlugInShell* shell, long maxBlock)
    : CProcData(UsableMaxBlock(maxBlock)),
      CDSPObject(CDSPObject::RateWord(sampleRate), inputChannels, 2, shell, UsableMaxBlock(maxBlock)),
      inputChannels_(inputChannels) {
    if (inputChannels < 1 || inputChannels > 2 || outputChannels != 2 || !(sampleRate > 0.0f))
        GCheckAlloc(nullptr);
    for (auto& slot : pending_) slot.store(0.0f, std::memory_order_relaxed);
    SetSampleRate(sampleRate);
    SetControlInterval(kControlIntervalSeconds);

    bankA_ = Make<CFilterBank>(this);
    bankB_ = Make<CFilterBank>(this);
    formantSmoother_ = Make<CParamSmoother>(this);
    crossfadeSmoother_ = Make<CParamSmoother>(this);
    for (int k = 0; k < 2; ++k) {
        lfo_[k] = Make<CLfo>(this);
        clock_[k].reset(GCheckAlloc(new (std::nothrow) CTempoClock(shell)));
        depth_[k] = Make<CScaleOffsetModule>(this);
    }
    const long block = CProcData::GetMaxBlock();
    memory_.reset(GCheckAlloc(new (std::nothrow) float[static_cast<size_t>(block) * (kWorkBuffers + 2 * kBands)]()));
    float* next = memory_.get();
    auto take = [&](long rows) {
        float* buffer = next;
        next += block * rows;
        return buffer;
    };
    bankInputA_ = take(1);
    bankInputB_ = take(1);
    bankAOut_[0] = take(1);
    bankAOut_[1] = take(1);
    bankBOut_[0] = take(1);
    bankBOut_[1] = take(1);
    formantControl_ = take(1);
    crossfadeControl_ = take(1);
    levelRowsA_ = take(kBands);
    levelRowsB_ = take(kBands);
    for (int i = 0; i < kBands; ++i) {
        levelSmootherA_[i] = Make<CParamSmoother>(this);
        levelSmootherB_[i] = Make<CParamSmoother>(this);
        bandCrossfader_[i] = Make<CTriInputModule>(this);
    }

    bankA_->Update();
    bankB_->Update();
    formantSmoother_->Update();
    crossfadeSmoother_->Update();
    for (int k = 0; k < 2; ++k) {
        lfo_[k]->Update();
        depth_[k]->Update();
        lfo_[k]->SetPhaseReference(1);
    }
    for (int i = 0; i < kBands; ++i) {
        levelSmootherA_[i]->Update();
        levelSmootherB_[i]->Update();
        bandCrossfader_[i]->Update();
    }
    Wire();
}

CZellFilterbankDSP::~CZellFilterbankDSP() = default;

void CZellFilterbankDSP::Wire() {
    // Formant control = smoothed shift + LFO 1 x depth 1.
    lfo_[0]->SetOutput(0, formantControl_);
    depth_[0]->SetInput(0, formantControl_);
    depth_[0]->SetOutput(0, formantControl_);
    depth_[0]->SetGain(0.0f);
    formantSmoother_->SetInput(0, formantControl_);
    formantSmoother_->SetOutput(0, formantControl_);
    formantSmoother_->SetTime(kFormantGlideMs);

    // Cross-fade control = smoothed A/B position + LFO 2 x depth 2.
    lfo_[1]->SetOutput(0, crossfadeControl_);
    depth_[1]->SetInput(0, crossfadeControl_);
    depth_[1]->SetOutput(0, crossfadeControl_);
    depth_[1]->SetGain(0.0f);
    crossfadeSmoother_->SetInput(0, crossfadeControl_);
    crossfadeSmoother_->SetOutput(0, crossfadeControl_);
    crossfadeSmoother_->SetTime(kCrossfadeGlideMs);

    bankA_->SetInput(0, bankInputA_);
    bankA_->SetOutput(0, bankAOut_[0]);
    bankA_->SetOutput(1, bankAOut_[1]);
    bankB_->SetInput(0, bankInputB_);
    bankB_->SetOutput(0, bankBOut_[0]);
    bankB_->SetOutput(1, bankBOut_[1]);

    const long block = CProcData::GetMaxBlock();
    for (int i = 0; i < kBands; ++i) {
        float* rowA = levelRowsA_ + i * block;
        float* rowB = levelRowsB_ + i * block;
        levelSmootherA_[i]->SetOutput(0, rowA);
        levelSmootherB_[i]->SetOutput(0, rowB);
        levelSmootherA_[i]->SetTime(kLevelGlideMs);
        levelSmootherB_[i]->SetTime(kLevelGlideMs);
        // Level = (1 - x) A + x B per control step; x is not clamped, so an
        // LFO swing past either end extrapolates.
        bandCrossfader_[i]->SetInput(0, rowA);
        bandCrossfader_[i]->SetInput(1, rowB);
        bandCrossfader_[i]->SetControlInput(0, crossfadeControl_);
        bandCrossfader_[i]->SetOutput(0, rowA);
        bankA_->SetControlInput(i, rowA);
        bankB_->SetControlInput(i, rowA);
    }
    bankA_->SetControlInput(kFrequencyControl, formantControl_);
    bankB_->SetControlInput(kFrequencyControl, formantControl_);
}

long CZellFilterbankDSP::SetParameter(long index, float value) {
    if (index < kLevelA1 || index >= kParameterEnd) return 0;
    pending_[index].store(value, std::memory_order_relaxed);
    pendingMask_.fetch_or(uint64_t{1} << index, std::memory_order_release);
    return 0;
}

long CZellFilterbankDSP::Reset() {
    resetRequested_.store(true, std::memory_order_release);
    return 0;
}

void CZellFilterbankDSP::ApplyPendingParameters() {
    uint64_t mask = pendingMask_.exchange(0, std::memory_order_acquire);
    if (mask == 0) return;
    bool rebuild = false;
    for (long index = kLevelA1; index < kParameterEnd; ++index) {
        if ((mask & (uint64_t{1} << index)) == 0) continue;
        const float value = HeldInRange(index, pending_[index].load(std::memory_order_relaxed));
        values_[index] = value;
        switch (index) {
            case kBandCount: case kStereo: case kStereoMode: case kLowFrequency: case kHighFrequency:
            case kResonance:
                rebuild = true;
                break;
            default:
                Apply(index, value);
                break;
        }
    }
    // The layout depends on several values together: rebuilt once, from all
    // of them, after every change of the block has been taken.
    if (rebuild) RebuildBanks();
}

void CZellFilterbankDSP::Apply(long index, float v) {
    if (index >= kLevelA1 && index < kBoostA) {
        const int band = static_cast<int>(index - kLevelA1);
        levelA_[band] = v * 0.01f;
        levelSmootherA_[band]->SetTarget(levelA_[band] * boostA_, false);
        return;
    }
    if (index >= kLevelB1 && index < kBoostB) {
        const int band = static_cast<int>(index - kLevelB1);
        levelB_[band] = v * 0.01f;
        levelSmootherB_[band]->SetTarget(levelB_[band] * boostB_, false);
        return;
    }
    switch (index) {
        case kBoostA:
            boostA_ = DecibelsToGain(v);
            // Every band, also those the band count leaves out: a band that
            // comes into use later plays with the boost that stands then,
            // whatever the band count was when the boost moved.
            for (int i = 0; i < kBands; ++i) levelSmootherA_[i]->SetTarget(levelA_[i] * boostA_, false);
            break;
        case kBoostB:
            boostB_ = DecibelsToGain(v);
            for (int i = 0; i < kBands; ++i) levelSmootherB_[i]->SetTarget(levelB_[i] * boostB_, false);
            break;
        case kFormantShift:
            formantSmoother_->SetTarget(v * 0.25f, false);
            break;
        case kSlope:
            bankA_->SetSlope(v);
            bankB_->SetSlope(v);
            break;
        case kLfo1Rate: SetLfoRate(0, v); break;
        case kLfo2Rate: SetLfoRate(1, v); break;
        case kLfo1Waveform: lfo_[0]->SetWaveform(static_cast<float>(static_cast<long>(v))); break;
        case kLfo2Waveform: lfo_[1]->SetWaveform(static_cast<float>(static_cast<long>(v))); break;
        case kLfoToFormant: depth_[0]->SetGain(v * 0.25f); break;
        case kLfoToCrossfade: depth_[1]->SetGain(v); break;
        case kCrossfade: crossfadeSmoother_->SetTarget(v * 0.01f, false); break;
        case kDistortion:
            bankA_->SetDistortion(v == 1.0f);
            bankB_->SetDistortion(v == 1.0f);
            break;
        case kLowBandMode:
            bankA_->SetLowBandMode(static_cast<long>(v));
            bankB_->SetLowBandMode(static_cast<long>(v));
            break;
        case kHighBandMode:
            bankA_->SetHighBandMode(static_cast<long>(v));
            bankB_->SetHighBandMode(static_cast<long>(v));
            break;
        case kOutputLevel: outputGain_ = DecibelsToGain(v); break;
        default: break;
    }
}

void CZellFilterbankDSP::SetLfoRate(int lfo, float v) {
    if (v >= 0.0f) {
        lfo_[lfo]->SetRate(v);
        synced_[lfo] = false;
    } else {
        clock_[lfo]->SetNoteValue(static_cast<unsigned long>(static_cast<long>(-v)), kNoteSpan);
        synced_[lfo] = true;
    }
}

void CZellFilterbankDSP::RebuildBanks() {
    const float bands = values_[kBandCount];
    const float low = values_[kLowFrequency], high = values_[kHighFrequency];
    // Until both frequencies have arrived, or while the range is empty or
    // upside down, the previous layout stays.
    if (!(low > 0.0f) || !(high > low) || bands < 1.0f) return;
    bandCount_ = std::clamp(static_cast<int32_t>(bands), int32_t{1}, int32_t{kBands});
    const float mode = inputChannels_ == 1 ? 0.0f : values_[kStereoMode];
    pairMode_ = mode == 1.0f;
    const float resonance = values_[kResonance], width = values_[kStereo];
    bankA_->SetBands(bands, low, high, 1.0f, resonance, width, pairMode_ ? 0.0f : 0.5f);
    if (pairMode_) bankB_->SetBands(bands, low, high, 1.0f, resonance, width, 1.0f);
}

void CZellFilterbankDSP::ResetModules() {
    for (auto& lfo : lfo_) lfo->Reset();
    formantSmoother_->Reset();
    crossfadeSmoother_->Reset();
    bankA_->Reset();
    bankB_->Reset();
    for (int i = 0; i < kBands; ++i) {
        levelSmootherA_[i]->Reset();
        levelSmootherB_[i]->Reset();
        bandCrossfader_[i]->Reset();
    }
}

void CZellFilterbankDSP::RunControlModules(long position, long frames) {
    for (int k = 0; k < 2; ++k) {
        if (!synced_[k]) continue;
        CTempoClock& clock = *clock_[k];
        const long offset = clock.Update(position, frames);
        if (clock.boundary) lfo_[k]->SetSyncPosition(offset, false);
        lfo_[k]->SetFrequency(clock.phaseIncrement);
    }
    lfo_[0]->Process();
    depth_[0]->Process();
    lfo_[1]->Process();
    depth_[1]->Process();
    crossfadeSmoother_->Process();
    formantSmoother_->Process();
    for (int i = 0; i < bandCount_; ++i) {
        levelSmootherA_[i]->Process();
        levelSmootherB_[i]->Process();
        bandCrossfader_[i]->Process();
    }
}

long CZellFilterbankDSP::ProcessList(TBufferList& list) {
    CDenormalGuard guard;
    ApplyPendingParameters();
    if (resetRequested_.exchange(false, std::memory_order_acq_rel)) ResetModules();
    const long frames = std::min<long>(list.frameCount, CProcData::GetMaxBlock());
    if (frames <= 0 || list.outputs == nullptr) return 0;
    const float* left = list.inputs ? list.inputs[0] : nullptr;
    const float* right = list.inputs && inputChannels_ == 2 ? list.inputs[1] : left;
    auto sample = [](const float* channel, long i) {
        // A damaged sample would leave the resonant filters ringing with
        // infinities for good.
        const float x = channel ? channel[i] : 0.0f;
        return std::isfinite(x) ? x : 0.0f;
    };
    for (long i = 0; i < frames; ++i) {
        const float l = sample(left, i), r = sample(right, i);
        bankInputA_[i] = pairMode_ ? l : 0.5f * l + 0.5f * r;
        bankInputB_[i] = r;
    }
    BeginBlock(frames, list.blockPosition);
    RunControlModules(list.blockPosition, frames);
    bankA_->Process();
    if (pairMode_) {
        bankB_->Process();
        for (long i = 0; i < frames; ++i) {
            bankAOut_[0][i] += bankBOut_[0][i];
            bankAOut_[1][i] += bankBOut_[1][i];
        }
    }
    for (int c = 0; c < 2; ++c) {
        float* out = list.outputs[c];
        if (!out) continue;
        for (long i = 0; i < frames; ++i) out[i] = bankAOut_[c][i] * outputGain_;
    }
    return frames;
}

#include "dsp/room_shape_reverb_dsp.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "dsp/filter_module.h"
#include "dsp/reverb_delay_module.h"
#include "dsp/time_constant.h"
#include "toolkit/foundation/exceptions.h"
#include "dsp/parameter_guards.h"

namespace {

constexpr float kAntiDenormal = 1e-10f;
// A host that names no block size gets blocks cut to this.
constexpr long kDefaultMaxBlock = 4096;

// Reflection distances in units of the room size, by room shape 3..7:
// the mono model, the stereo model and the stereo directions (radians).
struct TRoomShape {
    int taps;
    float mono[11];
    float stereo[11];
    float direction[11];
};
constexpr TRoomShape kShapes[5] = {
    {11,
     {1.091f, 1.477f, 1.523f, 1.568f, 1.772f, 1.818f, 1.841f, 1.932f, 1.955f, 2.045f, 2.341f},
     {1.841f, 1.954f, 1.772f, 1.818f, 1.932f, 2.045f, 2.341f, 1.911f, 1.568f, 1.477f, 1.528f},
     {1.448f, 0.873f, -0.593f, -2.0595f, 2.897f, 2.705f, 1.832f, 1.571f, 1.571f, 1.571f, 1.571f}},
    {10,
     {1.093f, 1.814f, 1.721f, 1.616f, 1.605f, 1.465f, 1.907f, 1.628f, 1.581f, 1.477f},
     {1.814f, 1.721f, 1.616f, 1.605f, 1.465f, 1.907f, 1.628f, 1.581f, 1.477f, 1.931f},
     {1.449f, 1.745f, 0.733f, 2.531f, -0.227f, -1.92f, 1.571f, 1.571f, 1.571f, 1.571f}},
    {8,
     {1.454545f, 1.61f, 1.844f, 1.7922f, 1.532f, 2.0779f, 1.519f, 1.688f},
     {2.078f, 1.61f, 1.844f, 1.7922f, 1.532f, 1.455f, 1.519f, 1.688f},
     {1.099f, 1.588f, 2.263f, -2.007f, -0.0523f, 1.571f, 1.571f, 1.571f}},
    {7,
     {1.23333f, 1.983333f, 1.55f, 1.8f, 1.86666f, 1.45f, 1.51666f},
     {1.516f, 1.983f, 1.55f, 1.8f, 1.866f, 1.45f, 1.62333f},
     {1.1519f, 1.7977f, 2.7227f, -1.1693f, 1.571f, 1.571f, 1.571f}},
    {5,
     {1.5f, 1.6f, 1.63333f, 1.8f, 1.56666f},
     {1.5f, 1.6f, 1.63333f, 1.8f, 1.56666f},
     {-2.234f, 1.0297f, 2.0594f, 1.571f, 1.571f}},
};
constexpr float kCombFactor[7] = {1.0f, 1.45f, 1.2193f, 1.711f, 1.8521f, 1.3531f, 1.109f};
constexpr float kAllPassSeconds[2][4] = {{0.001f, 0.00585f, 0.0197f, 0.0093f}, {0.00101f, 0.00595f, 0.01901f, 0.00925f}};

long UsableMaxBlock(long maxBlock) { return maxBlock <= 0 ? kDefaultMaxBlock : maxBlock; }

// Zeroes non-finite samples a filter produced from a damaged input and
// restarts the filter, so that one bad sample cannot poison the lines.
void KeepFinite(float* buffer, long frames, CFilterModule& filter) {
    bool damaged = false;
    for (long i = 0; i < frames; ++i) {
        if (!std::isfinite(buffer[i])) {
            buffer[i] = 0.0f;
            damaged = true;
        }
    }
    if (damaged) filter.Reset();
}

}  // namespace

CRoomShapeReverbDSP::CRoomShapeReverbDSP(float sampleRate, long inputs, long outputs, long maxBlock)
    : CDSPObject(CDSPObject::RateWord(sampleRate), inputs, outputs, nullptr, UsableMaxBlock(maxBlock)),
      CProcData(UsableMaxBlock(maxBlock)),
      outputs_(outputs) {
    if (inputs > outputs || outputs > 2 || outputs < 1 || UsableMaxBlock(maxBlock) > CDSPModule::kMaxBlock ||
        !(sampleRate > 0.0f))
        throw GSysMemoryException();
    SetSampleRate(sampleRate);
    gainGlide_ = TimeConstant(50.0f, sampleRate);

    shortLineLength_ = PowerOfTwoAtLeast(static_cast<long>(0.2f * sampleRate));
    inputLineLength_ = PowerOfTwoAtLeast(static_cast<long>(1.5f * sampleRate));
    lineFloats_ = static_cast<size_t>(inputLineLength_) * static_cast<size_t>(outputs) + shortLineLength_;
    lineMemory_.reset(GCheckAlloc(new (std::nothrow) float[lineFloats_]()));
    inputLines_[0] = lineMemory_.get();
    inputLines_[1] = outputs == 2 ? inputLines_[0] + inputLineLength_ : inputLines_[0];
    shortLine_ = lineMemory_.get() + static_cast<size_t>(inputLineLength_) * outputs;

    const long block = CProcData::GetMaxBlock();
    for (auto& buffer : scratch_) buffer.reset(GCheckAlloc(new (std::nothrow) float[static_cast<size_t>(block)]()));
    float* S[7];
    for (int i = 0; i < 7; ++i) S[i] = scratch_[i].get();

    for (int c = 0; c < 2; ++c) {
        inputFilters_[c] = std::make_unique<CFilterModule>(this);
        inputFilters_[c]->SetOutput(0, S[c]);
        inputFilters_[c]->SetType(CFilterModule::kPrototypeLowPass);
        inputFilters_[c]->SetFrequency(6000.0f);
    }
    const long combLength = static_cast<long>(0.237f * sampleRate);
    for (int bank = 0; bank < 2; ++bank) {
        for (int k = 0; k < kCombs; ++k) {
            auto comb = std::make_unique<CReverbDelayModule>(this, combLength);
            comb->SetDamping(0.5f);
            comb->SetMode(CReverbDelayModule::kComb);
            comb->SetInput(0, S[4]);
            comb->SetOutput(0, bank == 0 ? S[5] : S[6]);
            comb->SetAccumulate(k == 0 ? 0.0f : 1.0f);
            combs_[bank][k] = std::move(comb);
        }
    }
    crossoverHighPass_ = std::make_unique<CFilterModule>(this);
    crossoverHighPass_->SetInput(0, S[6]);
    crossoverHighPass_->SetOutput(0, S[6]);
    crossoverHighPass_->SetOutputMode(CFilterModule::kOverwrite);
    crossoverHighPass_->SetType(CFilterModule::kPrototypeHighPass);
    crossoverHighPass_->SetFrequency(6000.0f);
    crossoverLowPass_ = std::make_unique<CFilterModule>(this);
    crossoverLowPass_->SetInput(0, S[5]);
    crossoverLowPass_->SetOutput(0, S[6]);
    crossoverLowPass_->SetOutputMode(CFilterModule::kAdd);
    crossoverLowPass_->SetType(CFilterModule::kPrototypeLowPass);
    crossoverLowPass_->SetFrequency(6000.0f);

    const long allPassLength = static_cast<long>(0.067f * sampleRate);
    for (int c = 0; c < 2; ++c) {
        for (int j = 0; j < kAllPasses; ++j) {
            auto allPass = std::make_unique<CReverbDelayModule>(this, allPassLength);
            allPass->SetMode(CReverbDelayModule::kAllPass);
            allPass->SetInput(0, j == 0 ? S[6] : S[4 + c]);
            allPass->SetOutput(0, S[4 + c]);
            allPasses_[c][j] = std::move(allPass);
        }
    }
}

CRoomShapeReverbDSP::~CRoomShapeReverbDSP() = default;

uint16_t CRoomShapeReverbDSP::SetParameters(const Parameters& in) {
    bool clamped = false;
    Parameters p = in;
    p.dry = ClampInto(p.dry, 0.0f, 100.0f, clamped);
    p.wet = ClampInto(p.wet, 0.0f, 100.0f, clamped);
    p.preDelayMs = ClampInto(p.preDelayMs, 0.0f, 200.0f, clamped);
    p.initialDelayMs = ClampInto(p.initialDelayMs, 0.0f, 200.0f, clamped);
    p.roomSize = ClampInto(p.roomSize, 1.0f, 200.0f, clamped);
    p.reverbTime = ClampInto(p.reverbTime, 0.5f, 20.0f, clamped);
    p.density = ClampInto(p.density, 0.0f, 100.0f, clamped);
    p.lowRatio = ClampInto(p.lowRatio, 20.0f, 200.0f, clamped);
    p.crossoverHz = ClampInto(p.crossoverHz, 20.0f, 10000.0f, clamped);
    p.lowLevelDb = ClampInto(p.lowLevelDb, -100.0f, 12.0f, clamped);
    p.balance = ClampInto(p.balance, 0.0f, 100.0f, clamped);
    p.highCutHz = ClampInto(p.highCutHz, 1000.0f, 6000.0f, clamped);
    p.spread = ClampInto(p.spread, 0.0f, 200.0f, clamped);
    if (p.roomShape > 7 || p.roomShape < 3) {
        clamped = true;
        p.roomShape = p.roomShape > 7 ? 7 : 3;
    }
    p.stereoBase = ClampInto(p.stereoBase, 0.0f, 2.0f, clamped);
    p.diffusion = ClampInto(p.diffusion, 0.0f, 100.0f, clamped);

    const float rate = GetSampleRate();
    dryTarget_ = p.dry * 0.01f;
    wetTarget_ = p.wet * 0.01f * 1.2f * (1.0f - 0.007f * p.density);
    balance_ = p.balance * 0.01f;
    preDelay_ = static_cast<int32_t>(p.preDelayMs * rate * 0.001f + 1.0f);
    initialDelay_ = std::max<int32_t>(1, static_cast<int32_t>(p.initialDelayMs * rate * 0.001f));
    SetTaps(p);

    lowRatioNeutral_ = p.lowRatio == 100.0f;
    lowLevelOff_ = p.lowLevelDb == -100.0f;
    noEarlyReflections_ = balance_ == 1.0f;
    noTail_ = balance_ == 0.0f;

    for (auto& filter : inputFilters_) filter->SetFrequency(p.highCutHz);
    crossoverLowPass_->SetFrequency(p.crossoverHz);
    crossoverHighPass_->SetFrequency(p.crossoverHz);
    crossoverLowPass_->SetLevel(std::pow(10.0f, p.lowLevelDb / 20.0f));
    crossoverLowPass_->SetEnabled(!lowLevelOff_);
    crossoverLowPass_->SetInput(0, scratch_[5].get());

    activeCombs_ = static_cast<int>(p.density * 0.01f * 6.0f + 1.0f);
    const float spreadFactor = p.spread / 200.0f + 0.1f;
    const float samplesPerMetre = rate / kSpeedOfSound;
    for (int k = 0; k < kCombs; ++k) {
        const float delay = samplesPerMetre * kCombFactor[k] * 40.0f * spreadFactor;
        for (int bank = 0; bank < 2; ++bank) {
            const float time = bank == 1 ? p.reverbTime : p.reverbTime * p.lowRatio * 0.01f;
            CReverbDelayModule& comb = *combs_[bank][k];
            comb.SetDelay(static_cast<long>(delay));
            comb.SetFeedback(std::pow(10.0f, -3.0f * delay / (rate * time)));
        }
    }
    for (int c = 0; c < 2; ++c) {
        for (int j = 0; j < kAllPasses; ++j) {
            CReverbDelayModule& allPass = *allPasses_[c][j];
            allPass.SetDelay(static_cast<long>(spreadFactor * 3.1f * kAllPassSeconds[c][j] * rate));
            allPass.SetFeedback(p.diffusion * 0.007f);
        }
    }
    tailLength_ = static_cast<int32_t>(p.reverbTime * rate * 5.0f);
    return clamped ? kClamped : 0;
}

void CRoomShapeReverbDSP::SetTaps(const Parameters& p) {
    const TRoomShape& shape = kShapes[p.roomShape - 3];
    const float rate = GetSampleRate();
    tapCount_ = shape.taps;
    if (outputs_ == 1) {
        for (int k = 0; k < tapCount_; ++k) {
            const float r = shape.mono[k];
            tapDelay_[0][k] = static_cast<int32_t>((r - shape.mono[0]) * p.roomSize * rate / kSpeedOfSound);
            tapGain_[0][k] = 0.8f / (r * r);
        }
        return;
    }
    const float halfBase = p.stereoBase * 0.5f;
    int32_t earliest = 0x7FFFFFFF;
    for (int c = 0; c < 2; ++c) {
        const float side = c == 0 ? -1.0f : 1.0f;
        for (int k = 0; k < tapCount_; ++k) {
            const float reach = p.roomSize * shape.stereo[k];
            const float distance = std::sqrt(reach * reach + halfBase * halfBase +
                                             side * 2.0f * halfBase * reach * std::cos(shape.direction[k]));
            const float relative = distance / p.roomSize;
            tapDelay_[c][k] = static_cast<int32_t>(distance * rate / kSpeedOfSound);
            tapGain_[c][k] = 0.8f / (relative * relative);
            earliest = std::min(earliest, tapDelay_[c][k]);
        }
    }
    for (auto& channel : tapDelay_)
        for (int k = 0; k < tapCount_; ++k) channel[k] -= earliest;
}

void CRoomShapeReverbDSP::Reset() {
    t_ = 0;
    for (auto& filter : inputFilters_) filter->Reset();
    for (auto& bank : combs_)
        for (auto& comb : bank) comb->Clear();
    crossoverLowPass_->Reset();
    crossoverHighPass_->Reset();
    for (auto& chain : allPasses_)
        for (auto& allPass : chain) allPass->Clear();
    for (auto& buffer : scratch_) std::memset(buffer.get(), 0, sizeof(float) * static_cast<size_t>(CProcData::GetMaxBlock()));
    std::memset(lineMemory_.get(), 0, sizeof(float) * lineFloats_);
    dry_ = dryTarget_;
    wet_ = wetTarget_;
}

long CRoomShapeReverbDSP::ProcessList(TBufferList& list) {
    if (outputs_ == 1) {
        ProcessChannels(list);
    } else {
        ProcessStereo(list);
    }
    return list.frameCount;
}

void CRoomShapeReverbDSP::BeginBlock(long frames) {
    CProcData::BeginBlock(frames, CDSPObject::GetBlockPosition());
}

void CRoomShapeReverbDSP::EarlyReflections(const float* filtered, float* reflections, float* line, int channel,
                                           long frames) {
    const uint32_t mask = static_cast<uint32_t>(inputLineLength_ - 1);
    const uint32_t ahead = static_cast<uint32_t>(preDelay_);
    if (noEarlyReflections_) {
        std::memset(reflections, 0, sizeof(float) * static_cast<size_t>(frames));
        for (long i = 0; i < frames; ++i) line[(t_ + ahead + static_cast<uint32_t>(i)) & mask] = filtered[i];
        return;
    }
    // Frame by frame: a tap shorter than the block reads what this block
    // wrote a pre-delay earlier.
    const int32_t* delays = tapDelay_[channel];
    const float* gains = tapGain_[channel];
    for (long i = 0; i < frames; ++i) {
        const uint32_t at = t_ + static_cast<uint32_t>(i);
        float sum = 0.0f;
        for (int k = 0; k < tapCount_; ++k) sum += gains[k] * line[(at - static_cast<uint32_t>(delays[k])) & mask];
        reflections[i] = sum;
        line[(at + ahead) & mask] = filtered[i];
    }
}

void CRoomShapeReverbDSP::FeedShortLine(long frames, bool stereo) {
    const uint32_t mask = static_cast<uint32_t>(inputLineLength_ - 1);
    const uint32_t shortMask = static_cast<uint32_t>(shortLineLength_ - 1);
    const float* left = inputLines_[0];
    const float* right = inputLines_[1];
    float* S4 = scratch_[4].get();
    for (long i = 0; i < frames; ++i) {
        const uint32_t at = t_ + static_cast<uint32_t>(i);
        const float sum = stereo ? left[at & mask] + right[at & mask] : left[at & mask];
        shortLine_[(at + initialDelay_) & shortMask] = sum;
        S4[i] = shortLine_[at & shortMask] + shortLine_[(at - 1) & shortMask];
    }
}

void CRoomShapeReverbDSP::RunTail(bool stereo) {
    const bool lowBank = !lowRatioNeutral_ && !lowLevelOff_;
    for (int k = 0; k < activeCombs_; ++k) {
        if (lowBank) combs_[0][k]->Process();
        combs_[1][k]->Process();
    }
    // With a neutral low ratio the low-band bank would reproduce the main
    // bank exactly: its output before the high pass serves instead.
    if (lowRatioNeutral_)
        std::memcpy(scratch_[5].get(), scratch_[6].get(), sizeof(float) * static_cast<size_t>(GetBlockLength()));
    crossoverHighPass_->Process();
    crossoverLowPass_->Process();
    for (auto& allPass : allPasses_[0]) allPass->Process();
    if (stereo)
        for (auto& allPass : allPasses_[1]) allPass->Process();
}

void CRoomShapeReverbDSP::ApplyInputFade(long frames) {
    float* S0 = scratch_[0].get();
    float* S1 = scratch_[1].get();
    if (fadeState_ == kFadeMuted) {
        std::memset(S0, 0, sizeof(float) * static_cast<size_t>(frames));
        std::memset(S1, 0, sizeof(float) * static_cast<size_t>(frames));
    } else if (fadeState_ == kFadeIn) {
        const float step = 1.0f / static_cast<float>(frames);
        for (long i = 0; i < frames; ++i) {
            S0[i] *= static_cast<float>(i) * step;
            S1[i] *= static_cast<float>(i) * step;
        }
    }
}

void CRoomShapeReverbDSP::ApplyWetFade(long frames, bool stereo) {
    if (fadeState_ == kFadeNone) return;
    const int buffers[4] = {2, 4, 3, 5};
    const int count = stereo ? 4 : 2;
    const float step = 1.0f / static_cast<float>(frames);
    for (int b = 0; b < count; ++b) {
        float* S = scratch_[buffers[b]].get();
        for (long i = 0; i < frames; ++i) {
            if (fadeState_ == kFadeOut) S[i] *= 1.0f - static_cast<float>(i) * step;
            else if (fadeState_ == kFadeMuted) S[i] = 0.0f;
            else S[i] *= static_cast<float>(i) * step;
        }
    }
    if (fadeState_ == kFadeOut) fadeState_ = kFadeMuted;
    else if (fadeState_ == kFadeIn) fadeState_ = kFadeNone;
}

long CRoomShapeReverbDSP::ProcessStereoPair(const float* inL, const float* inR, float* outL, float* outR,
                                            long frames) {
    BeginBlock(frames);
    float* S[7];
    for (int i = 0; i < 7; ++i) S[i] = scratch_[i].get();
    inputFilters_[0]->SetInput(0, const_cast<float*>(inL));
    inputFilters_[1]->SetInput(0, const_cast<float*>(inR));
    inputFilters_[0]->Process();
    inputFilters_[1]->Process();
    KeepFinite(S[0], frames, *inputFilters_[0]);
    KeepFinite(S[1], frames, *inputFilters_[1]);
    ApplyInputFade(frames);
    EarlyReflections(S[0], S[2], inputLines_[0], 0, frames);
    EarlyReflections(S[1], S[3], inputLines_[1], 1, frames);
    if (noTail_) {
        std::memset(S[4], 0, sizeof(float) * static_cast<size_t>(frames));
        std::memset(S[5], 0, sizeof(float) * static_cast<size_t>(frames));
    } else {
        FeedShortLine(frames, true);
        RunTail(true);
    }
    ApplyWetFade(frames, true);

    const float early = 3.0f * (1.0f - balance_);
    const float late = 0.2f * balance_;
    const bool gliding = dry_ != dryTarget_ || wet_ != wetTarget_;
    float dry = dry_, wet = wet_;
    for (long i = 0; i < frames; ++i) {
        if (gliding) {
            dry += (dryTarget_ - dry + kAntiDenormal) * gainGlide_;
            wet += (wetTarget_ - wet + kAntiDenormal) * gainGlide_;
        }
        const float xl = FiniteOrSilence(inL[i]);
        const float xr = FiniteOrSilence(inR[i]);
        outL[i] = dry * xl + kAntiDenormal + (early * S[2][i] + late * S[4][i]) * wet;
        outR[i] = dry * xr + (early * S[3][i] + kAntiDenormal + late * S[5][i]) * wet;
    }
    if (gliding) {
        dry_ = dry;
        wet_ = wet;
    }
    t_ += static_cast<uint32_t>(frames);
    return frames;
}

long CRoomShapeReverbDSP::ProcessChannel(const float* in, float* out, long frames, long channel) {
    if (channel != 0 || in == nullptr || out == nullptr) return 0;
    BeginBlock(frames);
    float* S[7];
    for (int i = 0; i < 7; ++i) S[i] = scratch_[i].get();
    inputFilters_[0]->SetInput(0, const_cast<float*>(in));
    inputFilters_[0]->Process();
    KeepFinite(S[0], frames, *inputFilters_[0]);
    EarlyReflections(S[0], S[2], inputLines_[0], 0, frames);
    if (noTail_) {
        std::memset(S[4], 0, sizeof(float) * static_cast<size_t>(frames));
    } else {
        FeedShortLine(frames, false);
        RunTail(false);
    }
    ApplyWetFade(frames, false);

    const float early = 3.0f * (1.0f - balance_);
    const float late = 0.2f * balance_;
    const bool gliding = dry_ != dryTarget_ || wet_ != wetTarget_;
    float dry = dry_, wet = wet_;
    for (long i = 0; i < frames; ++i) {
        if (gliding) {
            dry += (dryTarget_ - dry + kAntiDenormal) * gainGlide_;
            wet += (wetTarget_ - wet + kAntiDenormal) * gainGlide_;
        }
        out[i] = dry * FiniteOrSilence(in[i]) + kAntiDenormal + (early * S[2][i] + late * S[4][i]) * wet;
    }
    if (gliding) {
        dry_ = dry;
        wet_ = wet;
    }
    t_ += static_cast<uint32_t>(frames);
    return frames;
}

#include "plugins/distortion-amp/phase_mod_distort_dsp.h"

#include <cmath>
#include <cstring>
#include <new>

#include "dsp/denormal_guard.h"
#include "dsp/dsp_module.h"
#include "dsp/parameter_guards.h"
#include "toolkit/foundation/exceptions.h"

namespace {

constexpr float kDenormalOffset = 1e-10f;
constexpr float kGlideStep = 0.001f;

long EffectiveMaxBlock(long maxBlock) {
    return maxBlock <= 0 || maxBlock > CDSPModule::kMaxBlock ? CDSPModule::kMaxBlock : maxBlock;
}

// About a tenth of a second of ring, a power of two so indexes wrap by mask.
long RingLengthFor(float sampleRate) {
    const long tenth = static_cast<long>(0.1 * double(sampleRate));
    return PowerOfTwoAtLeast(tenth);
}

}  // namespace

CPhaseModDistortDSP::CPhaseModDistortDSP(float sampleRate, long channels, long maxBlock)
    : CProcData(EffectiveMaxBlock(maxBlock)),
      CDSPObject(static_cast<long>(sampleRate), channels, channels, nullptr, EffectiveMaxBlock(maxBlock)),
      channels_(channels),
      ringLength_(RingLengthFor(sampleRate)) {
    // Without a rate there is no ring length and no filter frequency.
    if (channels_ < 1 || channels_ > kMaxChannels || !(sampleRate > 0.0f) || !std::isfinite(sampleRate))
        GCheckAlloc(nullptr);
    SetSampleRate(sampleRate);
    const size_t block = static_cast<size_t>(CProcData::GetMaxBlock());
    // A modulator buffer per channel, so that both channels can run in one pass.
    work_.reset(GCheckAlloc(new (std::nothrow) float[block * static_cast<size_t>(channels_)]()));
    records_.reset(GCheckAlloc(new (std::nothrow) ChannelRecord[static_cast<size_t>(channels_)]()));
    rings_.reset(GCheckAlloc(new (std::nothrow) float[static_cast<size_t>(ringLength_ * channels_)]()));
    for (long c = 0; c < channels_; ++c) {
        filters_[c] = std::make_unique<CStateVariableFilter>(this);
        filters_[c]->SetInput(0, Work(c));
        filters_[c]->SetOutput(0, Work(c));
    }
}

CPhaseModDistortDSP::~CPhaseModDistortDSP() = default;

const CStateVariableFilter* CPhaseModDistortDSP::GetFilter(long channel) const {
    return channel >= 0 && channel < channels_ ? filters_[channel].get() : nullptr;
}

long CPhaseModDistortDSP::SetParameter(float value, long number) {
    bool clamped = false;
    switch (number) {
        case kMix:
            wetGain_ = ClampInto(value, 0.0f, 100.0f, clamped) / 100.0f;
            dryGain_ = 1.0f - wetGain_;
            break;
        case kMaxModulation:
            maxModulationPct_ = ClampInto(value, 0.0f, 100.0f, clamped);
            UpdateCentre();
            break;
        case kIntensity:
            intensityPct_ = ClampInto(value, 0.0f, 100.0f, clamped);
            UpdateCentre();
            break;
        case kCutoff:
            cutoffHz_ = ClampInto(value, 20.0f, 20000.0f, clamped);
            UpdateFilters();
            break;
        case kResonance:
            resonancePct_ = ClampInto(value, 0.0f, 100.0f, clamped);
            UpdateFilters();
            break;
        case kMonitor:
            monitor_ = ClampInto(value, 0.0f, 1.0f, clamped) == 1.0f;
            break;
        case kPhaseReverse:
            sign_[1] = value == 1.0f ? -1.0f : 1.0f;
            return 0;
        default:
            return 0;
    }
    return clamped ? kClamped : 0;
}

void CPhaseModDistortDSP::UpdateCentre() {
    centreDelay_ = CentreDelayFor(ringLength_, maxModulationPct_);
    depthTarget_ = centreDelay_ * 0.01f * intensityPct_;
}

void CPhaseModDistortDSP::UpdateFilters() {
    // Resonance 0 % damps the low pass to 1.4, 100 % to 0.01; the output
    // gain sqrt(q) keeps the resonant peak from growing as fast.
    const float q = resonancePct_ * 1.39f * -0.01f + 1.4f;
    for (long c = 0; c < channels_; ++c)
        filters_[c]->SetParameters(cutoffHz_, std::sqrt(q), 1.0f / q, CStateVariableFilter::kLowPass);
}

long CPhaseModDistortDSP::Reset() {
    std::memset(records_.get(), 0, sizeof(ChannelRecord) * static_cast<size_t>(channels_));
    std::memset(rings_.get(), 0, sizeof(float) * static_cast<size_t>(ringLength_ * channels_));
    return 0;
}

float* CPhaseModDistortDSP::Work(long channel) const { return work_.get() + channel * CProcData::GetMaxBlock(); }

long CPhaseModDistortDSP::ClampFrames(long frames) const {
    return frames < 0 ? 0 : (frames > CProcData::GetMaxBlock() ? CProcData::GetMaxBlock() : frames);
}

// The ring, the gains and the channel's record in locals for a block.
struct CPhaseModDistortDSP::TRingTap {
    float* ring;
    long mask;
    float length, centre, wet, dry;
    long dryTap;
    // The glide e += (target - e + 1e-10) x 0.001 written as one multiply
    // and one add, which halves the chain each sample waits on.
    float glideTarget, glideKeep;
    ChannelRecord r;

    float Step(float modulator, float input) {
        // A modulator that has run away (or is not a number) still gives a
        // read position inside the ring: it is held to +-1.
        const float w = modulator;
        const float u = w > 1.0f ? 1.0f : (w >= -1.0f ? w : -1.0f);
        r.depth = r.depth * glideKeep + glideTarget;
        // The write index as a float: it counts and wraps like the index.
        float v = float(r.write) - (u * r.depth + centre);
        if (v < 0.0f) v += length;
        if (v >= length) v -= length;
        const long next = (r.write + 1) & mask;
        ring[next] = FiniteOrSilence(input) + kDenormalOffset;
        const long whole = static_cast<long>(v);
        const long k = whole & mask;
        const float delayed = ring[k] + (v - float(whole)) * (ring[(k + 1) & mask] - ring[k]);
        const float out = dry * ring[(r.write - dryTap) & mask] + wet * delayed;
        r.write = next;
        return out;
    }
};

CPhaseModDistortDSP::TRingTap CPhaseModDistortDSP::BeginTap(long channel) const {
    const float target = depthTarget_;
    return TRingTap{rings_.get() + channel * ringLength_,
                    ringLength_ - 1,
                    float(ringLength_),
                    centreDelay_,
                    wetGain_,
                    dryGain_,
                    static_cast<long>(centreDelay_),
                    (target + kDenormalOffset) * kGlideStep,
                    1.0f - kGlideStep,
                    records_[channel]};
}

long CPhaseModDistortDSP::ProcessList(TBufferList& list) {
    CDenormalGuard flushDenormals;
    if (channels_ == 2) ProcessStereo(list);
    else ProcessChannels(list);
    return list.frameCount;
}

long CPhaseModDistortDSP::ProcessChannel(const float* in, float* out, long frames, long channel) {
    if (!out || channel < 0 || channel >= channels_) return frames;
    if (!in) in = out;
    frames = ClampFrames(frames);
    BeginBlock(frames, 0);

    float* work = Work(channel);
    const float sign = sign_[channel];
    for (long n = 0; n < frames; ++n) work[n] = FiniteOrSilence(in[n]) * sign;
    filters_[channel]->Process();
    if (monitor_) {
        std::memcpy(out, work, sizeof(float) * static_cast<size_t>(frames));
        return frames;
    }
    TRingTap tap = BeginTap(channel);
    for (long n = 0; n < frames; ++n) out[n] = tap.Step(work[n], in[n]);
    records_[channel] = tap.r;
    return frames;
}

long CPhaseModDistortDSP::ProcessStereoPair(const float* inL, const float* inR, float* outL, float* outR,
                                            long frames) {
    // A missing output, or a right input that is the left output (which
    // one channel after the other would read processed), takes the
    // channels one at a time.
    const float* rightIn = inR ? inR : outR;
    if (channels_ != 2 || !outL || !outR || rightIn == outL) {
        ProcessChannel(inL, outL, frames, 0);
        return ProcessChannel(inR, outR, frames, 1);
    }
    const float* in[2] = {inL ? inL : outL, rightIn};
    float* out[2] = {outL, outR};
    frames = ClampFrames(frames);
    BeginBlock(frames, 0);
    for (long c = 0; c < 2; ++c) {
        float* work = Work(c);
        for (long n = 0; n < frames; ++n) work[n] = FiniteOrSilence(in[c][n]) * sign_[c];
    }
    CStateVariableFilter::ProcessPair(*filters_[0], *filters_[1]);
    if (monitor_) {
        for (long c = 0; c < 2; ++c) std::memcpy(out[c], Work(c), sizeof(float) * static_cast<size_t>(frames));
        return frames;
    }
    TRingTap left = BeginTap(0), right = BeginTap(1);
    const float* workL = Work(0);
    const float* workR = Work(1);
    for (long n = 0; n < frames; ++n) {
        outL[n] = left.Step(workL[n], in[0][n]);
        outR[n] = right.Step(workR[n], in[1][n]);
    }
    records_[0] = left.r;
    records_[1] = right.r;
    return frames;
}

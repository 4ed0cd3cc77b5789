#pragma once
// The ring modulator and frequency shifter. Four modes: ring modulation by
// an own sine carrier (the right channel's carrier turned by the stereo
// width), ring modulation by the side chain, and single-sideband shifting
// through a Hilbert pair of all-pass chains, both channels the same way or
// in opposite directions. A soft-clipped feedback (band-passed in the shift
// modes), a fractional delay per channel, an envelope follower and a square
// LFO that move the carrier frequency and the dry/wet mix complete it. At
// 44.1 and 48 kHz everything after the input runs at twice the host rate.
//
// Parameters arrive on the caller's thread and are taken over by the audio
// thread at the start of the next block; nothing is locked.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include "plugin-framework/dsp_object.h"
#include "plugin-framework/proc_data.h"

class CControlInterpolator;
class CEnvelopeFollower;
class CFracDelay;
class CLfo;
class CParamSmoother;
class CQuadOscillator;
class CResampler;
class CTempoSyncHelper;
class CUpSampler;

class CRingFreqShiftDSP : public CDSPObject {
public:
    enum Mode : long { kRingSine = 0, kRingSidechain = 1, kShiftSingle = 2, kShiftDual = 3 };
    enum Parameter : unsigned long {
        kFrequency = 0, kMaxFrequency, kFrequencyCurve, kEnvToOsc, kLfoToOsc, kOperatingMode, kFeedback,
        kStereoWidth, kDryWet, kEnvToDryWet, kLfoToDryWet, kEnvOn, kEnvSensitivity, kEnvAttack, kEnvRelease,
        kLfoOn, kLfoRateHz, kLfoRateBars, kLfoRateNotes, kLfoSymmetry, kLfoSmooth, kDelayAmount, kDelayTimeMs,
        kDelayTimeBars, kDelayTimeNotes, kLowCut, kHighCut, kParameterCount
    };
    // GetData request: the envelope follower's peak of the last block, 0
    // once no block has run for kIdleSeconds.
    static constexpr long kEnvelopeDisplay = 1;
    static constexpr double kIdleSeconds = 0.3;
    static constexpr long kLargestHostBlock = 4096;

    // GSysMemoryException for more than two outputs or an input count other
    // than 1 or the output count.
    CRingFreqShiftDSP(float sampleRate, long inputChannels, long sidechainChannels, long outputChannels,
                      CPlugInShell* shell, long maxBlock);
    ~CRingFreqShiftDSP() override;

    // Takes any index; indexes beyond the table are ignored. Always 0.
    long SetParameter(unsigned long index, float value);
    long Reset();
    long ProcessList(TBufferList& list) override;
    const void* GetData(long id, long size, long index, bool swap) override;

    // The caller's view of what it last set.
    float GetDelayTime() const { return delayTimeSamples_.load(std::memory_order_relaxed); }
    float GetOscillatorFrequency() const { return displayedHz_.load(std::memory_order_relaxed); }
    long GetOversampling() const { return factor_; }
    float GetProcessingRate() const { return processRate_; }
    // Host frames by which the rate converters delay the output.
    long GetLatencyFrames() const;

    // The carrier position on the dial for x in -1 .. 1: exponential, or
    // linear when `exponential` is false (a fraction of the top frequency).
    static double FrequencyCurve(float x, bool exponential);

private:
    struct TChannelState {
        std::array<float, 6> chainA{}, chainB{};
        float m1 = 0.0f, m2 = 0.0f, last = 0.0f;
    };
    // One channel's shift state while a block renders.
    struct TLane {
        float cp, sp, e, m1, m2, o;
        std::array<float, 6> a, b;
        float* work;
    };

    void Build(long hostBlock);
    void Wire();
    void Apply(unsigned long index, float value);
    void ApplyPending();
    void UpdateTargets(bool frequency, bool modulation);
    void UpdateStereoPhase();
    void UpdateBandPass();
    float FrequencyToIncrement(float x) const;
    void UpdateControl(long frames);
    void UpdateDelay();
    void RenderRing(long c, long frames);
    void RenderShift(long channels, long frames);
    void RenderShiftStereo(TLane* lanes, bool clip, long frames);
    void RenderShiftStereoWithFeedback(TLane* lanes, long frames);
    void RenderShiftStereoWave(TLane* lanes, long frames);
    void StoreLanes(const TLane* lanes, long channels);
    float MixDelay(long c, float in);
    [[gnu::noinline]] float MixEcho(CFracDelay& line, float in) const;
    void PrepareInputs(const TBufferList& list, long n);

    long inputs_, sidechains_, outputs_;
    long factor_ = 1;
    float hostRate_, processRate_;
    long hostBlock_ = 0, controlSteps_ = 0;
    CProcData hostContext_;
    std::unique_ptr<CProcData> processContext_;

    std::unique_ptr<float[]> storage_;
    float* envelopeInput_ = nullptr;
    float* cleanIn_[2] = {};
    float* cleanSide_[2] = {};
    float* hostOut_[2] = {};
    float* work_[2] = {};
    float* carrier_[2] = {};
    float* dryWet_ = nullptr;
    float* envelope_ = nullptr;
    float* lfo_ = nullptr;
    float* modulationSum_ = nullptr;
    float* dryWetSum_ = nullptr;
    float* increment_ = nullptr;
    float* depth_[4] = {};

    std::unique_ptr<CEnvelopeFollower> follower_;
    std::unique_ptr<CLfo> lfoModule_;
    std::unique_ptr<CQuadOscillator> oscillator_;
    std::unique_ptr<CUpSampler> up_[2], sideUp_[2];
    std::unique_ptr<CResampler> down_[2];
    std::unique_ptr<CControlInterpolator> interpolator_;
    std::unique_ptr<CTempoSyncHelper> lfoSync_, delaySync_;
    std::unique_ptr<CFracDelay> delay_[2];
    std::unique_ptr<CParamSmoother> frequencySmoother_, dryWetSmoother_, depthSmoother_[4];

    // Audio-thread settings, taken over from the parameter slots.
    float feedback_ = 0.0f, frequency_ = 0.0f, maxFrequency_ = 5000.0f, width_ = 0.25f;
    float amount_[4] = {};  // env->osc, lfo->osc, env->dry/wet, lfo->dry/wet
    float highCut_ = 5000.0f, lowCut_ = 20.0f;
    float bandGain_ = 0.0f, bandA1_ = 0.0f, bandA2_ = 0.0f;
    float delayTime_ = 2.0f, delayAmount_ = 0.0f;
    long curve_ = 0, mode_ = kRingSine;
    bool envelopeOn_ = false, lfoOn_ = false, delayOn_ = false, lfoSynced_ = false, delaySynced_ = false;
    bool delayApplied_ = false;
    bool delayJump_ = true;  // set by Reset: no glide into the first delay time
    std::array<TChannelState, 2> state_{};

    // Caller-thread mirror for the values the shell reads back at once.
    float callerFrequency_ = 0.0f, callerMaxFrequency_ = 5000.0f;
    long callerCurve_ = 0;
    std::atomic<float> displayedHz_{0.0f};
    std::atomic<float> delayTimeSamples_{2.0f};

    std::array<std::atomic<float>, kParameterCount> slots_{};
    std::atomic<uint32_t> pending_{0};

    std::atomic<float> envelopePeak_{0.0f};
    std::atomic<int64_t> lastBlockNs_{0};
    uint32_t envelopeDisplay_ = 0;
};

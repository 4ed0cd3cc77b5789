#pragma once
// The modulated resonant filter: per channel the input is driven into a
// resonant filter (one to four one-pole ladder stages with saturated
// feedback, or a state-variable filter with five outputs) whose cutoff is
// moved by a level-triggered ADSR envelope, an LFO with five waveforms
// (free or tempo-synced, optionally retriggered, faded in or out after each
// trigger) and a slow input envelope; the result is optionally saturated
// and mixed with the dry signal. Channel 0's LFO leads every channel.
//
// Parameters are derived on the controller thread and reach the audio
// thread as one record through a lock-free hand-over at the next block; a
// reset is carried out by the audio thread at its next block as well.

#include <atomic>
#include <cstdint>
#include <memory>

#include "plugin-framework/dsp_object.h"
#include "plugins/eq-filter/channel-eq/latest_value.h"

class CTempoClock;

class CModulatedFilterDSP : public CDSPObject {
public:
    static constexpr long kTable = 1024;
    static constexpr long kClamped = 1005;
    static constexpr long kEndless = 0x7FFFFFFF;
    static constexpr long kMaxChannels = 2;
    // Added to the input, and the ADSR's release target, keeping the
    // recursions away from denormals.
    static constexpr float kTiny = 1e-10f;
    // The state variable filter's states are held within this bound: changing
    // its frequency every sample, as a fast LFO at high resonance does, can make
    // it grow without limit although each frozen setting is stable. The bound
    // lies far above anything a stable setting reaches from full-scale input.
    static constexpr float kStateLimit = 1.0e4f;
    enum Mode : int32_t { k6dB, k12dB, k18dB, k24dB, kHighPass, kBandPass, kLowPass, kPeak, kNotch };
    enum Waveform : int32_t { kUp, kDown, kTriangle, kPulse, kRandom };

    // Everything one block needs, derived by SetParameters.
    struct TParameters {
        float drive = 1.0f;
        bool inputSaturation = false;
        float outputDrive = 1.0f;
        bool outputSaturation = false;
        float cutoff = 0.0f;          // table position 0..1024
        float resonance = 0.0f;       // 0..4
        float fatness = 0.0f;
        int32_t mode = k6dB;
        float outputGain = 1.0f;
        float depth = 0.0f;           // LFO depth R: the phase runs over -R..R
        float increment = 0.0f;       // LFO phase per sample when free-running
        float rateModulation = 0.0f;
        float stereoOffset = 0.0f;
        int32_t waveform = kUp;
        float pulseThreshold = 0.0f;
        bool retrigger = false;
        float fadeCoefficient = 1.0f;
        float fadeStart = 0.0f;
        float fadeTarget = 0.0f;
        float threshold = 0.0f;
        float attack = 1.0f, decay = 1.0f, sustain = 0.0f, release = 1.0f;
        float envelopeAmount = 0.0f;
        float envelopeRange = 0.0f;   // e x 1023
        float envelopeRest = 1023.0f; // 1023 - e x 1023
        bool synced = false;
        uint32_t noteIndex = 0;
        float syncStartPhase = 0.0f;
        float dryGain = 0.0f;
        float smoothing = 0.95f;
    };

    // Up to two outputs; the main input count is 1 or the output count.
    // Anything else, and a failed allocation, throw GSysMemoryException.
    CModulatedFilterDSP(float sampleRate, long mainInputs, long sideChainInputs, long outputs, CPlugInShell* shell);
    ~CModulatedFilterDSP() override;

    // The 28 controller values in the shell's order, the host rate and host
    // flag 4. Out-of-range values are clamped (the others still apply): 1005.
    long SetParameters(const float values[28], float sampleRate, bool hostFlag);
    long GetTailLength() const { return tail_.load(std::memory_order_relaxed); }
    long Reset();

    long ProcessList(TBufferList& list) override;

    // Table entries at a cutoff position (tests).
    float LadderCoefficient(long i) const { return ladderA_[i]; }
    float StateVariableCoefficient(long i) const { return svfF_[i]; }
    const TParameters& GetRunningParameters() const { return running_; }
    // How two channels are stepped: in vector lanes, the widest encoding the
    // processor has; in lanes of the baseline encoding; or through the plain
    // per-sample step, one channel after the other within each sample. All
    // give the same samples (tests and benches compare them).
    enum class StereoStep { kLanes, kBaselineLanes, kPlain };
    void UseStereoStep(StereoStep step) { stereoStep_ = step; }
    // How the step's products and sums are worked out: each multiply and add
    // rounded apart, or fused into multiply-adds (the followers, the cutoff
    // position, the table interpolation, and the ladder's stages regrouped
    // so that from one sample's output to the next sample's the chain is
    // less than half as long). The two agree to rounding; each stereo step
    // gives the same samples as the plain step of its form. The fused form
    // is taken where the processor has the instruction; with it, the
    // baseline lanes, which have none, hand over to the plain step.
    enum class StepForm { kSeparate, kFused };
    void UseStepForm(StepForm form) { stepForm_ = form; }
    static bool ProcessorFusesMultiplyAdd();

private:
    struct TChannel {
        float s[4];
        float envelope;
        float adsr;
        float fade;
        float phase;
        float h;
        float slowEnvelope;
        float wave;
        uint32_t random;
        float held;
        float coefficient;
        float target;
        int32_t stage;
        float smoothedCutoff;
    };

    void BuildTables(float sampleRate);
    void ResetChannels();
    // One channel's state while a block runs.
    struct TVoice {
        TChannel ch;
        float phase;
        float threshold;
        const float* in;
        const float* side;
        float* out;
        long syncOffset;
        // The filter states as scalars: packed in an array, the compiler
        // shuffles them through vector registers on every sample.
        float s0, s1, s2, s3;
    };

    TVoice BeginVoice(const float* in, float* out, const float* side, long channel, long syncOffset) const;
    void EndVoice(const TVoice& v, long channel);
    template <bool fused>
    void Tick(TVoice& v, const TParameters& p, long n, float increment) const;
    void ProcessChannelBlock(const float* in, float* out, const float* side, long frames, long channel,
                             long syncOffset, float syncIncrement);
    template <bool fused>
    void ProcessChannelBlockAs(const float* in, float* out, const float* side, long frames, long channel,
                               long syncOffset, float syncIncrement);
    void ProcessChannelBlockFma(const float* in, float* out, const float* side, long frames, long channel,
                                long syncOffset, float syncIncrement);
    void ProcessStereoBlock(const float* const in[2], float* const out[2], const float* const side[2], long frames,
                            long syncOffset, float syncIncrement);
    void ProcessStereoPlain(const float* const in[2], float* const out[2], const float* const side[2], long frames,
                            long syncOffset, float syncIncrement);
    template <bool fused>
    void ProcessStereoPlainAs(const float* const in[2], float* const out[2], const float* const side[2], long frames,
                              long syncOffset, float syncIncrement);
    void ProcessStereoPlainFma(const float* const in[2], float* const out[2], const float* const side[2],
                               long frames, long syncOffset, float syncIncrement);
    // Both channels in the lanes of one vector (modulated_filter_lanes.cpp).
    struct TLanes;
    struct TFilterLanes;
    template <int32_t mode, bool fused>
    void ProcessStereoLanes(const float* const in[2], float* const out[2], const float* const side[2], long frames,
                            long syncOffset, float syncIncrement);
    void ProcessStereoLanesAvx(const float* const in[2], float* const out[2], const float* const side[2], long frames,
                               long syncOffset, float syncIncrement);
    void ProcessStereoLanesFma(const float* const in[2], float* const out[2], const float* const side[2], long frames,
                               long syncOffset, float syncIncrement);
    void ProcessStereoLanesSse2(const float* const in[2], float* const out[2], const float* const side[2], long frames,
                                long syncOffset, float syncIncrement);

    long mainInputs_;
    long sideInputs_;
    long outputs_;
    float sampleRate_;
    float constructorSmoothing_;
    std::unique_ptr<float[]> tables_;
    float* ladderA_;
    float* ladderG_;
    float* svfF_;
    // Per entry i the value and its step to entry i + 1 (none past the last
    // entry), so that one load fetches what an interpolation needs: for the
    // ladder {A, dA, G, dG}, for the state variable filter {F, dF}.
    float* ladderSteps_;
    float* svfSteps_;
    StereoStep stereoStep_ = StereoStep::kLanes;
    StepForm stepForm_ = ProcessorFusesMultiplyAdd() ? StepForm::kFused : StepForm::kSeparate;
    std::unique_ptr<CTempoClock> clock_;
    TChannel channels_[kMaxChannels] = {};
    TParameters running_;
    uint32_t appliedNote_ = 0;
    float appliedDepth_ = -1.0f;
    TLatestValue<TParameters> handOver_{TParameters{}};
    std::atomic<long> tail_{0};
    std::atomic<bool> resetRequested_{false};
};

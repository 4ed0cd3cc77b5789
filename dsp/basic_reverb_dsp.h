#pragma once
// A compact algorithmic reverb for one or two channels. Each channel owns
// one circular line in which everything happens: the input plus the
// fed-back signal enters at the head, a slowly modulated copy of the head
// is written 201 samples further down (a chorus-like smear), four all-pass
// sections are worked in place at fixed positions along the line, and the
// signal at the end of the last section, low- and high-passed, is both the
// wet output and, scaled by the reflectivity, the feedback for the head.
// The second channel's layout is 1 % longer, which decorrelates the two.

#include <cstdint>
#include <memory>

#include "plugin-framework/dsp_object.h"

class CBasicReverbDSP : public CDSPObject {
public:
    // Returned by SetParameters when at least one argument was clamped.
    static constexpr uint16_t kClamped = 1005;
    // The tail length of a reverb that never dies away.
    static constexpr int32_t kEndlessTail = 0x7FFFFFFF;
    // Modulation kinds of SetModulation.
    enum ModulationKind : int { kRate = 0, kDepth = 1, kPhase = 2 };
    // The modulated copy is written this far behind the head.
    static constexpr int32_t kCopyOffset = 201;

    // Throws GSysMemoryException when inputs > outputs, outputs > 2 or no
    // memory is left.
    CBasicReverbDSP(float sampleRate, long inputs, long outputs);
    ~CBasicReverbDSP() override;

    // Mix %, pre-delay ms, reflectivity %, room size, high cut Hz, low cut
    // Hz, density %. Out-of-range values are clamped; answers kClamped then,
    // else 0. Everything takes effect at once except the mix, which glides.
    uint16_t SetParameters(float mix, float preDelayMs, float reflectivity, float roomSize, float highCutHz,
                           float lowCutHz, float density);
    // Rate in Hz, depth 0..1 or stereo phase in degrees; other kinds are
    // ignored. Answers 0.
    uint16_t SetModulation(int kind, float value);
    // Clears the reverb memory; the glides jump to their targets.
    uint16_t Reset();
    int32_t GetTailLength() const { return tailLength_; }

    long ProcessList(TBufferList& list) override;
    long ProcessChannel(const float* in, float* out, long frames, long channel) override;
    // Tests switch to the plain sample-by-sample loops, kept as the
    // reference the stretch-wise loops must match bit for bit.
    void UsePerSampleReference(bool on) { perSampleReference_ = on; }
    // Tests hold a stereo pair at rest to groups of four samples, the form
    // that processors without AVX run, where eight would serve.
    void LimitPairGroups(int samples) { pairGroupLimit_ = samples; }

    // Read-outs for tests and the editor.
    int32_t GetLineLength() const { return lineLength_; }
    int32_t GetHeadOffset() const { return headOffset_; }
    float GetMixTarget() const { return mixTarget_; }
    float GetFeedbackGain() const { return feedbackGain_; }
    int32_t GetSectionStart(int channel, int section) const { return sectionStart_[channel][section]; }
    int32_t GetSectionEnd(int channel, int section) const { return sectionEnd_[channel][section]; }

private:
    // Keeps silent tails and glides out of denormal numbers.
    static constexpr float kAntiDenormal = 1e-10f;
    static constexpr float kMixGlide = 0.001f;

    struct ChannelState {
        float feedback = 0.0f;
        float lowPass = 0.0f;
        float highPassReference = 0.0f;
        float mix = 0.0f;
        float phase = 0.0f;
        float depth = 0.0f;
        int32_t writeIndex = 0;
    };

    // One channel's state and layout held in locals for a block.
    struct Voice {
        ChannelState s;
        float* line = nullptr;
        uint32_t mask = 0;
        uint32_t start[4] = {};
        uint32_t end[4] = {};
        uint32_t t = 0;
    };

    // The settings a block reads, copied out of the object so that the
    // compiler need not reload them after every store into a line.
    struct Settings {
        float allPassGain, highCut, lowCut, feedbackGain, dryScale, mixTarget, depthTarget, depthSmoothing,
            lfoIncrement;
        int pairGroupLimit;
    };

    bool IsSilent(const ChannelState& state) const;
    bool IsModulated() const;
    Voice MakeVoice(long channel) const;
    void Store(const Voice& voice, long channel);
    Settings CurrentSettings() const;

    // The plain per-sample form.
    template <bool kModulated>
    float Step(Voice& voice, float x);
    template <bool kModulated>
    void RunPairPerSample(const float* inL, const float* inR, float* outL, float* outR, long frames);
    void RunChannelPerSample(Voice& voice, const float* in, float* out, long frames);

    // The same arithmetic in stretches of staged input where no tap wraps.
    void RunPairInChunks(const float* inL, const float* inR, float* outL, float* outR, long frames);
    void RunChannelInChunks(Voice& voice, const float* in, float* out, long frames);
    static void RunVoice(Voice& voice, const Settings& settings, bool modulated, const float* x, float* y, long n);
    template <bool kModulated, bool kSteady>
    static void RunStretch(Voice& voice, const Settings& settings, bool fourAtOnce, const float* x, float* y, long n);
    static void RunPairVoices(Voice& left, Voice& right, const Settings& settings, bool modulated, const float* xl,
                              const float* xr, float* yl, float* yr, long n);
    template <bool kModulated, bool kSteady>
    static void RunPairStretch(Voice& left, Voice& right, const Settings& settings, int largestGroup, const float* xl,
                               const float* xr, float* yl, float* yr, long n);
    // A pair at rest straight from the host's buffers, the input guarded in
    // the groups; answers false, having done nothing, when it is not at rest
    // or its layout allows no groups.
    static bool RunPairAtRestUnstaged(Voice& left, Voice& right, const Settings& settings, const float* inL,
                                      const float* inR, float* outL, float* outR, long frames);
    static bool IsAtRest(const ChannelState& state, const Settings& settings);
    template <bool kModulated, bool kSteady>
    class Stretch;

    float rate_;
    long outputs_;
    std::unique_ptr<ChannelState[]> states_;
    std::unique_ptr<float[]> lines_[2];
    int32_t lineLength_ = 1;
    int32_t headOffset_ = kCopyOffset;
    float mixTarget_ = 0.0f;
    float feedbackGain_ = 0.0f;
    int32_t sectionStart_[2][4] = {};
    int32_t sectionEnd_[2][4] = {};
    float allPassGain_ = 0.0f;
    float highCutCoefficient_ = 1.0f;
    float lowCutCoefficient_ = 0.0f;
    float dryScale_ = 1.0f;
    float lfoIncrement_ = 0.0f;
    float depthTarget_ = 0.0f;
    float phaseOffset_ = 0.0f;
    float depthSmoothing_ = 0.0f;
    int32_t tailLength_ = 0;
    bool cleared_ = false;
    bool perSampleReference_ = false;
    int pairGroupLimit_ = 8;
};

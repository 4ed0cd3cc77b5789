#pragma once
// A sub-bass generator: two band-passes (high and low band) pick out the
// fundamental region of the input; a hysteresis detector follows each
// band's half-cycles, a flip-flop divides their rate by a whole number, and
// a square of that rate, scaled by the band's envelope, is filtered by a
// band-pass at the divided frequency and a low-pass into a new, lower tone.
// Stereo input is analysed as one sum and the same tone is added to both
// channels' dry signal.

#include <cstdint>

#include "plugin-framework/dsp_object.h"

class CSubOctaveDSP : public CDSPObject {
public:
    static constexpr int16_t kClamped = 1005;
    // The generated tone rings on after the input stops, without a known end.
    static constexpr int32_t kEndlessTail = 2147483647;

    // One or two channels, as many outputs as inputs; anything else throws
    // GSysMemoryException.
    CSubOctaveDSP(float sampleRate, long inputChannels, long outputChannels);
    ~CSubOctaveDSP() override = default;

    // Dry 0..100 %, frequency mix 0..100 % (100: high band only), ratios
    // 1..8, centres 20..2000 Hz, bandwidths 0.1..2 octaves, wet 0..1000 %,
    // sample rate 11000..200000 Hz; answers 0, or 1005 when a value had to
    // be clamped.
    virtual int16_t SetParameters(float dry, float freqMix, float ratioHigh, float ratioLow, float centerHigh,
                                  float bandwidthHigh, float centerLow, float bandwidthLow, float wet,
                                  float sampleRate);
    long Reset();
    int32_t GetTail() const { return kEndlessTail; }

    long ProcessList(TBufferList& list) override;
    long ProcessChannel(const float* in, float* out, long frames, long channel) override;
    long ProcessStereoPair(const float* inL, const float* inR, float* outL, float* outR, long frames) override;

    // Test switch: while set, the stereo form on the vector unit keeps to
    // an older encoding even where the processor offers more: the
    // two-operand one in the separate form, the one with 16 registers in
    // the fused form.
    static void ForceSseEncoding(bool forced);

    // How the recursions' products and sums are worked out: each multiply
    // and add rounded apart, or fused into multiply-adds (the detectors,
    // generators and low-passes take their newest state by one multiply-add,
    // the envelope's release is one multiply-add and a maximum, and the
    // detectors run their band's numerator before its poles, so that their
    // output needs no subtraction), so that each frame's dependent chains
    // are shorter. The two forms agree to rounding; on every path a form
    // gives the samples of its own plain step. The fused form is taken where
    // the processor has the instruction.
    enum class StepForm { kSeparate, kFused };
    // The forms keep the detectors' states differently: a change of form
    // starts the generator from rest.
    void UseStepForm(StepForm form) {
        if (form != stepForm_) ClearState();
        stepForm_ = form;
    }
    static bool ProcessorFusesMultiplyAdd();

    long GetDivideCount(int band) const { return band == 0 ? ratioCountHigh_ : ratioCountLow_; }
    float GetTargetGain(int path) const { return path == 0 ? gainHigh_ : path == 1 ? gainLow_ : gainDry_; }

private:
    // Two-pole resonator: y = a0 x in - a1 x y1 - r2 x y2, band output y - y2.
    struct TResonator {
        float a0 = 0, r2 = 0, a1 = 0;
    };
    struct TLowPass {
        float k = 0, second = 0, first = 0;
    };
    struct TBandState {
        // The fused form's detector runs its numerator first: its states
        // are then the band output's, and it keeps its last two inputs.
        float detector1 = 0, detector2 = 0;
        float input1 = 0, input2 = 0;
        float generator1 = 0, generator2 = 0;
        float lowPass1 = 0, lowPass2 = 0;
        float envelope = 0;
        float sign = 1, previousSign = 1;
        long count = 0;
        float square = 1;
    };
    struct TBand {
        TResonator detector, generator;
        TLowPass lowPass;
        long divideCount = 2;
    };

    // The generator's state and settings copied for one block: a local
    // copy that nothing else can reach stays in registers through the loop.
    struct TBlock {
        TBand high, low;
        TBandState highState, lowState;
        float gainDry, gainHigh, gainLow;
        float currentDry, currentHigh, currentLow;
        float envelopeRelease, gainGlide;
        // The generated signal for one detector input; glides the gains.
        template <bool fused>
        float Generate(float x);
        float Dry() const { return currentDry; }
    };
    // The plain step of one form, offering Generate(x) and Dry().
    template <bool fused>
    struct TPlainStep;
    // The same generator with the two bands side by side in vector lanes.
    template <bool fused>
    struct TBandLanes;

    static TResonator DesignResonator(float centerHz, float bandwidthHz, float rate);
    static TLowPass DesignLowPass(float cutoffHz, float rate);
    // One sample of one band: detector input in, band output out.
    template <bool fused>
    static float RunBand(const TBand& band, TBandState& s, float x, float envelopeRelease);
    TBlock BeginBlock() const;
    void EndBlock(const TBlock& block);
    // Calls body(i, generator) for each frame, the generator offering
    // Generate(x) and Dry().
    template <typename Body>
    void RunFrames(long frames, Body body);
    template <bool fused, typename Body>
    void RunPlainFrames(long frames, Body& body);
    template <typename Body>
    void RunFusedPlainFrames(long frames, Body& body);
    void ClearState();
    // The stereo form on the vector unit, chunk by chunk, where the step's
    // form has lanes on this processor and encoding.
    bool StereoChunksAvailable() const;
    void ProcessStereoInChunks(const float* inL, const float* inR, float* outL, float* outR, long frames);
    template <bool fused>
    void StereoChunks(TBlock& block, const float* inL, const float* inR, float* outL, float* outR, long frames);
    void StereoChunksSse(TBlock& block, const float* inL, const float* inR, float* outL, float* outR, long frames);
    void StereoChunksAvx(TBlock& block, const float* inL, const float* inR, float* outL, float* outR, long frames);
    void StereoChunksFma(TBlock& block, const float* inL, const float* inR, float* outL, float* outR, long frames);
    void StereoChunksFmaWide(TBlock& block, const float* inL, const float* inR, float* outL, float* outR,
                             long frames);

    TBand high_, low_;
    TBandState highState_, lowState_;
    float gainDry_ = 0, gainHigh_ = 0, gainLow_ = 0;
    float currentDry_ = 0, currentHigh_ = 0, currentLow_ = 0;
    long ratioCountHigh_ = 2, ratioCountLow_ = 2;
    float envelopeRelease_ = 0, gainGlide_ = 0;
    StepForm stepForm_ = ProcessorFusesMultiplyAdd() ? StepForm::kFused : StepForm::kSeparate;
};

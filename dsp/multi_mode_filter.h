#pragma once
// A two-integrator state-variable filter with fourteen output modes, its
// frequency a position on a logarithmic 20 Hz .. 20 kHz scale, a
// resonance law chosen per use and control-rate inputs for frequency,
// resonance and gain. Four filters can run together on interleaved buffers.

#include <memory>
#include <vector>

#include "dsp/dsp_module.h"

class CMultiModeFilter : public CDSPModule {
public:
    static constexpr long kTableSize = 129;

    // ownTable true always builds a private frequency table; otherwise
    // filters at one sample rate share one, built once and then only read.
    CMultiModeFilter(CProcData* context, bool ownTable);
    ~CMultiModeFilter() override;

    float* SetInput(long index, float* buffer) override;
    float* SetOutput(long index, float* buffer) override;
    // 0: frequency, 1: resonance, 2: gain (one value per control step).
    float* SetControlInput(long index, float* buffer) override;
    void Reset() override;
    void Trigger() override;
    void Process() override;
    void ProcessGroup(long channels, long index, CDSPModule** group) override;
    // What a.Process() then b.Process() give, for two filters of one
    // context (the two channels of a stereo effect), faster.
    static void ProcessPair(CMultiModeFilter& a, CMultiModeFilter& b);

    virtual void Excite();
    virtual void ProcessChannel(long channels, long channel);

    void SetMode(long mode);
    void SetQ(float q);
    void UpdateDamping();
    void SetModeGain(float linear);
    void SetModeGainDb(float dB);
    void SetFrequency(float position) { frequency_ = position; }
    void SetGainOffset(float offset) { gainOffset_ = offset; }
    void SetFrequencyLimit(float limit) { frequencyLimit_ = limit; }
    void SetResonanceLaw(long law) { law_ = law; }
    void SetReciprocalLaw(bool on) { law_ = on ? 2 : 0; }
    void SetStabilityCompensation(long on);
    void SetLayout(unsigned long layout);
    bool IsRinging() const;

    const float* GetTable() const { return table_ ? table_->data() : nullptr; }
    float GetStabilityCompensation() const { return stability_; }

private:
    struct Step {
        float F;
        float q;
    };
    // One control step's coefficients and gain ramp. The integrators
    //   band' = band + F high,  low' = low + F band',  high = x - q band - low
    // are stepped in their expanded form
    //   band' = (1 - F q) band - F low + F x
    //   low'  = (1 - F F) low + F (1 - F q) band + F F x,
    // the same filter with both states computed from the previous pair: the
    // chain from one sample to the next is a multiply and two adds instead
    // of five dependent operations, and that chain bounds the speed.
    struct Segment {
        float q, F, ch, cb, cl, cx, increment;
        float bandFromBand, lowFromLow, lowFromBand, lowFromInput;
        static Segment Make(float q, float F, float ch, float cb, float cl, float cx) {
            const float bandFromBand = 1.0f - F * q;
            return {q, F, ch, cb, cl, cx, 0.0f, bandFromBand, 1.0f - F * F, F * bandFromBand, F * F};
        }
        float Tick(float input, float& band, float& low, float& gain) const {
            return Step(*this, input, band, low, gain);
        }
        // One sample of filter coefficients c: T is float, or a vector of
        // floats with one filter per lane, which then gives each lane
        // exactly what float gives.
        template <typename T>
        static T Step(const auto& c, T input, T& band, T& low, T& gain) {
            const T x = input + 1e-10f;
            const T high = x - c.q * band - low;
            const T nextBand = (c.bandFromBand * band + c.F * x) - c.F * low;
            low = (c.lowFromLow * low + c.lowFromInput * x) + c.lowFromBand * band;
            band = nextBand;
            const T y = (high * c.ch + band * c.cb + low * c.cl + x * c.cx) * gain;
            gain += c.increment;
            return y;
        }
    };
    using TFloat4 = float __attribute__((vector_size(16)));
    struct TLanes;
    Step StepCoefficients(float frequencyControl, float resonanceControl, bool channelForm) const;
    Segment BeginStep(const float* controls[3], long at, bool channelForm, bool steppedGain, float& gain) const;
    float StartGain(const float* gainControl) const;
    void Run(const float* in, long inStride, float* out, long outStride, const float* controls[3], long controlStride,
             bool channelForm, bool steppedGain);
    bool Connected() const { return output_ && output_ != ScratchBuffer(); }

    std::shared_ptr<const std::vector<float>> table_;
    float* input_;
    float* output_;
    float* gainControl_;
    float* frequencyControl_;
    float* resonanceControl_;
    float band_ = 0.0f, low_ = 0.0f;
    float gainOffset_ = 1.0f;
    float smoothedGain_ = 1.0f;
    float frequency_ = 0.0f;
    float dampingBase_ = 0.0f;
    float mix_[7] = {};
    float q_ = 1.0f;
    float modeGain_ = 1.0f;
    float stability_ = 0.207f;
    float frequencyLimit_ = 1.0f;
    long mode_ = 0;
    long law_ = 0;
    bool audioContiguous_ = false;
    bool controlsContiguous_ = false;
    bool firstBlock_ = true;
};

// A two-pole state-variable filter with nine responses chosen by mode.
class CStateVariableFilter : public CDSPModule {
public:
    enum Mode : long {
        kHighPass, kBandPass, kBandPassAdded, kLowPass, kPeak, kNotch, kBandBoost, kNormalisedBandPass,
        kNormalisedHighPass,
    };

    explicit CStateVariableFilter(CProcData* context);

    float* SetInput(long index, float* buffer) override;
    float* SetOutput(long index, float* buffer) override;
    void Reset() override { band_ = low_ = 0.0f; }
    void Process() override;
    // first.Process() then second.Process() on one block; two filters of
    // one mode run in one loop, so that their sample-to-sample chains
    // overlap. Each reads and writes only the sample it is at, so the result
    // is the same whatever buffers the two share.
    static void ProcessPair(CStateVariableFilter& first, CStateVariableFilter& second);
    // Another module's Process() (the driver) then this Process(), in one
    // loop; defined in dsp/state_variable_block.h.
    template <typename Drive>
    void ProcessDrivenBy(long frames, Drive&& drive);

    void SetParameters(float hz, float gain, float q, long mode);
    void SetFrequency(float hz);
    void SetGain(float gain) { gain_ = gain; }
    float GetCoefficient() const { return f_; }
    float GetDamping() const { return d_; }
    long GetMode() const { return mode_; }

private:
    struct TBlock;
    TBlock BeginBlock() const;
    // ProcessPair's loop with the two filters in vector lanes.
    static void RunPairInLanes(TBlock& one, TBlock& two, long frames);

    float f_ = 0.0f;
    float d_ = 0.0f;
    float band_ = 0.0f;
    float low_ = 0.0f;
    long mode_ = kLowPass;
    float gain_ = 0.0f;
    float* input_;
    float* output_;
};

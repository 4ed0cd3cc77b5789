#pragma once
// FIR filters whose impulse response is designed at run time:
// CFIRDesign designs L = 2^k taps from breakpoints, per-bin magnitudes, a
// windowed-sinc low-pass recipe or given samples, optionally turned into
// their minimum-phase equivalent; CFIRFilter loads designs into the
// response slots of a partitioned convolver and runs it.

#include <memory>

#include "dsp/dsp_module.h"
#include "dsp/fft_setup.h"

class CConvolver;

class CFIRDesign {
public:
    // k is limited to 1 .. 20. Allocation failures throw GSysMemoryException.
    CFIRDesign(float sampleRate, long k);
    virtual ~CFIRDesign();

    long GetLength() const { return L_; }
    float* GetImpulse() const { return impulse_.get(); }
    long GetFFTOrder() const { return log2N_; }

    long InterpolateResponse(long count, const float* freqs, const float* values, long capacity, float* out);
    void SetImpulse(long count, const float* samples, bool minimumPhase);
    void MakeMinimumPhase(long count, float* buffer);
    void DesignLowpass(float divisor, bool minimumPhase, bool chebyshevWindow, float sidelobeDb);
    void DesignFromMagnitude(long bins, const float* magnitudes, bool minimumPhase);
    void DesignFromResponse(long count, const float* freqs, const float* values, bool minimumPhase);

private:
    DSPSplitComplex SpectrumView() const { return {spectrum_.get(), spectrum_.get() + L_}; }

    float sampleRate_;
    CFFTSetup fft_;
    std::unique_ptr<float[]> impulse_;
    std::unique_ptr<float[]> magnitude_;
    std::unique_ptr<float[]> spectrum_;
    // The Hann window of the last design's length (windowLength_ points):
    // a design of the same length takes it as it stands.
    std::unique_ptr<float[]> window_;
    long windowLength_ = 0;
    long k_;
    long log2N_;
    long N_;
    long L_;
};

class CFIRFilter : public CDSPModule {
public:
    // fftOrder is limited to 13 (4096-frame partitions) and at least 2; k is
    // raised to fftOrder - 1 when smaller. `measured` times the block
    // transforms' candidate plans once per process (see CConvolver::Init).
    CFIRFilter(CProcData* context, long slots, long fftOrder, long k, bool measured = false);
    ~CFIRFilter() override;

    float* SetInput(long index, float* buffer) override;
    float* SetOutput(long slot, float* buffer) override;
    void Reset() override;
    void Process() override;

    virtual void EnableSlot(long slot, bool on);
    virtual long GetLatency() const;
    virtual long GetLength() const;

    void SetImpulse(long slot, long count, const float* samples, bool minimumPhase);
    // Slot `slot` takes the response `from` (a filter made alike) has there,
    // as SetImpulse with its impulse would, without transforming it again.
    void SetImpulseOf(const CFIRFilter& from, long slot);
    void SetMagnitude(long slot, long bins, const float* magnitudes, bool minimumPhase);
    void SetResponse(long slot, long count, const float* freqs, const float* values, bool minimumPhase);
    void SetLowpass(long slot, float divisor, bool minimumPhase, bool chebyshevWindow, float sidelobeDb);

    CFIRDesign& GetDesign() { return *design_; }

private:
    void Load(long slot);

    std::unique_ptr<CConvolver> convolver_;
    std::unique_ptr<CFIRDesign> design_;
    long partition_ = 0;
};

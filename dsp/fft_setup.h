#pragma once
// Real FFTs of a size chosen once, and the spectral helpers around them.
// Spectra are split-complex with packed element 0 (DC in the real part,
// Nyquist in the imaginary part). A forward transform scales by 2 and an
// inverse one by N, so a round trip multiplies by 2N; GetScale() undoes it.

#include <memory>

#include "platform/accelerate/split_complex.h"

using DSPSplitComplex = platform::accelerate::SplitComplex;

namespace platform::accelerate {
class RealFft;
}

class CFFTSetup {
public:
    CFFTSetup();
    virtual ~CFFTSetup();
    CFFTSetup(const CFFTSetup&) = delete;
    CFFTSetup& operator=(const CFFTSetup&) = delete;

    // Plans every size up to 2^log2n (off the audio path). Returns false when
    // the size cannot be served. `measured` times the candidate algorithms
    // for 2^log2n itself and keeps the fastest: worth it for a set-up that
    // transforms all the time, at the cost of a moment's wait the first time
    // a process plans that size (see RealFft::Planning).
    bool Create(long log2n, bool workBuffers, bool measured = false);

    // log2n 0 means the set-up's own size; larger sizes do nothing.
    void Forward(DSPSplitComplex* data, unsigned long log2n);
    void Inverse(DSPSplitComplex* data, unsigned long log2n);
    // Forward from 2^log2n samples in time order into `out`: the same result
    // as splitting them with InterleavedToSplit and transforming in place.
    void ForwardSamples(const float* samples, DSPSplitComplex* out, unsigned long log2n);
    // Inverse into 2^log2n samples in time order: the same as Inverse
    // followed by SplitToInterleaved; `in` is left as it was.
    void InverseSamples(DSPSplitComplex* in, float* samples, unsigned long log2n);
    // The plain DFT of 2^log2n samples, X[0 .. N/2] as (re, im) pairs, in the
    // set-up's own buffer DFTBins(); the inverse reads N/2 + 1 bins there
    // and yields N times the signal (see RealFft::Bins).
    float* DFTBins();
    void ForwardSamplesToDFTBins(const float* samples, unsigned long log2n);
    void InverseDFTBinsToSamples(float* samples, unsigned long log2n);
    void ForwardOutOfPlace(DSPSplitComplex* in, DSPSplitComplex* out, unsigned long log2n);
    void InverseOutOfPlace(DSPSplitComplex* in, DSPSplitComplex* out, unsigned long log2n);
    void ForwardOutOfPlaceTemp(DSPSplitComplex* in, DSPSplitComplex* out, unsigned long log2n);
    void InverseOutOfPlaceTemp(DSPSplitComplex* in, DSPSplitComplex* out, unsigned long log2n);

    float GetScale() const { return scale_; }
    unsigned long GetLog2n() const { return log2n_; }
    long GetWorkBufferLength() const { return workLength_; }

private:
    bool Resolve(unsigned long& log2n) const;

    std::unique_ptr<platform::accelerate::RealFft> fft_;
    std::unique_ptr<float[]> workReal_;
    std::unique_ptr<float[]> workImag_;
    long workLength_ = 0;
    float scale_ = 1.0f;
    unsigned long log2n_ = 1;
};

// count is a float count: count / 2 complex pairs are moved.
void SplitToInterleaved(const DSPSplitComplex* split, float* interleaved, long count);
void InterleavedToSplit(const float* interleaved, DSPSplitComplex* split, long count);
// Squared magnitudes; DC and Nyquist powers stay apart in element 0.
void PowerSpectrum(const DSPSplitComplex* in, DSPSplitComplex* out, long count);
// d = conj(a) x b + c, element 0 as two real products; a and b are left as
// they were. Does nothing when a pointer is null.
void SpectrumConjMulAdd(DSPSplitComplex* a, DSPSplitComplex* b, const DSPSplitComplex* c,
                        DSPSplitComplex* d, long count);
// d += conj(a[t]) x b[t] for t = 0 .. terms - 1 in turn: the same values as
// that many SpectrumConjMulAdd calls with d as c, element 0 likewise.
void SpectrumConjMulAccumulate(const DSPSplitComplex* a, const DSPSplitComplex* b, long terms,
                               DSPSplitComplex* d, long count);
// out = a / b; a zero divisor gives 0 in a bin and the largest float in the
// packed DC or Nyquist element.
void ComplexDivide(const DSPSplitComplex* a, const DSPSplitComplex* b, DSPSplitComplex* out,
                   unsigned long count);
void ComplexReciprocal(const DSPSplitComplex* a, DSPSplitComplex* out, unsigned long count);

#include "dsp/fft_setup.h"

#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/accelerate/real_fft.h"
#include "platform/accelerate/vector_ops.h"
#include "toolkit/foundation/exceptions.h"

namespace {

constexpr float kLargest = 3.4028235e38f;

float SafeReciprocal(float v) { return v == 0.0f ? kLargest : 1.0f / v; }

}  // namespace

CFFTSetup::CFFTSetup() = default;
CFFTSetup::~CFFTSetup() = default;

bool CFFTSetup::Create(long log2n, bool workBuffers, bool measured) {
    fft_.reset();
    if (log2n < 1 || log2n > long(platform::accelerate::RealFft::kMaxLog2n)) return false;
    auto fft = std::make_unique<platform::accelerate::RealFft>();
    using Planning = platform::accelerate::RealFft::Planning;
    if (!fft->Setup(unsigned(log2n), measured ? Planning::kMeasuredLargest : Planning::kEstimated)) return false;
    fft_ = std::move(fft);
    if (workBuffers) {
        workLength_ = log2n * 4096 > 16383 ? log2n * 4096 : 16384;
        workReal_.reset(GCheckAlloc(new (std::nothrow) float[workLength_]));
        workImag_.reset(GCheckAlloc(new (std::nothrow) float[workLength_]));
    }
    log2n_ = static_cast<unsigned long>(log2n);
    scale_ = 1.0f / (2.0f * float(1L << log2n));
    return true;
}

bool CFFTSetup::Resolve(unsigned long& log2n) const {
    if (log2n == 0) log2n = log2n_;
    return fft_ && log2n <= log2n_;
}

void CFFTSetup::Forward(DSPSplitComplex* data, unsigned long log2n) {
    if (data && Resolve(log2n)) fft_->Forward(*data, *data, unsigned(log2n));
}

void CFFTSetup::ForwardSamples(const float* samples, DSPSplitComplex* out, unsigned long log2n) {
    if (samples && out && Resolve(log2n)) fft_->ForwardSamples(samples, *out, unsigned(log2n));
}

void CFFTSetup::InverseSamples(DSPSplitComplex* in, float* samples, unsigned long log2n) {
    if (in && samples && Resolve(log2n)) fft_->InverseSamples(*in, samples, unsigned(log2n));
}

float* CFFTSetup::DFTBins() { return fft_ ? fft_->Bins() : nullptr; }

void CFFTSetup::ForwardSamplesToDFTBins(const float* samples, unsigned long log2n) {
    if (samples && Resolve(log2n)) fft_->ForwardSamplesToBins(samples, unsigned(log2n));
}

void CFFTSetup::InverseDFTBinsToSamples(float* samples, unsigned long log2n) {
    if (samples && Resolve(log2n)) fft_->InverseBinsToSamples(samples, unsigned(log2n));
}

void CFFTSetup::Inverse(DSPSplitComplex* data, unsigned long log2n) {
    if (data && Resolve(log2n)) fft_->Inverse(*data, *data, unsigned(log2n));
}

void CFFTSetup::ForwardOutOfPlace(DSPSplitComplex* in, DSPSplitComplex* out, unsigned long log2n) {
    if (in && Resolve(log2n)) fft_->Forward(*in, out ? *out : *in, unsigned(log2n));
}

void CFFTSetup::InverseOutOfPlace(DSPSplitComplex* in, DSPSplitComplex* out, unsigned long log2n) {
    if (in && Resolve(log2n)) fft_->Inverse(*in, out ? *out : *in, unsigned(log2n));
}

void CFFTSetup::ForwardOutOfPlaceTemp(DSPSplitComplex* in, DSPSplitComplex* out, unsigned long log2n) {
    if (workReal_) ForwardOutOfPlace(in, out, log2n);
}

void CFFTSetup::InverseOutOfPlaceTemp(DSPSplitComplex* in, DSPSplitComplex* out, unsigned long log2n) {
    if (workReal_) InverseOutOfPlace(in, out, log2n);
}

void SplitToInterleaved(const DSPSplitComplex* split, float* interleaved, long count) {
    if (!split || !interleaved || count <= 0) return;
    platform::accelerate::SplitToInterleaved(*split, interleaved, std::size_t(count >> 1));
}

void InterleavedToSplit(const float* interleaved, DSPSplitComplex* split, long count) {
    if (!split || !interleaved || count <= 0) return;
    platform::accelerate::InterleavedToSplit(interleaved, *split, std::size_t(count >> 1));
}

void PowerSpectrum(const DSPSplitComplex* in, DSPSplitComplex* out, long count) {
    if (!in || !out || count <= 0) return;
    const float dc = in->realp[0], nyquist = in->imagp[0];
    long i = 0;
#if defined(__SSE2__)
    // Four bins at a time, the same products and sum as the loop below; out
    // may be in, each bin read before it is written.
    const __m128 zero = _mm_setzero_ps();
    for (; i + 4 <= count; i += 4) {
        const __m128 re = _mm_loadu_ps(in->realp + i), im = _mm_loadu_ps(in->imagp + i);
        _mm_storeu_ps(out->realp + i, _mm_add_ps(_mm_mul_ps(re, re), _mm_mul_ps(im, im)));
        _mm_storeu_ps(out->imagp + i, zero);
    }
#endif
    for (; i < count; ++i) {
        const float re = in->realp[i], im = in->imagp[i];
        out->realp[i] = re * re + im * im;
        out->imagp[i] = 0.0f;
    }
    out->realp[0] = dc * dc;
    out->imagp[0] = nyquist * nyquist;
}

void SpectrumConjMulAccumulate(const DSPSplitComplex* a, const DSPSplitComplex* b, long terms,
                               DSPSplitComplex* d, long count) {
    if (!a || !b || !d || terms <= 0 || count <= 0) return;
    float dc = d->realp[0], nyquist = d->imagp[0];
    for (long t = 0; t < terms; ++t) {
        dc = a[t].realp[0] * b[t].realp[0] + dc;
        nyquist = a[t].imagp[0] * b[t].imagp[0] + nyquist;
    }
    // Element 0 goes through the complex loop too; its packed real values
    // are put back after.
    platform::accelerate::ComplexConjMultiplyAccumulate(a, b, std::size_t(terms), *d, std::size_t(count));
    d->realp[0] = dc;
    d->imagp[0] = nyquist;
}

void SpectrumConjMulAdd(DSPSplitComplex* a, DSPSplitComplex* b, const DSPSplitComplex* c,
                        DSPSplitComplex* d, long count) {
    if (!a || !b || !c || !d || count <= 0) return;
    const float dc = a->realp[0] * b->realp[0] + c->realp[0];
    const float nyquist = a->imagp[0] * b->imagp[0] + c->imagp[0];
    if (count > 1) {
        const DSPSplitComplex a1{a->realp + 1, a->imagp + 1}, b1{b->realp + 1, b->imagp + 1};
        const DSPSplitComplex c1{c->realp + 1, c->imagp + 1}, d1{d->realp + 1, d->imagp + 1};
        platform::accelerate::ComplexConjMultiplyAdd(a1, b1, c1, d1, std::size_t(count - 1));
    }
    d->realp[0] = dc;
    d->imagp[0] = nyquist;
}

// Element by element with locals, so that out may be a or b without work
// arrays.
void ComplexDivide(const DSPSplitComplex* a, const DSPSplitComplex* b, DSPSplitComplex* out,
                   unsigned long count) {
    if (!a || !b || !out || count == 0) return;
    const float dc = a->realp[0] * SafeReciprocal(b->realp[0]);
    const float nyquist = a->imagp[0] * SafeReciprocal(b->imagp[0]);
    const bool dcInfinite = b->realp[0] == 0.0f, nyquistInfinite = b->imagp[0] == 0.0f;
    for (unsigned long i = 1; i < count; ++i) {
        const float ar = a->realp[i], ai = a->imagp[i], br = b->realp[i], bi = b->imagp[i];
        const float w = SafeReciprocal(br * br + bi * bi);
        out->realp[i] = (ar * br + ai * bi) * w;
        out->imagp[i] = (ai * br - ar * bi) * w;
    }
    out->realp[0] = dcInfinite ? kLargest : dc;
    out->imagp[0] = nyquistInfinite ? kLargest : nyquist;
}

void ComplexReciprocal(const DSPSplitComplex* a, DSPSplitComplex* out, unsigned long count) {
    if (!a || !out || count == 0) return;
    const float dc = SafeReciprocal(a->realp[0]), nyquist = SafeReciprocal(a->imagp[0]);
    for (unsigned long i = 1; i < count; ++i) {
        const float re = a->realp[i], im = a->imagp[i];
        const float w = SafeReciprocal(re * re + im * im);
        out->realp[i] = re * w;
        out->imagp[i] = -im * w;
    }
    out->realp[0] = dc;
    out->imagp[0] = nyquist;
}

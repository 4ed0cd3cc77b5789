#include <algorithm>
#include <cmath>
#include <new>

#include "dsp/dolph_chebyshev.h"
#include "dsp/fir_filter.h"
#include "toolkit/foundation/exceptions.h"

namespace {

constexpr double kPi = 3.14159265359;

std::unique_ptr<float[]> Zeroed(long count) {
    return std::unique_ptr<float[]>(GCheckAlloc(new (std::nothrow) float[count]()));
}

}  // namespace

CFIRDesign::CFIRDesign(float sampleRate, long k) : sampleRate_(sampleRate) {
    k_ = std::clamp(k, 1L, 20L);
    L_ = 1L << k_;
    log2N_ = k_ + 1;
    N_ = 2 * L_;
    if (!fft_.Create(log2N_, false)) GCheckAlloc(nullptr);
    impulse_ = Zeroed(N_);
    magnitude_ = Zeroed(L_ + 1);
    spectrum_ = Zeroed(N_);
    window_ = Zeroed(L_);
}

CFIRDesign::~CFIRDesign() = default;

long CFIRDesign::InterpolateResponse(long count, const float* freqs, const float* values, long capacity,
                                     float* out) {
    if (capacity < L_ || !out || !freqs || !values || count < 1) return 0;
    // The bins run from 0 Hz up to and including half the rate; without its
    // last bin a flat response would lose its Nyquist component.
    const long bins = capacity > L_ ? L_ + 1 : L_;
    if (count == 1) {
        std::fill_n(out, bins, values[0]);
        return bins;
    }
    const float scale = float(N_) / sampleRate_;
    float h = scale * freqs[0], m = values[0];
    float g = scale * freqs[1], f = values[1];
    // Equal neighbouring frequencies make a step, not a division by zero.
    float slope = g > h ? (f - m) / (g - h) : 0.0f;
    float e = values[0];
    long index = 1;
    bool reachedLast = false;
    for (long j = 0; j < bins; ++j) {
        const float x = float(j);
        if (x > h) {
            e = (x - h) * slope + m;
            while (x > g && !reachedLast) {
                ++index;
                const float oldG = g, oldF = f;
                if (index == count) {
                    slope = 0.0f;
                    reachedLast = true;
                } else {
                    g = scale * freqs[index];
                    f = values[index];
                    slope = g > oldG ? (f - oldF) / (g - oldG) : 0.0f;
                }
                e = m = oldF;
                h = oldG;
            }
        }
        out[j] = e;
    }
    return bins;
}

void CFIRDesign::SetImpulse(long count, const float* samples, bool minimumPhase) {
    float* impulse = impulse_.get();
    const long n = std::clamp(count, 0L, L_);
    if (samples && samples != impulse) std::copy_n(samples, n, impulse);
    std::fill(impulse + (samples ? n : 0), impulse + L_, 0.0f);
    if (minimumPhase) MakeMinimumPhase(L_, impulse);
}

void CFIRDesign::MakeMinimumPhase(long count, float* buffer) {
    float* impulse = impulse_.get();
    float* block = spectrum_.get();
    float* magnitude = magnitude_.get();
    DSPSplitComplex spectrum = SpectrumView();
    const long n = std::clamp(count, 0L, L_);
    if (buffer != impulse) std::copy_n(buffer, n, impulse);
    std::fill(impulse + n, impulse + N_, 0.0f);

    InterleavedToSplit(impulse, &spectrum, N_);
    fft_.Forward(&spectrum, log2N_);
    PowerSpectrum(&spectrum, &spectrum, L_);
    for (long i = 0; i <= L_; ++i) magnitude[i] = std::sqrt(block[i]) * 0.5f;
    // A zero magnitude has no logarithm: floor it far below audibility.
    for (long i = 0; i <= L_; ++i) block[i] = std::log(std::max(magnitude[i], 1e-20f));
    std::fill(block + L_, block + N_, 0.0f);
    block[L_] = std::log(std::max(magnitude[L_], 1e-20f));  // the packed Nyquist term
    fft_.Inverse(&spectrum, log2N_);
    SplitToInterleaved(&spectrum, impulse, N_);
    const float invN = 1.0f / float(N_);
    for (long i = 0; i < N_; ++i) impulse[i] *= invN;

    impulse[0] = 0.0f;
    impulse[L_] = 0.0f;
    for (long i = L_; i < N_; ++i) impulse[i] = -impulse[i];
    InterleavedToSplit(impulse, &spectrum, N_);
    fft_.Forward(&spectrum, log2N_);
    for (long i = 0; i < L_; ++i) impulse[i] = 0.5f * spectrum.imagp[i];
    for (long i = 0; i < L_; ++i) {
        spectrum.realp[i] = float(magnitude[i] * std::cos(double(impulse[i])));
        spectrum.imagp[i] = float(magnitude[i] * std::sin(double(impulse[i])));
    }
    // The packed Nyquist term: a real cepstrum leaves it with zero phase.
    spectrum.imagp[0] = magnitude[L_];
    fft_.Inverse(&spectrum, log2N_);
    SplitToInterleaved(&spectrum, impulse, N_);
    for (long i = 0; i < N_; ++i) impulse[i] *= invN;
    std::fill(impulse + L_, impulse + N_, 0.0f);
    if (buffer != impulse) std::copy_n(impulse, n, buffer);
}

void CFIRDesign::DesignLowpass(float divisor, bool minimumPhase, bool chebyshevWindow, float sidelobeDb) {
    float* taps = impulse_.get();
    std::fill_n(taps, L_, 0.0f);
    const long half = L_ / 2 - 1;
    const long centre = half;
    const double w = 2.0 * kPi / double(L_);
    const float invA = divisor != 0.0f ? 1.0f / divisor : 1.0f;
    float sum;
    if (chebyshevWindow && half >= 1) {
        const float r = std::pow(10.0f, -std::fabs(sidelobeDb) / 20.0f);
        taps[centre] = DolphCheb(half, 0, r);
        sum = taps[centre];
        for (long i = 1; i <= half; ++i) {
            const float x = float(double(i) * kPi * invA);
            const float v = DolphCheb(half, i, r) * std::sin(x) / x;
            taps[centre + i] = taps[centre - i] = v;
            sum += 2.0f * v;
        }
    } else {
        taps[centre] = 1.0f;
        sum = 1.0f;
        for (long i = 1; i <= half; ++i) {
            const float x = float(double(i) * kPi * invA);
            const float v = float(0.5 * std::cos(double(i) * w) + 0.5) * std::sin(x) / x;
            taps[centre + i] = taps[centre - i] = v;
            sum += 2.0f * v;
        }
    }
    if (sum != 0.0f) {
        const float gain = 1.0f / sum;
        for (long i = 0; i < L_; ++i) taps[i] *= gain;
    }
    SetImpulse(L_, taps, minimumPhase);
}

void CFIRDesign::DesignFromMagnitude(long bins, const float* magnitudes, bool minimumPhase) {
    if (!magnitudes || bins < 2) return;
    long n = 1;
    while (n <= bins - 2) n <<= 1;
    n = std::min(n, L_);
    const long order = long(std::log2(double(n))) + 1;
    float* temp = spectrum_.get();
    float* impulse = impulse_.get();
    // The spectrum of 2n points lives in the impulse buffer while it is
    // built; the block then keeps the time signal for the rotation.
    DSPSplitComplex spectrum{impulse, impulse + n};
    for (long i = 0; i < n; ++i) spectrum.realp[i] = i < bins ? magnitudes[i] : 0.0f;
    for (long i = 1; i < n; ++i) spectrum.imagp[i] = 0.0f;
    spectrum.imagp[0] = bins == n + 1 ? magnitudes[n] : 0.0f;
    DSPSplitComplex block{temp, temp + n};
    std::copy_n(impulse, 2 * n, temp);
    fft_.Inverse(&block, static_cast<unsigned long>(order));
    SplitToInterleaved(&block, impulse, 2 * n);
    std::copy_n(impulse, 2 * n, temp);
    for (long i = 0; i < n / 2; ++i) impulse[i] = temp[3 * n / 2 + i];
    for (long i = 0; i < n / 2; ++i) impulse[n / 2 + i] = temp[i];
    if (windowLength_ != n) {
        const float step = float(2.0 * kPi / double(n));
        for (long i = 0; i < n; ++i) window_[i] = 0.5f - 0.5f * std::cos(float(i) * step);
        windowLength_ = n;
    }
    const float scale = 1.0f / float(2 * n);
    const float* window = window_.get();
    for (long i = 0; i < n; ++i) impulse[i] = scale * window[i] * impulse[i];
    std::fill_n(temp, N_, 0.0f);
    SetImpulse(n, impulse, minimumPhase);
}

void CFIRDesign::DesignFromResponse(long count, const float* freqs, const float* values, bool minimumPhase) {
    float* bins = magnitude_.get();
    const long filled = InterpolateResponse(count, freqs, values, L_ + 1, bins);
    if (filled == 0) return;
    DesignFromMagnitude(filled, bins, minimumPhase);
}

#include "dsp/pitch_detector.h"

#include "plugin-framework/proc_data.h"

#include <algorithm>
#include <cmath>
#include <new>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

#include "dsp/fast_log.h"
#include "toolkit/foundation/exceptions.h"

std::atomic<long> CFFTPitchTracker::liveInstances_{0};

namespace {
// The first index from `from` below `to` whose value is above `level`, or
// `to`: the same comparisons the scan makes one by one (a value that is not
// a number is above nothing).
long FirstAbove(const float* v, long from, long to, float level) {
    long k = from;
#if defined(__SSE2__)
    const __m128 bar = _mm_set1_ps(level);
    for (; k + 4 <= to; k += 4) {
        const int above = _mm_movemask_ps(_mm_cmpgt_ps(_mm_loadu_ps(v + k), bar));
        if (above) return k + __builtin_ctz(static_cast<unsigned>(above));
    }
#endif
    for (; k < to; ++k)
        if (v[k] > level) return k;
    return to;
}
}  // namespace

CFFTPitchTracker::CFFTPitchTracker(CProcData* procData, long channels)
    : CPitchTracker(procData, channels),
      fft_(GCheckAlloc(new (std::nothrow) CFFTSetup)),
      buffer_(GCheckAlloc(new (std::nothrow) float[kMaxFrame]())),
      peaks_(GCheckAlloc(new (std::nothrow) Peak[kMaxFrame / 2 + 2])) {
    if (!fft_->Create(13, false)) throw GSysMemoryException();
    spectrum_.realp = buffer_.get();
    spectrum_.imagp = buffer_.get() + kMaxFrame / 2;
    ++liveInstances_;
}

CFFTPitchTracker::~CFFTPitchTracker() { --liveInstances_; }

void CFFTPitchTracker::OrderChanged(long order) {
    const long clamped = std::clamp(order, 1L, 13L);
    spectrum_.imagp = buffer_.get() + (1L << (clamped - 1));
}

float CFFTPitchTracker::ParabolicStep(const float* v, long lag, float* vertex) {
    const float a = v[lag - 1], b = v[lag], c = v[lag + 1];
    const float d = (a + c) * 0.5f - b;
    const float s = (c - a) * 0.5f;
    const float t = d != 0.0f ? -0.5f * s / d : 0.0f;
    if (vertex) *vertex = b + d * t * t + s * t;
    return static_cast<float>(lag) + t;
}

bool CFFTPitchTracker::EstimateSpectralPeak(float* frequency, const float* frame, bool harmonic, float low,
                                            float high) {
    const long n = FrameLength();
    const long half = n / 2;
    *frequency = 0.0f;
    InterleavedToSplit(frame, &spectrum_, n);
    fft_->Forward(&spectrum_, static_cast<unsigned long>(frameOrder_));
    PowerSpectrum(&spectrum_, &spectrum_, half);
    const float* power = spectrum_.realp;  // DC .. Nyquist, consecutively

    const float rate = GetContext() ? GetContext()->GetSampleRate() : 44100.0f;
    long first = low < 0.0f ? 1 : static_cast<long>(low * n + 0.5f);
    long stop = high < 0.0f ? static_cast<long>(500.0f / rate * n) : static_cast<long>(high * n + 0.5f);
    // The parabola needs a neighbour on each side of the peak.
    first = std::clamp(first, 1L, half - 1);
    stop = std::clamp(stop, first, half);
    long best = first;
    for (long k = first + 1; k < stop; ++k)
        if (power[k] > power[best]) best = k;
    if (best == first) {
        *frequency = 1.0f / static_cast<float>(n);
        return true;
    }
    const float refined = ParabolicStep(power, best, nullptr);
    if (!harmonic) {
        *frequency = refined / static_cast<float>(n);
        return false;
    }
    // Each turn of the slope (between bins two apart) from rising to falling
    // below the peak counts one partial beneath it.
    int partials = 1;
    bool rising = false;
    for (long k = 2; k < static_cast<long>(refined); ++k) {
        const float slope = power[k] - power[k - 2];
        if (slope > 0.0f) {
            rising = true;
        } else if (slope < 0.0f) {
            if (rising) ++partials;
            rising = false;
        }
    }
    const float fundamental = refined / static_cast<float>(partials);
    *frequency = std::max(1.0f, fundamental) / static_cast<float>(n);
    return fundamental < 1.0f;
}

bool CFFTPitchTracker::Analyse(float* frequency, float* frame) {
    const long n = FrameLength();
    const long half = n / 2;
    for (long i = 0; i < n; ++i) frame[i] *= window_[i];
    InterleavedToSplit(frame, &spectrum_, n);
    fft_->Forward(&spectrum_, static_cast<unsigned long>(frameOrder_));
    PowerSpectrum(&spectrum_, &spectrum_, half);

    // The powers DC .. Nyquist lie consecutively: compress them to log2.
    float* logPower = spectrum_.realp;
    float largest = -1e30f;
    for (long k = 0; k <= half; ++k) {
        logPower[k] = FastLog2Bits(logPower[k]);
        largest = std::max(largest, logPower[k]);
    }
    // Keep the strongest few regions above the floor; flatten the rest.
    const float floorValue = largest - cepstralFloor_;
    int32_t regionsLeft = maxRegions_;
    bool inRegion = false;
    for (long k = 0; k <= half; ++k) {
        if (logPower[k] > floorValue) {
            if (!inRegion) {
                inRegion = true;
                --regionsLeft;
            }
            continue;
        }
        inRegion = false;
        if (regionsLeft <= 0) {
            std::fill(logPower + k, logPower + half + 1, floorValue);
            break;
        }
        logPower[k] = floorValue;
    }
    fft_->Inverse(&spectrum_, static_cast<unsigned long>(frameOrder_));
    SplitToInterleaved(&spectrum_, frame, n);
    const float* c = frame;

    long count = 0;
    peaks_[count++] = {0.0f, 0};
    for (long k = 2; k < half; ++k)
        if (c[k - 1] < c[k] && c[k] > c[k + 1]) peaks_[count++] = {c[k], static_cast<int32_t>(k)};
    peaks_[count++] = {0.0f, 0};

    Peak candidates[16];
    int found = 0;
    for (long i = 1; i + 1 < count && found < 16; ++i)
        if (peaks_[i].value > peaks_[i - 1].value && peaks_[i].value > peaks_[i + 1].value && peaks_[i].value > 0.0f)
            candidates[found++] = peaks_[i];
    if (found == 0) return true;
    int best = 0;
    for (int i = 1; i < found; ++i)
        if (candidates[i].value > candidates[best].value) best = i;

    if (found > 3 && best != 0) {
        float largestRatio = 0.0f;
        for (int i = 0; i < found; ++i) {
            if (i == best) continue;
            const float ratio = candidates[i].value / candidates[best].value;
            if (ratio != 1.0f) largestRatio = std::max(largestRatio, ratio);
        }
        if (largestRatio > 0.7f) {
            bool octave = false;
            for (int i = 0; i < found; ++i) {
                const float r = static_cast<float>(candidates[best].lag) / static_cast<float>(candidates[i].lag);
                if ((r > 0.4f && r < 0.6f) || (r > 1.7f && r < 2.3f)) octave = true;
            }
            if (!octave) return true;
        }
    }
    const float lag = ParabolicStep(c, candidates[best].lag, nullptr);
    const float f = 1.0f / lag;
    if (f < lowest_ || f > highest_) return true;
    *frequency = f;
    return false;
}

CPitchDetector::CPitchDetector(CProcData* procData, long channels)
    : CFFTPitchTracker(procData, channels), padded_(GCheckAlloc(new (std::nothrow) float[kMaxFrame]())) {
    frameOrder_ = 12;
}

void CPitchDetector::Update() {
    CPitchTracker::Update();
    SetWindowType(2);
    SetOrder(13);
}

void CPitchDetector::OrderChanged(long order) {
    // A shorter frame must find zeros where a longer one left samples.
    std::fill_n(padded_.get(), kMaxFrame, 0.0f);
    if (order < 3) {
        frameOrder_ = fftOrder_ - 1;  // too small: keep the frame length
        return;
    }
    if (order >= 12) {
        frameOrder_ = 12;
        fftOrder_ = 13;
    } else {
        frameOrder_ = static_cast<int32_t>(order);
        fftOrder_ = static_cast<int32_t>(order + 1);
    }
    spectrum_.imagp = buffer_.get() + (1L << (fftOrder_ - 1));
}

void CPitchDetector::SetThreshold(float x) { threshold_ = std::clamp(0.45f * x, 0.0f, 1.0f); }

bool CPitchDetector::Analyse(float* frequency, float* frame) {
    const long n = FrameLength();
    if (levelGate > 0.0f) {
        const long span = n / Overlap();
        const long from = (n - span) / 2;
        float peak = 0.0f;
        for (long i = from; i < from + span; ++i) peak = std::max(peak, std::fabs(frame[i]));
        if (peak < levelGate) {
            clarity_ = -1.0f;
            return true;
        }
    }
    if (plainReference) {
        for (long i = 0; i < n; ++i) frame[i] = (frame[i] + 1e-5f) * window_[i];
        AutocorrelateThroughSplitSpectra(frame, n);
    } else {
        float* padded = padded_.get();
        for (long i = 0; i < n; ++i) padded[i] = (frame[i] + 1e-5f) * window_[i];
        AutocorrelateThroughBins(padded, frame, n);
    }
    const float* r = frame;
    if (r[0] == 0.0f) {
        clarity_ = -1.0f;
        return true;
    }

    long k0 = n;
    for (long k = 1; k < n; ++k)
        if (r[k] < 0.0f) {
            k0 = k;
            break;
        }
    k0 = std::max(k0, 2L);
    long bestLag = k0;
    float bestValue = 0.0f;
    float level = 0.0f;
    bool rising = false;
    const bool skipToRise = !plainReference;
    for (long k = k0; k < n; ++k) {
        // Falling or level, nothing changes until a value passes the level.
        if (skipToRise && !rising && (k = FirstAbove(r, k, n, level)) == n) break;
        if (r[k] > level) {
            rising = true;
            level = r[k];
        } else if (rising) {
            rising = false;
            float vertex;
            ParabolicStep(r, k - 1, &vertex);
            if (vertex > bestValue) {
                bestValue = vertex;
                bestLag = k - 1;
            }
        }
    }
    clarity_ = bestValue / r[0];
    const float lag = bestLag + 1 < n ? ParabolicStep(r, bestLag, nullptr) : static_cast<float>(bestLag);
    *frequency = 1.0f / lag;
    return clarity_ < threshold_ || *frequency > highest_ || *frequency < lowest_;
}

// Autocorrelation through an FFT of the frame padded with n zeros.
void CPitchDetector::AutocorrelateThroughSplitSpectra(float* frame, long n) {
    InterleavedToSplit(frame, &spectrum_, n);
    std::fill_n(spectrum_.realp + n / 2, n / 2, 0.0f);
    std::fill_n(spectrum_.imagp + n / 2, n / 2, 0.0f);
    fft_->Forward(&spectrum_, static_cast<unsigned long>(fftOrder_));
    PowerSpectrum(&spectrum_, &spectrum_, n);
    fft_->Inverse(&spectrum_, static_cast<unsigned long>(fftOrder_));
    SplitToInterleaved(&spectrum_, frame, 2 * n);
}

// The same transforms on the same plans, without the trips through split
// spectra: the bins are doubled and squared exactly as the split path
// scales a forward transform and takes its power (doubling is exact, and
// multiplies and adds stay separate), so every sample comes out the same.
void CPitchDetector::AutocorrelateThroughBins(const float* padded, float* frame, long n) {
    const auto order = static_cast<unsigned long>(fftOrder_);
    fft_->ForwardSamplesToDFTBins(padded, order);
    float* bins = fft_->DFTBins();  // (re, im) for bins 0 .. n
    const float dc = 2.0f * bins[0], nyquist = 2.0f * bins[2 * n];
    long k = 0;
#if defined(__SSE2__)
    const __m128 two = _mm_set1_ps(2.0f), zero = _mm_setzero_ps();
    for (; k + 4 <= n; k += 4) {
        __m128 a = _mm_mul_ps(_mm_loadu_ps(bins + 2 * k), two);
        __m128 b = _mm_mul_ps(_mm_loadu_ps(bins + 2 * k + 4), two);
        a = _mm_mul_ps(a, a);
        b = _mm_mul_ps(b, b);
        const __m128 power = _mm_add_ps(_mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)),
                                        _mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1)));
        _mm_storeu_ps(bins + 2 * k, _mm_unpacklo_ps(power, zero));
        _mm_storeu_ps(bins + 2 * k + 4, _mm_unpackhi_ps(power, zero));
    }
#endif
    for (; k < n; ++k) {
        const float re = 2.0f * bins[2 * k], im = 2.0f * bins[2 * k + 1];
        const float reSquared = re * re, imSquared = im * im;
        bins[2 * k] = reSquared + imSquared;
        bins[2 * k + 1] = 0.0f;
    }
    bins[0] = dc * dc;
    bins[1] = 0.0f;
    bins[2 * n] = nyquist * nyquist;
    bins[2 * n + 1] = 0.0f;
    fft_->InverseDFTBinsToSamples(frame, order);
}

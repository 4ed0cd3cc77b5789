#pragma once
// Detection methods for the pitch tracker, both on the real FFT:
// CFFTPitchTracker finds the pitch in the cepstrum (the inverse FFT of the
// compressed log power spectrum); CPitchDetector, the one plug-ins create,
// takes the strongest autocorrelation peak (through a zero-padded FFT)
// judged by its clarity, the peak's share of the frame energy.

#include <atomic>
#include <cstdint>
#include <memory>

#include "dsp/fft_setup.h"
#include "dsp/pitch_tracker.h"

class CFFTPitchTracker : public CPitchTracker {
public:
    CFFTPitchTracker(CProcData* procData, long channels);
    ~CFFTPitchTracker() override;

    void OrderChanged(long order) override;
    bool Analyse(float* frequency, float* frame) override;

    static long LiveInstances() { return liveInstances_.load(); }

    // The strongest bin of the frame's power spectrum between low and high
    // (fractions of the sample rate; low < 0: from bin 1, high < 0: up to
    // 500 Hz), refined by a parabola, as a fraction of the sample rate. With
    // `harmonic` the peak is divided by the number of partials below it.
    // True when no bin rose above the first, or a harmonic estimate fell
    // below one bin. Uses the tracker's FFT buffers.
    bool EstimateSpectralPeak(float* frequency, const float* frame, bool harmonic, float low, float high);

    // A frame whose central part never reaches this magnitude is unvoiced.
    float levelGate = 0.0f;

protected:
    struct Peak {
        float value;
        int32_t lag;
    };
    // Refines index `lag` of v by a parabola through it and its neighbours;
    // returns the refined index and stores the vertex value.
    static float ParabolicStep(const float* v, long lag, float* vertex);

    std::unique_ptr<CFFTSetup> fft_;
    std::unique_ptr<float[]> buffer_;
    DSPSplitComplex spectrum_;
    std::unique_ptr<Peak[]> peaks_;
    float cepstralFloor_ = 12.0f;
    int32_t maxRegions_ = 8;

private:
    static std::atomic<long> liveInstances_;
};

class CPitchDetector : public CFFTPitchTracker {
public:
    CPitchDetector(CProcData* procData, long channels);

    void Update() override;
    void OrderChanged(long order) override;
    bool Analyse(float* frequency, float* frame) override;

    void SetThreshold(float x);
    float Threshold() const { return threshold_; }
    long FFTOrder() const { return fftOrder_; }

private:
    // Both leave the autocorrelation of n windowed samples at the start of
    // `frame`, which holds 2n: the bins path takes them from `padded`, whose
    // second n are zeros; the split path from `frame` itself.
    void AutocorrelateThroughBins(const float* padded, float* frame, long n);
    void AutocorrelateThroughSplitSpectra(float* frame, long n);

    // The windowed frame followed by zeros; only the first half is written.
    std::unique_ptr<float[]> padded_;
    int32_t fftOrder_ = 13;
    float threshold_ = 0.45f;
};

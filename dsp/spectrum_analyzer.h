#pragma once
// Analyses up to 16 channels with overlapped, windowed FFTs: a peak-hold
// power spectrum per channel that falls at a set rate, an optional
// long-term average (linear or logarithmic), and read-outs in dB per bin or
// per band of a caller-given frequency list. Analysis runs on the audio
// thread; read-outs and setters on the editor thread. While a read-out runs
// an analysis still updates peaks and accumulators but does not publish.

#include <atomic>
#include <cstdint>
#include <memory>

#include "dsp/dsp_module.h"
#include "dsp/fft_setup.h"

class CSpectrumAnalyzer : public CDSPModule {
public:
    static constexpr int kMaxChannels = 16;

    CSpectrumAnalyzer(CProcData* context, long channels, long bands, long maxOrder);
    ~CSpectrumAnalyzer() override;

    float* SetInput(long index, float* buffer) override;
    void Update() override;
    void Reset() override;
    void Process() override;

    long SetFFTOrder(long order);
    long SetWindow(unsigned long type);
    void SetOverlap(long k);
    void SetPeakRelease(float dBPerSecond);
    void SetAverageRelease(float dBPerSecond);
    void SetAverageMode(long mode);
    void StartAveraging();
    void StopAveraging();
    void ClearAverage();
    void SetBandFrequencies(const float* freqs) { bandHz_ = freqs; }

    long GetLevelsDb(long capacity, float* const* out);
    long GetMagnitudes(long capacity, float* const* out);
    long GetBandLevels(long kind, long row, float* out, long count);
    const float* GetSpectrumRow(long count, long row);
    const float* GetBandLevelsBuffer(long count, long row, long kind);

    long Overlap() const { return overlap_; }
    long FFTSize() const { return n_; }
    long Bands() const { return bands_; }
    long AnalysisCount() const { return analyses_; }
    float PeakDecay() const { return peakDecay_; }
    // The power spectra (n/2 + 1 bins) as last analysed, for inspection.
    const float* PeakSpectrum(long channel) const { return peak_[channel].get(); }
    const float* PublishedSpectrum(long channel) const { return published_[channel].get(); }
    const float* AveragedSpectrum(long channel) const { return averaged_[channel].get(); }

private:
    void Analyze(uint32_t start);
    void WindowFromRing(const float* ring, uint32_t start, float* out) const;
    void Publish(int32_t mode, int32_t bins);
    void BuildWindow();
    void RecomputeDecays();
    float Decay(float dBPerSecond) const;
    float BandValue(long row, long kind, long bin) const;
    float BandLevel(long row, long kind, long fromBin, long toBin, long idx, float frac) const;

    float* inputs_[kMaxChannels];
    int32_t channels_;
    std::unique_ptr<CFFTSetup> fft_;
    std::unique_ptr<float[]> spectrum_;
    std::unique_ptr<float[]> ring_[kMaxChannels];
    std::unique_ptr<float[]> window_;
    std::unique_ptr<float[]> peak_[kMaxChannels];
    std::unique_ptr<float[]> published_[kMaxChannels];
    std::unique_ptr<float[]> workMemory_;
    float* work_ = nullptr;
    std::unique_ptr<float[]> bandBuffer_;
    const float* bandHz_ = nullptr;
    uint32_t position_ = 0;
    int32_t overlap_ = 4;
    int32_t order_;
    int32_t maxOrder_;
    int32_t ringSize_;
    int32_t maxBins_;
    int32_t n_;
    int32_t bands_;
    float invN_;
    int32_t windowType_ = 1;
    float peakDecay_ = 0.9f;
    float peakRelease_ = 30.0f;
    std::atomic<int32_t> readers_{0};
    bool averaging_ = false;
    std::atomic<bool> startRequest_{false};
    std::atomic<bool> stopRequest_{false};
    std::atomic<bool> clearRequest_{false};
    std::atomic<int32_t> averageMode_{1};
    std::unique_ptr<float[]> accumulator_[kMaxChannels];
    std::unique_ptr<float[]> averaged_[kMaxChannels];
    std::atomic<int32_t> validBins_{0};
    float weight_ = 0.0f;
    float averageDecay_ = 1.0f;
    float averageRelease_ = 0.0f;
    bool initialised_ = false;
    long analyses_ = 0;
};

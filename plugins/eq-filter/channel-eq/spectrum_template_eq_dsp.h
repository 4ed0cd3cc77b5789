#pragma once
// The spectrum-matching EQ's engine: learns the long-term average spectrum
// of a reference (the template, from the side chain) and of the material
// being processed, smooths both and filters every channel with an FIR
// whose magnitude is template minus material in dB, less their average
// level, scaled by the apply amount, partly linked across channels and
// optionally faded to flat at the extremes. Spectra can also be staged from
// snapshots (clipboard, setting) or learned from an audio file in idle
// steps.
//
// Threads: ProcessList runs on the audio thread and only reads atomics,
// runs the analyzer and the filter bank. Every other operation runs on
// control threads (parameters, editor, idle, setting loads) and is
// serialised by one mutex the audio thread never takes. Filters are
// designed on the control thread into a free slot of the bank, which the
// audio thread crossfades in at its next block.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "plugin-framework/dsp_object.h"
#include "plugins/eq-filter/channel-eq/spectrum_snapshot.h"

class CProcData;
class CMultiChannelFIR;
class CSpectrumAnalyzer;
namespace platform::quarrix {
class CAuFileIO;
}

class CSpectrumTemplateEQDSP : public CDSPObject {
public:
    static constexpr long kMaxChannels = 16;
    static constexpr long kSubBlock = 512;
    static constexpr long kFileBlock = 8192;
    static constexpr long kFileBlocksPerStep = 16;

    enum Spectrum : long { kTemplate = 0, kCurrent = 1, kModify = 2 };
    enum LearnState : int { kIdle = 0, kLearningTemplate = 1, kLearningCurrent = 2 };
    enum Parameter : long {
        kAnalyzerOn = 1, kAnalyzerPost = 2, kAction = 3, kMatch = 4, kChannelLink = 5, kSmoothing = 6,
        kApplyAmount = 8, kPhase = 9, kUseModify = 10, kSelectChannel = 11, kModifyAction = 12,
        kModifyFrequency = 13, kModifyQ = 14, kModifyGain = 15, kFadeExtremes = 16,
        kFadeLow = 17, kFadeHigh = 18, kLFEBypass = 19,
    };
    enum ModifyAction : long { kModifyNothing = 0, kModifyStart = 1, kModifyStop = 2, kModifyCancel = 3 };
    enum Data : long { kCurveData = 1, kDisplayCount = 2, kChangedFlag = 3, kCurveData2 = 4, kSetting = 5,
                       kFileFinished = 6, kNewMatch = 7 };
    enum Curve : long { kAnalyzerCurve = 0, kTemplateCurve = 1, kCurrentCurve = 2, kFilterCurve = 3,
                        kFilterCurve2 = 4, kModifyCurve = 5, kTemplateProgress = 6, kCurrentProgress = 7 };

    // `block` is not used: the engine always works in sub-blocks of 512.
    // Throws GSysMemoryException when out of memory or for more than 16
    // channels. The buffer lists it processes hold 2 x channels inputs
    // (main, then side chain; a missing side chain is null).
    CSpectrumTemplateEQDSP(float sampleRate, long channels, CPlugInShell* shell, long block, float resolutionHz,
                           float lowHz, long pointsPerDecade, float displayLowHz, float displayDecades,
                           long displayPointsPerDecade);
    ~CSpectrumTemplateEQDSP() override;

    void SetParameter(long id, float value);
    void Update();
    long ProcessList(TBufferList& list) override;
    const void* GetData(long id, long size, long index, bool swap) override;
    // Id 5 hands a setting to the shell's importer; other ids are ignored.
    void SetData(long id, const void* data, long size, long index, bool swap) override;
    long GetCurve(long type, long channel, float* dst, long capacity);
    long GetLatency() const;
    long GetTailLength() const { return tail_; }
    void Reset();
    void SetLFEChannel(long channel, bool isLFE);
    // Set by the shell while it applies a setting's controller values.
    void SetLoadingSetting(bool loading);
    float PositionToFrequency(float position) const;
    float FrequencyToPosition(float hz) const;

    // Snapshots and staging. CopySpectrum returns a snapshot the caller
    // frees with ReleaseSnapshot, or null.
    CSpectrumSnapshot* CopySpectrum(long which, bool refresh);
    void ReleaseSnapshot(CSpectrumSnapshot* snapshot);
    // Stages a spectrum for the next Update. Returns the level-grid point
    // count, or 0 when refused (unknown kind, no or damaged data, a grid
    // more than 1 % off, more than 16 channels).
    long SetSpectrum(long which, long channels, long points, const float* freqs, const float* const* levels);
    void ClearSpectrum(long which);
    // Whether SetSpectrum would take these data; changes nothing.
    bool AcceptsSpectrum(long which, long channels, long points, const float* freqs,
                         const float* const* levels) const;
    // Read and clear the analysis-finished and new-match flags (the latter
    // reads false while a setting is being applied).
    bool TakeFileFinished();
    bool TakeNewMatch();

    // Learns the template (0) or the current material (1) from an audio
    // file; Idle analyses at most 16 x 8192 frames per call.
    bool StartFileAnalysis(long which, const std::string& path);
    void Idle();
    bool FileAnalysisRunning() const;

    // The grids.
    long FFTOrder() const { return order_; }
    long FFTSize() const { return 1L << order_; }
    long BinCount() const { return (1L << order_) / 2 + 1; }
    long LevelPoints() const { return points_; }
    long AudiblePoints() const { return audible_; }
    long DisplayPoints() const { return displayPoints_; }
    float PointsPerSemitone() const { return pps_; }
    const float* LevelFrequencies() const { return levelHz_.get(); }
    const float* DisplayFrequencies() const { return displayHz_.get(); }
    // The final filter curve of a channel in dB on the level grid.
    const float* FilterCurve(long channel) const { return filter_[channel]; }
    int LearnStateNow() const { return learnState_.load(); }
    // Whether committed modify curves exist, and whether they are applied.
    bool ModifyPresent() const;
    bool ModifyInUse() const;
    bool ModifyPreviewRunning() const;
    // The stored modify curve of a channel in dB on the level grid.
    const float* ModifyCurve(long channel) const { return modify_[channel]; }

    // FFT order for a rate: the smallest whose bin spacing is not above
    // the resolution.
    static long OrderForResolution(double rate, double resolutionHz);
    // The rate the modify stroke's band is designed at: the rate doubled
    // until it reaches 80 kHz.
    static double ModifyRateFor(double rate);
    // Level-grid value from dB bins of an FFT of `order` at `rate`.
    static void BinsToGrid(const float* binsDb, long binCount, float* gridDb, const float* gridHz, long points,
                           long order, double rate);

private:
    struct FileAnalysis;

    void BuildGrids(float resolutionHz, float lowHz, long pointsPerDecade, float displayLowHz, float displayDecades,
                    long displayPointsPerDecade);
    void UpdateLocked();
    long SetSpectrumLocked(long which, long channels, long points, const float* freqs,
                           const float* const* levels);
    // The point count SetSpectrum would use, or 0 when it would refuse.
    long CheckSpectrum(long which, long channels, long points, const float* freqs,
                       const float* const* levels) const;
    void TakeStaged(long which);
    void TakeLearned(long which);
    void SmoothCurve(float width, const float* src, float* dst) const;
    void Resmooth(long which);
    void BuildFadeTables();
    void Match();
    void ComputeFilter();
    void PushFilter();
    void RefreshDisplays();
    bool GridToDisplay(const float* grid, float* display) const;
    void SetLearnAction(long action);
    void SetModifyAction(long action);
    void SetModifyParameter(long id, float value);
    void RunModifyRequests();
    void CommitModify();
    void RecomputeModifyPreview();
    void ModifyBandResponseDb(float* dst) const;
    void RefreshModifyDisplay();
    long GetCurveLocked(long type, long channel, float* dst, long capacity);
    bool AnalyzeFileStep();
    void FinishFileAnalysis();
    void EndFileAnalysis(bool failed);
    float** Curves(long which);

    std::unique_ptr<float[]> Floats(long n) const;

    // Grids.
    float rate_;
    float resolution_;
    long channels_;
    long order_ = 0;
    long points_ = 0;
    long audible_ = 0;
    long displayPoints_ = 0;
    float pps_ = 0.0f;
    bool displayIsLevelGrid_ = false;
    std::unique_ptr<float[]> levelHz_, displayHz_, displayPos_;

    // Modules.
    std::unique_ptr<CProcData> context_;
    std::unique_ptr<CSpectrumAnalyzer> analyzer_;
    std::unique_ptr<CMultiChannelFIR> bank_;
    long tail_ = 0;

    // Curves per channel (see the header comment for who touches them).
    std::unique_ptr<float[]> store_[16][kMaxChannels];
    float* templateBins_[kMaxChannels] = {};
    float* currentBins_[kMaxChannels] = {};
    float* template_[kMaxChannels] = {};
    float* current_[kMaxChannels] = {};
    float* modify_[kMaxChannels] = {};
    float* staging_[3][kMaxChannels] = {};
    float* smoothTemplate_[kMaxChannels] = {};
    float* smoothCurrent_[kMaxChannels] = {};
    float* difference_[kMaxChannels] = {};
    float* filter_[kMaxChannels] = {};
    float* gains_[kMaxChannels] = {};
    float* templateDisplay_[kMaxChannels] = {};
    float* currentDisplay_[kMaxChannels] = {};
    float* filterDisplay_[kMaxChannels] = {};
    std::unique_ptr<float[]> averageDifference_, fadeIn_, fadeOut_, scratch_, modifyDisplay_, fetch_;
    long fetchSize_ = 0;
    float averageLevel_ = 0.0f;
    bool modifyPresent_ = false;
    bool pushPending_ = false;
    std::unique_ptr<float[]> modifyAverage_;

    // The hand-drawn modify stroke: one peak band designed at an
    // oversampled rate (so that its shape does not cramp near Nyquist),
    // previewed in the filter until it is committed to the modify curves.
    std::unique_ptr<float[]> liveModify_;
    double modifyRate_ = 0.0;
    float modifyHz_ = 1000.0f;
    float modifyQ_ = 1.0f;
    float modifyGain_ = 0.0f;
    bool modifyStartRequest_ = false, modifyStopRequest_ = false, previewRunning_ = false;
    bool discardOnChange_ = false, modifyParamsChanged_ = false, refreshModify_ = false;

    // Settings (control threads, under the mutex) and what the audio
    // thread reads of them.
    std::atomic<bool> analyzerOn_{true};
    std::atomic<bool> analyzerPost_{false};
    std::atomic<bool> lfeBypass_{false};
    std::atomic<bool> lfe_[kMaxChannels] = {};
    std::atomic<bool> minimalPhase_{true};
    bool match_ = false;
    bool useModify_ = false;
    bool rememberedUseModify_ = false;
    float amount_ = 1.0f;
    float link_ = 1.0f;
    float smoothing_ = 0.0f;
    long selectedChannel_ = -1;
    bool fadeExtremes_ = false;
    long fadeLow_ = 0, fadeHigh_ = 0;
    long lastAction_ = 0;

    // Pending work of Update.
    bool resmoothTemplate_ = false, resmoothCurrent_ = false, rematch_ = false, newMatch_ = false;
    bool recomputeFilter_ = false, amountChanged_ = false, fadeChanged_ = false;
    bool refresh_[3] = {};
    bool staged_[3] = {};
    bool holderDirty_[3] = {};
    std::unique_ptr<CSpectrumSnapshot> holder_[3];
    bool loadingSetting_ = false;

    // Learn requests: stop requests are taken by Update, start requests by
    // the audio thread.
    std::atomic<int> learnState_{kIdle};
    std::atomic<bool> startTemplate_{false}, startCurrent_{false};
    bool stopTemplate_ = false, stopCurrent_ = false;
    // Set while a setting load stops Update: the audio thread then leaves
    // start requests alone too.
    std::atomic<bool> updating_{false};

    // Flags the editor polls.
    std::atomic<uint8_t> changed_[8] = {};
    std::atomic<bool> reportedNewMatch_{false};
    std::atomic<bool> fileFinished_{false};
    int32_t scalar_ = 0;

    std::unique_ptr<FileAnalysis> file_;
    mutable std::mutex control_;
};

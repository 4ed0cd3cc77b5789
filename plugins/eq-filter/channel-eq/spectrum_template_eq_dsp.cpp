#include "plugins/eq-filter/channel-eq/spectrum_template_eq_dsp.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <new>

#include "dsp/denormal_guard.h"
#include "dsp/multichannel_fir.h"
#include "dsp/spectrum_analyzer.h"
#include "plugin-framework/plugin_shell.h"
#include "plugin-framework/proc_data.h"
#include "plugins/eq-filter/channel-eq/spectrum_template_eq_file.h"
#include "toolkit/foundation/exceptions.h"

namespace {
constexpr long kPartitionOrder = 10;
constexpr float kControlInterval = 0.0004f;
constexpr float kFallOffDbPerSecond = 10.0f;
constexpr double kHalfPi = 1.570796326795;

// Indexes into the engine's curve store.
enum Store : long {
    kTemplateBins, kCurrentBins, kTemplateGrid, kCurrentGrid, kModifyGrid, kTemplateStaging, kCurrentStaging,
    kModifyStaging, kSmoothTemplate, kSmoothCurrent, kDifference, kFilter, kGains, kTemplateDisplay,
    kCurrentDisplay, kFilterDisplay,
};

void SwapInPlace(void* word) {
    uint32_t v;
    std::memcpy(&v, word, 4);
    v = __builtin_bswap32(v);
    std::memcpy(word, &v, 4);
}

// Keeps a filter's gain a finite float whatever the amount does to the
// curves: +-300 dB is far beyond any useful correction.
float LimitDb(float db) {
    constexpr float kLimit = 300.0f;
    return db == db ? std::clamp(db, -kLimit, kLimit) : 0.0f;
}

float Mean(const float* const* curves, long channels, long i) {
    float sum = 0.0f;
    for (long c = 0; c < channels; ++c) sum += curves[c][i];
    return sum / static_cast<float>(channels);
}
}  // namespace

std::unique_ptr<float[]> CSpectrumTemplateEQDSP::Floats(long n) const {
    return std::unique_ptr<float[]>(GCheckAlloc(new (std::nothrow) float[static_cast<size_t>(std::max(n, 1L))]()));
}

long CSpectrumTemplateEQDSP::OrderForResolution(double rate, double resolutionHz) {
    long k = static_cast<long>(std::floor(std::log2(rate / resolutionHz)));
    if (rate / std::ldexp(1.0, static_cast<int>(k)) > resolutionHz) ++k;
    return std::max(k, 1L);
}

CSpectrumTemplateEQDSP::CSpectrumTemplateEQDSP(float sampleRate, long channels, CPlugInShell* shell, long,
                                               float resolutionHz, float lowHz, long pointsPerDecade,
                                               float displayLowHz, float displayDecades,
                                               long displayPointsPerDecade)
    : CDSPObject(CDSPObject::RateWord(sampleRate), 2 * channels, channels, shell, 0),
      rate_(sampleRate),
      resolution_(resolutionHz),
      channels_(channels) {
    if (channels < 1 || channels > kMaxChannels || !(sampleRate > 0.0f) || !(resolutionHz > 0.0f) ||
        !(lowHz > 0.0f) || pointsPerDecade < 1)
        throw GSysMemoryException();
    context_ = std::make_unique<CProcData>(kSubBlock);
    context_->SetSampleRate(rate_);
    context_->SetControlInterval(kControlInterval);
    BuildGrids(resolutionHz, lowHz, pointsPerDecade, displayLowHz, displayDecades, displayPointsPerDecade);

    bank_ = std::make_unique<CMultiChannelFIR>(context_.get(), channels_, kPartitionOrder, order_ - 1);
    bank_->Update();
    analyzer_ = std::make_unique<CSpectrumAnalyzer>(context_.get(), channels_, displayPoints_, order_);
    analyzer_->Update();
    analyzer_->SetPeakRelease(kFallOffDbPerSecond);
    analyzer_->SetAverageMode(1);
    analyzer_->SetAverageRelease(0.0f);
    analyzer_->SetBandFrequencies(displayHz_.get());

    const long bins = BinCount();
    for (long c = 0; c < channels_; ++c) {
        for (long s = 0; s < 16; ++s)
            store_[s][c] = Floats(s <= kCurrentBins ? bins : (s >= kTemplateDisplay ? displayPoints_ : points_));
        templateBins_[c] = store_[kTemplateBins][c].get();
        currentBins_[c] = store_[kCurrentBins][c].get();
        template_[c] = store_[kTemplateGrid][c].get();
        current_[c] = store_[kCurrentGrid][c].get();
        modify_[c] = store_[kModifyGrid][c].get();
        for (long k = 0; k < 3; ++k) staging_[k][c] = store_[kTemplateStaging + k][c].get();
        smoothTemplate_[c] = store_[kSmoothTemplate][c].get();
        smoothCurrent_[c] = store_[kSmoothCurrent][c].get();
        difference_[c] = store_[kDifference][c].get();
        filter_[c] = store_[kFilter][c].get();
        gains_[c] = store_[kGains][c].get();
        std::fill_n(gains_[c], points_, 1.0f);
        templateDisplay_[c] = store_[kTemplateDisplay][c].get();
        currentDisplay_[c] = store_[kCurrentDisplay][c].get();
        filterDisplay_[c] = store_[kFilterDisplay][c].get();
    }
    averageDifference_ = Floats(points_);
    modifyAverage_ = Floats(points_);
    fadeIn_ = Floats(points_);
    fadeOut_ = Floats(points_);
    scratch_ = Floats(FFTSize());
    modifyDisplay_ = Floats(displayPoints_);
    liveModify_ = Floats(points_);
    modifyRate_ = ModifyRateFor(rate_);
    BuildFadeTables();

    bank_->SetResponses(channels_, points_, levelHz_.get(), gains_, minimalPhase_.load());
    tail_ = bank_->GetLatency() + bank_->GetLength();
}

// The modules go before the context they refer to.
CSpectrumTemplateEQDSP::~CSpectrumTemplateEQDSP() {
    file_.reset();
    analyzer_.reset();
    bank_.reset();
}

void CSpectrumTemplateEQDSP::BuildGrids(float resolutionHz, float lowHz, long pointsPerDecade, float displayLowHz,
                                        float displayDecades, long displayPointsPerDecade) {
    // A small allowance keeps exact decades (20 Hz .. 20 kHz) from losing
    // their last point to rounding.
    constexpr double kEps = 1e-9;
    order_ = OrderForResolution(rate_, resolutionHz);
    const double nyquist = rate_ * 0.5;
    points_ = static_cast<long>(pointsPerDecade * std::log10(nyquist / lowHz) + kEps) + 2;
    audible_ = std::min(points_, static_cast<long>(pointsPerDecade * std::log10(20000.0 / lowHz) + kEps) + 2);
    pps_ = static_cast<float>(pointsPerDecade * std::log10(std::pow(2.0, 1.0 / 12.0)));
    const double decades = displayDecades > 0.0f ? displayDecades : std::log10(nyquist / lowHz);
    const long perDecade = displayPointsPerDecade > 0 ? displayPointsPerDecade : pointsPerDecade;
    const float displayLow = displayLowHz > 0.0f ? displayLowHz : lowHz;
    displayPoints_ = static_cast<long>(decades * perDecade + kEps) + 1;

    levelHz_ = Floats(points_);
    for (long j = 1; j < points_; ++j)
        levelHz_[j] = static_cast<float>(lowHz * std::pow(10.0, static_cast<double>(j - 1) / pointsPerDecade));
    displayHz_ = Floats(displayPoints_);
    displayPos_ = Floats(displayPoints_);
    for (long j = 0; j < displayPoints_; ++j) {
        displayHz_[j] = static_cast<float>(displayLow * std::pow(10.0, static_cast<double>(j) / perDecade));
        displayPos_[j] = displayPoints_ > 1 ? static_cast<float>(j) / static_cast<float>(displayPoints_ - 1) : 0.0f;
    }
    displayIsLevelGrid_ = displayPoints_ + 1 == points_ &&
                          std::equal(displayHz_.get(), displayHz_.get() + displayPoints_, levelHz_.get() + 1);
}

long CSpectrumTemplateEQDSP::GetLatency() const {
    return bank_->GetLatency() + (minimalPhase_.load() ? 0 : bank_->GetLength() / 2);
}

void CSpectrumTemplateEQDSP::Reset() {
    std::lock_guard lock(control_);
    analyzer_->Reset();
    bank_->Reset();
}

void CSpectrumTemplateEQDSP::SetLFEChannel(long channel, bool isLFE) {
    if (channel < 0 || channel >= channels_) return;
    std::lock_guard lock(control_);
    lfe_[channel] = isLFE;
    recomputeFilter_ = true;
}

void CSpectrumTemplateEQDSP::SetLoadingSetting(bool loading) {
    std::lock_guard lock(control_);
    loadingSetting_ = loading;
}

float CSpectrumTemplateEQDSP::PositionToFrequency(float position) const {
    const long j = std::clamp(static_cast<long>(displayPoints_ * position), 0L, displayPoints_ - 1);
    return displayHz_[j];
}

float CSpectrumTemplateEQDSP::FrequencyToPosition(float hz) const {
    const long i = std::upper_bound(displayHz_.get(), displayHz_.get() + displayPoints_, hz) - displayHz_.get();
    return i >= 1 ? static_cast<float>(i - 1) / static_cast<float>(displayPoints_) : 0.0f;
}

// ---- Parameters ----

void CSpectrumTemplateEQDSP::SetParameter(long id, float value) {
    std::lock_guard lock(control_);
    if (!std::isfinite(value)) return;
    switch (id) {
        case kAnalyzerOn: analyzerOn_ = value != 0.0f; break;
        case kAnalyzerPost: analyzerPost_ = value != 0.0f; break;
        case kAction: SetLearnAction(static_cast<long>(std::clamp(value, -1.0f, 3.0f))); break;
        case kMatch: {
            const bool on = value != 0.0f;
            if (on == match_) break;
            match_ = on;
            if (on) {
                useModify_ = rememberedUseModify_;
            } else {
                rememberedUseModify_ = useModify_;
                useModify_ = false;
            }
            rematch_ = true;
            recomputeFilter_ = true;
            break;
        }
        case kChannelLink: link_ = std::clamp(value, 0.0f, 1.0f); recomputeFilter_ = true; break;
        case kSmoothing:
            smoothing_ = std::clamp(value, 0.0f, 48.0f);
            resmoothTemplate_ = resmoothCurrent_ = true;
            break;
        case kApplyAmount: amount_ = value * 0.01f; amountChanged_ = true; break;
        case kPhase: minimalPhase_ = value == 1.0f; pushPending_ = true; break;
        case kUseModify: {
            const bool use = value != 0.0f && (modifyPresent_ || staged_[kModify]);
            if (use != useModify_ && modifyPresent_) recomputeFilter_ = true;
            useModify_ = use;
            break;
        }
        case kSelectChannel:
            selectedChannel_ = static_cast<long>(std::clamp(value, -1.0f, static_cast<float>(channels_ - 1)));
            break;
        case kFadeExtremes: fadeExtremes_ = value != 0.0f; fadeChanged_ = true; break;
        case kFadeLow:
        case kFadeHigh: {
            const float* begin = levelHz_.get();
            const float* end = begin + points_;
            const float* at = std::lower_bound(begin, end, value);
            if (at != end) (id == kFadeLow ? fadeLow_ : fadeHigh_) = at - levelHz_.get();
            fadeChanged_ = true;
            break;
        }
        case kLFEBypass: lfeBypass_ = value != 0.0f; recomputeFilter_ = true; break;
        case kModifyAction: SetModifyAction(static_cast<long>(value)); break;
        case kModifyFrequency:
        case kModifyQ:
        case kModifyGain: SetModifyParameter(id, value); break;
        default: break;
    }
    UpdateLocked();
}

// A start request is taken by the audio thread at its next block; a stop
// request by Update, which then reads the analyzer's mean spectrum.
void CSpectrumTemplateEQDSP::SetLearnAction(long action) {
    auto stop = [](std::atomic<bool>& start, bool& stopRequest) {
        if (start.exchange(false))
            stopRequest = false;
        else
            stopRequest = true;
    };
    if (action == 1 || action == 2 || action == 0) {
        if (lastAction_ == 2 && action != 2) stop(startCurrent_, stopCurrent_);
        if (lastAction_ == 1 && action != 1) stop(startTemplate_, stopTemplate_);
        if (action == 1) {
            stopTemplate_ = false;
            startTemplate_ = true;
        } else if (action == 2) {
            stopCurrent_ = false;
            startCurrent_ = true;
        }
        lastAction_ = action;
    }
}

// ---- Update ----

void CSpectrumTemplateEQDSP::Update() {
    std::lock_guard lock(control_);
    UpdateLocked();
}

void CSpectrumTemplateEQDSP::UpdateLocked() {
    if (loadingSetting_) return;
    updating_ = true;
    if (staged_[kCurrent]) TakeStaged(kCurrent);
    if (staged_[kTemplate]) TakeStaged(kTemplate);
    if (stopCurrent_) {
        stopCurrent_ = false;
        TakeLearned(kCurrent);
    }
    if (stopTemplate_) {
        stopTemplate_ = false;
        TakeLearned(kTemplate);
    }
    RunModifyRequests();
    if (resmoothCurrent_) Resmooth(kCurrent);
    if (resmoothTemplate_) Resmooth(kTemplate);
    if (fadeChanged_) {
        fadeChanged_ = false;
        BuildFadeTables();
        rematch_ = true;
    }
    if (match_ && rematch_) Match();
    if (staged_[kModify]) TakeStaged(kModify);
    if (amountChanged_) {
        amountChanged_ = false;
        recomputeFilter_ = true;
    }
    if (recomputeFilter_) {
        recomputeFilter_ = false;
        ComputeFilter();
        refresh_[2] = true;
        pushPending_ = true;
    }
    if (pushPending_) PushFilter();
    RefreshDisplays();
    updating_ = false;
}

void CSpectrumTemplateEQDSP::TakeStaged(long which) {
    staged_[which] = false;
    float** curves = Curves(which);
    for (long c = 0; c < channels_; ++c) std::copy_n(staging_[which][c], points_, curves[c]);
    if (which == kModify) {
        for (long i = 0; i < points_; ++i) modifyAverage_[i] = Mean(modify_, channels_, i);
        float energy = 0.0f;
        for (long c = 0; c < channels_; ++c)
            for (long i = 0; i < points_; ++i) energy += modify_[c][i] * modify_[c][i];
        modifyPresent_ = energy >= 0.01f;
        // A staged curve replaces any stroke in progress.
        modifyStartRequest_ = modifyStopRequest_ = previewRunning_ = false;
        std::fill_n(liveModify_.get(), points_, 0.0f);
        recomputeFilter_ = true;
        refreshModify_ = true;
        return;
    }
    // A staged spectrum replaces a learn of the same kind in progress.
    const int learning = which == kTemplate ? kLearningTemplate : kLearningCurrent;
    int expected = learning;
    learnState_.compare_exchange_strong(expected, kIdle);
    (which == kTemplate ? startTemplate_ : startCurrent_) = false;
    (which == kTemplate ? stopTemplate_ : stopCurrent_) = false;
    (which == kTemplate ? resmoothTemplate_ : resmoothCurrent_) = true;
    newMatch_ = true;
    refresh_[which] = true;
}

void CSpectrumTemplateEQDSP::TakeLearned(long which) {
    const int learning = which == kTemplate ? kLearningTemplate : kLearningCurrent;
    int expected = learning;
    // The analyzer keeps averaging: a stop request would still be pending
    // when the next learn starts and would cancel it.
    if (!learnState_.compare_exchange_strong(expected, kIdle)) return;
    float** bins = which == kTemplate ? templateBins_ : currentBins_;
    const long count = analyzer_->GetLevelsDb(BinCount(), bins);
    if (count <= 0) return;
    // A NaN or infinity that reached the input would stay in the learned
    // spectrum and in every filter made from it: such a learn is dropped
    // and the previous spectrum kept. The analyzer's fast logarithm reads
    // those (and overflowed powers) as about +385 dB.
    constexpr float kDamagedDb = 380.0f;
    for (long c = 0; c < channels_; ++c)
        if (!std::all_of(bins[c], bins[c] + count, [](float v) { return v < kDamagedDb; })) return;
    for (long c = 0; c < channels_; ++c)
        BinsToGrid(bins[c], count, Curves(which)[c], levelHz_.get(), points_, order_, rate_);
    (which == kTemplate ? resmoothTemplate_ : resmoothCurrent_) = true;
    newMatch_ = true;
    holderDirty_[which] = true;
    refresh_[which] = true;
}

float** CSpectrumTemplateEQDSP::Curves(long which) {
    return which == kTemplate ? template_ : which == kCurrent ? current_ : modify_;
}

void CSpectrumTemplateEQDSP::BinsToGrid(const float* binsDb, long binCount, float* gridDb, const float* gridHz,
                                        long points, long order, double rate) {
    const double perHz = std::ldexp(1.0, static_cast<int>(order)) / rate;
    const long lastBin = binCount - 1;
    auto bin = [&](long k) { return binsDb[std::clamp(k, 0L, lastBin)]; };
    double previous = 0.0;
    for (long i = 0; i < points; ++i) {
        const double here = perHz * gridHz[i];
        const double next = i + 1 < points ? perHz * gridHz[i + 1] : std::ldexp(1.0, static_cast<int>(order) - 1) + 1;
        if (here - previous <= 1.0 && next - here <= 1.0) {
            const long k = static_cast<long>(here);
            const float t = static_cast<float>(here - k);
            gridDb[i] = bin(k) + t * (bin(k + 1) - bin(k));
        } else {
            // Bins beyond the analysed band (a file of a lower rate) repeat
            // the last bin.
            const long from = std::min(static_cast<long>((previous + here) * 0.5), lastBin);
            const long to = std::min(static_cast<long>((here + next) * 0.5), lastBin + 1);
            float v = -1e10f;
            for (long k = from; k < to; ++k) v = std::max(v, binsDb[k]);
            gridDb[i] = to > from ? v : bin(static_cast<long>(here));
        }
        previous = here;
    }
}

void CSpectrumTemplateEQDSP::SmoothCurve(float width, const float* src, float* dst) const {
    const double h = width * pps_ * 0.5;
    dst[0] = src[0];
    for (long i = 1; i < points_; ++i) {
        const double lo = i - h, hi = i + h;
        const long first = std::max(0L, static_cast<long>(lo + 0.9999));
        const long last = std::min(points_ - 1, static_cast<long>(hi));
        double sum = 0.0, weight = last - first + 1;
        for (long k = first; k <= last; ++k) sum += src[k];
        if (first > 0) {
            sum += (first - lo) * src[first - 1];
            weight += first - lo;
        }
        if (last < points_ - 1) {
            sum += (hi - last) * src[last + 1];
            weight += hi - last;
        }
        dst[i] = static_cast<float>(sum / weight);
    }
}

void CSpectrumTemplateEQDSP::Resmooth(long which) {
    (which == kTemplate ? resmoothTemplate_ : resmoothCurrent_) = false;
    float** src = Curves(which);
    float** dst = which == kTemplate ? smoothTemplate_ : smoothCurrent_;
    const float width = smoothing_ * 0.5f;
    for (long c = 0; c < channels_; ++c) {
        SmoothCurve(width, src[c], scratch_.get());
        SmoothCurve(width, scratch_.get(), dst[c]);
    }
    rematch_ = true;
}

void CSpectrumTemplateEQDSP::BuildFadeTables() {
    long lo = fadeLow_, hi = fadeHigh_;
    if (lo >= hi) lo = hi = (lo + hi) / 2;
    // When the fade ends on the last point its span is empty: that point
    // keeps full weight rather than dividing by zero.
    const double tailSpan = std::max(1L, points_ - 1 - hi);
    for (long i = 0; i < points_; ++i) {
        double in = 1.0;
        if (i < lo)
            in = std::sin(static_cast<double>(i) / lo * kHalfPi);
        else if (i >= hi)
            in = std::sin((1.0 - (i - hi) / tailSpan) * kHalfPi);
        fadeIn_[i] = static_cast<float>(in);
        fadeOut_[i] = static_cast<float>(1.0 - in);
    }
}

void CSpectrumTemplateEQDSP::Match() {
    if (newMatch_) {
        newMatch_ = false;
        reportedNewMatch_ = true;
        if (!amountChanged_) amount_ = 1.0f;
        for (long c = 0; c < channels_; ++c) std::fill_n(modify_[c], points_, 0.0f);
        std::fill_n(modifyAverage_.get(), points_, 0.0f);
        modifyPresent_ = false;
    }
    rematch_ = false;
    recomputeFilter_ = true;
    for (long c = 0; c < channels_; ++c)
        for (long i = 0; i < points_; ++i) difference_[c][i] = smoothTemplate_[c][i] - smoothCurrent_[c][i];
    for (long i = 0; i < points_; ++i) averageDifference_[i] = Mean(difference_, channels_, i);
    double sum = 0.0;
    for (long i = 0; i < audible_; ++i) sum += averageDifference_[i];
    averageLevel_ = static_cast<float>(sum / audible_);
    if (!fadeExtremes_) return;
    for (long c = 0; c < channels_; ++c)
        for (long i = 0; i < points_; ++i)
            difference_[c][i] = difference_[c][i] * fadeIn_[i] + fadeOut_[i] * averageLevel_;
    for (long i = 0; i < points_; ++i) averageDifference_[i] = Mean(difference_, channels_, i);
}

void CSpectrumTemplateEQDSP::ComputeFilter() {
    const float a = amount_, l = link_;
    for (long c = 0; c < channels_; ++c) {
        float* f = filter_[c];
        for (long i = 0; i < points_; ++i) {
            float v = 0.0f;
            if (match_) v = a * (1.0f - l) * difference_[c][i] + a * l * averageDifference_[i] - a * averageLevel_;
            if (useModify_ && modifyPresent_) v += a * (1.0f - l) * modify_[c][i] + a * l * modifyAverage_[i];
            // The stroke in progress shows fully on the channels it edits
            // and by the link's share on the others.
            if (previewRunning_) {
                if (selectedChannel_ < 0 || selectedChannel_ == c)
                    v += liveModify_[i];
                else
                    v += l * liveModify_[i];
            }
            f[i] = v;
        }
        if (lfeBypass_ && lfe_[c]) std::fill_n(f, points_, 0.0f);
    }
}

// Designs the filters on this (control) thread into the bank's free slot;
// the audio thread crossfades to them. A design the bank cannot take now
// (one still warming up) is retried at the next Update or Idle.
void CSpectrumTemplateEQDSP::PushFilter() {
    for (long c = 0; c < channels_; ++c)
        for (long i = 0; i < points_; ++i) gains_[c][i] = std::pow(10.0f, LimitDb(filter_[c][i]) / 20.0f);
    pushPending_ = bank_->SetResponses(channels_, points_, levelHz_.get(), gains_, minimalPhase_.load()) == 0;
}

bool CSpectrumTemplateEQDSP::GridToDisplay(const float* grid, float* display) const {
    if (!displayIsLevelGrid_) return false;
    std::copy_n(grid + 1, displayPoints_, display);
    return true;
}

void CSpectrumTemplateEQDSP::RefreshDisplays() {
    float** const grids[3] = {template_, current_, filter_};
    float** const displays[3] = {templateDisplay_, currentDisplay_, filterDisplay_};
    for (long k = 0; k < 3; ++k) {
        if (!refresh_[k]) continue;
        refresh_[k] = false;
        for (long c = 0; c < channels_; ++c) GridToDisplay(grids[k][c], displays[k][c]);
        changed_[k + 1] = 1;
    }
    if (refreshModify_) RefreshModifyDisplay();
}

// ---- Audio thread ----

long CSpectrumTemplateEQDSP::ProcessList(TBufferList& list) {
    const CDenormalGuard flushDenormals;
    const long frames = std::max<long>(0, list.frameCount);
    if (!updating_.load()) {
        if (startCurrent_.exchange(false)) {
            learnState_ = kLearningCurrent;
            analyzer_->StartAveraging();
        }
        if (startTemplate_.exchange(false)) {
            learnState_ = kLearningTemplate;
            analyzer_->StartAveraging();
        }
    }
    const int learning = learnState_.load();
    analyzer_->SetEnabled(analyzerOn_.load() || learning != kIdle);
    const bool post = analyzerPost_.load() && learning == kIdle;
    const bool bypassLFE = lfeBypass_.load();

    float* main[kMaxChannels];
    float* side[kMaxChannels];
    float* out[kMaxChannels];
    for (long c = 0; c < channels_; ++c) {
        main[c] = list.inputs ? list.inputs[c] : nullptr;
        float* sideChain = list.inputs ? list.inputs[channels_ + c] : nullptr;
        if (!sideChain && list.inputs) sideChain = list.inputs[channels_];
        side[c] = sideChain ? sideChain : main[c];
        out[c] = list.outputs ? list.outputs[c] : nullptr;
    }
    auto at = [](float* p, long offset) { return p ? p + offset : nullptr; };
    for (long done = 0; done < frames; done += kSubBlock) {
        const long n = std::min(kSubBlock, frames - done);
        context_->BeginBlock(n, list.blockPosition + done);
        for (long c = 0; c < channels_; ++c) {
            float* source = bypassLFE && lfe_[c].load() ? nullptr
                            : learning == kLearningTemplate ? side[c]
                            : post                         ? out[c]
                                                           : main[c];
            analyzer_->SetInput(c, at(source, done));
            bank_->SetInput(c, at(main[c], done));
            bank_->SetOutput(c, at(out[c], done));
        }
        if (!post) analyzer_->Process();
        bank_->Process();
        if (post) analyzer_->Process();
    }
    if (learning == kLearningTemplate) changed_[1] = 1;
    if (learning == kLearningCurrent) changed_[2] = 1;
    if (analyzerOn_.load()) changed_[0] = 1;
    return 0;
}

// ---- Editor exchange ----

const void* CSpectrumTemplateEQDSP::GetData(long id, long size, long index, bool swap) {
    std::lock_guard lock(control_);
    switch (id) {
        case kCurveData:
        case kCurveData2: {
            if (size < 4) return fetch_.get();
            const long capacity = size / 4;
            if (capacity > fetchSize_) {
                fetch_ = Floats(capacity);
                fetchSize_ = capacity;
            }
            const long written = GetCurveLocked(index / 256, index % 256 - 1, fetch_.get(), capacity);
            if (swap)
                for (long i = 0; i < written; ++i) SwapInPlace(&fetch_[i]);
            return fetch_.get();
        }
        case kDisplayCount: scalar_ = static_cast<int32_t>(displayPoints_); break;
        case kChangedFlag: scalar_ = index >= 0 && index < 8 && index != 4 ? changed_[index].load() : 0; break;
        case kFileFinished: scalar_ = fileFinished_.exchange(false) ? 1 : 0; break;
        case kNewMatch: scalar_ = !loadingSetting_ && reportedNewMatch_.exchange(false) ? 1 : 0; break;
        default: return &scalar_;
    }
    if (swap) SwapInPlace(&scalar_);
    return &scalar_;
}

void CSpectrumTemplateEQDSP::SetData(long id, const void* data, long size, long, bool) {
    if (id == kSetting && data && size > 0 && GetShell()) GetShell()->ImportSetting(data, size, 0);
}

long CSpectrumTemplateEQDSP::GetCurve(long type, long channel, float* dst, long capacity) {
    std::lock_guard lock(control_);
    return GetCurveLocked(type, channel, dst, capacity);
}

long CSpectrumTemplateEQDSP::GetCurveLocked(long type, long channel, float* dst, long capacity) {
    if (!dst) return 0;
    if (type == kTemplateProgress || type == kCurrentProgress) {
        if (capacity < 1) return 0;
        const long target = type == kTemplateProgress ? kTemplate : kCurrent;
        *dst = file_ && file_->running && file_->target == target ? file_->progress : -1.0f;
        changed_[type] = 0;
        return 1;
    }
    if (type < 0 || type > kModifyCurve || capacity < displayPoints_) return 0;
    const int learning = learnState_.load();
    const bool liveTemplate = type == kTemplateCurve && learning == kLearningTemplate;
    const bool liveCurrent = type == kCurrentCurve && learning == kLearningCurrent;
    if (type == kAnalyzerCurve || liveTemplate || liveCurrent) {
        if (channel >= channels_) return 0;
        changed_[type] = 0;
        return analyzer_->GetBandLevels(type == kAnalyzerCurve ? 0 : 1, std::max(channel, -1L), dst, displayPoints_)
                   ? displayPoints_
                   : 0;
    }
    changed_[type] = 0;
    if (type == kModifyCurve) {
        std::copy_n(modifyDisplay_.get(), displayPoints_, dst);
        return displayPoints_;
    }
    float** curves = type == kTemplateCurve ? templateDisplay_ : type == kCurrentCurve ? currentDisplay_
                                                                                        : filterDisplay_;
    if (channel >= 0 && channel < channels_) {
        std::copy_n(curves[channel], displayPoints_, dst);
        return displayPoints_;
    }
    std::fill_n(dst, displayPoints_, -1e10f);
    for (long c = 0; c < channels_; ++c)
        for (long i = 0; i < displayPoints_; ++i) dst[i] = std::max(dst[i], curves[c][i]);
    return displayPoints_;
}

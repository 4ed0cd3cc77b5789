// How spectra enter and leave the matching EQ: snapshots for the clipboard
// and the setting, staging from a paste, a setting or a clear, and learning
// from an audio file in idle steps.

#include <algorithm>
#include <cmath>

#include "plugins/eq-filter/channel-eq/spectrum_template_eq_dsp.h"
#include "plugins/eq-filter/channel-eq/spectrum_template_eq_file.h"
#include "toolkit/foundation/exceptions.h"

namespace {
// A grid whose last point lies in this band came from an engine at 48 kHz
// or more; the point is above every grid this engine can have.
constexpr float kDroppedTopLow = 24000.0f;
constexpr float kDroppedTopHigh = 25000.0f;
constexpr double kGridTolerance = 0.01;

bool AllFinite(const float* v, long n) {
    return std::all_of(v, v + n, [](float x) { return std::isfinite(x); });
}

// Levels above this are no spectrum: the analyzer's fast logarithm reads a
// NaN or infinite power (a damaged file's samples) as about +385 dB. Silence
// reads a little below its negative (an analysis of DC gives about -382 dB in
// its empty bands), so the floor lies well under it: a spectrum this engine
// learned must come back from its own setting.
constexpr float kLevelLimitDb = 380.0f;
constexpr float kLevelFloorDb = -2.0f * kLevelLimitDb;

bool PlausibleLevels(const float* v, long n) {
    return std::all_of(v, v + n, [](float x) { return x < kLevelLimitDb && x > kLevelFloorDb; });
}
}  // namespace

CSpectrumSnapshot* CSpectrumTemplateEQDSP::CopySpectrum(long which, bool refresh) {
    if (which < kTemplate || which > kModify) return nullptr;
    std::lock_guard lock(control_);
    try {
        if (holderDirty_[which] || refresh) {
            holder_[which].reset();
            holder_[which] = std::make_unique<CSpectrumSnapshot>(channels_, points_, levelHz_.get(), Curves(which));
            holderDirty_[which] = false;
        }
        if (!holder_[which]) return nullptr;
        return new CSpectrumSnapshot(*holder_[which]);
    } catch (const GSysMemoryException&) {
        holder_[which].reset();
        return nullptr;
    } catch (const std::bad_alloc&) {
        holder_[which].reset();
        return nullptr;
    }
}

void CSpectrumTemplateEQDSP::ReleaseSnapshot(CSpectrumSnapshot* snapshot) {
    if (!snapshot) return;
    {
        std::lock_guard lock(control_);
        for (const auto& holder : holder_)
            if (holder.get() == snapshot) return;
    }
    delete snapshot;
}

long CSpectrumTemplateEQDSP::SetSpectrum(long which, long channels, long points, const float* freqs,
                                         const float* const* levels) {
    std::lock_guard lock(control_);
    return SetSpectrumLocked(which, channels, points, freqs, levels);
}

void CSpectrumTemplateEQDSP::ClearSpectrum(long which) {
    std::lock_guard lock(control_);
    SetSpectrumLocked(which, channels_, points_, levelHz_.get(), nullptr);
}

bool CSpectrumTemplateEQDSP::AcceptsSpectrum(long which, long channels, long points, const float* freqs,
                                             const float* const* levels) const {
    std::lock_guard lock(control_);
    return CheckSpectrum(which, channels, points, freqs, levels) > 0;
}

long CSpectrumTemplateEQDSP::CheckSpectrum(long which, long channels, long points, const float* freqs,
                                           const float* const* levels) const {
    if (which < kTemplate || which > kModify) return 0;
    if (channels < 1 || channels > kMaxChannels || points < 1 || !freqs || !AllFinite(freqs, points)) return 0;
    if (levels)
        for (long c = 0; c < channels; ++c)
            if (!levels[c] || !PlausibleLevels(levels[c], points)) return 0;
    if (points > 1 && freqs[points - 1] > kDroppedTopLow && freqs[points - 1] < kDroppedTopHigh) --points;

    const long n = std::min(points, points_);
    double deviation = 0.0;
    for (long i = 0; i < n; ++i) {
        if (freqs[i] == levelHz_[i]) continue;
        // The grid's 0 Hz point has no relative scale: any other value there
        // is a different grid.
        deviation = levelHz_[i] == 0.0f ? HUGE_VAL
                                        : std::max(deviation, std::fabs(static_cast<double>(freqs[i] - levelHz_[i]) / levelHz_[i]));
    }
    return deviation > kGridTolerance ? 0 : points;
}

// Damaged or foreign data stages nothing and leaves the engine's curves and
// its stored snapshot as they were.
long CSpectrumTemplateEQDSP::SetSpectrumLocked(long which, long channels, long points, const float* freqs,
                                               const float* const* levels) {
    points = CheckSpectrum(which, channels, points, freqs, levels);
    if (points == 0) return 0;
    const long n = std::min(points, points_);

    try {
        holder_[which] = std::make_unique<CSpectrumSnapshot>(channels, points, freqs, levels);
    } catch (const GSysMemoryException&) {
        holder_[which].reset();
        return 0;
    }
    holderDirty_[which] = false;

    auto fill = [&](float* dst, auto value) {
        for (long i = 0; i < n; ++i) dst[i] = value(i);
        std::fill(dst + n, dst + points_, dst[n - 1]);
    };
    auto level = [&](long c, long i) { return levels ? levels[c][i] : 0.0f; };
    float** staging = staging_[which];
    if (channels == channels_ || channels == 1) {
        for (long c = 0; c < channels_; ++c) {
            const long source = channels == 1 ? 0 : c;
            fill(staging[c], [&](long i) { return level(source, i); });
        }
    } else {
        fill(staging[0], [&](long i) {
            float sum = 0.0f;
            for (long c = 0; c < channels; ++c) sum += level(c, i);
            return sum / static_cast<float>(channels);
        });
        for (long c = 1; c < channels_; ++c) std::copy_n(staging[0], points_, staging[c]);
    }
    staged_[which] = true;
    return points_;
}

// ---- File analysis ----

bool CSpectrumTemplateEQDSP::TakeFileFinished() { return fileFinished_.exchange(false); }

bool CSpectrumTemplateEQDSP::TakeNewMatch() {
    std::lock_guard lock(control_);
    return !loadingSetting_ && reportedNewMatch_.exchange(false);
}

bool CSpectrumTemplateEQDSP::FileAnalysisRunning() const {
    std::lock_guard lock(control_);
    return file_ && file_->running;
}

bool CSpectrumTemplateEQDSP::StartFileAnalysis(long which, const std::string& path) {
    if (which != kTemplate && which != kCurrent) return false;
    std::lock_guard lock(control_);
    if (file_ && file_->running) return false;
    if (!file_) file_ = std::make_unique<FileAnalysis>();
    FileAnalysis& f = *file_;
    if (!f.reader) f.reader = std::make_unique<platform::quarrix::CAuFileIO>();
    f.reader->Close();
    if (f.reader->Open(path) != 0) {
        f.reader.reset();
        return false;
    }
    f.channels = f.reader->NumChannels();
    f.frames = f.reader->NumFrames();
    f.rate = static_cast<double>(f.reader->SampleRate());
    if (f.frames < 1 || f.channels < 1 || f.channels > kMaxChannels || !(f.rate > 0.0)) {
        f.reader->Close();
        return false;
    }
    f.analyzer.reset();
    f.context = std::make_unique<CProcData>(kFileBlock);
    f.context->SetSampleRate(static_cast<float>(f.rate));
    f.context->SetControlBlock(1);
    f.order = OrderForResolution(f.rate, resolution_);
    f.analyzer = std::make_unique<CSpectrumAnalyzer>(f.context.get(), f.channels, displayPoints_, f.order);
    f.analyzer->Update();
    f.analyzer->SetPeakRelease(10.0f);
    f.analyzer->SetAverageMode(1);
    f.analyzer->SetAverageRelease(0.0f);
    f.analyzer->SetBandFrequencies(displayHz_.get());
    f.interleaved = Floats(kFileBlocksPerStep * kFileBlock * f.channels);
    for (auto& b : f.channelBuffers) b.reset();
    for (long c = 0; c < f.channels; ++c) f.channelBuffers[c] = Floats(kFileBlock);
    f.read = 0;
    f.progress = 0.0f;
    f.target = which;
    f.running = true;
    return true;
}

void CSpectrumTemplateEQDSP::Idle() {
    std::lock_guard lock(control_);
    if (file_ && file_->running) AnalyzeFileStep();
    if (pushPending_) PushFilter();
}

bool CSpectrumTemplateEQDSP::AnalyzeFileStep() {
    FileAnalysis& f = *file_;
    if (f.read == 0) {
        f.analyzer->Reset();
        f.analyzer->StartAveraging();
    }
    const long n = static_cast<long>(std::min<int64_t>(kFileBlocksPerStep * kFileBlock, f.frames - f.read));
    if (f.reader->ReadFloat(f.interleaved.get(), f.read, n) != 0) {
        EndFileAnalysis(true);
        return false;
    }
    for (long done = 0; done < n; done += kFileBlock) {
        const long chunk = std::min(kFileBlock, n - done);
        const float* frames = f.interleaved.get() + done * f.channels;
        if (f.channels == 1) {
            f.analyzer->SetInput(0, const_cast<float*>(frames));
        } else {
            for (long c = 0; c < f.channels; ++c) {
                float* dst = f.channelBuffers[c].get();
                for (long t = 0; t < chunk; ++t) dst[t] = frames[t * f.channels + c];
                f.analyzer->SetInput(c, dst);
            }
        }
        f.context->BeginBlock(chunk, static_cast<long>(f.read + done));
        f.analyzer->Process();
    }
    f.read += n;
    f.progress = static_cast<float>(static_cast<double>(f.read) / static_cast<double>(f.frames));
    changed_[f.target == kTemplate ? kTemplateProgress : kCurrentProgress] = 1;
    if (f.read >= f.frames) FinishFileAnalysis();
    return true;
}

void CSpectrumTemplateEQDSP::FinishFileAnalysis() {
    FileAnalysis& f = *file_;
    f.reader->Close();
    // A file shorter than one FFT is completed with silence so that one
    // whole frame is analysed.
    const int64_t fftLength = int64_t{1} << f.order;
    if (f.read < fftLength) {
        float* silence = f.channelBuffers[0].get();
        std::fill_n(silence, kFileBlock, 0.0f);
        for (long c = 0; c < f.channels; ++c) f.analyzer->SetInput(c, silence);
        for (int64_t missing = fftLength - f.read; missing > 0;) {
            const long chunk = static_cast<long>(std::min<int64_t>(kFileBlock, missing));
            f.context->BeginBlock(chunk, static_cast<long>(f.read));
            f.analyzer->Process();
            f.read += chunk;
            missing -= chunk;
        }
    }
    f.analyzer->StopAveraging();
    try {
        const long binCount = (1L << f.order) / 2 + 1;
        std::unique_ptr<float[]> bins[kMaxChannels], levels[kMaxChannels];
        float* binRows[kMaxChannels] = {};
        const float* levelRows[kMaxChannels] = {};
        for (long c = 0; c < f.channels; ++c) {
            bins[c] = Floats(binCount);
            levels[c] = Floats(points_);
            binRows[c] = bins[c].get();
            levelRows[c] = levels[c].get();
        }
        const long count = f.analyzer->GetLevelsDb(binCount, binRows);
        if (count > 0) {
            for (long c = 0; c < f.channels; ++c)
                BinsToGrid(bins[c].get(), count, levels[c].get(), levelHz_.get(), points_, f.order, f.rate);
            SetSpectrumLocked(f.target, f.channels, points_, levelHz_.get(), levelRows);
            UpdateLocked();
        }
    } catch (const GSysMemoryException&) {
        // Nothing is stored; the analysis still ends below.
    }
    EndFileAnalysis(false);
}

void CSpectrumTemplateEQDSP::EndFileAnalysis(bool failed) {
    FileAnalysis& f = *file_;
    f.reader->Close();
    if (failed) f.progress = -1.0f;
    f.target = -1;
    f.running = false;
    if (!failed) fileFinished_ = true;
}

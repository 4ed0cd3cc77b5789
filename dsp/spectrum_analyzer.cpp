#include "dsp/spectrum_analyzer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <thread>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "dsp/fast_log.h"
#include "platform/accelerate/vector_ops.h"
#include "plugin-framework/proc_data.h"
#include "toolkit/foundation/exceptions.h"

namespace {
std::unique_ptr<float[]> Floats(long count) {
    return std::unique_ptr<float[]>(GCheckAlloc(new (std::nothrow) float[count]()));
}

// The reader count while the audio thread publishes: readers then wait
// (the publish is a few copies), the audio thread never does.
constexpr int32_t kPublishing = -1;

// Holds the reader count up while a read-out runs; only begins when no
// publish is under way, so a read-out never sees half-written arrays.
class ReadGuard {
public:
    explicit ReadGuard(std::atomic<int32_t>& count) : count_(count) {
        for (int32_t seen = count_.load();;) {
            if (seen == kPublishing) {
                std::this_thread::yield();
                seen = count_.load();
            } else if (count_.compare_exchange_weak(seen, seen + 1)) {
                break;
            }
        }
    }
    ~ReadGuard() { --count_; }
    ReadGuard(const ReadGuard&) = delete;
    ReadGuard& operator=(const ReadGuard&) = delete;

private:
    std::atomic<int32_t>& count_;
};

// peak[k] = std::max(power[k], decay x peak[k]). maxps answers its second
// operand unless the first is greater, as std::max(power, held) answers
// power unless held is greater: NaN goes the same way.
void DecayPeaks(const float* power, float decay, float* peak, int32_t bins) {
    int32_t k = 0;
#if defined(__SSE2__)
    const __m128 factor = _mm_set1_ps(decay);
    for (; k + 4 <= bins; k += 4) {
        const __m128 held = _mm_mul_ps(factor, _mm_loadu_ps(peak + k));
        _mm_storeu_ps(peak + k, _mm_max_ps(held, _mm_loadu_ps(power + k)));
    }
#endif
    for (; k < bins; ++k) peak[k] = std::max(power[k], decay * peak[k]);
}

// Powers of bins 0 .. half of the transform's own (re, im) pairs, each
// part doubled first: the same floats as the squared magnitudes of the
// doubled, packed spectrum, without packing it.
void DoubledBinPowers(const float* bins, int32_t half, float* power) {
    const float dc = 2.0f * bins[0], nyquist = 2.0f * bins[2 * half];
    int32_t k = 1;
#if defined(__SSE2__)
    const __m128 two = _mm_set1_ps(2.0f);
    for (; k + 4 <= half; k += 4) {
        const __m128 low = _mm_mul_ps(two, _mm_loadu_ps(bins + 2 * k));
        const __m128 high = _mm_mul_ps(two, _mm_loadu_ps(bins + 2 * k + 4));
        const __m128 re = _mm_shuffle_ps(low, high, _MM_SHUFFLE(2, 0, 2, 0));
        const __m128 im = _mm_shuffle_ps(low, high, _MM_SHUFFLE(3, 1, 3, 1));
        _mm_storeu_ps(power + k, _mm_add_ps(_mm_mul_ps(re, re), _mm_mul_ps(im, im)));
    }
#endif
    for (; k < half; ++k) {
        const float re = 2.0f * bins[2 * k], im = 2.0f * bins[2 * k + 1];
        power[k] = re * re + im * im;
    }
    power[0] = dc * dc;
    power[half] = nyquist * nyquist;
}

constexpr long kAlignFloats = 64 / sizeof(float);

float* AlignedFloats(float* p) {
    const auto at = reinterpret_cast<std::uintptr_t>(p);
    const std::uintptr_t mask = kAlignFloats * sizeof(float) - 1;
    return reinterpret_cast<float*>((at + mask) & ~mask);
}
}  // namespace

CSpectrumAnalyzer::CSpectrumAnalyzer(CProcData* context, long channels, long bands, long maxOrder)
    : CDSPModule(context),
      channels_(static_cast<int32_t>(std::clamp(channels, 0L, static_cast<long>(kMaxChannels)))),
      order_(static_cast<int32_t>(maxOrder)),
      maxOrder_(static_cast<int32_t>(maxOrder)),
      ringSize_(1 << maxOrder),
      maxBins_((1 << (maxOrder - 1)) + 1),
      n_(1 << maxOrder),
      bands_(static_cast<int32_t>(bands)),
      invN_(1.0f / static_cast<float>(1 << maxOrder)) {
    for (float*& in : inputs_) in = ZeroBuffer();
}

CSpectrumAnalyzer::~CSpectrumAnalyzer() = default;

float* CSpectrumAnalyzer::SetInput(long index, float* buffer) {
    if (index < 0 || index >= kMaxChannels) return buffer;
    inputs_[index] = buffer ? buffer : ZeroBuffer();
    return inputs_[index];
}

void CSpectrumAnalyzer::Update() {
    for (int c = 0; c < kMaxChannels; ++c) {
        ring_[c] = Floats(ringSize_);
        peak_[c] = Floats(maxBins_);
        published_[c] = Floats(maxBins_);
        accumulator_[c] = Floats(maxBins_);
        averaged_[c] = Floats(maxBins_);
    }
    fft_ = std::unique_ptr<CFFTSetup>(GCheckAlloc(new (std::nothrow) CFFTSetup));
    // Each hop of every channel runs the largest transform: worth timing
    // its plans once per process.
    if (!fft_->Create(maxOrder_, false, true)) throw GSysMemoryException();
    spectrum_ = Floats(ringSize_);
    window_ = Floats(ringSize_);
    // A windowed frame on a 64-byte boundary goes into the transform
    // without a copy.
    workMemory_ = Floats(ringSize_ + kAlignFloats);
    work_ = AlignedFloats(workMemory_.get());
    bandBuffer_ = Floats(bands_ > 0 ? bands_ : 1);
    initialised_ = true;
    SetFFTOrder(maxOrder_);
}

long CSpectrumAnalyzer::SetFFTOrder(long order) {
    if (!initialised_ || order <= 0 || order > maxOrder_) return 0;
    order_ = static_cast<int32_t>(order);
    n_ = 1 << order;
    invN_ = 1.0f / static_cast<float>(n_);
    BuildWindow();
    peakDecay_ = Decay(peakRelease_);
    Reset();
    return 1;
}

long CSpectrumAnalyzer::SetWindow(unsigned long type) {
    if (!initialised_ || type > 1) return 0;
    windowType_ = static_cast<int32_t>(type);
    BuildWindow();
    return 1;
}

void CSpectrumAnalyzer::BuildWindow() {
    for (int32_t i = 0; i < n_; ++i) {
        if (windowType_ == 1) {
            const double arg = 6.28318530718 * static_cast<double>(static_cast<float>(i)) * static_cast<double>(invN_);
            window_[i] = static_cast<float>((0.5 - 0.5 * std::cos(arg)) * invN_);
        } else {
            window_[i] = invN_;
        }
    }
}

void CSpectrumAnalyzer::SetOverlap(long k) {
    if (k > 3) overlap_ = 4;
    else if (k >= 2) overlap_ = 2;
    else overlap_ = 1;
    RecomputeDecays();
}

float CSpectrumAnalyzer::Decay(float dBPerSecond) const {
    const double hopTime = static_cast<double>(n_ / overlap_) * context_->GetSampleRateReciprocal();
    return static_cast<float>(std::pow(std::pow(10.0, -dBPerSecond / 20.0), hopTime));
}

void CSpectrumAnalyzer::RecomputeDecays() {
    peakDecay_ = Decay(peakRelease_);
    averageDecay_ = Decay(averageRelease_);
}

void CSpectrumAnalyzer::SetPeakRelease(float dBPerSecond) {
    peakRelease_ = dBPerSecond;
    peakDecay_ = Decay(peakRelease_);
}

void CSpectrumAnalyzer::SetAverageRelease(float dBPerSecond) {
    averageRelease_ = dBPerSecond;
    averageDecay_ = Decay(averageRelease_);
}

void CSpectrumAnalyzer::SetAverageMode(long mode) {
    if (mode != averageMode_.load()) clearRequest_ = true;
    averageMode_ = static_cast<int32_t>(mode);
    if (mode == 0 && initialised_) {
        validBins_ = 0;
        for (auto& a : averaged_) std::fill_n(a.get(), maxBins_, 0.0f);
    }
}

void CSpectrumAnalyzer::StartAveraging() {
    clearRequest_ = true;
    startRequest_ = true;
}
void CSpectrumAnalyzer::StopAveraging() { stopRequest_ = true; }
void CSpectrumAnalyzer::ClearAverage() { clearRequest_ = true; }

void CSpectrumAnalyzer::Reset() {
    position_ = 0;
    if (!initialised_) return;
    // Only the analysed channels are ever written; the others stay as
    // allocated, zero.
    for (int c = 0; c < channels_; ++c) {
        std::fill_n(ring_[c].get(), ringSize_, 0.0f);
        std::fill_n(peak_[c].get(), maxBins_, 0.0f);
        std::fill_n(published_[c].get(), maxBins_, 0.0f);
    }
    clearRequest_ = true;
}

void CSpectrumAnalyzer::Process() {
    if (!IsEnabled() || !initialised_) return;
    const long frames = context_->GetBlockLength();
    const uint32_t n = static_cast<uint32_t>(n_);
    const uint32_t hop = n / static_cast<uint32_t>(overlap_);
    // Frames go into the ring a hop at a time; a hop that completes starts
    // an analysis of the n frames ending there.
    const uint32_t mask = n - 1;
    for (long t = 0; t < frames;) {
        const uint32_t toBoundary = hop - position_ % hop;
        const long chunk = std::min<long>(frames - t, static_cast<long>(toBoundary));
        // A chunk ends at a hop boundary at the latest, and hops divide the
        // ring's used length: the chunk never wraps.
        for (int c = 0; c < channels_; ++c) std::copy_n(inputs_[c] + t, chunk, ring_[c].get() + (position_ & mask));
        position_ = (position_ + static_cast<uint32_t>(chunk)) % static_cast<uint32_t>(ringSize_);
        t += chunk;
        if (chunk == static_cast<long>(toBoundary)) Analyze(position_ & mask);
    }
}

// The n frames of the ring from `start` on, wrapping at its end, times the
// window: two straight runs rather than a masked index per frame.
void CSpectrumAnalyzer::WindowFromRing(const float* ring, uint32_t start, float* out) const {
    const std::size_t n = static_cast<std::size_t>(n_);
    const std::size_t first = n - (start & static_cast<uint32_t>(n_ - 1));
    platform::accelerate::Multiply(ring + (n - first), window_.get(), out, first);
    platform::accelerate::Multiply(ring, window_.get() + first, out + first, n - first);
}

void CSpectrumAnalyzer::Analyze(uint32_t start) {
    ++analyses_;
    const int32_t bins = n_ / 2 + 1;
    if (clearRequest_.exchange(false)) {
        // The published mean is left alone here (a reader may be reading
        // it); with no valid bins nobody takes it until the next publish.
        for (int c = 0; c < channels_; ++c) std::fill_n(accumulator_[c].get(), bins, 0.0f);
        weight_ = 0.0f;
        validBins_ = 0;
    }
    if (startRequest_.exchange(false)) averaging_ = true;
    if (stopRequest_.exchange(false)) averaging_ = false;
    const int32_t mode = averageMode_.load();

    const float avgDecay2 = averageDecay_ * averageDecay_;
    if (averaging_ && averageDecay_ != 1.0f) weight_ *= avgDecay2;
    for (int c = 0; c < channels_; ++c) {
        float* power = spectrum_.get();
        if (inputs_[c] == ZeroBuffer()) {
            std::fill_n(power, bins, 0.0f);
        } else {
            WindowFromRing(ring_[c].get(), start, work_);
            fft_->ForwardSamplesToDFTBins(work_, static_cast<unsigned long>(order_));
            DoubledBinPowers(fft_->DFTBins(), n_ / 2, power);
        }
        float* peak = peak_[c].get();
        if (peakDecay_ > 0.0f) {
            const float d2 = peakDecay_ * peakDecay_;
            DecayPeaks(power, d2, peak, bins);
        } else {
            std::copy_n(power, bins, peak);
        }
        if (averaging_) {
            float* acc = accumulator_[c].get();
            if (averageDecay_ != 1.0f) platform::accelerate::ScalarMultiply(acc, avgDecay2, acc, std::size_t(bins));
            if (mode == 1)
                platform::accelerate::Add(acc, power, acc, std::size_t(bins));
            else if (mode == 2)
                for (int32_t k = 0; k < bins; ++k) acc[k] += FastLog2Bits(power[k]);
        }
    }
    if (averaging_) weight_ += 1.0f;

    int32_t idle = 0;
    if (!readers_.compare_exchange_strong(idle, kPublishing)) return;
    Publish(mode, bins);
    readers_.store(0);
}

void CSpectrumAnalyzer::Publish(int32_t mode, int32_t bins) {
    if (mode == 1 || mode == 2) {
        for (int c = 0; c < channels_; ++c) {
            const float* acc = accumulator_[c].get();
            float* avg = averaged_[c].get();
            if (mode == 1) {
                const float scale = weight_ > 0.0f ? 1.0f / weight_ : 0.0f;
                platform::accelerate::ScalarMultiply(acc, scale, avg, std::size_t(bins));
            } else {
                for (int32_t k = 0; k < bins; ++k) avg[k] = weight_ > 0.0f ? std::exp2(acc[k] / weight_) : 1.0f;
            }
        }
        validBins_ = bins;
    }
    for (int c = 0; c < channels_; ++c) std::copy_n(peak_[c].get(), bins, published_[c].get());
}

long CSpectrumAnalyzer::GetLevelsDb(long capacity, float* const* out) {
    ReadGuard guard(readers_);
    const long bins = validBins_.load();
    if (bins == 0 || bins > capacity || !out) return 0;
    for (int c = 0; c < channels_; ++c)
        for (long k = 0; k < bins; ++k) out[c][k] = FastPowerDb(averaged_[c][k]);
    return bins;
}

long CSpectrumAnalyzer::GetMagnitudes(long capacity, float* const* out) {
    ReadGuard guard(readers_);
    const long bins = validBins_.load();
    if (bins == 0 || bins > capacity || !out) return 0;
    for (int c = 0; c < channels_; ++c)
        for (long k = 0; k < bins; ++k) out[c][k] = std::sqrt(averaged_[c][k]);
    return bins;
}

float CSpectrumAnalyzer::BandValue(long row, long kind, long bin) const {
    auto source = [&](long c) { return kind == 0 ? published_[c][bin] : averaged_[c][bin]; };
    if (row >= 0) return source(row);
    float v = 0.0f;
    for (int c = 0; c < channels_; ++c) v = std::max(v, source(c));
    return v;
}

long CSpectrumAnalyzer::GetBandLevels(long kind, long row, float* out, long count) {
    if (!initialised_ || !bandHz_ || !out || count < bands_ || kind < 0 || kind > 1 || row < -1 ||
        row >= channels_)
        return 0;
    ReadGuard guard(readers_);
    const float scale = static_cast<float>(n_) / context_->GetSampleRate();
    const long nyquist = n_ / 2;
    float d = scale * bandHz_[0];
    long e = 0;
    for (long i = 0; i < bands_; ++i) {
        const float f = i + 1 < bands_ ? scale * bandHz_[i + 1] : static_cast<float>(nyquist);
        const long idx = std::clamp(static_cast<long>(d), 0L, nyquist);
        const long next = std::clamp(static_cast<long>(f), 0L, nyquist);
        if (idx - e > 1 || next - idx > 1) {
            // A band wider than one bin on a side shows its loudest bin.
            const long from = (e + idx) / 2;
            const long to = std::max(from, (idx + next) / 2 - 1);
            float v = 0.0f;
            for (long k = from; k <= to && k <= nyquist; ++k) v = std::max(v, BandValue(row, kind, k));
            out[i] = FastPowerDb(v);
        } else {
            const float frac = d - static_cast<float>(idx);
            const long upper = std::min(idx + 1, nyquist);
            out[i] = (1.0f - frac) * FastPowerDb(BandValue(row, kind, idx)) +
                     frac * FastPowerDb(BandValue(row, kind, upper));
        }
        e = idx;
        d = f;
    }
    return bands_;
}

const float* CSpectrumAnalyzer::GetBandLevelsBuffer(long count, long row, long kind) {
    if (count != bands_ || !bandBuffer_) return nullptr;
    return GetBandLevels(kind, row, bandBuffer_.get(), count) ? bandBuffer_.get() : nullptr;
}

const float* CSpectrumAnalyzer::GetSpectrumRow(long count, long row) {
    return row == -2 ? GetBandLevelsBuffer(count, -1, 1) : GetBandLevelsBuffer(count, row, 0);
}

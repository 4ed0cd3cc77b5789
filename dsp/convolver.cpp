#include "dsp/convolver.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>

#include <unistd.h>

#include "plugin-framework/proc_data.h"
#include "toolkit/foundation/exceptions.h"

namespace {

std::atomic<int32_t> convolverCounter{0};

std::unique_ptr<float[]> ZeroedFloats(std::size_t count) {
    return std::unique_ptr<float[]>(GCheckAlloc(new (std::nothrow) float[count]()));
}

constexpr long kAll = std::numeric_limits<int32_t>::max();

// Blocks on 64-byte boundaries go through the transforms without a copy.
constexpr std::size_t kAlignFloats = 64 / sizeof(float);

float* AlignedFloats(float* p) {
    const auto at = reinterpret_cast<std::uintptr_t>(p);
    const std::uintptr_t mask = kAlignFloats * sizeof(float) - 1;
    return reinterpret_cast<float*>((at + mask) & ~mask);
}

}  // namespace

CConvolver::CConvolver(CProcData* context)
    : CDSPModule(context), input_(ZeroBuffer()), instanceNumber_(convolverCounter.fetch_add(1)) {}

CConvolver::~CConvolver() = default;

long CConvolver::Init(long e, long slots, bool measured) {
    if (e < 2 || e > 16 || slots < 1 || S_ != 0) return -1;
    if (!fft_.Create(e, false, measured) || !loadFft_.Create(e, false)) GCheckAlloc(nullptr);
    e_ = e;
    N_ = 1L << e;
    B_ = N_ / 2;
    // Accumulators (N floats each), overlap pairs (2N each), input block,
    // scratch: one zeroed allocation.
    workMemory_ = ZeroedFloats(std::size_t(slots) * N_ + std::size_t(slots) * 2 * N_ + 2 * N_ + kAlignFloats);
    work_ = AlignedFloats(workMemory_.get());
    S_ = slots;
    outputs_.assign(slots, ScratchBuffer());
    cursors_.assign(slots, nullptr);
    partitionCounts_.reset(new std::atomic<int32_t>[slots]);
    enabled_.reset(new std::atomic<uint8_t>[slots]);
    ready_.reset(new std::atomic<uint8_t>[slots]);
    pending_.assign(slots, 0);
    accumulated_.assign(slots, 0);
    for (long s = 0; s < slots; ++s) {
        partitionCounts_[s] = 0;
        enabled_[s] = 1;
        ready_[s] = 1;
    }
    inputBlock_ = work_ + std::size_t(slots) * 3 * N_;
    scratch_ = inputBlock_ + N_;
    UpdateTotals();
    return 0;
}

DSPSplitComplex CConvolver::Accumulator(long slot) const { return Spectrum(work_ + slot * N_); }

float* CConvolver::Overlap(long slot, long which) const {
    return work_ + S_ * N_ + (slot * 2 + which) * N_;
}

DSPSplitComplex CConvolver::LineSpectrum(long j) const { return Spectrum(partitions_.get() + j * N_); }

DSPSplitComplex CConvolver::IrSpectrum(long slot, long j) const {
    return Spectrum(partitions_.get() + (n_ + slot * n_ + j) * N_);
}

long CConvolver::FreePartitions() {
    for (long s = 0; s < S_; ++s) ready_[s] = 0;
    partitions_.reset();
    n_ = 0;
    return 0;
}

long CConvolver::SetIRLength(long samples) {
    if (S_ == 0) return 0;
    if (samples <= 0) return FreePartitions();
    const long count = (samples + B_ - 1) / B_;
    if (count == n_) {
        ClearSlot(-1);
        return 0;
    }
    FreePartitions();
    for (long s = 0; s < S_; ++s) partitionCounts_[s] = 0;
    UpdateTotals();
    partitions_ = ZeroedFloats(std::size_t(S_ + 1) * count * N_);
    termFilters_.resize(std::size_t(count));
    termInputs_.resize(std::size_t(count));
    n_ = count;
    return 0;
}

long CConvolver::Setup(long e, long irLength, long slots, bool measured) {
    if (Init(e, slots, measured) != 0) return -1;
    return SetIRLength(irLength);
}

void CConvolver::ClearSlot(long slot) {
    if (slot == -1) {
        for (long s = 0; s < S_; ++s) ClearSlot(s);
        return;
    }
    if (slot < 0 || slot >= S_) return;
    partitionCounts_[slot] = 0;
    if (partitions_) std::fill_n(partitions_.get() + (n_ + slot * n_) * N_, n_ * N_, 0.0f);
}

long CConvolver::AddPartition(const float* samples, long slot, long count) {
    if (S_ == 0 || !partitions_ || slot < 0 || slot >= S_ || !samples) return 0;
    if (count <= 0 || count > B_) count = B_;
    ready_[slot] = 0;
    std::fill_n(scratch_, N_, 0.0f);
    if (partitionCounts_[slot] >= n_) return 0;
    const long j = partitionCounts_[slot]++;
    std::copy_n(samples, count, scratch_);
    DSPSplitComplex spectrum = IrSpectrum(slot, j);
    InterleavedToSplit(scratch_, &spectrum, N_);
    loadFft_.Forward(&spectrum, 0);
    // Stored conjugated: the conjugate multiply-add then yields H x X. The
    // packed Nyquist term is real and keeps its sign. The input spectra
    // stay as the transform leaves them, without its doubling; the filter
    // carries that factor instead (doubling is exact), so every product
    // and sum is the same float as with both doubled.
    const float nyquist = spectrum.imagp[0];
    for (long i = 0; i < B_; ++i) {
        spectrum.realp[i] = 2.0f * spectrum.realp[i];
        spectrum.imagp[i] = -2.0f * spectrum.imagp[i];
    }
    spectrum.imagp[0] = 2.0f * nyquist;
    ready_[slot] = 1;
    UpdateTotals();
    return 0;
}

long CConvolver::CopySlot(const CConvolver& from, long slot) {
    if (&from == this || !partitions_ || !from.partitions_ || from.N_ != N_ || from.n_ != n_ || slot < 0 ||
        slot >= S_ || slot >= from.S_)
        return -1;
    ready_[slot] = 0;
    const std::size_t at = std::size_t(n_ + slot * n_) * N_;
    std::copy_n(from.partitions_.get() + at, std::size_t(n_) * N_, partitions_.get() + at);
    partitionCounts_[slot] = from.partitionCounts_[slot].load();
    ready_[slot] = from.ready_[slot].load();
    UpdateTotals();
    return 0;
}

void CConvolver::Reset(long stagger) {
    if (S_ == 0) return;
    workSlot_ = 0;
    selector_ = 0;
    ringIndex_ = 0;
    workCarry_ = 0.0f;
    transformPending_ = false;
    const long start = ((stagger * instanceNumber_) % B_ + B_) % B_;
    fillPosition_ = readPosition_ = start;
    std::fill_n(inputBlock_, N_, 0.0f);
    if (partitions_) std::fill_n(partitions_.get(), n_ * N_, 0.0f);
    for (long s = 0; s < S_; ++s) {
        std::fill_n(Overlap(s, 0), 2 * N_, 0.0f);
        std::fill_n(work_ + s * N_, N_, 0.0f);
        pending_[s] = partitionCounts_[s] - 1;
    }
}

void CConvolver::SetSlotEnabled(long slot, bool on) {
    if (slot < 0 || slot >= S_) return;
    if (on && !enabled_[slot]) {
        enabled_[slot] = 1;
        std::fill_n(Overlap(slot, 0), 2 * N_, 0.0f);
        std::fill_n(work_ + slot * N_, N_, 0.0f);
        pending_[slot] = partitionCounts_[slot] - 1;
        workSlot_ = 0;
    } else if (!on) {
        enabled_[slot] = 0;
    }
    UpdateTotals();
}

uint8_t CConvolver::TouchPages() const {
    // A static sink keeps the compiler from dropping the reads.
    static volatile uint8_t sink = 0;
    const std::size_t page = std::size_t(getpagesize());
    uint8_t sum = 0;
    const auto touch = [&](const float* begin, std::size_t floats) {
        const auto* bytes = reinterpret_cast<const volatile uint8_t*>(begin);
        const std::size_t length = floats * sizeof(float);
        for (std::size_t at = 0; at < length; at += page) sum = uint8_t(sum + bytes[at]);
    };
    if (work_) touch(work_, std::size_t(S_) * 3 * N_ + 2 * N_);
    if (partitions_) touch(partitions_.get(), std::size_t(n_) * N_);
    sink = uint8_t(sink + sum);
    return sum;
}

// The transform's own buffers, code and tables are first used at the first
// block boundary, where their page faults and cold caches made that block
// cost several times what later ones do. Every transform fills those
// buffers before reading them, so running one here changes no later result.
void CConvolver::WarmUp() {
    TouchPages();
    if (S_ == 0) return;
    const auto memory = ZeroedFloats(std::size_t(N_) + kAlignFloats);
    float* samples = AlignedFloats(memory.get());
    fft_.ForwardSamplesToDFTBins(samples, 0);
    fft_.InverseDFTBinsToSamples(samples, 0);
}

bool CConvolver::IsSlotActive(long slot) const { return slot >= 0 && slot < S_ && Active(slot); }

void CConvolver::UpdateTotals() {
    long total = 0, slots = 0;
    for (long s = 0; s < S_; ++s) {
        if (enabled_[s]) {
            total += partitionCounts_[s];
            ++slots;
        }
    }
    totalPartitions_ = total;
    enabledSlots_ = slots;
}

float* CConvolver::SetInput(long index, float* buffer) {
    float* effective = buffer ? buffer : ZeroBuffer();
    if (index == 0) input_ = effective;
    return effective;
}

float* CConvolver::SetOutput(long slot, float* buffer) {
    float* effective = buffer ? buffer : ScratchBuffer();
    if (slot >= 0 && slot < S_) outputs_[slot] = effective;
    return effective;
}

void CConvolver::MultiplyAdd(long slot, long partition, long lineIndex) {
    DSPSplitComplex h = IrSpectrum(slot, partition);
    DSPSplitComplex x = LineSpectrum(lineIndex);
    DSPSplitComplex acc = Accumulator(slot);
    SpectrumConjMulAdd(&h, &x, &acc, &acc, B_);
    accumulated_[slot] = 1;
}

void CConvolver::AccumulatePartitions(long maxCount) {
    if (maxCount == kAll) {
        AccumulateAllPartitions();
        return;
    }
    long done = 0;
    for (; workSlot_ < S_; ++workSlot_) {
        if (!Active(workSlot_)) continue;
        while (pending_[workSlot_] > 0) {
            const long m = pending_[workSlot_];
            MultiplyAdd(workSlot_, m, ((ringIndex_ - m) % n_ + n_) % n_);
            --pending_[workSlot_];
            if (++done >= maxCount) return;
        }
    }
}

// What the spread-out path leaves, then the newest partition, for every
// slot: the same sums in the same order, but each slot's accumulator is
// read and written once rather than once per partition.
void CConvolver::AccumulateAllPartitions() {
    for (long s = 0; s < S_; ++s) {
        if (!Active(s)) continue;
        // Slots before the work position have had their pending partitions.
        const long pending = s >= workSlot_ ? std::max(0L, long(pending_[s])) : 0;
        if (std::size_t(pending) + 1 > termFilters_.size()) {
            for (long m = pending; m > 0; --m) MultiplyAdd(s, m, ((ringIndex_ - m) % n_ + n_) % n_);
            MultiplyAdd(s, 0, ringIndex_);
        } else {
            long terms = 0;
            for (long m = pending; m >= 0; --m, ++terms) {
                termFilters_[std::size_t(terms)] = IrSpectrum(s, m);
                termInputs_[std::size_t(terms)] = LineSpectrum(((ringIndex_ - m) % n_ + n_) % n_);
            }
            DSPSplitComplex acc = Accumulator(s);
            SpectrumConjMulAccumulate(termFilters_.data(), termInputs_.data(), terms, &acc, B_);
            accumulated_[s] = 1;
        }
        pending_[s] = partitionCounts_[s] - 1;
    }
    workSlot_ = 0;
}

void CConvolver::InverseAll(bool countBudget, long& budget) {
    for (long s = 0; s < S_; ++s) {
        if (!Active(s)) continue;
        // The inverse runs on the transform's own bins and writes straight
        // into the overlap buffer: the same values as transforming the
        // packed accumulator in place and interleaving it.
        const DSPSplitComplex acc = Accumulator(s);
        float* bins = fft_.DFTBins();
        SplitToInterleaved(&acc, bins, N_);
        bins[N_] = acc.imagp[0];
        float* overlap = Overlap(s, selector_);
        fft_.InverseDFTBinsToSamples(overlap, 0);
        overlap[N_ - 1] = 0.0f;
        if (countBudget && budget >= 2) --budget;
    }
    for (long s = 0; s < S_; ++s) {
        if (!accumulated_[s]) continue;
        std::fill_n(work_ + s * N_, N_, 0.0f);
        accumulated_[s] = 0;
    }
    transformPending_ = false;
}

void CConvolver::Process() {
    if (!IsEnabled() || S_ == 0) return;
    const float scale = 1.0f / float(1L << (e_ + 2));
    long frames = std::max(0L, context_->GetBlockLength());
    long budget = 0;
    const float r = float(frames) / float(B_);
    if (r < 1.0f) {
        const long total = totalPartitions_;
        float b = float(total - enabledSlots_ + 2) * r + workCarry_;
        b = std::min(b, float(total));
        budget = long(b);
        workCarry_ = b - std::floor(b);
    }
    if (n_ == 0) {
        for (long s = 0; s < S_; ++s) std::fill_n(outputs_[s], frames, 0.0f);
        return;
    }
    for (long s = 0; s < S_; ++s) cursors_[s] = outputs_[s];
    if (transformPending_) InverseAll(true, budget);
    const float* in = input_;
    while (frames > 0) {
        const long k = std::min(B_ - fillPosition_, frames);
        frames -= k;
        std::copy_n(in, k, inputBlock_ + fillPosition_);
        fillPosition_ += k;
        in += k;
        for (long s = 0; s < S_; ++s) {
            if (!Active(s)) continue;
            const float* newest = Overlap(s, selector_) + readPosition_;
            const float* older = Overlap(s, 1 - selector_) + readPosition_ + B_;
            float* out = cursors_[s];
            for (long i = 0; i < k; ++i) out[i] = (newest[i] + older[i]) * scale;
            cursors_[s] += k;
        }
        readPosition_ = (readPosition_ + k) % B_;
        if (fillPosition_ == B_) {
            DSPSplitComplex line = LineSpectrum(ringIndex_);
            fft_.ForwardSamplesToDFTBins(inputBlock_, 0);
            const float* bins = fft_.DFTBins();
            InterleavedToSplit(bins, &line, N_);
            line.imagp[0] = bins[N_];
            AccumulatePartitions(kAll);
            ringIndex_ = (ringIndex_ + 1) % n_;
            selector_ = 1 - selector_;
            transformPending_ = true;
            if (frames > 0) InverseAll(false, budget);
            fillPosition_ = 0;
        } else if (budget > 0) {
            AccumulatePartitions(budget);
        }
    }
}

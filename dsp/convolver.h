#pragma once
// Uniformly partitioned FFT convolution of one input with up to S impulse
// responses (slots), one output per slot. Each response is cut into
// partitions of B samples stored as conjugated 2B-point spectra; the spectra
// of the last n input blocks form a frequency-domain delay line. The output
// is the linear convolution delayed by B samples. All work runs inside
// Process on the caller's thread and allocates nothing; the partition
// products of a cycle are spread over the calls between block boundaries.
//
// A slot that is switched off may be loaded (ClearSlot, AddPartition) on
// another thread while Process runs: loading has its own FFT and scratch
// memory, and the slot flags and counts it shares with Process are atomic.

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "dsp/dsp_module.h"
#include "dsp/fft_setup.h"

class CConvolver : public CDSPModule {
public:
    explicit CConvolver(CProcData* context);
    ~CConvolver() override;

    // Once per object: FFT size 2^e (e from 2 to 16), block size B = 2^(e-1),
    // `slots` response slots (at least 1). Returns 0, or -1 for sizes it
    // cannot serve. `measured` plans the block transforms by timing them
    // (see CFFTSetup::Create): the first set-up of a size in a process then
    // takes a moment, and the output may differ from an estimated plan's in
    // the last float bits.
    long Init(long e, long slots, bool measured = false);
    // Partitions per slot = ceil(samples / B); 0 or less frees the storage;
    // an unchanged count only clears the slots.
    long SetIRLength(long samples);
    long Setup(long e, long irLength, long slots, bool measured = false);
    long FreePartitions();
    // Slot -1 clears every slot.
    void ClearSlot(long slot);
    // Appends the next partition (count <= 0 or above B means B samples).
    long AddPartition(const float* samples, long slot, long count);
    // Slot `slot` becomes what it is in `from`, a convolver of the same
    // sizes: the same partitions as loading the same response here gives,
    // since partitions are transformed by a plan that is never timed.
    // Returns 0, or -1 (nothing changed) when the sizes differ.
    long CopySlot(const CConvolver& from, long slot);
    void Reset(long stagger);
    void Reset() override { Reset(0); }
    void SetSlotEnabled(long slot, bool on);
    bool IsSlotActive(long slot) const;
    // Reads a byte of every memory page Process writes (input block, scratch,
    // delay line, overlap pairs, accumulators) so that they are resident
    // before real-time processing starts. Returns the byte sum.
    uint8_t TouchPages() const;
    // TouchPages, and runs each transform Process uses once on scratch
    // memory of its own, so that the first block boundary costs what the
    // later ones do. Off the audio thread, never while Process runs; leaves
    // the output as it would have been.
    void WarmUp();

    float* SetInput(long index, float* buffer) override;
    float* SetOutput(long slot, float* buffer) override;
    void Process() override;

    long GetBlockSize() const { return B_; }
    long GetPartitions() const { return n_; }
    long GetSlots() const { return S_; }
    long GetLatency() const { return B_; }

private:
    DSPSplitComplex Spectrum(float* base) const { return {base, base + B_}; }
    DSPSplitComplex IrSpectrum(long slot, long j) const;
    DSPSplitComplex LineSpectrum(long j) const;
    DSPSplitComplex Accumulator(long slot) const;
    float* Overlap(long slot, long which) const;
    void UpdateTotals();
    void InverseAll(bool countBudget, long& budget);
    void AccumulatePartitions(long maxCount);
    void AccumulateAllPartitions();
    void MultiplyAdd(long slot, long partition, long lineIndex);
    bool Active(long slot) const {
        return enabled_[slot].load(std::memory_order_acquire) && ready_[slot].load(std::memory_order_acquire);
    }

    CFFTSetup fft_;
    CFFTSetup loadFft_;
    std::unique_ptr<float[]> workMemory_;
    // workMemory_ from its first 64-byte boundary on.
    float* work_ = nullptr;
    std::unique_ptr<float[]> partitions_;
    std::vector<float*> outputs_;
    std::vector<float*> cursors_;
    std::unique_ptr<std::atomic<int32_t>[]> partitionCounts_;
    std::vector<int32_t> pending_;
    // Slots whose accumulator has had partitions added since it was last
    // cleared: only these need clearing after the inverse transforms.
    std::vector<uint8_t> accumulated_;
    // The filter and input spectra of one slot's outstanding partitions, in
    // the order they are added; sized with the partitions.
    std::vector<DSPSplitComplex> termFilters_, termInputs_;
    std::unique_ptr<std::atomic<uint8_t>[]> enabled_;
    std::unique_ptr<std::atomic<uint8_t>[]> ready_;
    float* input_;
    float* inputBlock_ = nullptr;
    float* scratch_ = nullptr;
    float workCarry_ = 0.0f;
    long ringIndex_ = 0;
    long selector_ = 0;
    long fillPosition_ = 0;
    long readPosition_ = 0;
    long n_ = 0;
    long S_ = 0;
    long e_ = 0, N_ = 0, B_ = 0;
    std::atomic<long> totalPartitions_{0};
    std::atomic<long> enabledSlots_{0};
    long workSlot_ = 0;
    long instanceNumber_;
    bool transformPending_ = false;
};

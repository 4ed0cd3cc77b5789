#pragma once
// The reverb path of one input: its convolution with one impulse response
// per output slot, added into the slots' buffers. The first 3968 samples of
// each response run through a short-block convolver (block 128) and the
// rest through a long-block one (block 4096), so that the head costs little
// latency and the tail little processing; both parts line up in the sum,
// 128 samples late.

#include <memory>

#include "dsp/convolver.h"

class CConvolverPair : public CDSPModule {
public:
    static constexpr long kShortExponent = 8;
    static constexpr long kLongExponent = 13;
    static constexpr long kShortBlock = 1L << (kShortExponent - 1);
    static constexpr long kLongBlock = 1L << (kLongExponent - 1);
    static constexpr long kSplitPoint = kLongBlock - kShortBlock;

    CConvolverPair(CProcData* context, long outputs);
    ~CConvolverPair() override;

    // Null selects the zero buffer.
    void SetInputBuffer(float* input);
    // Null selects the scratch buffer; slots out of range are ignored.
    void SetSlotOutput(float* buffer, long slot);
    // Prepares both convolvers for responses of `samples` and resets them.
    void SetIRLength(long samples);
    // Loads the response of one slot (head, then tail), after SetIRLength.
    void AddIR(const float* samples, long count, long slot);
    void Reset(long stagger);
    void Reset() override { Reset(0); }
    // Adds this block's convolution into the output slots.
    void Process() override;
    // Makes both convolvers' memory and transforms ready for real-time
    // work; off the audio thread, never while Process runs.
    void WarmUp();

    long Latency() const { return kShortBlock; }
    long Outputs() const { return outputs_; }
    const CConvolver& Short() const { return *short_; }
    const CConvolver& Long() const { return *long_; }

private:
    static void AddPartitions(CConvolver& convolver, const float* samples, long count, long slot, float* padded);

    long outputs_;
    long maxBlock_;
    float* input_;
    std::unique_ptr<float*[]> slots_;
    std::unique_ptr<float[]> shortResults_;
    std::unique_ptr<float[]> longResults_;
    std::unique_ptr<float[]> padded_;
    std::unique_ptr<CConvolver> short_;
    std::unique_ptr<CConvolver> long_;
};

#pragma once
// The processing context a DSP object keeps for its DSP modules: sample rate,
// the block being processed and the control rate.

#include <cstdint>

class CProcData {
public:
    explicit CProcData(long maxBlock);
    virtual ~CProcData() = default;

    // Stores the rate and its reciprocal (a rate of 0 keeps a reciprocal of 0).
    void SetSampleRate(float rateHz);
    // Stores the frames per control step and the reciprocal; at least 1 frame.
    void SetControlBlock(long frames);
    // The largest power of two of frames not above seconds x rate (at least 1).
    void SetControlInterval(float seconds);

    // Called by the owning DSP object before it runs its modules: the current
    // block length and position, and the two running counters.
    void BeginBlock(long frames, long position);

    long GetMaxBlock() const { return maxBlock_; }
    float GetSampleRate() const { return sampleRate_; }
    float GetSampleRateReciprocal() const { return sampleRateReciprocal_; }
    long GetBlockLength() const { return blockLength_; }
    void SetBlockLength(long frames) { blockLength_ = frames; }
    long GetBlockPosition() const { return blockPosition_; }
    void SetBlockPosition(long position) { blockPosition_ = position; }
    long GetControlBlock() const { return controlBlock_; }
    float GetControlBlockReciprocal() const { return controlBlockReciprocal_; }
    // Control steps of a block of `frames`: ceil(frames / control block).
    long GetControlSteps(long frames) const;
    int64_t GetFramesProcessed() const { return framesProcessed_; }
    int64_t GetBlocksProcessed() const { return blocksProcessed_; }

private:
    long maxBlock_;
    float sampleRate_ = 44100.0f;
    float sampleRateReciprocal_ = 1.0f / 44100.0f;
    long blockLength_ = 0;
    long blockPosition_ = 0;
    long controlBlock_ = 16;
    float controlBlockReciprocal_ = 0.0625f;
    int64_t framesProcessed_ = 0;
    int64_t blocksProcessed_ = 0;
};

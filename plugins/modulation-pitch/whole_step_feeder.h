#pragma once
// Hands a DSP object its audio in whole control steps only. Engines that
// track pitch per control step lose their timing when a host block ends
// inside a step; this feeder keeps the unfinished step back until the next
// block completes it and plays the output exactly one step late, so the
// delay it adds is constant: one control step.
//
// All buffers are made by the constructor; Process neither allocates nor
// locks.

#include <memory>

#include "plugin-framework/buffer_list.h"
#include "plugin-framework/dsp_object.h"

class CWholeStepFeeder {
public:
    // `step` frames per control step, at most `maxBlock` frames handed to the
    // DSP at once, one or two channels.
    CWholeStepFeeder(long channels, long step, long maxBlock);

    // Runs `dsp` over the block's inputs and writes the block's outputs.
    void Process(CDSPObject& dsp, TBufferList& list);
    void Reset();
    long Delay() const { return step_; }

private:
    void RunWholeSteps(CDSPObject& dsp, const float* const* in, long frames);
    void Emit(float* const* out, long frames);

    long channels_, step_, maxChunk_;
    long held_ = 0;   // input frames of the unfinished step
    long ready_ = 0;  // processed frames not yet played
    std::unique_ptr<float[]> work_[2];
    std::unique_ptr<float[]> played_[2];
};

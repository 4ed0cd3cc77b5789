#include "plugins/modulation-pitch/whole_step_feeder.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "toolkit/foundation/exceptions.h"

namespace {
float* NewBuffer(long frames) { return GCheckAlloc(new (std::nothrow) float[static_cast<size_t>(frames)]()); }
}  // namespace

CWholeStepFeeder::CWholeStepFeeder(long channels, long step, long maxBlock)
    : channels_(std::clamp(channels, 1L, 2L)), step_(std::max(1L, step)),
      // Whole steps only, and at least one per chunk.
      maxChunk_(std::max(step_, maxBlock / step_ * step_)) {
    for (long c = 0; c < channels_; ++c) {
        // The held frames plus one chunk of input.
        work_[c].reset(NewBuffer(maxChunk_ + step_));
        // One step of delay plus the chunk being processed.
        played_[c].reset(NewBuffer(maxChunk_ + 2 * step_));
    }
    Reset();
}

void CWholeStepFeeder::Reset() {
    held_ = 0;
    ready_ = step_;
    for (long c = 0; c < channels_; ++c) {
        std::fill_n(work_[c].get(), maxChunk_ + step_, 0.0f);
        std::fill_n(played_[c].get(), maxChunk_ + 2 * step_, 0.0f);
    }
}

void CWholeStepFeeder::Process(CDSPObject& dsp, TBufferList& list) {
    // Chunks of at most maxChunk_ input frames keep every buffer in bounds.
    for (long at = 0; at < list.frameCount;) {
        const long frames = std::min(maxChunk_, list.frameCount - at);
        const float* in[2] = {};
        float* out[2] = {};
        for (long c = 0; c < channels_; ++c) {
            in[c] = list.inputs && list.inputs[c] ? list.inputs[c] + at : nullptr;
            out[c] = list.outputs[c] + at;
        }
        RunWholeSteps(dsp, in, frames);
        Emit(out, frames);
        at += frames;
    }
}

void CWholeStepFeeder::RunWholeSteps(CDSPObject& dsp, const float* const* in, long frames) {
    const long total = held_ + frames;
    const long whole = total / step_ * step_;
    for (long c = 0; c < channels_; ++c) {
        float* work = work_[c].get();
        if (in[c]) std::memcpy(work + held_, in[c], sizeof(float) * static_cast<size_t>(frames));
        else std::fill_n(work + held_, frames, 0.0f);
    }
    if (whole > 0) {
        float* ins[2] = {work_[0].get(), channels_ > 1 ? work_[1].get() : nullptr};
        float* outs[2] = {played_[0].get() + ready_, channels_ > 1 ? played_[1].get() + ready_ : nullptr};
        TBufferList block{0, static_cast<int32_t>(whole), ins, outs};
        dsp.ProcessBlock(block);
        ready_ += whole;
    }
    // The unfinished step moves to the front for the next block.
    held_ = total - whole;
    for (long c = 0; c < channels_; ++c)
        std::memmove(work_[c].get(), work_[c].get() + whole, sizeof(float) * static_cast<size_t>(held_));
}

void CWholeStepFeeder::Emit(float* const* out, long frames) {
    for (long c = 0; c < channels_; ++c) {
        float* played = played_[c].get();
        std::memcpy(out[c], played, sizeof(float) * static_cast<size_t>(frames));
        std::memmove(played, played + frames, sizeof(float) * static_cast<size_t>(ready_ - frames));
    }
    ready_ -= frames;
}

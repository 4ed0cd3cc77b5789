#include "plugins/reverb/convolution/matrix_mixer.h"

#include <algorithm>
#include <new>

#include "dsp/float_vec.h"
#include "plugin-framework/proc_data.h"
#include "toolkit/foundation/exceptions.h"

namespace {

template <typename T>
std::unique_ptr<T[]> Zeroed(unsigned long count) {
    return std::unique_ptr<T[]>(GCheckAlloc(new (std::nothrow) T[std::max(1UL, count)]()));
}

}  // namespace

CMatrixMixer::CMatrixMixer(CProcData* context, unsigned long inputs, unsigned long outputs, bool accumulate, bool* ok)
    : CDSPModule(context), inputs_(inputs), outputs_(outputs), accumulate_(accumulate), maxBlock_(context->GetMaxBlock()) {
    if (ok) *ok = false;
    inputBuffers_ = Zeroed<float*>(inputs);
    outputBuffers_ = Zeroed<float*>(outputs);
    work_ = Zeroed<float>(outputs * static_cast<unsigned long>(maxBlock_));
    ramp_ = Zeroed<float>(static_cast<unsigned long>(maxBlock_));
    target_ = Zeroed<float>(inputs * outputs);
    current_ = Zeroed<float>(inputs * outputs);
    if (ok) *ok = true;
}

CMatrixMixer::~CMatrixMixer() = default;

float* CMatrixMixer::SetInput(long input, float* buffer) {
    if (input < 0 || static_cast<unsigned long>(input) >= inputs_) return buffer;
    return inputBuffers_[input] = buffer;
}

float* CMatrixMixer::SetOutput(long output, float* buffer) {
    if (output < 0 || static_cast<unsigned long>(output) >= outputs_) return buffer;
    return outputBuffers_[output] = buffer;
}

void CMatrixMixer::SetInputs(float* const* buffers) {
    for (unsigned long i = 0; i < inputs_; ++i) inputBuffers_[i] = buffers[i];
}

void CMatrixMixer::SetOutputs(float* const* buffers) {
    for (unsigned long j = 0; j < outputs_; ++j) outputBuffers_[j] = buffers[j];
}

void CMatrixMixer::SetGain(float gain, long input, long output) {
    if (input < 0 || output < 0 || static_cast<unsigned long>(input) >= inputs_ ||
        static_cast<unsigned long>(output) >= outputs_)
        return;
    target_[Pair(input, output)] = gain;
}

void CMatrixMixer::CommitGains() { std::copy_n(target_.get(), inputs_ * outputs_, current_.get()); }

void CMatrixMixer::Process() {
    const long frames = std::clamp(context_->GetBlockLength(), 0L, maxBlock_);
    for (unsigned long j = 0; j < outputs_; ++j) {
        float* work = work_.get() + j * maxBlock_;
        if (accumulate_ && outputBuffers_[j]) std::copy_n(outputBuffers_[j], frames, work);
        else if (!accumulate_) std::fill_n(work, frames, 0.0f);
    }
    for (unsigned long i = 0; i < inputs_; ++i) {
        if (!inputBuffers_[i]) continue;
        for (unsigned long j = 0; j < outputs_; ++j) MixPair(static_cast<long>(i), static_cast<long>(j), frames);
    }
    for (unsigned long j = 0; j < outputs_; ++j)
        if (outputBuffers_[j]) std::copy_n(work_.get() + j * maxBlock_, frames, outputBuffers_[j]);
}

void CMatrixMixer::MixPair(long input, long output, long frames) {
    const float target = target_[Pair(input, output)];
    if (target == 0.0f || !outputBuffers_[output]) return;
    const float* in = inputBuffers_[input];
    float* work = work_.get() + output * maxBlock_;
    float& current = current_[Pair(input, output)];
    if (target == current) {
        for (long k = 0; k < frames; ++k) work[k] += target * in[k];
        return;
    }
    if (current != rampStart_ || target != rampEnd_ || frames != rampLength_) {
        rampStart_ = current;
        rampEnd_ = target;
        rampLength_ = frames;
        CFloatVec::Ramp(current, target, ramp_.get(), static_cast<unsigned long>(frames));
        ++rampFills_;
    }
    for (long k = 0; k < frames; ++k) work[k] += ramp_[k] * in[k];
    current = target;
}

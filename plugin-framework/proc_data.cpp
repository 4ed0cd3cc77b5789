#include "plugin-framework/proc_data.h"

CProcData::CProcData(long maxBlock) : maxBlock_(maxBlock) {}

void CProcData::SetSampleRate(float rateHz) {
    sampleRate_ = rateHz;
    sampleRateReciprocal_ = rateHz != 0.0f ? 1.0f / rateHz : 0.0f;
}

void CProcData::SetControlBlock(long frames) {
    // A control block of 0 frames would divide by zero in every module.
    if (frames < 1) frames = 1;
    controlBlock_ = frames;
    controlBlockReciprocal_ = 1.0f / static_cast<float>(frames);
}

void CProcData::SetControlInterval(float seconds) {
    const double wanted = static_cast<double>(seconds) * sampleRate_;
    // Negative or absurd intervals fall back to one frame per step.
    const long n = (wanted > 0.0 && wanted < 1073741824.0) ? static_cast<long>(wanted) : 0;
    long p = 1;
    while (p < n) p <<= 1;
    SetControlBlock((p == n || p < 2) ? p : p / 2);
}

void CProcData::BeginBlock(long frames, long position) {
    blockLength_ = frames;
    blockPosition_ = position;
    framesProcessed_ += frames;
    ++blocksProcessed_;
}

long CProcData::GetControlSteps(long frames) const {
    return frames <= 0 ? 0 : (frames + controlBlock_ - 1) / controlBlock_;
}

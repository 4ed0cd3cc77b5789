#include "dsp/frac_delay.h"

#include <cmath>
#include <cstring>
#include <new>

#include "toolkit/foundation/exceptions.h"

std::atomic<long> CFracDelay::liveInstances_{0};

namespace {
int32_t RingCapacity(long maxDelay) {
    int32_t capacity = 1;
    while (capacity < maxDelay) capacity <<= 1;
    return capacity;
}
}  // namespace

CFracDelay::CFracDelay(long maxDelay)
    : capacity_(RingCapacity(maxDelay)),
      maxDelay_(static_cast<float>(capacity_ - 1)),
      fullMask_(capacity_ - 1),
      mask_(capacity_ - 1),
      ring_(GCheckAlloc(new (std::nothrow) float[capacity_]())) {
    ++liveInstances_;
    SetDelay(static_cast<float>(maxDelay - 1), 0);
}

CFracDelay::~CFracDelay() { --liveInstances_; }

void CFracDelay::Clear() {
    std::memset(ring_.get(), 0, sizeof(float) * static_cast<size_t>(capacity_));
    writeIndex_ = 0;
    curState_ = newState_ = 0.0f;
    // A glide under way ends at its target: the emptied line starts at the
    // delay it was heading for.
    if (inTransition_) {
        curInt_ = newInt_;
        curDelay_ = newDelay_;
        curFrac_ = newFrac_;
        curCoef_ = newCoef_;
    }
    inTransition_ = tapCrossfade_ = false;
}

void CFracDelay::SetDelay(float delay, long transition) {
    if (delay > maxDelay_) delay = maxDelay_;
    newDelay_ = delay;
    newInt_ = static_cast<int32_t>(delay);
    newFrac_ = delay - static_cast<float>(newInt_);
    // Keep the fraction in [0.1, 1.1) so the coefficient stays away from -1.
    if (newFrac_ < 0.1f) {
        newInt_ -= 1;
        newFrac_ += 1.0f;
    }
    newCoef_ = (1.0f - newFrac_) / (1.0f + newFrac_);

    if (transition <= 0) {
        inTransition_ = tapCrossfade_ = false;
        curInt_ = newInt_;
        curDelay_ = newDelay_;
        curFrac_ = newFrac_;
        if (newCoef_ != curCoef_) {
            // Continue from the filter's steady state for the sample at the new tap.
            const float c = newCoef_;
            curCoef_ = c;
            curState_ = (1.0f - c) * Tap(curInt_) / (1.0f - c * c);
        }
        return;
    }
    inTransition_ = true;
    tapCrossfade_ = newInt_ != curInt_;
    tapPos_ = 0.0f;
    tapCount_ = static_cast<int32_t>(0.8 * static_cast<double>(transition));
    tapStep_ = tapCount_ > 0 ? 1.0f / static_cast<float>(tapCount_) : 1.0f;
    outPos_ = 0.0f;
    outWait_ = static_cast<int32_t>(0.5 * static_cast<double>(transition));
    outCount_ = static_cast<int32_t>(transition) - outWait_;
    outStep_ = 1.0f / static_cast<float>(outCount_);
    newState_ = curState_;
}

float CFracDelay::GetSample() {
    if (!inTransition_) return AllPass(Tap(curInt_), curCoef_, curState_);

    float x;
    if (tapCrossfade_ && tapCount_ > 0) {
        x = (1.0f - tapPos_) * Tap(curInt_) + tapPos_ * Tap(newInt_);
        tapPos_ += tapStep_;
        --tapCount_;
    } else {
        if (tapCrossfade_) {
            tapCrossfade_ = false;
            curInt_ = newInt_;
        }
        x = Tap(curInt_);
    }

    float m = outPos_;
    if (outWait_ > 0) {
        --outWait_;
    } else if (outCount_ > 0) {
        outPos_ += outStep_;
        --outCount_;
        m = outPos_;
    }
    if (outWait_ <= 0 && outCount_ <= 0) {
        inTransition_ = false;
        curCoef_ = newCoef_;
        curDelay_ = newDelay_;
        curFrac_ = newFrac_;
    }
    const float yNew = AllPass(x, newCoef_, newState_);
    const float yCur = AllPass(x, curCoef_, curState_);
    if (!inTransition_) {
        // The new all-pass carries on from here.
        curState_ = newState_;
        if (tapCrossfade_) {
            tapCrossfade_ = false;
            curInt_ = newInt_;
        }
    }
    return (1.0f - m) * yCur + m * yNew;
}

float CFracDelay::Tick(float in) {
    const float out = GetSample();
    ring_[writeIndex_] = in;
    writeIndex_ = (writeIndex_ - 1) & mask_;
    return out;
}

float CFracDelay::Push(float in) {
    ring_[writeIndex_] = in;
    writeIndex_ = (writeIndex_ - 1) & mask_;
    return GetSample();
}

void CFracDelay::SetActiveLength(long n) {
    if (n >= capacity_) {
        mask_ = fullMask_;
        return;
    }
    mask_ = RingCapacity(n) - 1;
    if (writeIndex_ > mask_) Clear();
}

void CFracDelay::PrimeState(float x) {
    const float c = curCoef_;
    curState_ = newState_ = x * (1.0f - c) / (1.0f - c * c);
    inTransition_ = tapCrossfade_ = false;
}

void CFracDelay::AddBlock(const float* block, long n) {
    if (!block) return;
    for (long i = 0; i < n; ++i) {
        const int32_t at = static_cast<int32_t>(i);
        ring_[(writeIndex_ + 1 + at) & mask_] += block[i];
        ring_[(writeIndex_ + 1 + curInt_ - at) & mask_] -= block[i];
    }
}

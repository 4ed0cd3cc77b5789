#include "toolkit/views/core/idler_helper.h"

#include <algorithm>

#include "toolkit/foundation/clock.h"

GIdlerHelper::GIdlerHelper() : GIdlerMixin(false) {}

long GIdlerHelper::Now() {
    GTimer* clock = GTimer::Get();
    return clock ? static_cast<long>(clock->GetElapsedMilliseconds()) : 0;
}

void GIdlerHelper::ResetTiming() {
    elapsed_ = duration_ = start_ = end_ = steps_ = 0;
    progress_ = 0.0f;
}

// A transition of no length is complete as soon as it is measured, rather
// than dividing by zero.
void GIdlerHelper::MeasureProgress(long now) {
    elapsed_ = now - start_;
    if (duration_ <= 0) {
        progress_ = 1.0f;
        return;
    }
    const float share = static_cast<float>(elapsed_) / static_cast<float>(duration_);
    progress_ = std::clamp(share, 0.0f, 1.0f);
}

void GIdlerHelper::Start(long durationMs, long value) {
    if (IsRunning()) return;
    duration_ = durationMs;
    start_ = Now();
    end_ = start_ + duration_;
    steps_ = 0;
    progress_ = 0.0f;
    elapsed_ = 0;
    value_ = value;
    if (!OnBegin()) return;
    // The begin hook may have taken time (a snapshot, say): the transition
    // counts from when it really begins.
    start_ = Now();
    end_ = start_ + duration_;
    Enable();
    if (!animated_) Finish();
}

void GIdlerHelper::Idle() {
    const long now = Now();
    MeasureProgress(now);
    if (end_ < now)
        Finish();
    else
        Step();
}

// Finishing a transition that does not run does nothing: an owner that
// stops what may be running must not get a stray step and end.
void GIdlerHelper::Finish() {
    if (!IsRunning()) return;
    if (end_ < Now()) {
        progress_ = 1.0f;
        Step();
    }
    Disable();
    ResetTiming();
    OnEnd();
}

void GIdlerHelper::Step() {
    ++steps_;
    OnStep();
}

void GIdlerHelper::Extend(long deltaMs) {
    duration_ += deltaMs;
    end_ = start_ + duration_;
}

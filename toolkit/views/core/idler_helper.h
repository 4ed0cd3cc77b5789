#pragma once
// A short timed transition driven by the toolkit pulse: a widget that
// animates a change (a display blinking, a cover sliding, a disc turning)
// starts one with a duration and gets one step per pulse with the progress
// from 0 to 1, then the end. A transition that runs to its end always makes
// its last step at exactly 1; one finished early (by its owner, or at once
// when animation is off) skips that step. Main thread only.

#include <cstdint>

#include "toolkit/foundation/timers.h"

class GIdlerHelper : public GIdlerMixin {
public:
    GIdlerHelper();
    ~GIdlerHelper() override = default;

    // Ignored while a transition runs. The begin hook may refuse it.
    virtual void Start(long durationMs, long value);
    // Ends the transition: a last step at 1 when its end has passed, then
    // the end hook. The value word stays; the timing returns to 0. Nothing
    // when no transition runs.
    virtual void Finish();

    // Whether a transition runs now.
    bool IsRunning() const { return IsEnabled(); }
    long GetValue() const { return value_; }
    void SetValue(long value) { value_ = value; }
    float GetProgress() const { return progress_; }
    long GetElapsed() const { return elapsed_; }
    long GetDuration() const { return duration_; }
    long GetSteps() const { return steps_; }
    // Lengthens (or shortens) the running transition; the progress is
    // measured against the new length from the next pulse on.
    void Extend(long deltaMs);
    bool IsAnimated() const { return animated_; }
    // Off: a start finishes at once, for a user who wants no animation.
    void SetAnimated(bool animated) { animated_ = animated; }

protected:
    // The owner's step; reads GetProgress.
    virtual void OnStep() = 0;
    virtual bool OnBegin() { return true; }
    virtual void OnEnd() {}

    // The pulse: a step while the end lies ahead, the finish once it passed.
    virtual void Idle();
    virtual void Step();

private:
    void OnIdle(const GPulseRecord&) final { Idle(); }
    static long Now();
    void ResetTiming();
    void MeasureProgress(long now);

    long elapsed_ = 0;
    long duration_ = 0;
    long start_ = 0;
    long end_ = 0;
    long steps_ = 0;
    float progress_ = 0.0f;
    long value_ = 0;
    bool animated_ = true;
};

#pragma once
// The one-shot timer an object re-renders its overview thumbnail with: it
// fires once, 250 ms after the last start, so a thumbnail follows an edit a
// quarter of a second after it ends instead of after every drag step.
// Restarting while it runs starts the interval again.

#include "toolkit/foundation/timers.h"

class ZUZTimerOverview : public GTimerMixin {
public:
    static constexpr int32_t kIntervalMs = 250;

    ZUZTimerOverview() : GTimerMixin(kIntervalMs, false) {}

    // Stops first, so the callback may start the timer again.
    void OnTimer() override {
        Stop();
        OnTimerOverview();
    }

    virtual bool OnTimerOverview() = 0;
};

#pragma once
// One level of a level meter: its value and second value, the hold that the
// bar shows and the second hold that the marker shows, and the timer that
// lets both holds fall. 0 <= level <= hold <= 1 and 0 <= level 2 <= hold 2
// <= 1 hold after every operation.
//
// Each hold is following (equal to its value), holding (above it, for the
// hold time after a new peak) or falling (by the elapsed time times its fall
// rate on every tick until it meets its value). The level measures real
// elapsed time itself from the toolkit's millisecond clock, which is 32 bits
// wide: when the clock's signed reading wraps to negative values, the next
// interval is measured from the lowest reading instead of becoming huge and
// negative. Main thread only; the pulse fires the timer.

#include <algorithm>
#include <cstdint>

#include "toolkit/editors/meters/level_meter.h"
#include "toolkit/foundation/timers.h"

class GLevelMeter::GLevel : public GTimerMixin {
public:
    static constexpr int32_t kIntervalMs = 30;

    // Colours by index: bar below and beyond the threshold, marker below
    // and beyond it.
    enum GColourIndex : int { kBarColour = 0, kBarColour2 = 1, kMarkerColour = 2, kMarkerColour2 = 3 };

    GLevel(GLevelMeter* meter, bool showHold, bool showHold2, bool holdsActive);
    ~GLevel() override = default;

    // ---- Values, all normalised ----
    float GetLevel() const { return level_; }
    float GetLevel2() const { return level2_; }
    float GetHold() const { return hold_; }
    float GetHold2() const { return hold2_; }

    // A new peak restarts the hold time; with the hold inactive the hold
    // follows the level. With show hold 2 on, level 2 follows the level.
    bool SetLevel(float x, bool redraw, bool sync);
    // Hold 2 rises with level 2; it falls only while hold 2 is active.
    // These four run for every level at every tick: inline.
    bool SetLevel2(float x, bool redraw) {
        level2_ = GLevelMeter::Clamp01(x);
        if (x >= hold2_) {
            SetHold2(x);
            if (hold2Active) hold2Elapsed_ = 0;
        }
        if (redraw) RequestRedraw();
        return true;
    }
    // Never below the value, within [0, 1]; answers whether it changed.
    bool SetHold(float x) {
        const float held = GLevelMeter::Clamp01(std::max(x, level_));
        if (held == hold_) return false;
        hold_ = held;
        return true;
    }
    bool SetHold2(float x) {
        const float held = GLevelMeter::Clamp01(std::max(x, level2_));
        if (held == hold2_) return false;
        hold2_ = held;
        return true;
    }
    bool SyncHoldWithLevel(bool redraw, bool) { return showHold2 ? SetLevel2(level_, redraw) : false; }
    void RestartHolds();
    bool ClearLevel();
    // Level 2 and hold 2 restart from the hold, or from 0.
    bool ResetHold2();
    bool Reset();
    bool SetHoldActive(bool active);
    bool SetHold2Active(bool active);

    // Remembers the pulse's reading so that the tick measures its interval
    // on the clock that fired it.
    void Check(uint32_t now) override;
    void OnTimer() override;
    virtual void RequestRedraw();

    // ---- Settings; the meter's setters write them ----
    GRGB colours[4];
    uint8_t highlight = 0;
    float hold2Width = 1.0f;
    bool visible = true;
    bool showHold;
    bool showHold2;
    bool holdActive;
    bool hold2Active;
    bool hold2ResetsToHold = true;
    int32_t holdTime = 0;
    int32_t hold2Time = 0;
    // Normalised units per second.
    float holdFallRate = 0.0f;
    float hold2FallRate = 0.0f;

private:
    // One hold's fall over the interval since the last tick; answers
    // whether the hold moved.
    bool Fall(bool active, float value, float hold, int32_t& elapsed, int32_t time, float rate, int32_t interval,
              bool second);

    GLevelMeter* meter_;
    float level_ = 0.0f;
    float level2_ = 0.0f;
    float hold_ = 0.0f;
    float hold2_ = 0.0f;
    int32_t holdElapsed_ = 0;
    int32_t hold2Elapsed_ = 0;
    int32_t lastStamp_;
    uint32_t tickNow_;
};

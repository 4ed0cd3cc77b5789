#include "toolkit/editors/meters/level_meter_level.h"

#include <algorithm>
#include <limits>

namespace {

constexpr GRGB kDefaultBar(255, 40, 120, 210);
constexpr GRGB kDefaultBeyond(255, 200, 20, 0);

int32_t SaturatingAdd(int32_t a, int64_t b) {
    const int64_t sum = int64_t(a) + b;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

}  // namespace

GLevelMeter::GLevel::GLevel(GLevelMeter* meter, bool show, bool show2, bool holdsActive)
    : GTimerMixin(kIntervalMs, true),
      colours{kDefaultBar, kDefaultBeyond, kDefaultBar, kDefaultBeyond},
      showHold(show),
      showHold2(show2),
      holdActive(holdsActive && show),
      hold2Active(holdsActive && show2),
      meter_(meter),
      lastStamp_(static_cast<int32_t>(LastFired())),
      tickNow_(LastFired()) {}

bool GLevelMeter::GLevel::SetLevel(float x, bool redraw, bool sync) {
    level_ = GLevelMeter::Clamp01(x);
    if (!holdActive) {
        SetHold(x);
    } else if (x >= hold_) {
        SetHold(x);
        holdElapsed_ = 0;
    }
    SyncHoldWithLevel(false, sync);
    if (redraw) RequestRedraw();
    return true;
}

void GLevelMeter::GLevel::RestartHolds() {
    holdActive = hold2Active = true;
    holdElapsed_ = hold2Elapsed_ = 0;
}

bool GLevelMeter::GLevel::ClearLevel() {
    SetLevel(0, false, true);
    SetHold(0);
    return true;
}

bool GLevelMeter::GLevel::ResetHold2() {
    if (hold2ResetsToHold) {
        SetLevel2(hold_, false);
        SetHold2(level2_);
    } else {
        SetLevel2(0, false);
        SetHold2(0);
    }
    return true;
}

bool GLevelMeter::GLevel::Reset() {
    ClearLevel();
    ResetHold2();
    return true;
}

bool GLevelMeter::GLevel::SetHoldActive(bool active) {
    if (holdActive == active) return false;
    holdActive = active;
    return true;
}

bool GLevelMeter::GLevel::SetHold2Active(bool active) {
    if (hold2Active == active) return false;
    hold2Active = active;
    return true;
}

void GLevelMeter::GLevel::Check(uint32_t now) {
    tickNow_ = now;
    GTimerMixin::Check(now);
}

void GLevelMeter::GLevel::OnTimer() {
    const int32_t now = static_cast<int32_t>(tickNow_);
    // The signed reading has wrapped: count from its lowest value rather
    // than across the wrap.
    if (now < 0 && lastStamp_ > 0) lastStamp_ = std::numeric_limits<int32_t>::min();
    const int64_t span = int64_t(now) - int64_t(lastStamp_);
    lastStamp_ = now;
    // A clock that went back (a different clock followed) lets nothing fall.
    const int32_t interval = static_cast<int32_t>(std::clamp<int64_t>(span, 0, std::numeric_limits<int32_t>::max()));
    const bool moved = Fall(holdActive, level_, hold_, holdElapsed_, holdTime, holdFallRate, interval, false);
    const bool moved2 = Fall(hold2Active, level2_, hold2_, hold2Elapsed_, hold2Time, hold2FallRate, interval, true);
    if (moved || moved2) RequestRedraw();
}

bool GLevelMeter::GLevel::Fall(bool active, float value, float hold, int32_t& elapsed, int32_t time, float rate,
                               int32_t interval, bool second) {
    if (!active || hold <= value) return false;
    elapsed = SaturatingAdd(elapsed, interval);
    if (elapsed < time) return false;
    const float lowered = hold - float(interval) / 1000.0f * rate;
    return second ? SetHold2(lowered) : SetHold(lowered);
}

void GLevelMeter::GLevel::RequestRedraw() {
    if (meter_) meter_->RedrawLevels();
}

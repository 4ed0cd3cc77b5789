#pragma once

// Timers on a run loop. One interface, two drivers: ManualRunLoop, whose
// clock only moves when advance() is called (tests), and the application's
// event loop. Timers are added, cancelled and fired on the loop's thread.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace platform::foundation {

using TimerId = std::uint64_t;
inline constexpr TimerId kNoTimer = 0;

class RunLoop {
 public:
  using Callback = std::function<void()>;

  virtual ~RunLoop() = default;

  // Fires `callback` once, `delay` from now (a negative delay counts as 0).
  TimerId scheduleOnce(std::chrono::milliseconds delay, Callback callback) {
    return addTimer(delay, std::chrono::milliseconds::zero(), std::move(callback));
  }
  // Fires `callback` every `interval`, the first time one interval from now.
  // An interval that is not positive schedules nothing and answers kNoTimer.
  TimerId scheduleRepeating(std::chrono::milliseconds interval, Callback callback) {
    if (interval <= std::chrono::milliseconds::zero()) return kNoTimer;
    return addTimer(interval, interval, std::move(callback));
  }

  // `repeatInterval` zero: a one-shot timer. Answers kNoTimer when nothing
  // was scheduled.
  virtual TimerId addTimer(std::chrono::milliseconds delay, std::chrono::milliseconds repeatInterval,
                           Callback callback) = 0;
  // Cancels a timer; a cancelled or finished timer is never fired again.
  // Cancelling an unknown timer does nothing. A timer may cancel itself.
  virtual void cancelTimer(TimerId timer) = 0;
  virtual bool isScheduled(TimerId timer) const = 0;

  // The loop's clock, counted from an arbitrary start.
  virtual std::chrono::milliseconds now() const = 0;
};

// A run loop whose time stands still until a test advances it.
class ManualRunLoop final : public RunLoop {
 public:
  ManualRunLoop();
  ~ManualRunLoop() override;

  TimerId addTimer(std::chrono::milliseconds delay, std::chrono::milliseconds repeatInterval,
                   Callback callback) override;
  void cancelTimer(TimerId timer) override;
  bool isScheduled(TimerId timer) const override;
  std::chrono::milliseconds now() const override;

  // Moves the clock forward by `duration`, firing every timer that falls due
  // on the way in the order of the times they are due (timers due at the same
  // time in the order they were created); the clock reads each timer's due
  // time while it fires. Timers scheduled by a callback fire in the same call
  // when they fall due within it. Answers how many callbacks ran.
  std::size_t advance(std::chrono::milliseconds duration);

  // Fires what is due now without moving the clock.
  std::size_t runDueTimers() { return advance(std::chrono::milliseconds::zero()); }

  std::size_t scheduledTimerCount() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The loop of the main thread. Until the application installs its event
// loop, this is a ManualRunLoop that nothing advances.
RunLoop& mainRunLoop();
// Installs `loop` as the main loop (null restores the built-in manual loop).
// The caller keeps ownership and keeps it alive while it is installed.
void setMainRunLoop(RunLoop* loop);

}  // namespace platform::foundation

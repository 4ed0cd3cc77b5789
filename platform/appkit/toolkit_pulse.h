#pragma once
// The one pulse of every hosted toolkit editor. Thirty times a second it
// runs the toolkit's own step once (its timers and idlers), then the pulse
// of each open editor in the order they opened. One source for all
// editors: the toolkit's timers see one pulse however many editors are
// open. It runs on a run loop, the main one unless a test lends its own,
// and only while an editor is open. Main thread only; no Qt here.

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/foundation/run_loop.h"

namespace platform::appkit {

// An open editor as the pulse sees it.
class ToolkitPulseTarget {
 public:
  virtual ~ToolkitPulseTarget() = default;
  virtual void pulse() = 0;
};

class ToolkitPulse {
 public:
  static constexpr int kPulsesPerSecond = 30;

  static ToolkitPulse& shared();

  // The loop the pulse and the host views' timers run on; null gives the
  // main run loop back. A running pulse moves to the new loop.
  void setRunLoop(foundation::RunLoop* loop);
  foundation::RunLoop& runLoop() const;
  // Runs first on every pulse, once for all editors; empty: nothing.
  void setToolkitStep(std::function<void()> step);

  // An editor opens or closes; the pulse starts with the first and stops
  // after the last. Adding twice or removing an unknown target does
  // nothing. A target may go away during a pulse.
  void add(ToolkitPulseTarget* target);
  void remove(ToolkitPulseTarget* target);

  bool isRunning() const { return timer_ != foundation::kNoTimer; }
  std::size_t targetCount() const { return targets_.size(); }
  // Pulses since the process started.
  uint64_t pulseCount() const { return pulses_; }

  // The time of pulse n after a start at 0: n thirtieths of a second,
  // rounded to the millisecond, so thirty pulses take exactly a second.
  static std::chrono::milliseconds offsetOfPulse(uint64_t n);

 private:
  ToolkitPulse() = default;
  void start();
  void stop();
  void scheduleNext();
  void fire();

  foundation::RunLoop* loop_ = nullptr;
  foundation::RunLoop* scheduledOn_ = nullptr;
  std::function<void()> toolkitStep_;
  std::vector<ToolkitPulseTarget*> targets_;
  foundation::TimerId timer_ = foundation::kNoTimer;
  std::chrono::milliseconds startedAt_{0};
  uint64_t pulsesSinceStart_ = 0;
  uint64_t pulses_ = 0;
};

}  // namespace platform::appkit

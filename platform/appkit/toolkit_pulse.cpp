#include "platform/appkit/toolkit_pulse.h"

#include <algorithm>

namespace platform::appkit {

using std::chrono::milliseconds;

ToolkitPulse& ToolkitPulse::shared() {
  static ToolkitPulse pulse;
  return pulse;
}

milliseconds ToolkitPulse::offsetOfPulse(uint64_t n) {
  // Rounded, not truncated: pulse 2 at 67 ms, as close to 66.7 as a
  // millisecond clock gets.
  return milliseconds((n * 1000u + kPulsesPerSecond / 2) / kPulsesPerSecond);
}

void ToolkitPulse::setRunLoop(foundation::RunLoop* loop) {
  const bool running = isRunning();
  if (running) stop();
  loop_ = loop;
  if (running) start();
}

foundation::RunLoop& ToolkitPulse::runLoop() const { return loop_ ? *loop_ : foundation::mainRunLoop(); }

void ToolkitPulse::setToolkitStep(std::function<void()> step) { toolkitStep_ = std::move(step); }

void ToolkitPulse::add(ToolkitPulseTarget* target) {
  if (!target || std::find(targets_.begin(), targets_.end(), target) != targets_.end()) return;
  targets_.push_back(target);
  if (!isRunning()) start();
}

void ToolkitPulse::remove(ToolkitPulseTarget* target) {
  const auto found = std::find(targets_.begin(), targets_.end(), target);
  if (found == targets_.end()) return;
  targets_.erase(found);
  if (targets_.empty()) stop();
}

void ToolkitPulse::start() {
  startedAt_ = runLoop().now();
  pulsesSinceStart_ = 0;
  scheduleNext();
}

void ToolkitPulse::stop() {
  // A loop swapped out since the timer was set may be gone: its timer is
  // only forgotten then.
  if (timer_ != foundation::kNoTimer && scheduledOn_ == &runLoop()) scheduledOn_->cancelTimer(timer_);
  timer_ = foundation::kNoTimer;
  scheduledOn_ = nullptr;
}

// One-shot timers at exact thirtieths of a second from the start: a
// repeating 33 ms timer would drift to 30.3 pulses a second.
void ToolkitPulse::scheduleNext() {
  foundation::RunLoop& loop = runLoop();
  milliseconds due = startedAt_ + offsetOfPulse(pulsesSinceStart_ + 1);
  if (due < loop.now()) {
    // After a stall the pulse starts afresh rather than firing the missed
    // pulses in a burst.
    startedAt_ = loop.now();
    pulsesSinceStart_ = 0;
    due = startedAt_ + offsetOfPulse(1);
  }
  scheduledOn_ = &loop;
  timer_ = loop.scheduleOnce(due - loop.now(), [this] { fire(); });
}

void ToolkitPulse::fire() {
  timer_ = foundation::kNoTimer;
  ++pulsesSinceStart_;
  ++pulses_;
  if (toolkitStep_) {
    const std::function<void()> step = toolkitStep_;
    step();
  }
  // A target may close its editor (or another's) while it pulses.
  const std::vector<ToolkitPulseTarget*> open = targets_;
  for (ToolkitPulseTarget* target : open) {
    if (std::find(targets_.begin(), targets_.end(), target) != targets_.end()) target->pulse();
  }
  if (!targets_.empty() && !isRunning()) scheduleNext();
}

}  // namespace platform::appkit

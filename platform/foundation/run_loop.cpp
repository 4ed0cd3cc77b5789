#include "platform/foundation/run_loop.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <utility>

namespace platform::foundation {

using std::chrono::milliseconds;

namespace {

// Due time, then the timer's id (the order timers were created in): the
// order timers fire in.
using QueueKey = std::pair<milliseconds, TimerId>;

struct Timer {
  QueueKey key;
  milliseconds interval;  // zero: one-shot
  // Shared so that a callback that cancels its own timer stays alive.
  std::shared_ptr<RunLoop::Callback> callback;
};

milliseconds laterBy(milliseconds now, milliseconds delay) {
  delay = std::max(delay, milliseconds::zero());
  return delay > milliseconds::max() - now ? milliseconds::max() : now + delay;
}

}  // namespace

struct ManualRunLoop::State {
  milliseconds now{0};
  TimerId nextId = 1;
  std::map<TimerId, Timer> timers;
  std::map<QueueKey, TimerId> queue;

  void enqueue(TimerId id, Timer& timer, milliseconds due) {
    timer.key = {due, id};
    queue.emplace(timer.key, id);
  }
};

ManualRunLoop::ManualRunLoop() : state_(std::make_unique<State>()) {}
ManualRunLoop::~ManualRunLoop() = default;

TimerId ManualRunLoop::addTimer(milliseconds delay, milliseconds repeatInterval, Callback callback) {
  if (!callback || repeatInterval < milliseconds::zero()) return kNoTimer;
  const TimerId id = state_->nextId++;
  Timer& timer = state_->timers[id];
  timer.interval = repeatInterval;
  timer.callback = std::make_shared<Callback>(std::move(callback));
  state_->enqueue(id, timer, laterBy(state_->now, delay));
  return id;
}

void ManualRunLoop::cancelTimer(TimerId id) {
  const auto found = state_->timers.find(id);
  if (found == state_->timers.end()) return;
  state_->queue.erase(found->second.key);
  state_->timers.erase(found);
}

bool ManualRunLoop::isScheduled(TimerId id) const { return state_->timers.contains(id); }

milliseconds ManualRunLoop::now() const { return state_->now; }

std::size_t ManualRunLoop::scheduledTimerCount() const { return state_->timers.size(); }

std::size_t ManualRunLoop::advance(milliseconds duration) {
  const milliseconds target = laterBy(state_->now, duration);
  std::size_t fired = 0;
  while (!state_->queue.empty() && state_->queue.begin()->first.first <= target) {
    const auto [key, id] = *state_->queue.begin();
    state_->queue.erase(state_->queue.begin());
    Timer& timer = state_->timers.at(id);
    state_->now = key.first;
    const std::shared_ptr<Callback> callback = timer.callback;
    if (timer.interval > milliseconds::zero())
      state_->enqueue(id, timer, laterBy(key.first, timer.interval));
    else
      state_->timers.erase(id);
    (*callback)();
    ++fired;
  }
  state_->now = target;
  return fired;
}

namespace {

std::atomic<RunLoop*> installedMainLoop{nullptr};

RunLoop& builtInMainLoop() {
  static ManualRunLoop loop;
  return loop;
}

}  // namespace

RunLoop& mainRunLoop() {
  RunLoop* installed = installedMainLoop.load();
  return installed ? *installed : builtInMainLoop();
}

void setMainRunLoop(RunLoop* loop) { installedMainLoop.store(loop); }

}  // namespace platform::foundation

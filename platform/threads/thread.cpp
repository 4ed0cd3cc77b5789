#include "platform/threads/thread.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <future>
#include <thread>

namespace platform::threads {
namespace {

// Asks for FIFO real-time scheduling of the calling thread. The system may
// refuse (no privilege, a zero real-time limit, a container); the thread then
// keeps the normal policy it started with.
Priority requestPriority(Priority wanted, int realTimeLevel) {
  if (wanted != Priority::realTime) return Priority::normal;
  const int lowest = sched_get_priority_min(SCHED_FIFO);
  const int highest = sched_get_priority_max(SCHED_FIFO);
  if (lowest < 0 || highest < 0) return Priority::normal;
  sched_param parameter{};
  parameter.sched_priority = std::clamp(realTimeLevel, lowest, highest);
  return pthread_setschedparam(pthread_self(), SCHED_FIFO, &parameter) == 0 ? Priority::realTime
                                                                             : Priority::normal;
}

}  // namespace

struct Thread::State {
  std::thread thread;
  std::atomic<bool> stopFlag{false};
  std::atomic<bool> running{false};
  std::atomic<Priority> granted{Priority::normal};
};

Thread::Thread() : state_(std::make_unique<State>()) {}

Thread::~Thread() { stop(); }

bool Thread::start(Body body, Priority priority, int realTimeLevel) {
  if (!body) return false;
  // A body that has returned by itself leaves a thread to reap first.
  if (state_->thread.joinable() && !isRunning()) state_->thread.join();
  if (state_->thread.joinable()) return false;
  state_->stopFlag.store(false, std::memory_order_release);
  state_->granted.store(Priority::normal);
  std::promise<Priority> settled;
  std::future<Priority> grantedPriority = settled.get_future();
  State* state = state_.get();
  state->running.store(true, std::memory_order_release);
  try {
    state->thread = std::thread(
        [state, priority, realTimeLevel, body = std::move(body),
         settled = std::move(settled)]() mutable {
          settled.set_value(requestPriority(priority, realTimeLevel));
          body(StopToken(state->stopFlag));
          state->running.store(false, std::memory_order_release);
        });
  } catch (const std::system_error&) {
    state->running.store(false, std::memory_order_release);
    return false;
  }
  state->granted.store(grantedPriority.get());
  return true;
}

void Thread::requestStop() { state_->stopFlag.store(true, std::memory_order_release); }

void Thread::join() {
  if (state_->thread.joinable() && state_->thread.get_id() != std::this_thread::get_id())
    state_->thread.join();
}

void Thread::stop() {
  requestStop();
  join();
}

bool Thread::isRunning() const { return state_->running.load(std::memory_order_acquire); }

Priority Thread::grantedPriority() const { return state_->granted.load(); }

}  // namespace platform::threads

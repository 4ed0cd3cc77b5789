#pragma once

#include <atomic>
#include <functional>
#include <memory>

namespace platform::threads {

enum class Priority {
  normal,
  // First-in-first-out real-time scheduling; granted only where the system
  // permits it, else the thread runs at normal priority.
  realTime,
};

// The flag a thread's body polls to learn that it should return.
class StopToken {
 public:
  explicit StopToken(const std::atomic<bool>& flag) : flag_(&flag) {}
  bool stopRequested() const { return flag_->load(std::memory_order_acquire); }

 private:
  const std::atomic<bool>* flag_;
};

// A thread with a priority request. The body runs until it returns; it is
// asked to stop through a flag and then joined, never cancelled, so it always
// leaves its locks and resources in order. Destroying a running thread asks
// it to stop and joins it.
class Thread {
 public:
  using Body = std::function<void(StopToken)>;

  Thread();
  ~Thread();
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

  // Starts the body. realTimeLevel is the FIFO priority asked for with
  // Priority::realTime, clamped to the range the system offers. Returns once
  // the priority has been settled (see grantedPriority); false when the body
  // is empty, a body is still running, or no thread could be created.
  bool start(Body body, Priority priority = Priority::normal, int realTimeLevel = 70);

  // Asks the body to return; does not wait.
  void requestStop();
  // Waits for the body to return (no effect when not started).
  void join();
  // requestStop, then join.
  void stop();

  bool isRunning() const;
  // The priority the system granted: realTime only when it accepted the
  // request; normal after a quiet fallback.
  Priority grantedPriority() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace platform::threads

#include "engine/locks.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/engine_globals.h"

namespace {

struct TicketLock {
  std::mutex mutex;
  std::condition_variable served;
  int32_t next = 0;      // last ticket drawn
  int32_t released = 0;  // tickets whose holders have left
};

TicketLock& Tickets() {
  static TicketLock lock;
  return lock;
}

struct ReentrantEngineLock {
  std::recursive_mutex mutex;
};

ReentrantEngineLock& TheEngineLock() {
  static ReentrantEngineLock lock;
  return lock;
}

std::atomic<bool> g_renderGateBusy{false};

struct LookupFlag {
  std::mutex mutex;
  std::condition_variable cleared;
  bool set = false;
};

LookupFlag& Lookup() {
  static LookupFlag flag;
  return flag;
}

}  // namespace

void EngineTicketTake(int32_t* ticket) {
  TicketLock& t = Tickets();
  std::lock_guard<std::mutex> lock(t.mutex);
  *ticket = ++t.next;
}

void EngineTicketWait(int32_t ticket) {
  TicketLock& t = Tickets();
  std::unique_lock<std::mutex> lock(t.mutex);
  // Ticket k is served once the k - 1 tickets before it have left, so even
  // two takers that arrive together at start-up are served one at a time.
  t.served.wait(lock, [&] { return t.released >= ticket - 1; });
}

void EngineTicketRelease() {
  TicketLock& t = Tickets();
  {
    std::lock_guard<std::mutex> lock(t.mutex);
    ++t.released;
  }
  t.served.notify_all();
}

void EngineLock() { TheEngineLock().mutex.lock(); }
void EngineUnlock() { TheEngineLock().mutex.unlock(); }

bool RenderGateEnter() { return RenderGateEnter(2000); }

bool RenderGateEnter(int32_t timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (RenderGateTry()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

bool RenderGateTry() { return !g_renderGateBusy.exchange(true, std::memory_order_acquire); }

void RenderGateLeave() { g_renderGateBusy.store(false, std::memory_order_release); }

void LookupFlagTake() {
  LookupFlag& f = Lookup();
  std::unique_lock<std::mutex> lock(f.mutex);
  f.cleared.wait(lock, [&] { return !f.set; });
  f.set = true;
}

void LookupFlagClear() {
  LookupFlag& f = Lookup();
  {
    std::lock_guard<std::mutex> lock(f.mutex);
    f.set = false;
  }
  f.cleared.notify_one();
}

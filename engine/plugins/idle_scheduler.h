#pragma once
// Idle time for hosted plug-ins, off the render thread. Every 100 ms the
// scheduler serves its clients least recently served first, at most once
// each per 100 ms, spending about 10 ms a wake; a client that is busy
// processing is stamped as served without being called.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

class CIdleClient {
 public:
  virtual ~CIdleClient() = default;
  virtual void Idle() = 0;

 private:
  friend class CIdleScheduler;
  std::atomic<bool> enabled_{false};
  // Nobody is in the client's idle or processing path. Claimed with an
  // exchange, so that the render thread never takes a lock.
  std::atomic<bool> idleFree_{true};
  uint64_t lastIdle_ = 0;  // guarded by the scheduler's mutex
};

class CIdleScheduler {
 public:
  static constexpr uint64_t kWakeInterval = 100000;  // microseconds
  static constexpr uint64_t kWakeBudget = 9999;
  static constexpr uint64_t kPollInterval = 1000;

  struct Clock {
    virtual ~Clock() = default;
    virtual uint64_t NowMicros() = 0;
    virtual void SleepMicros(uint64_t micros) = 0;
  };

  explicit CIdleScheduler(Clock* clock) : clock_(clock) {}
  // The process-wide scheduler on the system clock; its thread starts with
  // the first client and runs for the life of the process.
  static CIdleScheduler& Global();

  void Add(CIdleClient* client);
  // Waits until neither the idle path nor processing uses the client, then
  // unlinks it.
  void Remove(CIdleClient* client);
  void Enable(CIdleClient* client, bool enabled);
  bool Contains(const CIdleClient* client);
  uint64_t LastIdle(const CIdleClient* client);

  // The render thread's side: waits (polling every millisecond) while the
  // idle path has the client, then holds it until Release.
  void ClaimForProcessing(CIdleClient* client);
  void Release(CIdleClient* client) { client->idleFree_.store(true, std::memory_order_release); }

  // One wake-up: sleeps 100 ms, then serves clients while the budget lasts.
  // Answers the number of Idle calls made.
  int Wake();
  // Starts the thread that wakes forever (once; later calls do nothing).
  void StartThread();

 private:
  CIdleClient* ChooseLeastRecent();

  Clock* clock_;
  std::mutex mutex_;
  std::vector<CIdleClient*> clients_;
  std::once_flag threadStarted_;
};

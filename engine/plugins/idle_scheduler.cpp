#include "engine/plugins/idle_scheduler.h"

#include <time.h>
#include <unistd.h>

#include <algorithm>

namespace {

struct SystemClock : CIdleScheduler::Clock {
  uint64_t NowMicros() override {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000000u + static_cast<uint64_t>(ts.tv_nsec) / 1000u;
  }
  void SleepMicros(uint64_t micros) override { usleep(static_cast<useconds_t>(micros)); }
};

}  // namespace

CIdleScheduler& CIdleScheduler::Global() {
  // Neither is ever destroyed: the detached thread may still be waking
  // while static objects are torn down at exit.
  static SystemClock* clock = new SystemClock;
  static CIdleScheduler* scheduler = new CIdleScheduler(clock);
  return *scheduler;
}

void CIdleScheduler::Add(CIdleClient* client) {
  client->lastIdle_ = 0;
  client->enabled_.store(false);
  client->idleFree_.store(true);
  std::lock_guard<std::mutex> lock(mutex_);
  clients_.push_back(client);
}

void CIdleScheduler::Remove(CIdleClient* client) {
  for (;;) {
    if (client->idleFree_.exchange(false, std::memory_order_acq_rel)) {
      std::lock_guard<std::mutex> lock(mutex_);
      client->enabled_.store(false);
      clients_.erase(std::remove(clients_.begin(), clients_.end(), client), clients_.end());
      return;
    }
    clock_->SleepMicros(kPollInterval);
  }
}

void CIdleScheduler::Enable(CIdleClient* client, bool enabled) {
  std::lock_guard<std::mutex> lock(mutex_);
  client->enabled_.store(enabled);
}

bool CIdleScheduler::Contains(const CIdleClient* client) {
  std::lock_guard<std::mutex> lock(mutex_);
  return std::find(clients_.begin(), clients_.end(), client) != clients_.end();
}

uint64_t CIdleScheduler::LastIdle(const CIdleClient* client) {
  std::lock_guard<std::mutex> lock(mutex_);
  return client->lastIdle_;
}

void CIdleScheduler::ClaimForProcessing(CIdleClient* client) {
  while (!client->idleFree_.exchange(false, std::memory_order_acq_rel)) clock_->SleepMicros(kPollInterval);
}

CIdleClient* CIdleScheduler::ChooseLeastRecent() {
  CIdleClient* chosen = nullptr;
  for (CIdleClient* c : clients_)
    if (!chosen || c->lastIdle_ < chosen->lastIdle_) chosen = c;
  return chosen;
}

int CIdleScheduler::Wake() {
  clock_->SleepMicros(kWakeInterval);
  const uint64_t wake = clock_->NowMicros();
  int calls = 0;
  for (;;) {
    CIdleClient* chosen = nullptr;
    bool enabled = false, claimed = false;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      chosen = ChooseLeastRecent();
      if (!chosen) return calls;
      if (chosen->lastIdle_ >= wake || wake - chosen->lastIdle_ < kWakeInterval) return calls;
      enabled = chosen->enabled_.load();
      claimed = chosen->idleFree_.exchange(false, std::memory_order_acq_rel);
    }
    if (enabled && claimed) {
      chosen->Idle();
      ++calls;
    }
    const uint64_t now = clock_->NowMicros();
    {
      std::lock_guard<std::mutex> lock(mutex_);
      chosen->lastIdle_ = now;
      // Only a claim of our own is given back: a client that processing
      // holds stays held.
      if (claimed) chosen->idleFree_.store(true, std::memory_order_release);
    }
    if (static_cast<uint32_t>(now - wake) > kWakeBudget) return calls;
  }
}

void CIdleScheduler::StartThread() {
  std::call_once(threadStarted_, [this] {
    std::thread([this] {
      for (;;) Wake();
    }).detach();
  });
}

#pragma once
// Load meter of the render cycle: the fraction of real time spent between
// Enter and Leave, measured over windows of at least half a second.

#include <cstdint>

#include "platform/threads/clock.h"

class CPercent {
 public:
  using Clock = void (*)(uint64_t* microseconds);
  using Difference = float (*)(uint64_t later, uint64_t earlier);

  explicit CPercent(Clock clock = nullptr, Difference difference = nullptr);

  void Enter();
  int Leave();     // answers the remaining nesting
  float Query();   // answers the load of the last completed window

 private:
  uint64_t Now() const;
  Clock clock_;
  Difference difference_;
  uint64_t windowStart_ = 0;
  uint64_t entryTime_ = 0;
  float busySeconds_ = 0.0f;
  int nesting_ = 0;
  float lastLoad_ = 0.0f;
};

// The microsecond clock; MacDeltaNuBus (platform/threads/clock.h) gives
// the difference of two readings in seconds.
void MicrosecondClock(uint64_t* microseconds);

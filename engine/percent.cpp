#include "engine/percent.h"

#include "platform/threads/clock.h"

void MicrosecondClock(uint64_t* microseconds) { MacTicksNuBus(*microseconds); }

CPercent::CPercent(Clock clock, Difference difference)
    : clock_(clock ? clock : &MicrosecondClock), difference_(difference ? difference : &MacDeltaNuBus) {
  windowStart_ = Now();
}

uint64_t CPercent::Now() const {
  uint64_t now = 0;
  clock_(&now);
  return now;
}

void CPercent::Enter() {
  if (nesting_++ == 0) entryTime_ = Now();
}

int CPercent::Leave() {
  if (nesting_ > 0 && --nesting_ == 0) busySeconds_ += difference_(Now(), entryTime_);
  return nesting_;
}

float CPercent::Query() {
  const uint64_t now = Now();
  const float elapsed = difference_(now, windowStart_);
  if (elapsed < 0.5f) return lastLoad_;
  if (nesting_ > 0) {
    busySeconds_ += difference_(now, entryTime_);
    entryTime_ = now;
  }
  lastLoad_ = busySeconds_ / elapsed;
  windowStart_ = now;
  busySeconds_ = 0.0f;
  return lastLoad_;
}

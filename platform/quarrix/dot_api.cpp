#include "platform/quarrix/dot_api.h"

#include <atomic>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace platform::quarrix {

namespace {

std::atomic<bool> plainPathForced{false};

bool ProcessorHasSse2() {
#if defined(__x86_64__) || defined(__i386__)
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return false;
  return (edx & bit_SSE2) != 0;
#else
  return false;
#endif
}

// The processor does not change while the program runs: ask once.
bool VectorUnitPresent() {
  static const bool present = ProcessorHasSse2();
  return present;
}

}  // namespace

int CDotAPI::ID() {
  if (plainPathForced.load(std::memory_order_relaxed)) return kNoVectorUnit;
  return VectorUnitPresent() ? kVectorUnit : kNoVectorUnit;
}

bool CDotAPI::UpdateHistory() { return true; }

void CDotAPI::ForcePlainPath(bool forced) {
  plainPathForced.store(forced, std::memory_order_relaxed);
}

}  // namespace platform::quarrix

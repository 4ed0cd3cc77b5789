#include "app/document/small_functions.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
constexpr double kDbFloor = -96.0;
constexpr double kMaxDragGain = 8.0;
constexpr double kRandomModulus = 2147483647.0;  // 2^31 - 1
// Seconds from 1 January 1904 to 1 January 1970.
constexpr int64_t kMacToUnixSeconds = 2082844800;

double randomSeed = 1.0;
}  // namespace

double SvRandomUnit() {
    // The minimal-standard generator: seed * 16807 modulo 2^31 - 1.
    randomSeed = std::fmod(randomSeed * 16807.0, kRandomModulus);
    return randomSeed / kRandomModulus;
}

double SvDbFromGain(double gain) {
    if (!(gain > 0.0)) return kDbFloor;
    return std::max(kDbFloor, 20.0 * std::log10(gain));
}

double SvGainFromDb(double decibels) { return std::pow(10.0, decibels / 20.0); }

double SvDbFromSample(int32_t magnitude16) {
    if (magnitude16 <= 0) return kDbFloor;
    return std::max(kDbFloor, 20.0 * std::log10(magnitude16 / 32768.0));
}

double SvGainFromDrag(float positionA, double gain, float positionB) {
    const double moved = SvGainFromDb(SvDbFromGain(gain) + (positionA - positionB) * 0.1);
    if (!(moved > 0.0)) return 0.0;
    return std::min(moved, kMaxDragGain);
}

float SvDragFromGains(double gain, float basePosition, double referenceGain) {
    return static_cast<float>(basePosition - 10.0 * (SvDbFromGain(gain) - SvDbFromGain(referenceGain)));
}

void SvZeroBytes(void* bytes, size_t count) {
    if (bytes != nullptr && count > 0) std::memset(bytes, 0, count);
}

std::optional<std::chrono::system_clock::time_point> SvDateFromMacSeconds(uint32_t macSeconds) {
    const int64_t unixSeconds = static_cast<int64_t>(macSeconds) - kMacToUnixSeconds;
    return std::chrono::system_clock::time_point(std::chrono::seconds(unixSeconds));
}

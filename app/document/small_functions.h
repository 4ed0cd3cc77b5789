#pragma once
// Small functions shared across the document model: random numbers, gain and
// decibel conversions, the dragged gain line, 64-bit minimum and maximum,
// byte clearing, classic file-system dates and key-modifier tests.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>

double SvRandomUnit();                      // in the open interval (0, 1)
double SvDbFromGain(double gain);           // at least -96 dB
double SvGainFromDb(double decibels);
double SvDbFromSample(int32_t magnitude16); // magnitude on the 16-bit scale
double SvGainFromDrag(float positionA, double gain, float positionB);
float SvDragFromGains(double gain, float basePosition, double referenceGain);

inline int32_t SvMinInt(int32_t a, int32_t b) { return a < b ? a : b; }
inline int64_t SvMin64(int64_t a, int64_t b) { return a < b ? a : b; }
inline int64_t SvMax64(int64_t a, int64_t b) { return a > b ? a : b; }
void SvZeroBytes(void* bytes, size_t count);

// Seconds since 1 January 1904 (the classic file-system date) as a time point.
std::optional<std::chrono::system_clock::time_point> SvDateFromMacSeconds(uint32_t macSeconds);

// Key-modifier tests on an event's modifier flags.
struct SvKeyModifiers {
    uint32_t flags = 0;
    bool alphaShiftKey() const { return flags & (1u << 16); }
    bool shiftKey() const { return flags & (1u << 17); }
    bool controlKey() const { return flags & (1u << 18); }
    bool alternateKey() const { return flags & (1u << 19); }
    bool commandKey() const { return flags & (1u << 20); }
    bool numericPadKey() const { return flags & (1u << 21); }
    bool helpKey() const { return flags & (1u << 22); }
    bool functionKey() const { return flags & (1u << 23); }
};

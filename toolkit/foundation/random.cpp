#include "toolkit/foundation/random.h"

#include <cmath>
#include <ctime>

namespace {

constexpr int kTableSize = 56;
constexpr uint32_t kMask31 = 0x7FFFFFFFu;

// gTable[0] stays -1: the marker that the table is used up.
int32_t gTable[kTableSize] = {-1};
int gPosition = 0;
uint32_t gBitState = 0;
double gGaussCache = 0;
bool gGaussCached = false;

int32_t Mod31(int64_t value) { return static_cast<int32_t>(static_cast<uint64_t>(value) & kMask31); }

uint32_t TickCount() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint32_t>(static_cast<uint64_t>(now.tv_sec) * 60 + static_cast<uint64_t>(now.tv_nsec) / 16666667);
}

// Seeds the generator once per process, before main.
[[maybe_unused]] const bool gSeeded = [] {
    GRandomSeed(static_cast<int32_t>(TickCount()));
    return true;
}();

}  // namespace

int32_t GRandomCycle() {
    for (int i = 1; i <= 24; ++i) gTable[i] = Mod31(int64_t{gTable[i]} - gTable[i + 31]);
    for (int i = 25; i <= 55; ++i) gTable[i] = Mod31(int64_t{gTable[i]} - gTable[i - 24]);
    gPosition = 54;
    return gTable[55];
}

int32_t GRandomNext() {
    const int32_t value = gTable[gPosition];
    if (value < 0) return GRandomCycle();
    --gPosition;
    return value;
}

int32_t GRandomInit(int32_t seed) {
    // Seeding replaces the whole state, the kept Gaussian deviate included.
    gGaussCached = false;
    gTable[0] = -1;
    int32_t prev = static_cast<int32_t>(static_cast<uint32_t>(seed) & kMask31);
    int32_t scrambled = prev;
    int32_t next = 1;
    gTable[55] = prev;
    for (int count = 0, i = 21; count < 54; ++count, i = (i + 21) % 55) {
        gTable[i] = next;
        next = Mod31(int64_t{prev} - next);
        // Rotate right within 31 bits.
        scrambled = (scrambled & 1) ? 0x40000000 + (scrambled >> 1) : (scrambled >> 1);
        next = Mod31(int64_t{next} - scrambled);
        prev = gTable[i];
    }
    for (int i = 0; i < 5; ++i) GRandomCycle();
    return scrambled != 0 ? scrambled : 1;
}

void GRandomSeed(int32_t seed) { gBitState = static_cast<uint32_t>(GRandomInit(seed)); }

int32_t GRandomUniform(int32_t m) {
    if (m <= 1) return 0;
    const uint32_t range = 0x80000000u;
    const uint32_t limit = range - range % static_cast<uint32_t>(m);
    uint32_t value;
    do value = static_cast<uint32_t>(GRandomNext());
    while (value >= limit);
    return static_cast<int32_t>(value % static_cast<uint32_t>(m));
}

int32_t GRandomInt(int32_t m) { return GRandomUniform(m); }

int32_t GRandomRange(int32_t a, int32_t b) { return a + GRandomUniform(b - a); }

double GRandomDouble(double x) { return GRandomUniform(0x7FFFFFFF) * x / 2147483648.0; }

float GRandomFloat(float x) { return static_cast<float>(GRandomUniform(0x7FFFFFFF)) * x / 2147483648.0f; }

double GRandomGauss(double x) {
    if (gGaussCached) {
        gGaussCached = false;
        return gGaussCache;
    }
    double u, v, q;
    do {
        u = 2 * GRandomDouble(1) - 1;
        v = 2 * GRandomDouble(1) - 1;
        q = u * u + v * v;
    } while (!(q > 0 && q < 1));
    const double f = std::sqrt(-2 * std::log(q) / q);
    gGaussCache = u * f * x;
    gGaussCached = true;
    return v * f * x;
}

double GRandomGaussRange(double a, double b, double sigma, double d) {
    const double cut = sigma * d;
    double e = 0;
    bool inside = false;
    for (int attempt = 0; attempt < 100 && !inside; ++attempt) {
        e = GRandomGauss(sigma);
        inside = -cut <= e && e <= cut;
    }
    if (!inside) e = 0;
    const double half = (b - a) / 2;
    // A zero spread has nothing to scale: the middle, not 0 / 0.
    if (cut == 0) return a + half;
    return a + half + e * half / cut;
}

int GRandomBit() {
    if (gBitState & 0x20000u) {
        gBitState = ((gBitState ^ 0x13u) << 1) | 1u;
        return 1;
    }
    gBitState <<= 1;
    if (gBitState == 0) gBitState = 1;
    return 0;
}

int GRandomSelfTest() {
    GRandomInit(-314159);
    if (GRandomNext() != 119318998) return -1;
    for (int i = 0; i < 133; ++i) GRandomNext();
    if (GRandomUniform(0x55555555) != 748103812) return -2;
    return 0;
}

uint32_t GRandomGetBitState() { return gBitState; }
void GRandomSetBitState(uint32_t state) { gBitState = state; }

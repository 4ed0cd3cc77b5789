#pragma once
// Smooth pseudo-random curves: lattice value noise on a 256-point lattice
// with Catmull-Rom interpolation, in one and two dimensions. The tables are
// process-wide; seeding happens once at start-up and the last seeding wins.
// Noise2 keeps a small cache, so one thread at a time may call it.

#include <cstdint>

float CatmullRom(const float p[4], float t);

class CValueNoise {
public:
    explicit CValueNoise(long seed);
    virtual ~CValueNoise() = default;

    void Seed(long seed);
    float Noise1(float x) const;
    float Noise2(float x, float y);

    static float LatticeValue(int index) { return values_[index & 0xFF]; }
    static const uint8_t kPermutation[256];

private:
    struct Segment {
        float c3, c2, c1, c0;
    };
    static float Evaluate(const Segment& s, float f) { return ((s.c3 * f + s.c2) * f + s.c1) * f + s.c0; }

    static float values_[256];
    static Segment segments_[256];
    static float cachedY_;
    static int32_t cachedIx_;
    static bool cacheValid_;
    static float columns_[4];
};

// The program-wide instance (seed 0), with one unit spanning the lattice.
float ValueNoise1(float x);
float ValueNoise2(float x, float y);

// The same curves under the names the toolkit's height functor calls them
// by: 256 cells per unit, repeating every 1.0.
inline float Noise1D(float t) { return ValueNoise1(t); }
inline float Noise2D(float x, float y) { return ValueNoise2(x, y); }

#pragma once
// The toolkit's one process-wide pseudo-random source: a subtractive
// lagged-Fibonacci generator (55 words modulo 2^31) with integer, float,
// double and normal-deviate draws, a self test, and a separate 18-bit
// shift-register bit generator. At start-up it is seeded from the tick count,
// so two runs differ. Main thread only: the state takes no lock.

#include <cstdint>

// Seeds the table; returns the scrambled seed, or 1 when it is 0.
int32_t GRandomInit(int32_t seed);
// GRandomInit, whose result also becomes the bit generator's state.
void GRandomSeed(int32_t seed);
// Refills the table and answers its last word.
int32_t GRandomCycle();
// The next raw value, 0 .. 2^31 - 1.
int32_t GRandomNext();
// 0 .. m - 1, every value equally likely; 0 (and nothing drawn) for m <= 1.
int32_t GRandomUniform(int32_t m);
int32_t GRandomInt(int32_t m);
// a + GRandomUniform(b - a).
int32_t GRandomRange(int32_t a, int32_t b);
// In [0, x).
double GRandomDouble(double x);
float GRandomFloat(float x);
// A normal deviate of standard deviation x. Draws come in pairs; the second
// of a pair is kept and returned by the next call, scaled by the x of the
// call that made it.
double GRandomGauss(double x);
// A normal deviate cut at d standard deviations, mapped onto [a, b] around
// its middle.
double GRandomGaussRange(double a, double b, double sigma, double d);
// 0 or 1 from the shift register.
int GRandomBit();
// 0 when the generator reproduces its reference values; -1 or -2 when not.
// Leaves the generator seeded with the reference seed and advanced.
int GRandomSelfTest();

// The shift register's state, for tests and for code that saves it.
uint32_t GRandomGetBitState();
void GRandomSetBitState(uint32_t state);

#pragma once
// The transfer curve the compressor and expander editors draw: gains read
// at input levels from -50 dB up in steps of 50/93 dB, each drawn as one
// pixel row of the curve graph.

#include <array>

// Input level `i` as a linear gain: -50 dB + i x 50/93 dB.
float TransferCurveLevel(long i);

// The row value for `gain` at level `i`: 1.9 pixels per dB of gain change
// on a diagonal that rises one pixel per level. A gain of zero or below, or
// not finite, draws as -100 dB.
long TransferCurveRow(float gain, long i);

// The first N levels, built once, before any curve is asked for.
template <long N>
const std::array<float, N>& TransferCurveLevels() {
    static const std::array<float, N> levels = [] {
        std::array<float, N> table{};
        for (long i = 0; i < N; ++i) table[i] = TransferCurveLevel(i);
        return table;
    }();
    return levels;
}

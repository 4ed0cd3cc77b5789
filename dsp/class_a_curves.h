#pragma once
// Measured transfer curves of the class-A compressor: three sets of 51 rows
// (one row per dB of input, the top row first) by 5, 7 or 9 columns (column
// 0 is the unity line, further columns compress harder). Every fifth row
// was measured; the rows between are filled by monotone cubic Hermite
// interpolation (Fritsch-Carlson) down each column, which keeps the measured
// rows exact, reproduces the straight unity column exactly, and never
// overshoots between two measured rows. The tables are built once per
// process, on first use, by whichever thread asks first.

#include <array>

struct TClassACurveSet {
    static constexpr int kRows = 51;
    static constexpr int kMaxColumns = 9;
    int columns;
    // Input scale that maps a level at the threshold into the table.
    float inputScale;
    std::array<std::array<float, kMaxColumns>, kRows> outputDb;
};

// Set 0, 1 or 2; any other number is held to that range.
const TClassACurveSet& GetClassACurveSet(long set);

#pragma once
// The texts of a time axis: the visible extent at the right edge, the
// origin and the grid spacing, in milliseconds or, on a musical axis, in
// bars (quarters when the grid step is shorter than a bar, the extent then
// counted in quarters, four to the bar).

#include <string>

struct GKessaAxisTexts {
    std::string extent;  // "3 bars", "1 quarter", "800 ms"
    std::string origin;  // "0 ms", "0 bars"
    std::string grid;    // "Grid: 100 ms", "Grid: 1 bar"
};

// end: the displayed time at the right edge; gridStep: the displayed time
// between two grid lines. Millisecond grid steps are shown rounded up to
// whole tens; every number shown is at least 1.
GKessaAxisTexts GKessaFormatAxis(double end, double gridStep, bool musical);

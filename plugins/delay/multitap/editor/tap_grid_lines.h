#pragma once
// The tempo grid behind the multi-tap delay's tap graphs: one vertical line
// per grid pair and one per swung off-beat up to the graphs' 10 s, bar
// lines strongest, beat lines next, the rest faint (and fainter still
// between the sub-beats of fine grids).

#include <cfloat>

#include "toolkit/shape-graph/tools/grid_tool.h"

namespace multitap {

// The longest time the tap graphs show, in ms.
constexpr double kTapGridEndMs = 10000;

// Binary greatest common divisor of two non-negative numbers; gcd(x, 0)
// is x, and gcd(0, 0) the largest 32-bit value, so that dividing by it
// never divides by zero.
long BinaryGcd(long a, long b);

// How many grid lines lie between bar lines, beat lines and the sub-beat
// lines that fine grids also mark, for a metre and the "Grid" entry's
// pair (a, b) whose grid unit is 1 / (a x b) of a whole note.
struct TTapGridSpacing {
    long bar = 0;
    long beat = 0;
    long subBeat = 0;
};
TTapGridSpacing TapGridSpacing(long numerator, long denominator, long gridA, long gridB);

// Replaces the grid tool's x lines by the tempo grid: pair length and its
// first swing part in ms. A metre, grid pair or pair length that is not
// positive, or a pair shorter than 1 ms (no host tempo gives one), leaves
// no lines. Returns the number of lines made.
long DrawTapGrid(ZUZToGrid& grid, double pairLength, double firstSwingPart, long numerator, long denominator,
                 long gridA, long gridB);

// What the grid was last drawn for, so that the periodic redraw skips
// unchanged grids.
class CTapGridCache {
public:
    // True, taking the new values, when they differ from the last ones
    // (times by more than 0.0001 ms).
    bool Update(double pairLength, double firstSwingPart, long numerator, long denominator);

private:
    // Nothing drawn yet.
    double pairLength_ = FLT_MAX;
    double firstSwingPart_ = FLT_MAX;
    long numerator_ = 0;
    long denominator_ = 0;
};

}  // namespace multitap

#pragma once
// What the counters of all document windows show: one mode for every
// window. 1 time since the start of the cursor's track, 2 time left in the
// track, 3 the cursor's absolute position (the default), 4 time left on
// the disc.

#include <cstdint>

int SvCounterMode();
// Modes 1..4 are stored; any other value stores 3.
void SvSetCounterMode(int mode);

// The position a counter shows in `mode` (signed: past the track's end,
// mode 2 is negative).
int64_t SvCounterPosition(int mode, int64_t cursor, int64_t trackStart, int64_t trackStop, int64_t discStop);

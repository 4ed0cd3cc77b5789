#pragma once
// Process-wide values fixed at start-up that are not colours: the order in
// which the vector subtract takes its inputs on this system, and the
// smallest point of the shape graphs' value space.

#include <array>
#include <cstdint>

// Three bytes; the middle one is 1 when the vector subtract takes its
// inputs in the order given (systems 0x1027 and 0x1030), else 0.
std::array<uint8_t, 3> GVectorSubtractOrderFor(int32_t systemVersion);
// The same for the running system, asked once.
const std::array<uint8_t, 3>& GVectorSubtractOrder();

// Both coordinates 2^-1024 (bit pattern 0x0004000000000000).
struct GMinimumPointXY {
    double x;
    double y;
};
const GMinimumPointXY& GGetMinimumPointXY();

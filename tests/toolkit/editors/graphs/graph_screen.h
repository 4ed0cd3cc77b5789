#pragma once
// Helpers for the effect graph tests: the expected colour of a source-over
// draw at some opacity, worked out here, and a check of it with the
// rounding slack of the toolkit's blending.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "tests/toolkit/views/special/fx_graph_fixture.h"

// colour drawn over beneath at opacity / 255.
inline GRGB Over(const GRGB& beneath, const GRGB& colour, int opacity) {
    auto mix = [opacity](int under, int over) {
        return static_cast<uint8_t>(std::lround(under + (over - under) * opacity / 255.0));
    };
    return GRGB(255, mix(beneath.r, colour.r), mix(beneath.g, colour.g), mix(beneath.b, colour.b));
}

inline testing::AssertionResult Near(const GRGB& got, const GRGB& want, int slack = 3) {
    if (std::abs(got.r - want.r) <= slack && std::abs(got.g - want.g) <= slack && std::abs(got.b - want.b) <= slack)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "got (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b)
                                       << ") want (" << int(want.r) << ", " << int(want.g) << ", " << int(want.b)
                                       << ")";
}

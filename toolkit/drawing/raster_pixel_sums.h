#pragma once
// What the cells of one pixel add up to, and the coverage the sweep gives
// the pixel from them: shared by the rasteriser and the coverage mask, so
// that both paint a pixel alike.

#include <algorithm>
#include <cstdint>
#include <cstdlib>

// The change of winding the cells make, and the parts of the pixel right of
// the downward and of the upward cells (the latter negative), kept apart
// because the sweep rounds each on its own.
struct GRasterPixelSums {
    int32_t winding = 0;
    int32_t down = 0;
    int32_t up = 0;
};

inline int GRasterClampCoverage(long c) { return static_cast<int>(std::min(std::labs(c), 255L)); }

// The coverage of a pixel holding cells, from the winding left of it.
// The downward weights are never negative and the upward never positive, so
// each is divided as an unsigned number, which rounds toward zero alike.
inline int GRasterPixelCoverage(long winding, const GRasterPixelSums& sums) {
    const long down = static_cast<long>(32 * static_cast<uint64_t>(sums.down) / 255);
    const long up = static_cast<long>(32 * static_cast<uint64_t>(-int64_t{sums.up}) / 255);
    return GRasterClampCoverage(32 * winding + down - up);
}

#pragma once
// The rasteriser's rule written out plainly, for tests to hold the
// rasteriser to: an edge crosses sub-scanline r (1/8 pixel) at x = upper x +
// ceil(k dx / dy) toward the lower end (1/256 pixel, k sub-scanlines below
// its top), held inside the columns cells can name; each pixel adds up its
// crossings, a downward one weighing the part of the pixel right of it, and
// is painted with 32 per unit of winding left of it plus 32/255 of each
// direction's weights; the pixels between two that hold crossings get 32
// per unit of winding, none before the first or after the last of a row.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

#include "toolkit/drawing/geometry.h"

namespace raster_test {

using PointF = GGeoPoint<float>;
using Edge = std::pair<PointF, PointF>;
// Coverage (1..255) by (column, row).
using Coverage = std::map<std::pair<long, long>, int>;

inline std::vector<Edge> EdgesOf(const std::vector<PointF>& outline) {
    std::vector<Edge> edges;
    for (size_t i = 0; i < outline.size(); ++i) edges.push_back({outline[i], outline[(i + 1) % outline.size()]});
    return edges;
}

inline Coverage ReferenceCoverage(const std::vector<Edge>& edges) {
    struct Sums {
        long winding = 0, down = 0, up = 0;
    };
    std::map<std::pair<long, long>, Sums> pixels;  // (row, column)
    auto fixed = [](float v, float scale) {
        return static_cast<int64_t>(std::floor(std::clamp(v, -1048576.0f, 1048576.0f) * scale));
    };
    for (const auto& [p, q] : edges) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(q.x) || !std::isfinite(q.y)) continue;
        const bool downward = q.y > p.y;
        const PointF upper = downward ? p : q, lower = downward ? q : p;
        const int64_t s = fixed(upper.y, 8), e = fixed(lower.y, 8);
        const int64_t x0 = fixed(upper.x, 256), x1 = fixed(lower.x, 256);
        const int64_t dx = std::llabs(x1 - x0), dy = e - s;
        for (int64_t r = std::max<int64_t>(s, 0); r < std::min<int64_t>(e, 2048 * 8); ++r) {
            const int64_t k = r - s, moved = (k * dx + dy - 1) / dy;
            const int64_t x = std::clamp<int64_t>(x1 > x0 ? x0 + moved : x0 - moved, 0, 4095 * 256 + 255);
            Sums& sums = pixels[{r / 8, x / 256}];
            const long weight = 255 - static_cast<long>(x % 256);
            sums.winding += downward ? 1 : -1;
            (downward ? sums.down : sums.up) += downward ? weight : -weight;
        }
    }
    Coverage out;
    auto paint = [&out](long x, long y, long c) {
        if (c != 0) out[{x, y}] = static_cast<int>(std::min(std::labs(c), 255L));
    };
    long row = -1, column = 0, winding = 0;
    for (const auto& [pixel, sums] : pixels) {
        if (pixel.first != row) winding = 0;
        else
            for (long x = column + 1; x < pixel.second; ++x) paint(x, row, 32 * winding);
        paint(pixel.second, pixel.first, 32 * winding + 32 * sums.down / 255 + 32 * sums.up / 255);
        winding += sums.winding;
        row = pixel.first;
        column = pixel.second;
    }
    return out;
}

inline Coverage ReferenceCoverage(const std::vector<PointF>& outline) { return ReferenceCoverage(EdgesOf(outline)); }

}  // namespace raster_test

#include "plugins/delay/multitap/editor/tap_grid_lines.h"

#include <algorithm>
#include <cmath>

namespace multitap {
namespace {

// Shorter pairs would mean ten thousand lines and more.
constexpr double kShortestPairMs = 1;
constexpr double kCacheTolerance = 0.0001;

// A line's importance (the grid tool hides the lower levels first when
// lines crowd), width and colour.
struct TGridLook {
    long level;
    float width;
    GRGB colour;
};
constexpr TGridLook kBarLook{0, 2.1f, {255, 219, 237, 255}};
constexpr TGridLook kBeatLook{-10, 1.1f, {180, 222, 222, 222}};
constexpr TGridLook kBetweenSubBeatsLook{-25, 0.8f, {80, 40, 40, 40}};
constexpr TGridLook kSubBeatLook{-25, 0.8f, {180, 40, 40, 40}};

const TGridLook& LookOf(long line, const TTapGridSpacing& spacing) {
    if (line % spacing.bar == 0) return kBarLook;
    if (line % spacing.beat == 0) return kBeatLook;
    if (line % spacing.subBeat != 0) return kBetweenSubBeatsLook;
    return kSubBeatLook;
}

// 2f + 1 lines for the f whole pairs, one more when the last pair's
// off-beat still lies within the graphs.
long LineCount(double pairLength, double firstSwingPart) {
    const long pairs = static_cast<long>(kTapGridEndMs / pairLength);
    const bool lastOffBeat = pairs * pairLength + firstSwingPart <= kTapGridEndMs;
    return 2 * pairs + 1 + (lastOffBeat ? 1 : 0);
}

bool Drawable(double pairLength, double firstSwingPart, long numerator, long denominator, long gridA, long gridB) {
    return std::isfinite(pairLength) && pairLength >= kShortestPairMs && std::isfinite(firstSwingPart) &&
           numerator > 0 && denominator > 0 && gridA > 0 && gridB > 0;
}

}  // namespace

long BinaryGcd(long a, long b) {
    if (a == 0 && b == 0) return 2147483647;
    if (a == 0) return b;
    if (b == 0) return a;
    int shift = 0;
    while (((a | b) & 1) == 0) {
        a >>= 1;
        b >>= 1;
        ++shift;
    }
    while ((a & 1) == 0) a >>= 1;
    while (b != 0) {
        while ((b & 1) == 0) b >>= 1;
        if (a > b) std::swap(a, b);
        b -= a;
    }
    return a << shift;
}

TTapGridSpacing TapGridSpacing(long numerator, long denominator, long gridA, long gridB) {
    TTapGridSpacing spacing;
    // Grid units per bar, over the denominator's share: lines per bar.
    const long units = numerator * gridA * gridB;
    const long divisor = BinaryGcd(units, denominator);
    // units x denominator / divisor², divided first so it cannot overflow.
    spacing.bar = (units / divisor) * (denominator / divisor);
    if (gridA < 4) {
        spacing.beat = gridB == 2 ? 1 : 3;
        spacing.subBeat = 1;
    } else {
        spacing.beat = (gridA / 4) * gridB;
        spacing.subBeat = gridA > 15 ? (gridA / 8) * gridB : 1;
    }
    return spacing;
}

long DrawTapGrid(ZUZToGrid& grid, double pairLength, double firstSwingPart, long numerator, long denominator,
                 long gridA, long gridB) {
    grid.ClearLines();
    if (!Drawable(pairLength, firstSwingPart, numerator, denominator, gridA, gridB)) return 0;
    const TTapGridSpacing spacing = TapGridSpacing(numerator, denominator, gridA, gridB);
    const long count = LineCount(pairLength, firstSwingPart);
    for (long i = 0; i < count; ++i) {
        const double position =
            std::min(kTapGridEndMs, static_cast<double>(i / 2) * pairLength + (i % 2 ? firstSwingPart : 0));
        const TGridLook& look = LookOf(i, spacing);
        ZUZToGrid::TLine* line = grid.AddLine(ZUZToGrid::kDirectionX, i, position, look.level);
        if (!line) continue;
        line->SetLineWidth(look.width, 0, 0);
        line->SetLineColor(look.colour, 0, 0);
    }
    return count;
}

bool CTapGridCache::Update(double pairLength, double firstSwingPart, long numerator, long denominator) {
    const bool same = std::fabs(pairLength - pairLength_) <= kCacheTolerance &&
                      std::fabs(firstSwingPart - firstSwingPart_) <= kCacheTolerance && numerator == numerator_ &&
                      denominator == denominator_;
    if (same) return false;
    pairLength_ = pairLength;
    firstSwingPart_ = firstSwingPart;
    numerator_ = numerator;
    denominator_ = denominator;
    return true;
}

}  // namespace multitap

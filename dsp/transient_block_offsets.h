#pragma once
// What the onset followers' lane paths share: the denormal guard added to
// every follower step, and positions inside a block as 32-bit offsets from
// its start. One further away (an old one, or one ahead after the position
// went back) is pinned to a mark that keeps its side of any peak window, and
// is taken back whole from the 64-bit copy.

#include <algorithm>
#include <cstdint>

namespace transient_lanes {

constexpr float kGuard = 1e-10f;
constexpr int32_t kLongAgo = -(1 << 30);
constexpr int32_t kFarAhead = 1 << 30;

inline int32_t OffsetInBlock(int64_t position, int64_t start) {
    return int32_t(std::clamp<int64_t>(position - start, kLongAgo, kFarAhead));
}

inline int64_t PositionOf(int32_t offset, int64_t start, int64_t before) {
    return offset == kLongAgo || offset == kFarAhead ? before : start + offset;
}

}  // namespace transient_lanes

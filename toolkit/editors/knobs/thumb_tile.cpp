#include "toolkit/editors/knobs/thumb_tile.h"

#include <algorithm>
#include <cmath>

long GFXThumbColumn(const GImage* strip, float position) {
    if (!strip || !std::isfinite(position)) return 0;
    const long columns = std::max<long>(strip->GetTileColumns(), 1);
    return std::clamp(static_cast<long>(static_cast<float>(columns) * position), 0L, columns - 1);
}

#include "plugins/eq-filter/channel-eq/spectrum_snapshot.h"

#include <algorithm>
#include <new>

#include "toolkit/foundation/exceptions.h"

namespace {
std::unique_ptr<float[]> Floats(long n) {
    return std::unique_ptr<float[]>(GCheckAlloc(new (std::nothrow) float[static_cast<size_t>(n)]()));
}
}  // namespace

CSpectrumSnapshot::CSpectrumSnapshot(long channels, long points, const float* freqs, const float* const* levels)
    : channels_(static_cast<int32_t>(std::clamp(channels, 1L, kMaxChannels))),
      points_(static_cast<int32_t>(std::max(points, 1L))) {
    freqs_ = Floats(points_);
    if (freqs) std::copy_n(freqs, points_, freqs_.get());
    for (long c = 0; c < channels_; ++c) {
        levels_[c] = Floats(points_);
        if (levels && levels[c]) std::copy_n(levels[c], points_, levels_[c].get());
        rows_[c] = levels_[c].get();
    }
}

CSpectrumSnapshot::CSpectrumSnapshot(const CSpectrumSnapshot& other)
    : CSpectrumSnapshot(other.channels_, other.points_, other.freqs_.get(), other.rows_) {}

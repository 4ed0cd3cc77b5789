#pragma once
// The newest onset markers of one channel, newest first by index. A marker
// goes in without moving the others (the entries form a ring), and the
// strengths lie apart from the positions, so that the lowest and highest of
// them are found over one short row of floats.

#include <array>
#include <cstdint>

#include "dsp/transient_band.h"

class CMarkerHistory {
public:
    using TMarker = CTransientDetect::TMarker;
    static constexpr long kLength = 32;

    // Entry j, 0 being the newest; j in 0..kLength-1.
    TMarker operator[](long j) const {
        const long slot = Slot(j);
        return {positions_[slot], strengths_[slot]};
    }
    float Strength(long j) const { return strengths_[Slot(j)]; }
    int64_t Position(long j) const { return positions_[Slot(j)]; }

    // Makes `marker` the newest entry, the oldest one dropping out, and
    // answers the mid-point of the lowest and highest non-zero strengths of
    // the entries older than it (strengths that are no number are passed
    // over): infinity while they are all empty, when nothing is strong
    // enough.
    float Push(const TMarker& marker);
    // Every entry empty (strength 0).
    void Clear();

private:
    static constexpr long kMask = kLength - 1;
    static_assert((kLength & kMask) == 0, "the ring's length is a power of two");
    long Slot(long j) const { return (newest_ + j) & kMask; }
    // The lowest and highest non-zero strengths of the whole row.
    void StrengthRange(float& lowest, float& highest) const;

    alignas(16) std::array<float, kLength> strengths_{};
    std::array<int64_t, kLength> positions_{};
    long newest_ = 0;
};

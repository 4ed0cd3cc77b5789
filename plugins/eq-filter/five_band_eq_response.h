#pragma once
// The combined frequency response of the five-band equaliser as its graph
// draws it: 329 points from 20 Hz to 20 kHz in equal ratios, in dB held to
// +-20 dB, and as pixel offsets 7/3 pixel per dB (negative for boosts)
// after a 24-pixel margin. It designs its own copies of the bands, so the
// editor's thread computes the curve without touching the filters the
// audio thread runs.

#include <array>
#include <cstdint>
#include <memory>

#include "plugins/eq-filter/eq_first_order_shelves.h"
#include "plugins/eq-filter/eq_pass_cascades.h"
#include "plugins/eq-filter/eq_peak_filter.h"
#include "plugins/eq-filter/eq_second_order_shelves.h"

class CFiveBandEQResponse {
public:
    static constexpr long kPoints = 329;
    static constexpr long kMargin = 24;
    static constexpr long kOffsetCount = 372;
    static constexpr double kPixelsPerDb = -2.3333;
    static constexpr double kLowestOmegaTimesRate = 125.6637061436;  // 2 pi 20 Hz
    static constexpr double kPointDecadeStep = 0.009146341;          // 3 decades / 328

    explicit CFiveBandEQResponse(float sampleRate);

    // From the controllers' values, indexed as the shell's parameters.
    void Compute(const float* values);
    const float* Db() const { return db_.data(); }
    const int32_t* Offsets() const { return offsets_.data(); }

private:
    CEQLowShelf1 band1Shelf_;
    CEQHighPassCascade band1Cut_;
    CEQPeakFilter band2Peak_;
    CEQLowShelf2 band2Shelf_;
    CEQPeakFilter band3Peak_;
    CEQPeakFilter band4Peak_;
    CEQHighShelf2 band4Shelf_;
    CEQHighShelf1 band5Shelf_;
    CEQLowPassCascade band5Cut_;
    std::array<float, 4 * kPoints> table_{};
    std::array<float, kPoints> flat_{};
    std::array<float, kPoints> curve_{};
    std::array<float, kPoints> db_{};
    std::array<int32_t, kOffsetCount> offsets_{};
};

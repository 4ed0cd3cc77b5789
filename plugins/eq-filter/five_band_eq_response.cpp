#include "plugins/eq-filter/five_band_eq_response.h"

#include <cmath>

#include "plugins/eq-filter/five_band_eq_shell.h"

namespace {

// 20 log10(i / 20) for i = 1..199, entry 0 = 0: the graph's dB look-up.
const std::array<float, 201>& DecibelTable() {
    static const std::array<float, 201> table = [] {
        std::array<float, 201> t{};
        for (int i = 1; i < 200; ++i) t[i] = static_cast<float>(20.0 * std::log10(i * 0.05));
        return t;
    }();
    return table;
}

// A linear magnitude in dB for the graph, held to +-20 dB.
float GraphDecibels(float a) {
    const auto& T = DecibelTable();
    if (a >= 10.0f) return 20.0f;
    if (!(a >= 0.1f)) return -20.0f;
    if (a >= 1.0f) return T[static_cast<int>(0.1f * a * 199.0f + 0.5f)];
    return -20.0f + T[static_cast<int>(a * 199.0f + 0.5f)];
}

// Rounds halves away from zero.
int32_t RoundAway(double x) { return static_cast<int32_t>(x < 0.0 ? x - 0.5 : x + 0.5); }

}  // namespace

CFiveBandEQResponse::CFiveBandEQResponse(float sampleRate)
    : band1Shelf_(sampleRate, 1, 1),
      band1Cut_(sampleRate, 1, 1),
      band2Peak_(sampleRate, 1, 1),
      band2Shelf_(sampleRate, 1, 1),
      band3Peak_(sampleRate, 1, 1),
      band4Peak_(sampleRate, 1, 1),
      band4Shelf_(sampleRate, 1, 1),
      band5Shelf_(sampleRate, 1, 1),
      band5Cut_(sampleRate, 1, 1) {
    const double fs = sampleRate;
    for (long i = 0; i < kPoints; ++i) {
        const double w = (kLowestOmegaTimesRate / fs) * std::pow(10.0, static_cast<double>(i) * kPointDecadeStep);
        table_[i] = static_cast<float>(std::sin(w));
        table_[kPoints + i] = static_cast<float>(std::cos(w));
        table_[2 * kPoints + i] = static_cast<float>(std::sin(2.0 * w));
        table_[3 * kPoints + i] = static_cast<float>(std::cos(2.0 * w));
    }
}

void CFiveBandEQResponse::Compute(const float* v) {
    using P = CFiveBandEQShell::Parameter;
    const CFiveBandEQShell::TBandPlan plan = CFiveBandEQShell::PlanBands(v);
    band1Shelf_.SetParameters(v[P::kFrequency1], plan.gain[0], 0);
    band1Cut_.SetParameters(v[P::kFrequency1], v[P::kOrder1], 0.0f);
    band2Peak_.SetParameters(v[P::kFrequency2], plan.gain[1], v[P::kQ2], false);
    band2Shelf_.SetParameters(v[P::kFrequency2], plan.gain[1], v[P::kQ2], 0);
    band3Peak_.SetParameters(v[P::kFrequency3], plan.gain[2], v[P::kQ3], false);
    band4Peak_.SetParameters(v[P::kFrequency4], plan.gain[3], v[P::kQ4], false);
    band4Shelf_.SetParameters(v[P::kFrequency4], plan.gain[3], v[P::kQ4], 0);
    band5Shelf_.SetParameters(v[P::kFrequency5], plan.gain[4], 0);
    band5Cut_.SetParameters(v[P::kFrequency5], v[P::kOrder5], 0.0f);

    // The output level at every point, times each band that acts.
    flat_.fill(std::pow(10.0f, v[P::kMasterLevel] / 20.0f));
    const float* t = table_.data();
    float* c = curve_.data();
    band3Peak_.ApplyMagnitude(flat_.data(), c, t, kPoints);
    if (plan.active1) plan.cut1 ? band1Cut_.ApplyMagnitude(c, c, t, kPoints) : band1Shelf_.ApplyMagnitude(c, c, t, kPoints);
    if (plan.active2) plan.shelf2 ? band2Shelf_.ApplyMagnitude(c, c, t, kPoints) : band2Peak_.ApplyMagnitude(c, c, t, kPoints);
    if (plan.active4) plan.shelf4 ? band4Shelf_.ApplyMagnitude(c, c, t, kPoints) : band4Peak_.ApplyMagnitude(c, c, t, kPoints);
    if (plan.active5) plan.cut5 ? band5Cut_.ApplyMagnitude(c, c, t, kPoints) : band5Shelf_.ApplyMagnitude(c, c, t, kPoints);

    offsets_.fill(0);
    for (long i = 0; i < kPoints; ++i) {
        db_[i] = GraphDecibels(c[i]);
        offsets_[kMargin + i] = RoundAway(db_[i] * kPixelsPerDb);
    }
}

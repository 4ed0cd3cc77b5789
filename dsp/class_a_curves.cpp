#include "dsp/class_a_curves.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

constexpr int kMeasuredRows = 11;  // rows 0, 5, .., 50

struct TMeasuredSet {
    int columns;
    float inputScale;
    float rows[kMeasuredRows][TClassACurveSet::kMaxColumns];
};

const TMeasuredSet kMeasured[3] = {
    {5, 0.039810717f,
     {{23.20f, -0.96f, -2.52f, -3.23f, -3.54f},
      {18.20f, -2.47f, -3.39f, -3.89f, -3.88f},
      {13.20f, -4.06f, -4.27f, -4.57f, -4.25f},
      {8.20f, -5.61f, -5.06f, -5.18f, -4.58f},
      {3.20f, -7.15f, -5.77f, -5.70f, -4.85f},
      {-1.80f, -8.73f, -6.46f, -6.19f, -5.11f},
      {-6.80f, -10.50f, -7.37f, -6.97f, -6.82f},
      {-11.80f, -12.90f, -11.80f, -11.80f, -11.80f},
      {-16.80f, -16.90f, -16.80f, -16.80f, -16.80f},
      {-21.80f, -21.80f, -21.80f, -21.80f, -21.80f},
      {-26.80f, -26.80f, -26.80f, -26.80f, -26.80f}}},
    {7, 0.011885022f,
     {{11.10f, -1.05f, -4.52f, -10.20f, -15.10f, -19.80f, -25.10f},
      {6.10f, -4.17f, -7.09f, -11.80f, -16.00f, -19.90f, -24.20f},
      {1.10f, -7.39f, -9.80f, -13.70f, -17.00f, -20.20f, -23.80f},
      {-3.90f, -10.70f, -12.70f, -15.70f, -18.40f, -20.90f, -23.60f},
      {-8.90f, -14.20f, -15.70f, -18.00f, -20.00f, -21.90f, -24.00f},
      {-13.90f, -17.80f, -18.90f, -20.50f, -21.90f, -23.30f, -24.70f},
      {-18.90f, -21.50f, -22.20f, -23.30f, -24.20f, -25.10f, -26.00f},
      {-23.90f, -25.20f, -25.60f, -26.10f, -26.60f, -27.00f, -27.40f},
      {-28.90f, -28.90f, -29.10f, -29.10f, -29.20f, -29.30f, -29.30f},
      {-33.90f, -33.90f, -34.10f, -34.10f, -34.20f, -34.30f, -34.30f},
      {-38.90f, -38.90f, -39.10f, -39.10f, -39.20f, -39.30f, -39.30f}}},
    {9, 0.010592537f,
     {{-9.30f, -16.09f, -16.03f, -15.90f, -15.70f, -15.43f, -14.97f, -14.56f, -14.03f},
      {-14.30f, -19.45f, -19.38f, -19.21f, -18.97f, -18.58f, -18.00f, -17.43f, -16.75f},
      {-19.30f, -23.07f, -22.96f, -22.77f, -22.42f, -21.95f, -21.15f, -20.44f, -19.51f},
      {-24.30f, -26.89f, -26.78f, -26.53f, -26.15f, -25.54f, -24.50f, -23.57f, -22.37f},
      {-29.30f, -30.98f, -30.82f, -30.55f, -30.08f, -29.40f, -28.10f, -26.89f, -25.31f},
      {-34.30f, -35.38f, -35.21f, -34.87f, -34.31f, -33.46f, -31.97f, -30.39f, -28.42f},
      {-39.30f, -39.90f, -39.72f, -39.37f, -38.79f, -37.85f, -36.08f, -34.20f, -31.70f},
      {-44.30f, -44.68f, -44.48f, -44.10f, -43.42f, -42.40f, -40.43f, -38.31f, -35.20f},
      {-49.30f, -49.49f, -49.27f, -48.87f, -48.21f, -47.16f, -45.03f, -42.60f, -38.93f},
      {-54.30f, -54.38f, -54.19f, -53.81f, -53.10f, -51.97f, -49.76f, -47.19f, -42.91f},
      {-59.30f, -59.31f, -59.12f, -58.70f, -57.96f, -56.87f, -54.57f, -51.85f, -47.23f}}},
};

// Fritsch-Carlson slopes at the measured points of one column (unit step
// of 5 rows), then cubic Hermite segments between them.
void FillColumn(const TMeasuredSet& measured, int column, TClassACurveSet& out) {
    double y[kMeasuredRows], delta[kMeasuredRows - 1], slope[kMeasuredRows];
    for (int k = 0; k < kMeasuredRows; ++k) y[k] = measured.rows[k][column];
    for (int k = 0; k + 1 < kMeasuredRows; ++k) delta[k] = y[k + 1] - y[k];
    slope[0] = delta[0];
    slope[kMeasuredRows - 1] = delta[kMeasuredRows - 2];
    for (int k = 1; k + 1 < kMeasuredRows; ++k)
        slope[k] = delta[k - 1] * delta[k] <= 0.0 ? 0.0 : (delta[k - 1] + delta[k]) / 2.0;
    for (int k = 0; k + 1 < kMeasuredRows; ++k) {
        if (delta[k] == 0.0) {
            slope[k] = slope[k + 1] = 0.0;
            continue;
        }
        const double a = slope[k] / delta[k], b = slope[k + 1] / delta[k];
        const double h = a * a + b * b;
        if (h > 9.0) {
            const double t = 3.0 / std::sqrt(h);
            slope[k] = t * a * delta[k];
            slope[k + 1] = t * b * delta[k];
        }
    }
    for (int row = 0; row < TClassACurveSet::kRows; ++row) {
        const int k = std::min(row / 5, kMeasuredRows - 2);
        const double t = (row - 5 * k) / 5.0;
        const double t2 = t * t, t3 = t2 * t;
        const double value = (2 * t3 - 3 * t2 + 1) * y[k] + (t3 - 2 * t2 + t) * slope[k] +
                             (-2 * t3 + 3 * t2) * y[k + 1] + (t3 - t2) * slope[k + 1];
        out.outputDb[row][column] = static_cast<float>(value);
    }
}

std::once_flag gBuilt;
std::array<TClassACurveSet, 3> gSets;

void BuildSets() {
    for (int s = 0; s < 3; ++s) {
        TClassACurveSet& set = gSets[s];
        set.columns = kMeasured[s].columns;
        set.inputScale = kMeasured[s].inputScale;
        for (auto& row : set.outputDb) row.fill(0.0f);
        for (int c = 0; c < set.columns; ++c) FillColumn(kMeasured[s], c, set);
        // Measured rows exactly as measured, not as the cubic rounds them.
        for (int k = 0; k < kMeasuredRows; ++k)
            for (int c = 0; c < set.columns; ++c) set.outputDb[5 * k][c] = kMeasured[s].rows[k][c];
    }
}

long ClampSet(long set) { return std::clamp(set, 0L, 2L); }

}  // namespace

const TClassACurveSet& GetClassACurveSet(long set) {
    std::call_once(gBuilt, BuildSets);
    return gSets[ClampSet(set)];
}

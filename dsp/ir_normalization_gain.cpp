#include "dsp/ir_normalization_gain.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "dsp/linear_table.h"

namespace {

// Correction in dB by sample rate; 176000 (not 176400) is the breakpoint
// the responses were measured with.
constexpr long kRatePoints = 14;
constexpr float kRates[kRatePoints] = {0.0f,     5512.5f,  6000.0f,  11025.0f,  12000.0f,  22050.0f,  24000.0f,
                                       44100.0f, 48000.0f, 88200.0f, 96000.0f, 176000.0f, 192000.0f, 352800.0f};
constexpr float kCorrectionsDb[kRatePoints] = {5.0f, 5.4f, 5.4f, 4.2f, 3.8f, 2.3f, 2.0f,
                                               0.0f, -0.4f, -2.8f, -3.2f, -3.2f, -3.2f, -3.2f};
constexpr double kLiftDb = 10.1;

float RateCorrectionDb(float sampleRate) {
    if (!(sampleRate > kRates[0])) return kCorrectionsDb[0];
    if (sampleRate >= kRates[kRatePoints - 1]) return kCorrectionsDb[kRatePoints - 1];
    CLinearTable table(kRates, kRatePoints);
    table.SetValues(kCorrectionsDb);
    return table.GetValue(sampleRate);
}

}  // namespace

float IRNormalizationGain(const float* const* channels, long channelCount, long length, float sampleRate) {
    // About 92.9 ms at any rate; at least one sample and a bounded rate, so
    // that a damaged rate can neither stall the walk nor exhaust memory.
    const double rate = std::isfinite(sampleRate) ? std::clamp(static_cast<double>(sampleRate), 0.0, 1.0e7) : 0.0;
    const long fold = std::max(1L, static_cast<long>(rate * 4096.0 / 44100.0));
    std::vector<double> sum(fold, 0.0), alternating(fold, 0.0);
    double sign = -1.0;
    for (long start = 0; start < length; start += fold) {
        const long count = std::min(fold, length - start);
        for (long c = 0; c < channelCount; ++c) {
            const float* chunk = channels[c] + start;
            for (long i = 0; i < count; ++i) {
                sum[i] += chunk[i];
                alternating[i] += sign * chunk[i];
            }
        }
        sign = -sign;
    }
    double energy = 0.0;
    for (long i = 0; i < fold; ++i) energy += sum[i] * sum[i] + alternating[i] * alternating[i];
    const double spread = std::sqrt(energy);
    const double gain = spread > 0.0 ? 1.0 / spread : 1.0;
    return static_cast<float>(gain * std::pow(10.0, (RateCorrectionDb(sampleRate) + kLiftDb) / 20.0));
}

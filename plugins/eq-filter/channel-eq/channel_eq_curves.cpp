// The curves the channel EQ's graph draws: the whole response, each band's
// own response and the analyzer's spectrum, each reduced from one level per
// display point to the points that change the picture, so that the graph
// redraws few points.

#include <algorithm>
#include <cmath>

#include "dsp/analyzer_dsp.h"
#include "dsp/biquad_processor.h"
#include "plugin-framework/controller.h"
#include "plugins/eq-filter/channel-eq/channel_eq_shell_basis.h"

namespace {

constexpr float kOffLeft = -0.1f, kOffRight = 1.1f, kZeroDbY = 0.5f;
constexpr float kBeyondLastLevel = -200.0f;
constexpr float kStepDb = 0.5f;
constexpr float kEqCurvatureDb = 0.05f;
constexpr float kAnalyzerCurvatureDb = 0.1f;
// Room for the two off-screen points and an exact point per peak band.
constexpr long kExtraPoints = 2 + 8;

// 20 log10(x) through a quadratic fit of log2 on the mantissa: exact at
// mantissas 1, 1.5 and 2, and far cheaper than a logarithm per point.
float FastDb(float x) {
    int exponent = 0;
    const float m = 2.0f * std::frexp(std::max(x, 1e-30f), &exponent);
    const float log2 = float(exponent - 1) + m - 0.9150375f + (m - 1.5f) * (m - 1.5f) * -0.33985f;
    return 6.0206003f * log2;
}

}  // namespace

float CChannelEQShellBasis::FrequencyToPosition(float hz) { return std::log10(hz / 20.0f) / 3.0f; }

bool CChannelEQShellBasis::GetCurve(long which, long* count, float** xs, float** ys) {
    *count = 0;
    if (!designer_ || unity_.empty()) return false;
    const long n = GetDisplayPointCount();
    curveX_.resize(static_cast<size_t>(n + kExtraPoints));
    curveY_.resize(static_cast<size_t>(n + kExtraPoints));
    levels_.resize(static_cast<size_t>(n));
    *xs = curveX_.data();
    *ys = curveY_.data();
    if (which == -2 || which == -3) return GetAnalyzerCurve(which, count);
    if (which < -1 || which >= kBandCount) return false;

    CBiquadChain& chain = designer_->GetChain();
    float gain = 1.0f;
    if (which == -1) {
        if (chain.GetResponse(unity_.data(), magnitudes_.data(), responseTable_.data(), n) != 0) return false;
        gain = std::pow(10.0f, masterGainDb_ / 20.0f);
    } else {
        std::copy(unity_.begin(), unity_.begin() + n, magnitudes_.begin());
        for (long s = 0; s < kBands[which].sectionCount; ++s) {
            const long section = kBands[which].firstSection + s;
            if (!wanted_.sections[section].active) continue;
            if (chain.GetBandResponse(section, magnitudes_.data(), magnitudes_.data(), responseTable_.data(), n) != 0)
                return false;
        }
    }
    for (long i = 0; i < n; ++i) levels_[i] = FastDb(gain * magnitudes_[i]);
    *count = ReduceCurve(which, levels_.data(), GetDisplayPositions(), n, 0.0f, kGraphTop, true, kEqCurvatureDb, true);
    return true;
}

bool CChannelEQShellBasis::GetAnalyzerCurve(long which, long* count) {
    if (!analyzer_ || !analyzerOn_.load(std::memory_order_relaxed)) return false;
    const long mixed = which == -2 ? -1 : -2;
    long index = mixed;
    float offset = 0.0f;
    switch (analyzerPosition_.load(std::memory_order_relaxed)) {
        case 1: break;
        case 2: offset = masterGainDb_; break;
        case 3: index = 0; break;
        case 4: index = 0; offset = masterGainDb_; break;
        case 5: index = 1; break;
        case 6: index = 1; offset = masterGainDb_; break;
        default: return false;
    }
    const long n = GetDisplayPointCount();
    const auto* spectrum =
        static_cast<const float*>(analyzer_->GetData(CAnalyzerDSP::kSpectrumRow, n * 4, index, false));
    if (!spectrum) return false;
    *count = ReduceCurve(which, spectrum, GetDisplayPositions(), n, offset, analyzerTop_, false, kAnalyzerCurvatureDb,
                         false);
    return true;
}

// Keeps the first and last points, turning points, 0.5 dB steps, bends
// over the curvature limit and (for EQ curves) a point at least every
// n / 20 points and the exact top of every sounding peak band.
long CChannelEQShellBasis::ReduceCurve(long which, const float* levels, const float* positions, long n, float offset,
                                       float top, bool warp, float curvature, bool peaksAndGaps) {
    float peaks[8];
    long peakCount = 0;
    if (peaksAndGaps) {
        for (int band = kPeak1; band <= kPeak4; ++band) {
            if (which != -1 && which != band) continue;
            if (Value(kBands[band].on) * Value(kBands[band].gainOrSlope) != 0.0f)
                peaks[peakCount++] = Value(kBands[band].frequency);
        }
    }
    const float* frequencies = GetDisplayFrequencies();
    long out = 0;
    const auto put = [&](float x, float y) {
        curveX_[out] = x;
        curveY_[out] = y;
        ++out;
    };
    put(kOffLeft, kZeroDbY);
    float last = levels[0];
    long sinceKept = 0;
    for (long i = 0; i < n; ++i) {
        const float cur = levels[i];
        const float prev = i > 0 ? levels[i - 1] : cur;
        const float next = i + 1 < n ? levels[i + 1] : kBeyondLastLevel;
        if (i > 0) {
            for (long p = 0; p < peakCount; ++p) {
                if (!(frequencies[i - 1] < peaks[p] && peaks[p] < frequencies[i])) continue;
                put(FrequencyToPosition(peaks[p]), ValueToGraphY(GetCurveValueAt(which, peaks[p]), kGraphTop, warp));
                last = -1000.0f;
            }
        }
        ++sinceKept;
        const bool keep = i == 0 || i == n - 1 || (next - cur) * (cur - prev) < 0.0f ||
                          std::fabs(last - cur) > kStepDb || std::fabs(prev + next - 2.0f * cur) > curvature ||
                          (peaksAndGaps && sinceKept > n / 20);
        if (!keep) continue;
        put(positions[i], ValueToGraphY(offset + cur, top, warp));
        last = cur;
        sinceKept = 0;
    }
    put(kOffRight, kZeroDbY);
    return out;
}

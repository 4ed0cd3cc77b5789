#include "dsp/multiband_gain_curves.h"

#include <algorithm>
#include <cmath>

namespace {

// A ratio the curve can use: a missing or absurd one acts as 1 (off).
double UsableRatio(float ratio) { return std::isfinite(ratio) && ratio > 0.0f ? ratio : 1.0; }

}  // namespace

CMultibandGainCurves::CMultibandGainCurves()
    : latest_(std::make_unique<TCurveSet>()), buffer_(std::make_unique<CTripleBuffer<TCurveSet>>()) {}

void CMultibandGainCurves::Publish(const TCurveInputs inputs[kBands], float autoGain) {
    std::lock_guard<std::mutex> turn(writers_);
    bool changed = false;
    for (long k = 0; k < kBands; ++k) {
        if (built_ && inputs[k] == lastInputs_[k] && autoGain == lastAutoGain_) continue;
        lastInputs_[k] = inputs[k];
        BuildTable(inputs[k], autoGain, (*latest_)[k]);
        changed = true;
    }
    lastAutoGain_ = autoGain;
    built_ = true;
    if (!changed) return;
    // The back slot may hold a set two publications old: it gets all bands.
    buffer_->Back() = *latest_;
    buffer_->Publish();
}

void CMultibandGainCurves::BuildTable(const TCurveInputs& in, float autoGain, TTable& table) {
    const double floor = std::pow(10.0, in.reduction / 20.0);
    const double te = std::pow(10.0, in.expanderThreshold / 20.0);
    const double re = UsableRatio(in.expanderRatio);
    const double tc = std::pow(10.0, in.compressorThreshold / 20.0);
    const double rc = UsableRatio(in.compressorRatio);
    // The gain that brings a full-scale input back to full scale.
    const double automatic = std::pow(1.0 / tc, 1.0 - 1.0 / rc);
    const double m = autoGain == 0.0f ? automatic * in.makeUp : automatic;
    for (long i = 1; i < kTableSize; ++i) {
        const double level = double(i) / double(kTableSize - 1);
        const double e = m * std::pow(level / te, re - 1.0);
        const double c = m * std::pow(level / tc, 1.0 / rc - 1.0);
        table[i] = static_cast<float>(std::min(c, std::min(m, std::max(e, floor))));
        if (!std::isfinite(table[i])) table[i] = 1.0f;
    }
    table[0] = table[1];
    if (autoGain != 0.0f) {
        float largest = 0.0f;
        for (float t : table) largest = std::max(largest, std::fabs(t));
        if (largest > 0.0f)
            for (float& t : table) t *= in.makeUp / largest;
    }
}

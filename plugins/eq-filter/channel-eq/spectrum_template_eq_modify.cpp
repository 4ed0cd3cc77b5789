// The matching EQ's hand-made corrections: a stroke starts, follows the
// editor's frequency, Q and gain as a live peak curve previewed in the
// filter, and is committed into the per-channel modify curves (or
// cancelled). Everything here runs on control threads under the engine's
// mutex; the audio thread only sees the filters that Update pushes.

#include <algorithm>
#include <cmath>

#include "dsp/biquad_design.h"
#include "plugins/eq-filter/channel-eq/spectrum_template_eq_dsp.h"

namespace {
// The stroke's band is designed at the smallest power-of-two multiple of
// the rate that reaches this, so that a band near the top keeps its shape.
constexpr double kModifyRateFloor = 80000.0;
// The chain's limit for a corner too close to Nyquist (0.49 of the rate).
constexpr double kTopCornerAngle = 1.5393804302196623;
constexpr float kMaxModifyQ = 10.0f;
constexpr float kMinDesignQ = 0.01f;
constexpr float kMaxModifyGainDb = 60.0f;
constexpr float kMinCommitAmount = 0.001f;
constexpr float kPresentEnergy = 0.01f;

bool HasEnergy(float* const* curves, long channels, long points) {
    double energy = 0.0;
    for (long c = 0; c < channels; ++c)
        for (long i = 0; i < points; ++i) energy += static_cast<double>(curves[c][i]) * curves[c][i];
    return energy >= kPresentEnergy;
}
}  // namespace

double CSpectrumTemplateEQDSP::ModifyRateFor(double rate) {
    double h = 1.0;
    while (h * rate < kModifyRateFloor) h *= 2.0;
    return h * rate;
}

bool CSpectrumTemplateEQDSP::ModifyPresent() const {
    std::lock_guard lock(control_);
    return modifyPresent_;
}

bool CSpectrumTemplateEQDSP::ModifyInUse() const {
    std::lock_guard lock(control_);
    return useModify_ && modifyPresent_;
}

bool CSpectrumTemplateEQDSP::ModifyPreviewRunning() const {
    std::lock_guard lock(control_);
    return previewRunning_;
}

void CSpectrumTemplateEQDSP::SetModifyAction(long action) {
    switch (action) {
        case kModifyStart:
            modifyStopRequest_ = false;
            modifyStartRequest_ = true;
            modifyGain_ = 0.0f;
            modifyParamsChanged_ = false;
            break;
        case kModifyStop:
            // A stroke that never began commits nothing.
            if (modifyStartRequest_)
                modifyStartRequest_ = false;
            else
                modifyStopRequest_ = true;
            break;
        case kModifyCancel:
            modifyStartRequest_ = modifyStopRequest_ = false;
            previewRunning_ = discardOnChange_ = false;
            std::fill_n(liveModify_.get(), points_, 0.0f);
            recomputeFilter_ = true;
            refreshModify_ = true;
            break;
        default: break;
    }
}

void CSpectrumTemplateEQDSP::SetModifyParameter(long id, float value) {
    if (id == kModifyFrequency)
        modifyHz_ = std::clamp(value, 1.0f, static_cast<float>(0.49 * modifyRate_));
    else if (id == kModifyQ)
        modifyQ_ = std::clamp(value, 0.0f, kMaxModifyQ);
    else
        modifyGain_ = std::clamp(value, -kMaxModifyGainDb, kMaxModifyGainDb);
    modifyParamsChanged_ = true;
}

void CSpectrumTemplateEQDSP::RunModifyRequests() {
    if (modifyStartRequest_) {
        modifyStartRequest_ = false;
        // Without Use Modify the old curves are not what the user sees:
        // the first change of the new stroke replaces them.
        discardOnChange_ = !useModify_;
        previewRunning_ = true;
        std::fill_n(liveModify_.get(), points_, 0.0f);
        recomputeFilter_ = true;
        refreshModify_ = true;
    }
    if (modifyStopRequest_) CommitModify();
    if (previewRunning_ && modifyParamsChanged_) RecomputeModifyPreview();
}

// The factors make the committed curves give every channel exactly what the
// preview showed: the selected channel the whole stroke, the others the
// linked share of it.
void CSpectrumTemplateEQDSP::CommitModify() {
    modifyStopRequest_ = false;
    previewRunning_ = discardOnChange_ = false;
    const float a = amount_;
    const float* live = liveModify_.get();
    if (modifyGain_ != 0.0f && std::fabs(a) > kMinCommitAmount) {
        const float channels = static_cast<float>(channels_);
        auto add = [&](float* dst, float factor) {
            for (long i = 0; i < points_; ++i) dst[i] += factor * live[i];
        };
        if (selectedChannel_ < 0) {
            for (long c = 0; c < channels_; ++c) add(modify_[c], 1.0f / a);
            add(modifyAverage_.get(), 1.0f / a);
        } else {
            const float own = ((channels - 1.0f) * link_ / channels + 1.0f) / a;
            const float others = (1.0f - 1.0f / channels) * link_ / a;
            for (long c = 0; c < channels_; ++c) add(modify_[c], c == selectedChannel_ ? own : others);
            for (long i = 0; i < points_; ++i) {
                float sum = 0.0f;
                for (long c = 0; c < channels_; ++c) sum += modify_[c][i];
                modifyAverage_[i] = sum / channels;
            }
        }
    }
    std::fill_n(liveModify_.get(), points_, 0.0f);
    modifyPresent_ = HasEnergy(modify_, channels_, points_);
    useModify_ = modifyPresent_;
    holderDirty_[kModify] = true;
    recomputeFilter_ = true;
    refreshModify_ = true;
}

void CSpectrumTemplateEQDSP::RecomputeModifyPreview() {
    modifyParamsChanged_ = false;
    recomputeFilter_ = true;
    modifyPresent_ = true;
    useModify_ = true;
    if (discardOnChange_) {
        discardOnChange_ = false;
        for (long c = 0; c < channels_; ++c) std::fill_n(modify_[c], points_, 0.0f);
        std::fill_n(modifyAverage_.get(), points_, 0.0f);
    }
    if (modifyQ_ != 0.0f)
        ModifyBandResponseDb(liveModify_.get());
    else
        std::fill_n(liveModify_.get(), points_, modifyGain_);
    refreshModify_ = true;
}

// The magnitude of the stroke's peak section at every level-grid point.
void CSpectrumTemplateEQDSP::ModifyBandResponseDb(float* dst) const {
    constexpr double kPi = 3.14159265358979323846;
    const double x = modifyHz_ / modifyRate_;
    dsp::tBiquadDesignInput<double> in;
    in.type = TBiquadSection::kPeak;
    in.theta = x >= 0.49 ? kTopCornerAngle : kPi * x;
    in.plainAngle = kPi * x;
    in.rateReciprocal = 1.0 / modifyRate_;
    in.frequency = modifyHz_;
    in.q = std::max(modifyQ_, kMinDesignQ);
    in.gain = modifyGain_;
    const dsp::tBiquadCoefficients<double> k = dsp::DesignBiquad(in);
    const double n0 = k.b0 + k.direct, n1 = k.b1 + k.a1 * k.direct, n2 = k.b2 + k.a2 * k.direct;
    for (long i = 0; i < points_; ++i) {
        const double w = 2.0 * kPi * levelHz_[i] / modifyRate_;
        const double c1 = std::cos(w), s1 = std::sin(w), c2 = std::cos(2.0 * w), s2 = std::sin(2.0 * w);
        const double nr = n0 + n1 * c1 + n2 * c2, ni = n1 * s1 + n2 * s2;
        const double dr = 1.0 + k.a1 * c1 + k.a2 * c2, di = k.a1 * s1 + k.a2 * s2;
        const double power = (nr * nr + ni * ni) / std::max(dr * dr + di * di, 1e-300);
        dst[i] = static_cast<float>(10.0 * std::log10(std::max(power, 1e-30)));
    }
}

// The editor shows the live stroke; a gain-only stroke (Q 0) is shown by
// the editor as an offset of the whole curve, so its display stays flat.
void CSpectrumTemplateEQDSP::RefreshModifyDisplay() {
    refreshModify_ = false;
    if (modifyQ_ != 0.0f)
        GridToDisplay(liveModify_.get(), modifyDisplay_.get());
    else
        std::fill_n(modifyDisplay_.get(), displayPoints_, 0.0f);
    changed_[kModifyCurve] = 1;
}

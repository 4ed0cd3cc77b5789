#include "plugins/reverb/convolution/bezier_envelope.h"

#include <algorithm>
#include <cmath>

#include "plugin-framework/proc_data.h"

namespace {

double Bezier(double p0, double p1, double p2, double p3, double h) {
    const double g = 1.0 - h;
    return p0 * g * g * g + 3.0 * p1 * h * g * g + 3.0 * p2 * h * h * g + p3 * h * h * h;
}

// The shortest step a segment may take: a segment lasts at most 10^8 values,
// so that a damaged time cannot keep Render looping for hours. The envelope
// works in double precision so that such small steps still advance.
constexpr double kMinStep = 1.0e-8;

}  // namespace

CBezierEnvelope::CBezierEnvelope(CProcData* context, long /*mode*/) : CDSPModule(context) {
    steps_[0] = workingSteps_[0] = StepFor(times_[0]);
    steps_[1] = workingSteps_[1] = StepFor(times_[1]);
}

float* CBezierEnvelope::SetOutput(long index, float* buffer) {
    if (index != 0) return buffer;
    return output_ = buffer;
}

double CBezierEnvelope::StepFor(float ms) const {
    const double rate = context_->GetSampleRate();
    const double block = 1000.0 * static_cast<double>(context_->GetControlBlock()) / rate;
    if (!(rate > 0.0) || !std::isfinite(block) || !(ms > block)) return 1.0;
    return std::max(block / ms, kMinStep);
}

void CBezierEnvelope::SetSegmentTime(long kind, float ms) {
    if (!(ms >= 0.0f)) return;
    switch (kind) {
        case kAttackTime:
        case kAttackTimeToo:
            times_[0] = ms;
            steps_[0] = StepFor(ms);
            return;
        case kDecayTime:
            times_[1] = ms;
            steps_[1] = StepFor(ms);
            break;
        case kDecayEnd:
            times_[1] = std::max(0.0f, ms - times_[0]);
            steps_[1] = StepFor(times_[1]);
            break;
        case kHoldTime: times_[2] = ms; break;
        case kHoldEnd: times_[2] = std::max(0.0f, ms - times_[0]); break;
        default: return;
    }
    times_[2] = std::min(times_[2], times_[1]);
}

void CBezierEnvelope::SetTimePoint(long point, long index, float value) {
    value = std::clamp(std::isnan(value) ? 0.0f : value, 0.0f, 1.0f);
    if (index == 0 || index == 1) {
        time_[index][point] = value;
        return;
    }
    if (index != kWholeSpan) return;
    const float a = times_[0], b = times_[1], c = a + b;
    if (c == 0.0f) {
        time_[0][point] = time_[1][point] = 0.0f;
        return;
    }
    // A segment without time gets its point at 0; the value still places
    // the other segment's point, so that a response without attack keeps
    // the shape of its decay.
    if (a == 0.0f) time_[0][point] = 0.0f;
    if (b == 0.0f) time_[1][point] = 0.0f;
    if (a > 0.0f && (value <= a / c || b == 0.0f))
        time_[0][point] = std::clamp(value * c / a, 0.0f, 1.0f);
    else if (b > 0.0f)
        time_[1][point] = std::clamp((value - a / c) * c / b, 0.0f, 1.0f);
}

void CBezierEnvelope::SetLevelPoint(long segment, long point, float value) {
    if (segment >= 0 && segment < 2 && point >= 0 && point < 4) level_[segment][point] = value;
}

void CBezierEnvelope::SetOuterTimePoint(long segment, long point, float value) {
    if (segment >= 0 && segment < 2 && point >= 0 && point < 4) time_[segment][point] = value;
}

void CBezierEnvelope::Reset() {
    segment_ = kFinished;
    parameter_ = lastTime_ = elapsed_ = 0.0;
    lastLevel_ = 0.0f;
}

void CBezierEnvelope::Start() {
    segment_ = kAttack;
    lastTime_ = time_[0][0];
    lastLevel_ = level_[0][0];
    parameter_ = elapsed_ = 0.0;
    for (int s = 0; s < 2; ++s) {
        workingSteps_[s] = steps_[s];
        workingTime_[s][0] = time_[s][1];
        workingTime_[s][1] = time_[s][2];
        workingLevel_[s][0] = level_[s][1];
        workingLevel_[s][1] = level_[s][2];
    }
}

double CBezierEnvelope::TimeAt(long s, double h) const {
    return Bezier(time_[s][0], workingTime_[s][0], workingTime_[s][1], time_[s][3], h);
}

double CBezierEnvelope::LevelAt(long s, double h) const {
    return Bezier(level_[s][0], workingLevel_[s][0], workingLevel_[s][1], level_[s][3], h);
}

void CBezierEnvelope::Render() {
    if (!IsEnabled() || !output_) return;
    const long values = context_->GetBlockLength() / std::max(1L, context_->GetControlBlock());
    if (segment_ == kFinished) {
        std::fill_n(output_, values, TailValue());
        return;
    }
    long s = segment_;
    double q = workingSteps_[s], h = parameter_, w = elapsed_;
    double x = TimeAt(s, h);
    float level = lastLevel_;
    long i = 0;
    while (i < values) {
        while (x < w) {
            h += q;
            if (h >= 1.0) {
                h = 0.0;
                w = 0.0;
                if (s == kDecay) {
                    s = kFinished;
                    break;
                }
                s = kDecay;
                q = workingSteps_[s];
                x = TimeAt(s, 0.0);
            } else {
                x = TimeAt(s, h);
            }
        }
        if (s == kFinished) break;
        level = static_cast<float>(LevelAt(s, h));
        while (x >= w && i < values) {
            w += q;
            output_[i++] = level;
        }
    }
    segment_ = static_cast<int>(s);
    parameter_ = h;
    elapsed_ = w;
    lastLevel_ = level;
    lastTime_ = x;
    if (i < values) std::fill_n(output_ + i, values - i, TailValue());
}

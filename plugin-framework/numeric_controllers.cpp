#include "plugin-framework/numeric_controllers.h"

#include <algorithm>
#include <cmath>

#include "plugin-framework/step_math.h"
#include "toolkit/foundation/exceptions.h"

namespace {

bool IsWhole(double x) { return x == std::floor(x + 0.5); }

// Writes the range end that an out-of-range step maps to; false for such steps.
bool OutOfRange(long step, long stepCount, float low, float high, float* value) {
    if (step < 0) {
        *value = low;
        return true;
    }
    if (step > stepCount) {
        *value = high;
        return true;
    }
    return false;
}

}  // namespace

CCTRLLinear::CCTRLLinear(const char* name, const char* shortName, const char* unit, float min, float max,
                         long steps, CPlugInShell* shell, unsigned char formatFlags, const char* format,
                         long precision)
    : CCTRLController(name, shortName, unit, steps, shell, formatFlags, format, precision),
      min_(min),
      max_(max),
      stepSize_(GetStepCount() > 0 ? (max - min) / static_cast<float>(GetStepCount()) : 0.0f),
      integerGrid_(GetStepCount() > 0 && IsWhole(min) && IsWhole(max) && IsWhole(stepSize_)) {
    SetDefault(min, nullptr);
}

bool CCTRLLinear::StepToValue(long step, float* value) {
    const float lo = std::min(min_, max_);
    const float hi = std::max(min_, max_);
    if (OutOfRange(step, GetStepCount(), lo, hi, value)) return false;
    const long n = GetStepCount();
    float result;
    if (n == 0) {
        result = min_;
    } else if (integerGrid_) {
        const long first = static_cast<long>(min_);
        const long last = static_cast<long>(max_);
        result = static_cast<float>(first + step * ((last - first) / n));
    } else {
        const double t = static_cast<double>(step) / static_cast<double>(n);
        result = RoundValue(static_cast<float>(min_ + t * (static_cast<double>(max_) - min_)));
    }
    *value = std::clamp(result, lo, hi);
    return true;
}

bool CCTRLLinear::ValueToStep(float value, long* step) {
    const long n = GetStepCount();
    if (n == 0 || stepSize_ == 0.0f) {
        *step = 0;
        return true;
    }
    const bool rising = min_ <= max_;
    if (rising ? value < min_ : value > min_) *step = 0;
    else if (rising ? value > max_ : value < max_) *step = n;
    else *step = RoundToStep((value - min_) / stepSize_);
    *step = std::clamp(*step, 0L, n);
    return true;
}

CCTRLFloat::CCTRLFloat(const char* name, const char* shortName, const char* unit, float min, float middle,
                       float max, long middleStep, long steps, CPlugInShell* shell, unsigned char formatFlags,
                       const char* format, long precision)
    : CCTRLController(name, shortName, unit, steps, shell, formatFlags, format, precision),
      min_(min),
      max_(max),
      middle_(middle),
      middleStep_(std::clamp(middleStep, 0L, GetStepCount())),
      lowerStepSize_(middleStep_ > 0 ? (middle - min) / static_cast<float>(middleStep_) : 0.0f),
      upperStepSize_(GetStepCount() > middleStep_
                         ? (max - middle) / static_cast<float>(GetStepCount() - middleStep_)
                         : 0.0f) {
    SetDefault(min, nullptr);
}

bool CCTRLFloat::StepToValue(long step, float* value) {
    if (OutOfRange(step, GetStepCount(), min_, max_, value)) return false;
    const float mapped = step > middleStep_
                             ? middle_ + static_cast<float>(step - middleStep_) * upperStepSize_
                             : min_ + static_cast<float>(step) * lowerStepSize_;
    *value = std::clamp(RoundValue(mapped), std::min(min_, max_), std::max(min_, max_));
    return true;
}

bool CCTRLFloat::ValueToStep(float value, long* step) {
    const long n = GetStepCount();
    if (!(value >= min_)) *step = 0;
    else if (value <= middle_) *step = lowerStepSize_ != 0.0f ? RoundToStep((value - min_) / lowerStepSize_) : middleStep_;
    else if (value <= max_) *step = (upperStepSize_ != 0.0f ? RoundToStep((value - middle_) / upperStepSize_) : 0) + middleStep_;
    else *step = n;
    *step = std::clamp(*step, 0L, n);
    return true;
}

CCTRLLog::CCTRLLog(const char* name, const char* shortName, const char* unit, float min, float max, long steps,
                   CPlugInShell* shell, unsigned char formatFlags, const char* format, long precision)
    : CCTRLController(name, shortName, unit, steps, shell, formatFlags, format, precision),
      min_(min),
      max_(max),
      stepFactor_(0.0f) {
    // A logarithmic range needs two positive ends.
    if (!(min > 0.0f) || !(max > 0.0f)) GCheckAlloc(nullptr);
    if (GetStepCount() > 0) {
        stepFactor_ = static_cast<float>(std::log10(static_cast<double>(max) / min) / GetStepCount());
    }
    SetDefault(min, nullptr);
}

bool CCTRLLog::StepToValue(long step, float* value) {
    const long n = GetStepCount();
    if (OutOfRange(step, n, min_, max_, value)) return false;
    if (step == 0) *value = min_;
    else if (step == n) *value = max_;
    else {
        const float mapped = RoundValue(static_cast<float>(min_ * std::pow(10.0, step * static_cast<double>(stepFactor_))));
        *value = std::clamp(mapped, std::min(min_, max_), std::max(min_, max_));
    }
    return true;
}

bool CCTRLLog::ValueToStep(float value, long* step) {
    const long n = GetStepCount();
    if (!(value >= min_)) {
        *step = 0;
        return true;
    }
    if (value > max_ || n == 0 || stepFactor_ == 0.0f) {
        *step = value > max_ ? n : 0;
        return true;
    }
    const double d = std::log10(static_cast<double>(value) / min_) / stepFactor_;
    const long below = TruncateToStep(std::floor(d));
    const long above = TruncateToStep(std::ceil(d));
    if (above > n) {
        *step = std::clamp(below, 0L, n);
        return true;
    }
    if (below < 0) {
        *step = above;
        return true;
    }
    float belowValue = 0.0f;
    float aboveValue = 0.0f;
    StepToValue(below, &belowValue);
    StepToValue(above, &aboveValue);
    *step = std::fabs(aboveValue - value) < std::fabs(value - belowValue) ? above : below;
    return true;
}

CCTRLPoly::CCTRLPoly(const char* name, const char* shortName, const char* unit, float min, float max,
                     long exponent, long steps, CPlugInShell* shell, unsigned char formatFlags, const char* format,
                     long precision, float linearShare)
    : CCTRLController(name, shortName, unit, steps, shell, formatFlags, format, precision),
      min_(min),
      max_(max),
      exponent_(exponent),
      linearShare_(linearShare) {
    SetDefault(min, nullptr);
}

double CCTRLPoly::MapStep(long step) const {
    const long n = GetStepCount();
    const double t = n > 0 ? static_cast<double>(step) / n : 0.0;
    const double range = static_cast<double>(max_) - min_;
    if (linearShare_ == 0.0f) return min_ + range * std::pow(t, static_cast<double>(exponent_));
    double power = t;
    for (long i = 1; i < exponent_; ++i) power *= t;
    return min_ + t * range * linearShare_ + power * range * (1.0 - linearShare_);
}

bool CCTRLPoly::StepToValue(long step, float* value) {
    if (OutOfRange(step, GetStepCount(), min_, max_, value)) return false;
    *value = std::clamp(RoundValue(static_cast<float>(MapStep(step))), std::min(min_, max_), std::max(min_, max_));
    return true;
}

bool CCTRLPoly::ValueToStep(float value, long* step) {
    const long n = GetStepCount();
    if (!(value >= min_)) {
        *step = 0;
        return true;
    }
    if (value > max_) {
        *step = n;
        return true;
    }
    const double range = static_cast<double>(max_) - min_;
    if (range <= 0.0 || n == 0) {
        *step = 0;
        return true;
    }
    if (linearShare_ == 0.0f) {
        // An exponent below 1 has no inverse worth the name; treat it as linear.
        const double exponent = exponent_ >= 1 ? static_cast<double>(exponent_) : 1.0;
        *step = std::clamp(RoundToStep(n * std::pow((value - min_) / range, 1.0 / exponent)), 0L, n);
        return true;
    }
    long lo = 0;
    long hi = n;
    while (hi - lo > 1) {
        const long mid = (lo + hi) / 2;
        const double mapped = MapStep(mid);
        if (mapped == value) {
            *step = mid;
            return true;
        }
        if (mapped < value) lo = mid;
        else hi = mid;
    }
    if (lo != hi) {
        const double lowValue = RoundValue(static_cast<float>(MapStep(lo)));
        const double highValue = RoundValue(static_cast<float>(MapStep(hi)));
        *step = (highValue - value) > (value - lowValue) ? lo : hi;
    } else {
        *step = lo;
    }
    return true;
}

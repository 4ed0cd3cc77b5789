#include "plugin-framework/bipolar_curve_controller.h"

#include <algorithm>
#include <cmath>

CCTRLBipolarCurve::CCTRLBipolarCurve(const char* name, const char* shortName, const char* unit, float min, float max,
                                     float exponent, long steps, bool mirrorPositive, bool mirrorNegative,
                                     CPlugInShell* shell, unsigned char formatFlags, const char* format,
                                     long precision)
    : CCTRLController(name, shortName, unit, steps, shell, formatFlags, format, precision),
      min_(min),
      max_(max),
      exponent_(exponent),
      mirrorPositive_(mirrorPositive),
      mirrorNegative_(mirrorNegative),
      centre_(static_cast<long>(static_cast<double>(steps) * 0.5 + 0.5)) {
    if (mirrorPositive || mirrorNegative) SetSpecial(0.0f, "Off");
}

bool CCTRLBipolarCurve::StepToValue(long step, float* value) {
    const long n = GetStepCount();
    if (step < 0) {
        *value = mirrorNegative_ ? min_ : max_;
        return false;
    }
    if (step > n) {
        *value = mirrorPositive_ ? min_ : max_;
        return false;
    }
    if (step == centre_ || n <= 2) {
        *value = 0.0f;
        return true;
    }
    const double span = double(max_) - double(min_);
    const double half = 2.0 / double(n - 2);
    // An odd exponent keeps the sign of its base; the curve must not.
    const double sign = std::fmod(double(exponent_), 2.0) == 1.0 ? -1.0 : 1.0;
    double v;
    if (step > centre_) {
        const double r = mirrorPositive_ ? double(n - step) * half : double(step - centre_ - 1) * half;
        v = span * std::pow(r, double(exponent_)) + min_;
        *value = std::clamp(RoundValue(float(v)), min_, max_);
    } else {
        const double r = mirrorNegative_ ? -double(step) * half : double(step - centre_ + 1) * half;
        v = -double(min_) - span * sign * std::pow(r, double(exponent_));
        *value = std::clamp(RoundValue(float(v)), -max_, -min_);
    }
    return true;
}

bool CCTRLBipolarCurve::ValueToStep(float value, long* step) {
    const long n = GetStepCount();
    if (std::isnan(value)) return false;
    const float magnitude = std::fabs(value);
    if (magnitude < min_) {
        *step = centre_;
        return true;
    }
    if (magnitude > max_) {
        *step = value > 0.0f ? n : 0;
        return true;
    }
    const double u = std::pow((double(magnitude) - min_) / (double(max_) - min_), 1.0 / double(exponent_));
    const double halfSteps = double(n - 2) / 2.0;
    long s;
    if (value > 0.0f) {
        s = mirrorPositive_ ? long(double(n + 1) - (1.0 + halfSteps * u) + 0.5)
                            : long(std::floor(1.0 + halfSteps * u + 0.5)) + centre_;
    } else {
        // Unmirrored, step centre - 1 - k holds the k-th magnitude.
        s = mirrorNegative_ ? long(halfSteps * u + 0.5) : long(std::floor(-halfSteps * u + 0.5)) + centre_ - 1;
    }
    *step = std::clamp(s, 0L, n);
    return true;
}

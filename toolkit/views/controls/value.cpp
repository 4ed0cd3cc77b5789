#include "toolkit/views/controls/value.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>
#include <new>

#include "toolkit/foundation/exceptions.h"

GRP<GValue> GValue::Create(const char* name, const char* unit, long kind, long minimum, long maximum,
                           long stepCount) {
    return GRP<GValue>(GCheckAlloc(new (std::nothrow) GValue(name, unit, kind, minimum, maximum, stepCount)));
}

GValue::GValue(const char* name, const char* unit, long kind, long minimum, long maximum, long stepCount)
    : unitText_(unit ? unit : ""),
      name_(name ? name : ""),
      minimum_(minimum),
      maximum_(maximum),
      value_(minimum),
      centerValue_(static_cast<long>(std::floor(minimum + (static_cast<double>(maximum) - minimum) * 0.5 + 0.5))),
      startValue_(minimum),
      resetValue_(minimum),
      stepCount_(stepCount),
      kind_(kind) {}

void GValue::SetText(const std::string& text, const std::string& unit) {
    valueText_ = text;
    unitText_ = unit;
}

void GValue::SetMinValue(long minimum) {
    minimum_ = minimum;
    if (value_ < minimum_) SetValue(minimum_);
}

void GValue::SetMaxValue(long maximum) {
    maximum_ = maximum;
    if (value_ > maximum_) SetValueFromLong(maximum_);
}

long GValue::Clamp(long value) const {
    // A range turned upside down by its setters keeps the minimum.
    if (value > maximum_) value = maximum_;
    if (value < minimum_) value = minimum_;
    return value;
}

float GValue::NormOf(double value) const {
    if (maximum_ == minimum_) return 0.0f;
    return static_cast<float>((value - minimum_) / (static_cast<double>(maximum_) - minimum_));
}

long GValue::Quantize(long value) const {
    if (stepCount_ <= 1 || maximum_ <= minimum_) return value;
    // In whole numbers, so that a value half way between two grid positions
    // goes up every time: with s = range / (n - 1), the index is
    // floor((offset + s / 2) / s) and the position round(index * s).
    using Wide = __int128;
    const Wide range = static_cast<Wide>(maximum_) - minimum_;
    const Wide intervals = stepCount_ - 1;
    const Wide offset = static_cast<Wide>(Clamp(value)) - minimum_;
    const Wide index = (2 * offset * intervals + range) / (2 * range);
    const Wide position = (2 * index * range + intervals) / (2 * intervals);
    return Clamp(static_cast<long>(minimum_ + position));
}

bool GValue::ToText(std::string& out, long value) {
    char text[32];
    std::snprintf(text, sizeof text, "%ld", Clamp(value));
    out = text;
    return true;
}

bool GValue::ToFloat(float& out, long value) {
    out = static_cast<float>(Clamp(value));
    return true;
}

bool GValue::ToLong(long& out, long value) {
    out = Clamp(value);
    return true;
}

bool GValue::FromText(long& out, const std::string& text) {
    size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    // Digits past what a long holds only push the number further out of
    // range: saturate, the clamp below brings it back.
    long number = 0;
    constexpr long kLimit = std::numeric_limits<long>::max() / 10;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
        const long digit = text[at] - '0';
        number = number > kLimit ? std::numeric_limits<long>::max() : number * 10;
        number = number > std::numeric_limits<long>::max() - digit ? std::numeric_limits<long>::max() : number + digit;
    }
    out = Clamp(negative ? -number : number);
    return true;
}

bool GValue::FromFloat(long& out, float value) {
    const double rounded = std::floor(static_cast<double>(value) + 0.5);
    // NaN and values past the range of a long land on the nearer bound.
    if (!(rounded >= static_cast<double>(minimum_))) {
        out = minimum_;
    } else if (rounded >= static_cast<double>(maximum_)) {
        out = maximum_;
    } else {
        out = Clamp(static_cast<long>(rounded));
    }
    return true;
}

bool GValue::FromLong(long& out, long value) {
    out = Clamp(value);
    return true;
}

bool GValue::SetValue(long value) {
    if (value == value_) return false;
    return ApplyValue(value);
}

void GValue::SetStepCount(long count) {
    if (count == stepCount_) return;
    stepCount_ = count;
    SetValue(GetValue());
    SetValueFloat(GetValueAsFloat());
}

bool GValue::ApplyFloat(float value) {
    const float oldNorm = normValue_;
    const long oldValue = value_;
    long truncated;
    if (!(value > static_cast<float>(minimum_))) {
        truncated = minimum_;  // NaN too
    } else if (value >= static_cast<float>(maximum_)) {
        truncated = maximum_;
    } else {
        truncated = Clamp(static_cast<long>(value));
    }
    value_ = truncated;
    normValue_ = std::isnan(value) ? 0.0f : NormOf(value);
    return value_ != oldValue || normValue_ != oldNorm;
}

bool GValue::ApplyValue(long value) {
    value = Clamp(value);
    if (value == value_) return false;
    value = Quantize(value);
    const bool changed = value != value_ || normValue_ != NormOf(value);
    value_ = value;
    normValue_ = NormOf(value);
    return changed;
}

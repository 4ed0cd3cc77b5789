#include "plugin-framework/parameter_fader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "plugin-framework/c_locale_numbers.h"

namespace {

struct SUnitRow {
    int32_t code;
    const char* text;
    uint32_t displayBits;
};

// The unit codes a plug-in names, their texts and how their values show.
// The closing row (code 0) answers every code not listed.
constexpr SUnitRow kUnitTable[] = {
    {1, "", 3},      {2, "", 3},      {3, "%", 0},    {4, "s", 4},     {5, "", 0},     {6, "deg", 0},
    {7, "times", 0}, {8, "Hz", 8},    {9, "cent", 0}, {10, "", 0},     {11, "", 1},    {12, "", 1},
    {13, "dB", 0},   {14, "", 0},     {15, "deg", 0}, {16, "", 0},     {17, "", 0},    {18, "", 0},
    {19, "m", 12},   {20, "cent", 0}, {21, "oct", 0}, {22, "bpm", 0},  {23, "beats", 0}, {24, "ms", 0},
    {25, ":1", 0},   {0, "", 0},
};

const SUnitRow& FindUnit(int32_t code) {
    for (const SUnitRow& row : kUnitTable)
        if (row.code == code || row.code == 0) return row;
    return kUnitTable[std::size(kUnitTable) - 1];
}

const char* const kBooleanTexts[] = {"off", "on"};

// A whole number held by a step count: NaN and anything not above 0 give
// no steps, anything past the 32-bit range the most.
int32_t ClampToStepCount(double value) {
    if (!(value > 0.0)) return 0;
    if (value >= 2147483647.0) return 2147483647;
    return static_cast<int32_t>(value);
}

// A range scaled by tens lands a float's rounding error just beside a whole
// number (0.3 becomes 3000.0001); such a near-miss counts as the number.
double SnapToWholeNumber(double f) {
    const double whole = std::round(f);
    return std::fabs(f - whole) <= f * 1e-6 ? whole : f;
}

// Steps of a continuous range: the range scaled by tens to at least the
// limit, then divided by 10, 5 and 2 while it stays above the limit. An
// empty, inverted or non-finite range has no steps.
int32_t ContinuousStepCount(double range, bool highResolution) {
    if (!(range > 0.0) || !std::isfinite(range)) return 0;
    const double limit = highResolution ? 100000.0 : 1000.0;
    double f = range;
    while (f < limit) f *= 10.0;
    f = SnapToWholeNumber(f);
    for (const double divisor : {10.0, 5.0, 2.0})
        while (f > limit && std::fmod(f, divisor) == 0.0) f /= divisor;
    return ClampToStepCount(f);
}

// Which scale a value shows in: thousandths, thousands or as it is.
double DisplayScale(uint32_t flags, double value) {
    if ((flags & kParameterDisplayMilli) && value < 0.1) return 1000.0;
    if ((flags & kParameterDisplayKilo) && value >= 1000.0) return 0.001;
    return 1.0;
}

// "%.3f" with the trailing zeros of its decimals dropped, and the point
// when no decimal is left.
void DropTrailingZeros(char* text) {
    char* point = std::strchr(text, '.');
    if (!point) return;
    char* end = point + std::strlen(point);
    while (end > point + 1 && end[-1] == '0') --end;
    if (end == point + 1) end = point;
    *end = '\0';
}

// Zero shows without a sign, as it does on the built-in parameters.
void DropSignOfZero(char* text) {
    if ((text[0] == '+' || text[0] == '-') && std::strcmp(text + 1, "0") == 0) std::memmove(text, text + 1, 2);
}

long TruncateToLong(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return 2147483647L;
    if (value <= -2147483647.0) return -2147483647L;
    return static_cast<long>(value);
}

}  // namespace

CParameterFader::CParameterFader(CParameterSource* source) : source_(source) {
    SParameterDescription description;
    if (!source_ || !source_->Describe(&description)) return;
    name_ = description.name;
    minValue_ = description.minValue;
    maxValue_ = description.maxValue;
    TakeUnit(description);
    const double range = static_cast<double>(maxValue_) - static_cast<double>(minValue_);
    stepCount_ = (displayFlags_ & kParameterDisplayInteger)
                     ? ClampToStepCount(std::isfinite(range) ? std::trunc(range) : 0.0)
                     : ContinuousStepCount(range, (displayFlags_ & kParameterFlagHighResolution) != 0);
    if (unit_ == kParameterUnitIndexed) {
        TakeValueStrings();
    } else if (unit_ == kParameterUnitBoolean) {
        valueTexts_.assign(std::begin(kBooleanTexts), std::end(kBooleanTexts));
    }
}

void CParameterFader::TakeUnit(const SParameterDescription& description) {
    displayFlags_ = description.flags & ~kParameterDisplayBits;
    if (description.unit == kParameterUnitCustom && !description.customUnitName.empty()) {
        unit_ = kParameterUnitCustom;
        unitText_ = description.customUnitName;
        return;
    }
    const SUnitRow& row = FindUnit(description.unit);
    unit_ = row.code;
    unitText_ = row.text;
    displayFlags_ |= row.displayBits;
}

void CParameterFader::TakeValueStrings() {
    std::vector<std::string> strings;
    if (source_->ValueStrings(&strings) && !strings.empty()) {
        valueTexts_ = std::move(strings);
        stepCount_ = static_cast<int32_t>(std::min<size_t>(valueTexts_.size() - 1, 2147483647));
    } else {
        // Without texts an indexed value shows as its number.
        displayFlags_ &= ~kParameterDisplayValueTexts;
    }
}

long CParameterFader::GetStep() const {
    const double range = static_cast<double>(maxValue_) - minValue_;
    if (stepCount_ <= 0 || !(range > 0.0)) return 0;
    const double position = (static_cast<double>(source_->ReadValue()) - minValue_) * stepCount_ / range;
    // A value written for a step reads back a rounding error below it;
    // that is still its step, not the one before.
    constexpr double kStepTolerance = 0.01;
    const double step = std::floor(position + kStepTolerance);
    if (!(step > 0.0)) return 0;
    return step >= stepCount_ ? stepCount_ : static_cast<long>(step);
}

bool CParameterFader::SetStep(long step) {
    if (!(displayFlags_ & kParameterFlagWritable) || stepCount_ <= 0) return false;
    const long clamped = std::clamp(step, 0L, static_cast<long>(stepCount_));
    const double range = static_cast<double>(maxValue_) - minValue_;
    return source_->WriteValue(static_cast<float>(minValue_ + range * clamped / stepCount_));
}

bool CParameterFader::IsHidden() const {
    return (displayFlags_ & (kParameterFlagReadable | kParameterFlagWritable)) == 0;
}

bool CParameterFader::IsReadOnly() const { return (displayFlags_ & kParameterFlagWritable) == 0; }

int CParameterFader::GetStepText(char* text, long size, long step) const {
    if (!text || size < 1) return 0;
    if ((displayFlags_ & kParameterDisplayValueTexts) && step >= 0 &&
        static_cast<size_t>(step) < valueTexts_.size()) {
        CopyText(text, size, valueTexts_[static_cast<size_t>(step)].c_str());
        return 1;
    }
    const bool signedRange = minValue_ < 0.0f;
    char number[64];
    if (displayFlags_ & kParameterDisplayInteger) {
        std::snprintf(number, sizeof number, signedRange ? "%+li" : "%li",
                      TruncateToLong(static_cast<double>(step) + minValue_));
    } else {
        const double range = static_cast<double>(maxValue_) - minValue_;
        double value = minValue_;
        if (stepCount_ > 0) value += range * static_cast<double>(step) / stepCount_;
        value *= DisplayScale(displayFlags_, value);
        FormatNumberC(number, sizeof number, signedRange ? "%+.3f" : "%.3f", value);
        DropTrailingZeros(number);
    }
    DropSignOfZero(number);
    CopyText(text, size, number);
    return 1;
}

int CParameterFader::GetUnitText(char* text, long size) const {
    if (!text || size <= 0) return 0;
    const double scale =
        (displayFlags_ & (kParameterDisplayMilli | kParameterDisplayKilo)) ? DisplayScale(displayFlags_, source_->ReadValue()) : 1.0;
    const char* prefix = scale > 1.0 ? "m" : scale < 1.0 ? "k" : "";
    const long written = CopyText(text, size, prefix);
    CopyText(text + written, size - written, unitText_.c_str());
    return 1;
}

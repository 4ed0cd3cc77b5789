#include "plugin-framework/controller.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "plugin-framework/c_locale_numbers.h"
#include "plugin-framework/dependency.h"
#include "plugin-framework/plugin_shell.h"
#include "toolkit/foundation/exceptions.h"

namespace {

constexpr size_t kFormatBufferSize = 256;
constexpr int kAutoDecimalProbeSize = 20;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "#a.b": at most a digits before the point and b after it.
bool ReadDigitsFormat(const char* format, long* integerDigits, long* decimals) {
    if (format[0] != '#' || !IsDigit(format[1]) || format[2] != '.' || !IsDigit(format[3])) return false;
    *integerDigits = format[1] - '0';
    *decimals = format[3] - '0';
    return true;
}

bool StartsWithIgnoringCase(const char* prefix, const char* text) {
    for (; *prefix; ++prefix, ++text) {
        if (*text == '\0') return false;
        if (std::tolower(static_cast<unsigned char>(*prefix)) != std::tolower(static_cast<unsigned char>(*text)))
            return false;
    }
    return true;
}

long IntegerDigitsOf(double magnitude) {
    if (!(magnitude > 1.0)) return 1;
    long digits = 0;
    for (double power = 1.0; power <= magnitude && digits < 40; power *= 10.0) ++digits;
    return digits;
}

// Float to step with truncation toward zero, kept inside the long range so
// that NaN or huge values cannot overflow the conversion.
long TruncateToLong(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return 2147483647L;
    if (value <= -2147483648.0) return -2147483647L - 1;
    return static_cast<long>(value);
}

}  // namespace

CCTRLController::CCTRLController(const char* name, const char* shortName, const char* unit, long steps,
                                 CPlugInShell* shell, unsigned char formatFlags, const char* format,
                                 long precision)
    : name_(name),
      shortName_(shortName),
      shell_(GCheckAlloc(shell)),
      stepCount_(steps < 0 ? 0 : steps),
      step_(-1),
      cachedValue_(-1.0f),
      changed_(true),
      unit_(GCheckAlloc(unit)),
      stateFlags_(steps <= 0 ? static_cast<uint32_t>(kCtrlNoSteps) : 0u),
      formatFlags_(formatFlags),
      setMask_(0xFFFFFFFFu) {
    GCheckAlloc(format);
    if (format[0] == 'r') {
        formatFlags_ |= kFormatRound125;
        ++format;
    }
    // The format is applied to one float value; anything else would make
    // printf read arguments that are not there.
    if (!ReadDigitsFormat(format, &integerDigits_, &decimals_) && format[0] != '\0' &&
        !IsSingleFloatFormat(format)) {
        throw GSystemException(0, std::string("unusable display format: ") + format);
    }
    format_.assign(format, format + std::strlen(format) + 1);
    if (std::strcmp(format, "%f") == 0) formatFlags_ |= kFormatAutoDecimals;
    precision_ = precision < 0 ? -precision : precision;
    roundingLimit_ = precision < 0 ? -precision : 0;
}

CCTRLController::CCTRLController(const char* name, CPlugInShell* shell)
    : name_(name),
      shortName_(nullptr),
      shell_(GCheckAlloc(shell)),
      stepCount_(0),
      step_(0),
      cachedValue_(0.0f),
      changed_(false),
      unit_(""),
      format_(1, '\0'),
      stateFlags_(kCtrlShortConstructorFlags),
      setMask_(0) {}

CCTRLController::~CCTRLController() = default;

void CCTRLController::MarkChangedForRedraw() { SetChanged(true); }

void CCTRLController::SetChanged(bool changed) {
    changed_ = changed;
    if (changed) shell_->SetControlsNeedRefresh();
}

long CCTRLController::FindEnabledStep(long requested) {
    auto searchDown = [&](long from) {
        for (long s = from; s >= 0; --s) if (IsStepEnabled(s)) return s;
        return -1L;
    };
    auto searchUp = [&](long from) {
        for (long s = from; s <= stepCount_; ++s) if (IsStepEnabled(s)) return s;
        return -1L;
    };
    long found;
    if (requested <= step_) {
        found = searchDown(requested - 1);
        if (found < 0) found = searchUp(requested + 1);
    } else {
        found = searchUp(requested + 1);
        if (found < 0) found = searchDown(requested - 1);
    }
    return found < 0 ? step_ : found;
}

void CCTRLController::SetStep(long step, long reason, CDEPDependency* sender) {
    step = std::clamp(step, 0L, stepCount_);
    long candidate = step;
    if (reason <= kReasonCompleting && !IsStepEnabled(step)) {
        candidate = FindEnabledStep(step);
        MarkChangedForRedraw();
    }
    if (reason <= kReasonCompleting) {
        bool altered = false;
        for (size_t i = 0; i < beforeChange_.size(); ++i) {
            CDEPDependency* dependency = beforeChange_[i];
            if (dependency == sender) continue;
            const long answer = dependency->BeforeChange(index_, candidate, reason);
            if (answer < 0) {
                MarkChangedForRedraw();
                return;
            }
            if (answer != candidate) altered = true;
            candidate = std::min(answer, stepCount_);
        }
        if (altered && candidate == step_) MarkChangedForRedraw();
    }

    const bool changed = candidate != step_;
    if (changed) {
        MarkChangedForRedraw();
        if ((stateFlags_ & kCtrlNotModifying) == 0) shell_->SetModified(true);
        step_ = candidate;
    } else if (reason <= kReasonUser) {
        return;
    }
    cacheValid_ = false;

    if (reason >= kReasonSpringBack) {
        if (deferredUpdate_ && !shell_->IsMuted()) shell_->MarkDeferredChange();
        shell_->CountChange();
        if (index_ != -1) {
            if (changed) {
                const bool quiet = reason == kReasonSpringBack || reason == kReasonRestore ||
                                   (stateFlags_ & kCtrlQuietHostCode) != 0;
                shell_->NotifyHost(index_, quiet ? CPlugInShell::kNotifyValueChangedQuietly
                                                 : CPlugInShell::kNotifyValueChanged);
            }
            if (deferredUpdate_) shell_->SetLastChanged(index_);
            else shell_->ParameterChanged(index_);
        }
    }
    if (reason >= kReasonInternal) {
        for (size_t i = 0; i < afterChange_.size(); ++i) {
            if (afterChange_[i] != sender) afterChange_[i]->AfterChange(index_, candidate, reason);
        }
    }
}

bool CCTRLController::IsStepEnabled(long step) { return step >= 0 && step <= stepCount_; }

bool CCTRLController::SetValue(float value, long reason, CDEPDependency* sender) {
    if ((setMask_ & shell_->GetSetMask()) == 0) return true;
    long step = 0;
    if (ValueToStep(value, &step)) {
        SetStep(step, reason, sender);
        return true;
    }
    if (reason == kReasonRestore && ValueToStep(default_, &step)) {
        SetStep(step, kReasonRestore, sender);
    }
    return false;
}

bool CCTRLController::SetText(const char* text, long reason) {
    long step = 0;
    const bool ok = formatter_ ? formatter_->TextToStep(text, &step) : TextToStep(text, &step);
    if (ok) SetStep(step, reason, nullptr);
    MarkChangedForRedraw();
    return ok;
}

bool CCTRLController::GetUnit(char* text, long size) {
    if (text == nullptr || size <= 0) return false;
    if (unitSuppressed_) {
        unitSuppressed_ = false;
        text[0] = '\0';
        return true;
    }
    CopyText(text, size, unit_);
    return true;
}

bool CCTRLController::StepToValue(long step, float* value) {
    *value = static_cast<float>(step);
    return true;
}

bool CCTRLController::ValueToStep(float value, long* step) {
    *step = TruncateToLong(value);
    return true;
}

bool CCTRLController::TextToStep(const char* text, long* step) {
    if (formatter_) return formatter_->TextToStep(text, step);
    *step = 0;
    if (text == nullptr) return false;
    if (specialText_ && StartsWithIgnoringCase(text, specialText_)) return ValueToStep(specialValue_, step);
    float value = 0.0f;
    if (!ParseNumber(text, &value)) return false;
    return ValueToStep(value, step);
}

bool CCTRLController::StepToText(char* text, long size, long step) {
    if (formatter_) return formatter_->StepToText(text, size, step);
    if (step < 0 || step > stepCount_) {
        CopyText(text, size, "");
        return false;
    }
    float value = 0.0f;
    const bool ok = StepToValue(step, &value);
    FormatValue(text, size, value);
    return ok;
}

const char* CCTRLController::GetStepShortText(long) { return nullptr; }

// Before its first step a controller stands where a reset would put it: on
// the step of its default.
long CCTRLController::StepOfValue() {
    if (step_ >= 0) return step_;
    long step = 0;
    if (stepCount_ > 0 && ValueToStep(default_, &step)) return std::clamp(step, 0L, stepCount_);
    return 0;
}

float CCTRLController::GetValue() {
    if (!cacheValid_) {
        cacheValid_ = true;
        StepToValue(StepOfValue(), &cachedValue_);
    }
    return cachedValue_;
}

bool CCTRLController::GetValueAsString(char* text, int size) {
    if (formatter_) return formatter_->StepToText(text, size, StepOfValue());
    return StepToText(text, size, StepOfValue());
}

void CCTRLController::SetTouched(bool touched, CDEPDependency* sender) {
    bool agreed = true;
    if (!touchDependencies_.empty() && touched != touched_) {
        for (size_t i = 0; i < touchDependencies_.size(); ++i) {
            CDEPDependency* dependency = touchDependencies_[i];
            if (dependency != sender && !dependency->Touch(index_, touched)) agreed = false;
        }
    }
    if (touched == touched_) return;
    touched_ = touched;
    if (agreed) {
        shell_->NotifyHost(index_, touched ? CPlugInShell::kNotifyTouchBegan : CPlugInShell::kNotifyTouchEnded);
    }
}

void CCTRLController::SetDefault(float value, CDEPDependency* sender) {
    if (value != default_) {
        default_ = value;
        for (size_t i = 0; i < defaultDependencies_.size(); ++i) {
            if (defaultDependencies_[i] != sender) defaultDependencies_[i]->DefaultChanged(index_, value);
        }
    }
    if (step_ < 0) cacheValid_ = false;
}

void CCTRLController::Randomize(float percent, long reason) {
    if (IsFixed()) return;
    const int r = std::rand();
    const long current = GetStep();
    const long n = stepCount_;
    const float scale = 4.656612873077393e-10f;  // 2^-31
    float d = static_cast<float>(r - 1073741823) * scale * (percent * 0.01f * static_cast<float>(n));
    if (current == 0) d = std::fabs(d);
    if (current == n) d = -std::fabs(d);
    const long k = d > 0.0f ? static_cast<long>(d + 0.5f) : static_cast<long>(d - 0.5f);
    SetStep(std::max(current + k, 0L), reason, nullptr);
}

void CCTRLController::AddDependency(CDEPDependency* dependency, unsigned long kinds) {
    if (dependency == nullptr) return;
    if (kinds & kDependBeforeChange) beforeChange_.push_back(dependency);
    if (kinds & kDependAfterChange) afterChange_.push_back(dependency);
    if (kinds & kDependTouch) touchDependencies_.push_back(dependency);
    if (kinds & kDependDefault) defaultDependencies_.push_back(dependency);
}

void CCTRLController::RemoveDependency(CDEPDependency* dependency) {
    for (auto* list : {&beforeChange_, &afterChange_, &touchDependencies_, &defaultDependencies_}) {
        auto it = std::find(list->begin(), list->end(), dependency);
        if (it != list->end()) list->erase(it);
    }
}

float CCTRLController::RoundValue(float value) const {
    if (precision_ == 0 || value == 0.0f || !std::isfinite(value)) return value;
    double x = value;
    const double lo = std::pow(10.0, static_cast<double>(precision_ - 1));
    const double hi = std::pow(10.0, static_cast<double>(precision_));
    double scale = 1.0;
    if (roundingLimit_ > 0) {
        const double limit = std::pow(10.0, static_cast<double>(roundingLimit_));
        while (std::fabs(x) >= hi && scale < limit) { scale *= 10.0; x /= 10.0; }
        while (std::fabs(x) < lo && scale < limit) { scale /= 10.0; x *= 10.0; }
    } else {
        while (std::fabs(x) >= hi) { scale *= 10.0; x /= 10.0; }
        while (std::fabs(x) < lo) { scale /= 10.0; x *= 10.0; }
    }
    if (formatFlags_ & kFormatRound125) {
        const double leading = x > 0.0 ? x * std::pow(10.0, -std::floor(std::log10(x))) : 10.0;
        if (leading < 2.0) x = std::floor(5.0 * x + 0.5) * 0.2;
        else if (leading < 5.0) x = std::floor(2.0 * x + 0.5) * 0.5;
        else x = std::floor(x + 0.5);
    } else {
        x = std::floor(x + 0.5);
    }
    return static_cast<float>(scale * x);
}

void CCTRLController::FormatValue(char* text, long size, float value) {
    if (text == nullptr || size <= 0) return;
    if (specialText_ && value == specialValue_) {
        CopyText(text, size, specialText_);
        unitSuppressed_ = true;
        return;
    }
    char temp[kFormatBufferSize];
    const size_t tempSize = std::min(static_cast<size_t>(size), kFormatBufferSize);
    if (integerDigits_ > 0) {
        const long digits = IntegerDigitsOf(std::fabs(static_cast<double>(value)));
        const long places = digits >= integerDigits_ ? 0 : std::min(integerDigits_ - digits, decimals_);
        char format[8] = "%.0f";
        format[2] = static_cast<char>('0' + places);
        FormatNumberC(temp, tempSize, format, value);
    } else if (format_[0] != '\0') {
        FormatNumberC(temp, tempSize, format_.data(), value);
    } else {
        temp[0] = '\0';
    }
    CopyDisplayText(temp, text, size);
}

long CCTRLController::ComputeAutomaticDecimals() {
    long decimals = 0;
    bool anyNegative = false;
    for (long step = 0; step <= stepCount_; ++step) {
        float value = 0.0f;
        StepToValue(step, &value);
        char probe[kAutoDecimalProbeSize];
        FormatNumberC(probe, sizeof probe, "%f", value);
        if (probe[0] == '-') anyNegative = true;
        const char* point = std::strchr(probe, '.');
        if (point == nullptr) continue;
        for (long position = 1; position <= 3 && IsDigit(point[position]); ++position) {
            if (point[position] != '0') decimals = std::max(decimals, position);
        }
    }
    if (!anyNegative) formatFlags_ &= ~kFormatPlusSign;
    return decimals;
}

void CCTRLController::CopyDisplayText(const char* source, char* text, long size) {
    if (size < 2) {
        if (size == 1) text[0] = '\0';
        return;
    }
    const bool automatic = (formatFlags_ & kFormatAutoDecimals) != 0;
    if (automatic && automaticDecimals_ < 0) automaticDecimals_ = ComputeAutomaticDecimals();
    long written = 0;
    if ((formatFlags_ & kFormatPlusSign) && source[0] != '-' && source[0] != '0') text[written++] = '+';
    bool afterPoint = false;
    long decimalsCopied = 0;
    for (const char* p = source; *p && written < size - 1; ++p) {
        if (automatic && *p == '.') {
            afterPoint = true;
            if (automaticDecimals_ == 0) continue;
        } else if (automatic && afterPoint && IsDigit(*p)) {
            if (decimalsCopied >= automaticDecimals_) continue;
            ++decimalsCopied;
        }
        text[written++] = *p;
    }
    text[written] = '\0';
}

bool CCTRLController::ParseNumber(const char* text, float* value) const {
    *value = 0.0f;
    if (text == nullptr) return false;
    const int savedErrno = errno;
    errno = 0;
    float parsed;
    if (std::strchr(text, '.') == nullptr && std::strchr(text, ',') != nullptr) {
        std::string copy(text);
        copy[copy.find(',')] = '.';
        parsed = ParseFloatC(copy.c_str(), nullptr);
    } else {
        parsed = ParseFloatC(text, nullptr);
    }
    const bool failed = errno != 0;
    errno = savedErrno;
    // "inf" and "nan" are no parameter values.
    if (failed || !std::isfinite(parsed)) return false;
    *value = parsed;
    return parsed != 0.0f || std::strchr(text, '0') != nullptr;
}

void CCTRLController::SetSpecial(float value, const char* text) {
    specialValue_ = value;
    specialText_ = text;
}

long CCTRLController::GetName(char* text, unsigned long size) const {
    if (text == nullptr || size == 0) return 0;
    const long limit = static_cast<long>(size);
    const char* longName = name_ ? name_ : "";
    if (namePrefix_) {
        const size_t needed = std::strlen(namePrefix_) + std::strlen(longName);
        const char* chosen = (shortName_ && size < needed) ? shortName_ : longName;
        const long written = CopyText(text, limit, namePrefix_);
        return written + CopyText(text + written, limit - written, chosen);
    }
    const char* chosen = (shortName_ && std::strlen(longName) > size - 1) ? shortName_ : longName;
    return CopyText(text, limit, chosen);
}

#include "plugin-framework/tempo_sync_controllers.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <vector>

#include "plugin-framework/host.h"
#include "plugin-framework/c_locale_numbers.h"
#include "plugin-framework/plugin_shell.h"
#include "plugin-framework/step_math.h"
#include "toolkit/foundation/exceptions.h"

namespace {

constexpr const char* kNoteValueTexts[CCTRLTempoSync::kNoteValueCount] = {
    "1/64t", "1/64", "1/64d", "1/32t", "1/32", "1/32d", "1/16t", "1/16", "1/16d",
    "1/8t",  "1/8",  "1/8d",  "1/4t",  "1/4",  "1/4d",  "1/2t",  "1/2",  "1/2d",
    "1/1t",  "1/1",  "1/1d",  "1 bar", "2 bars", "3 bars", "4 bars", "5 bars", "6 bars",
    "8 bars", "10bars", "12bars", "16bars", "20bars", "24bars", "28bars", "32bars",
};

constexpr TSyncTableEntry kBuiltInTable[CCTRLPolySync::kBuiltInEntryCount] = {
    {1.0f / 96, "1/64t"},  {1.0f / 64, "1/64"},   {1.0f / 48, "1/32t"},  {3.0f / 128, "1/64d"},
    {1.0f / 32, "1/32"},   {1.0f / 24, "1/16t"},  {3.0f / 64, "1/32d"},  {1.0f / 16, "1/16"},
    {1.0f / 12, "1/8t"},   {3.0f / 32, "1/16d"},  {1.0f / 8, "1/8"},     {1.0f / 6, "1/4t"},
    {3.0f / 16, "1/8d"},   {1.0f / 4, "1/4"},     {1.0f / 3, "1/2t"},    {3.0f / 8, "1/4d"},
    {1.0f / 2, "1/2"},     {3.0f / 4, "1/2d"},    {1.0f, "1 bar"},       {1.5f, "1.5 bars"},
    {2.0f, "2 bars"},      {3.0f, "3 bars"},      {4.0f, "4 bars"},      {5.0f, "5 bars"},
    {6.0f, "6 bars"},      {8.0f, "8 bars"},      {10.0f, "10 bars"},    {12.0f, "12 bars"},
    {16.0f, "16 bars"},    {20.0f, "20 bars"},    {24.0f, "24 bars"},    {28.0f, "28 bars"},
    {32.0f, "32 bars"},
};

bool EqualsIgnoringCase(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b) {
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
    }
    return *a == *b;
}

bool ContainsIgnoringCase(const char* haystack, const char* needle) {
    const size_t length = std::strlen(needle);
    for (const char* p = haystack;; ++p) {
        size_t i = 0;
        while (i < length && p[i] &&
               std::tolower(static_cast<unsigned char>(p[i])) == std::tolower(static_cast<unsigned char>(needle[i])))
            ++i;
        if (i == length) return true;
        if (*p == '\0') return false;
    }
}

bool IsNumberLike(const char* text) {
    for (; *text; ++text) {
        if (std::strchr("0123456789.e+-", *text) == nullptr) return false;
    }
    return true;
}

// Finds the first step in `order` whose text equals `text`, then the first
// whose text contains it.
template <typename Steps, typename TextOf>
bool FindStepByText(const char* text, Steps steps, TextOf textOf, long* step) {
    char buffer[64];
    for (long s : steps) {
        textOf(buffer, static_cast<long>(sizeof buffer), s);
        if (EqualsIgnoringCase(buffer, text)) {
            *step = s;
            return true;
        }
    }
    for (long s : steps) {
        textOf(buffer, static_cast<long>(sizeof buffer), s);
        if (ContainsIgnoringCase(buffer, text)) {
            *step = s;
            return true;
        }
    }
    return false;
}

std::vector<long> StepRange(long from, long to, long direction) {
    std::vector<long> steps;
    for (long s = from; direction > 0 ? s <= to : s >= to; s += direction) steps.push_back(s);
    return steps;
}

}  // namespace

// ---- CCTRLTempoSync ----

CCTRLTempoSync::CCTRLTempoSync(const char* name, const char* shortName, const char* unit, float min, float max,
                               long steps, CPlugInShell* shell, const char* format, long precision,
                               bool scaledNoteValues)
    : CCTRLController(name, shortName, unit, (scaledNoteValues && steps > 33) ? steps + steps : steps + 34, shell, 0,
                      format, precision),
      min_(min),
      max_(max),
      logRange_(steps > 1 && min > 0.0f && max > 0.0f ? std::log10(max / min) : 0.0f),
      syncScale_(scaledNoteValues && steps > 34 ? static_cast<float>(steps) / 35.0f : 1.0f),
      inverseScale_(scaledNoteValues && steps > 34 ? 35.0f / static_cast<float>(steps) : 1.0f) {
    if (!(min > 0.0f) || !(max > 0.0f)) GCheckAlloc(nullptr);
    SetSpecial(0.0f, "DC");
    SetDefault(min, nullptr);
}

long CCTRLTempoSync::ZoneOf(long step) const {
    return TruncateToStep(static_cast<float>(step) * inverseScale_);
}

long CCTRLTempoSync::FirstFreeStep() const {
    return TruncateToStep(kNoteValueCount * syncScale_) + 1;
}

const char* CCTRLTempoSync::GetNoteValueText(long code) {
    const long k = -code;
    if (k >= 1 && k <= kNoteValueCount) return kNoteValueTexts[k - 1];
    return kNoteValueTexts[kNoteValueCount - 1];
}

bool CCTRLTempoSync::IsStepEnabled(long step) { return noteValuesEnabled_ || ZoneOf(step) > 34; }

bool CCTRLTempoSync::GetUnit(char* text, long size) {
    if (ZoneOf(GetStep()) > kNoteValueCount) return CCTRLController::GetUnit(text, size);
    if (text == nullptr || size <= 0) return false;
    text[0] = '\0';
    return true;
}

bool CCTRLTempoSync::StepToValue(long step, float* value) {
    const long zone = ZoneOf(step);
    if (zone <= 34) {
        *value = std::floor(inverseScale_ * (static_cast<float>(step) - 35.5f * syncScale_) + 0.5f);
    } else if (zone == kNoteValueCount) {
        *value = 0.0f;
    } else {
        const float freeSteps = static_cast<float>(GetStepCount()) - kNoteValueCount * syncScale_ - 1.0f;
        const float position = static_cast<float>(step - TruncateToStep(kNoteValueCount * syncScale_) - 1);
        const float exponent = freeSteps > 0.0f ? position * logRange_ / freeSteps : 0.0f;
        *value = RoundValue(min_ * std::pow(10.0f, exponent));
    }
    return true;
}

bool CCTRLTempoSync::ValueToStep(float value, long* step) {
    const long n = GetStepCount();
    if (value <= 0.0f) {
        *step = TruncateToStep((value + kNoteValueCount) * syncScale_ + syncScale_ * 0.5f);
    } else if (value > max_) {
        *step = n;
    } else if (value >= min_ && logRange_ > 0.0f) {
        const double freeSteps = n - kNoteValueCount * static_cast<double>(syncScale_) - 1.0;
        const double d = std::log10(static_cast<double>(value) / min_) * freeSteps / logRange_ +
                         (kNoteValueCount * static_cast<double>(syncScale_) + 1.0);
        const long below = TruncateToStep(std::floor(d));
        const long above = TruncateToStep(std::ceil(d));
        if (above > n) {
            *step = below;
        } else if (below < 0) {
            *step = above;
        } else {
            float belowValue = 0.0f;
            float aboveValue = 0.0f;
            StepToValue(below, &belowValue);
            StepToValue(above, &aboveValue);
            *step = std::fabs(aboveValue - value) < std::fabs(value - belowValue) ? above : below;
        }
    } else {
        // Above 0 but below the free range (or NaN): the first free step.
        *step = FirstFreeStep();
    }
    return true;
}

bool CCTRLTempoSync::TextToStep(const char* text, long* step) {
    if (text == nullptr) return false;
    if (IsNumberLike(text) && CCTRLController::TextToStep(text, step)) return true;
    const long top = TruncateToStep(kNoteValueCount * syncScale_ + syncScale_ * 0.5f);
    auto textOf = [this](char* buffer, long size, long s) { StepToText(buffer, size, s); };
    if (FindStepByText(text, StepRange(top, 0, -1), textOf, step)) return true;
    return CCTRLController::TextToStep(text, step);
}

bool CCTRLTempoSync::StepToText(char* text, long size, long step) {
    float value = 0.0f;
    StepToValue(step, &value);
    if (value >= 0.0f) FormatValue(text, size, value);
    else CopyText(text, size, GetNoteValueText(TruncateToStep(value)));
    return true;
}

// ---- CCTRLPolySync ----

const TSyncTableEntry* CCTRLPolySync::GetBuiltInTable() { return kBuiltInTable; }

CCTRLPolySync::CCTRLPolySync(const char* name, const char* shortName, const char* unit, float min, float max,
                             long exponent, long steps, CPlugInShell* shell, unsigned char formatFlags,
                             const char* format, long precision, float linearShare, long entryCount,
                             const TSyncTableEntry* table, float syncRatio, bool reversed, bool synced)
    : CCTRLPoly(name, shortName, unit, min, max, exponent, steps, shell, formatFlags, format, precision,
                linearShare),
      synced_(synced),
      entryCount_(entryCount),
      syncRatio_(syncRatio),
      table_(table) {
    if (table_ == nullptr) {
        table_ = kBuiltInTable;
        if (entryCount_ < 1 || entryCount_ > kBuiltInEntryCount) entryCount_ = kBuiltInEntryCount;
        syncRatio_ = 1.0f;
    } else if (entryCount_ < 1) {
        GCheckAlloc(nullptr);  // a table without entries cannot map a step
    }
    startEntry_ = reversed ? entryCount_ - 1 : 0;
    direction_ = reversed ? -1 : 1;
}

const TSyncTableEntry& CCTRLPolySync::EntryOfStep(long step) const {
    const long n = GetStepCount();
    long i = n > 0 ? RoundToStep(static_cast<double>(step) * entryCount_ / n) : 0;
    i = std::clamp(i, 0L, entryCount_ - 1);
    return table_[i * direction_ + startEntry_];
}

bool CCTRLPolySync::GetUnit(char* text, long size) {
    if (!synced_) return CCTRLPoly::GetUnit(text, size);
    if (text == nullptr || size <= 0) return false;
    text[0] = '\0';
    return true;
}

bool CCTRLPolySync::StepToValue(long step, float* value) {
    if (!synced_) return CCTRLPoly::StepToValue(step, value);
    *value = EntryOfStep(step).value;
    return true;
}

bool CCTRLPolySync::ValueToStep(float value, long* step) {
    if (!synced_) return CCTRLPoly::ValueToStep(value, step);
    const long n = GetStepCount();
    auto entry = [&](long i) { return table_[i * direction_ + startEntry_].value; };
    for (long i = 0; i < entryCount_; ++i) {
        const float own = entry(i);
        const bool last = i + 1 >= entryCount_;
        bool inside;
        if (direction_ > 0) {
            const float low = i > 0 ? (entry(i - 1) + own) * 0.5f : 0.0f;
            inside = value >= low && (last ? value <= own : value < (own + entry(i + 1)) * 0.5f);
        } else {
            const float high = i > 0 ? (entry(i - 1) + own) * 0.5f : 1000.0f;
            inside = value <= high && (last ? value >= own : value > (own + entry(i + 1)) * 0.5f);
        }
        if (inside) {
            *step = RoundToStep(static_cast<double>(i) / entryCount_ * n);
            return true;
        }
    }
    *step = n - 1;
    return true;
}

bool CCTRLPolySync::TextToStep(const char* text, long* step) {
    if (!synced_) return CCTRLPoly::TextToStep(text, step);
    if (text == nullptr) return false;
    auto textOf = [this](char* buffer, long size, long s) { StepToText(buffer, size, s); };
    return FindStepByText(text, StepRange(0, GetStepCount(), 1), textOf, step);
}

bool CCTRLPolySync::StepToText(char* text, long size, long step) {
    if (!synced_) return CCTRLPoly::StepToText(text, size, step);
    if (step < 0 || step > GetStepCount()) {
        CopyText(text, size, "");
        return false;
    }
    CopyText(text, size, EntryOfStep(step).text);
    return true;
}

long CCTRLPolySync::GetSyncBase(float value) const {
    if (!synced_) return 0;
    return value >= syncRatio_ ? 1 : 2;
}

float CCTRLPolySync::ConvertForMode(float v, bool toSynced, float wholeMs, float barMs) const {
    const float r = syncRatio_;
    const bool isTime = std::strcmp(GetUnitText(), "ms") == 0;
    if (isTime) {
        if (!toSynced) return v >= r ? v / r * barMs : v * wholeMs;
        return v >= barMs ? v / barMs * r : v / wholeMs;
    }
    if (!toSynced) return 1000.0f / (v >= r ? v / r * barMs : v * wholeMs);
    const float period = 1000.0f / v;
    return period >= barMs ? period / barMs * r : period / wholeMs;
}

bool CCTRLPolySync::SetSync(bool synced, bool convert) {
    const float value = GetValue();
    const float defaultValue = GetDefault();
    const bool wasSynced = synced_;
    synced_ = synced;
    CHost* host = GetShell()->GetHost();
    if (convert && synced != wasSynced && host) {
        int32_t record[CHost::kTempoInfoWords] = {};
        host->GetTempoInfo(GetShell()->GetBlockPosition(), 1, record);
        const float tempo = static_cast<float>(record[CHost::kTempoMilliBpm]) * 0.001f;
        const float numerator = static_cast<float>(record[CHost::kTempoNumerator]);
        const float denominator = static_cast<float>(record[CHost::kTempoDenominator]);
        // Without a usable tempo there is nothing to convert through.
        if (tempo > 0.0f && denominator > 0.0f && numerator > 0.0f) {
            const float wholeMs = 60000.0f / (tempo * 0.25f);
            const float barMs = numerator * 60000.0f / (tempo * 0.25f * denominator);
            const float newValue = ConvertForMode(value, synced, wholeMs, barMs);
            const float newDefault = ConvertForMode(defaultValue, synced, wholeMs, barMs);
            if (std::isfinite(newValue)) SetValue(newValue, kReasonCompleting, nullptr);
            if (std::isfinite(newDefault)) SetDefault(newDefault, nullptr);
        }
    }
    SetChanged(true);
    return wasSynced;
}

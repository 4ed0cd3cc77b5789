#include "music-theory/trainers.h"

#include <array>

bool InputDoesNotExist(const training_pattern& pattern, const std::vector<training_pattern>& list)
{
    for (const training_pattern& other : list) {
        if (other.inputs == pattern.inputs)
            return false;
    }
    return true;
}

CIntvlSet CTrain_ChordPattern::IntervalSet() const
{
    CIntvlSet set(127);
    for (int32_t interval : intervals) {
        if (interval == -1)
            break;
        set.insert(interval);
    }
    return set;
}

training_pattern CTrain_ChordPattern::OneTrainingPattern(const CIntvlSet& set, int root,
                                                         const TFixedNetProp_Chord& props, float weightFactor,
                                                         float rate, TTrainingRateMode mode) const
{
    training_pattern pattern;
    const int size = static_cast<int>(set.size());
    for (int i = 0; i < props.inputCount; ++i) {
        if (props.encoding == 1) {
            pattern.inputs.push_back(set.Contains(i) ? 1.0f : 0.0f);
        } else if (i < size) {
            const int interval = set.At(i);
            if (interval != 0 || props.includeLowestInterval)
                pattern.inputs.push_back(static_cast<float>(interval));
        } else {
            pattern.inputs.push_back(-1.0f);
        }
    }
    for (int j = 0; j < props.outputCount; ++j)
        pattern.outputs.push_back(j == root ? 1.0f : 0.0f);
    // Any other mode is treated as the plain rate.
    pattern.rate = mode == kRateTimesWeight ? rate * weightFactor : rate;
    pattern.name = name ? name : "";
    return pattern;
}

std::vector<training_pattern> CTrain_ChordPattern::AllInversionsOfTrainingPattern(
    CIntvlSet set, int root, const TFixedNetProp_Chord& props, float rate, TTrainingRateMode mode) const
{
    std::vector<training_pattern> result;
    const size_t count = set.size();
    for (size_t n = 0; n < count; ++n) {
        const training_pattern pattern = OneTrainingPattern(set, root, props, weight, rate, mode);
        for (uint32_t r = 0; r < repeat; ++r)
            result.push_back(pattern);
        const int secondLowest = set.size() > 1 ? set.At(1) : 0;
        set.Invert();
        root = NormalisedPitchClass(root - secondLowest + 12);
    }
    return result;
}

std::vector<training_pattern> CTrain_ChordPattern::AllVoicingsOfTrainingPattern(const TFixedNetProp_Chord& props,
                                                                                float rate,
                                                                                TTrainingRateMode mode) const
{
    const CIntvlSet set = IntervalSet();
    std::vector<training_pattern> result = AllInversionsOfTrainingPattern(set, root, props, rate, mode);
    const int size = static_cast<int>(set.size());
    for (int i = 1; i <= size - 2; ++i) {
        CIntvlSet raised = set;
        for (int j = i; j <= size - 2; ++j) {
            const int interval = set.At(j);
            raised.erase(interval);
            raised.insert(interval + 12);
            auto more = AllInversionsOfTrainingPattern(raised, root, props, rate, mode);
            result.insert(result.end(), more.begin(), more.end());
        }
    }
    return result;
}

std::vector<training_pattern> CTrain_ChordPattern::CreateTrainingPatterns(const std::vector<training_pattern>& soFar,
                                                                          const TFixedNetProp_Chord& props,
                                                                          float rate, TTrainingRateMode mode) const
{
    if (!enabled)
        return {};
    switch (kind) {
    case 0:
        return AllVoicingsOfTrainingPattern(props, rate, mode);
    case 1: {
        std::vector<training_pattern> kept;
        for (training_pattern& p : AllVoicingsOfTrainingPattern(props, rate, mode)) {
            if (InputDoesNotExist(p, soFar))
                kept.push_back(std::move(p));
        }
        return kept;
    }
    case 2:
        return {OneTrainingPattern(IntervalSet(), root, props, static_cast<float>(repeat), rate, mode)};
    default:
        return {};
    }
}

std::vector<training_pattern> CTrain_ChordRecog::GetTrainingPatterns(float rate, TTrainingRateMode mode)
{
    std::vector<training_pattern> list;
    for (const CTrain_ChordPattern& row : ChordTable()) {
        if (row.kind == 3)
            break;
        auto more = row.CreateTrainingPatterns(list, props_, rate, mode);
        list.insert(list.end(), more.begin(), more.end());
    }
    return list;
}

std::vector<training_pattern> CTrain_XOR::GetTrainingPatterns(float rate, TTrainingRateMode)
{
    return {
        training_pattern({0.0f, 0.0f}, {0.0f}, rate),
        training_pattern({0.0f, 1.0f}, {1.0f}, rate),
        training_pattern({1.0f, 0.0f}, {1.0f}, rate),
        training_pattern({1.0f, 1.0f}, {0.0f}, rate),
    };
}

namespace {

constexpr int kGlyphRecords = 21;
constexpr int kGlyphRows = 9;
constexpr int kGlyphColumns = 7;
constexpr int kRecordLength = kGlyphRows * kGlyphColumns + 10;

struct Glyph {
    int digit;
    std::array<uint8_t, kGlyphRows> rows; // bit 6 is the leftmost column
};

constexpr Glyph kGlyphs[kGlyphRecords] = {
    {0, {62, 99, 103, 111, 107, 123, 115, 99, 62}},   {1, {8, 24, 120, 24, 24, 24, 24, 24, 126}},
    {2, {60, 102, 102, 6, 12, 24, 48, 102, 126}},     {3, {60, 102, 6, 6, 28, 6, 6, 102, 60}},
    {4, {6, 14, 30, 54, 102, 127, 6, 6, 15}},         {5, {126, 96, 96, 96, 124, 6, 6, 102, 60}},
    {6, {28, 48, 96, 96, 124, 102, 102, 102, 60}},    {7, {127, 99, 99, 3, 6, 12, 24, 24, 24}},
    {8, {60, 102, 102, 102, 60, 102, 102, 102, 60}},  {9, {60, 102, 102, 102, 62, 12, 12, 24, 56}},
    {0, {62, 107, 37, 111, 107, 123, 115, 99, 62}},   {1, {8, 24, 120, 24, 56, 24, 24, 24, 126}},
    {2, {60, 102, 103, 6, 12, 24, 48, 38, 127}},      {3, {60, 102, 7, 6, 28, 6, 6, 102, 60}},
    {4, {6, 14, 30, 22, 102, 127, 6, 6, 3}},          {5, {126, 96, 96, 64, 124, 6, 6, 102, 52}},
    {6, {28, 48, 96, 112, 124, 102, 102, 102, 60}},   {7, {127, 99, 99, 11, 6, 12, 24, 24, 24}},
    {8, {124, 102, 102, 118, 60, 102, 102, 102, 60}}, {9, {44, 102, 102, 38, 62, 12, 12, 24, 56}},
    {0, {62, 99, 99, 99, 99, 99, 99, 99, 62}},
};

} // namespace

float CTrain_CharRecog::TableValue(int flatIndex)
{
    if (flatIndex < 0 || flatIndex >= kGlyphRecords * kRecordLength)
        return 0.0f;
    const Glyph& glyph = kGlyphs[flatIndex / kRecordLength];
    const int position = flatIndex % kRecordLength;
    if (position < kGlyphRows * kGlyphColumns) {
        const int row = position / kGlyphColumns;
        const int column = position % kGlyphColumns;
        return (glyph.rows[row] >> (kGlyphColumns - 1 - column)) & 1 ? 1.0f : 0.0f;
    }
    return position - kGlyphRows * kGlyphColumns == glyph.digit ? 1.0f : 0.0f;
}

std::vector<training_pattern> CTrain_CharRecog::GetTrainingPatterns(float rate, TTrainingRateMode)
{
    std::vector<training_pattern> list;
    for (int r = 0; r < kGlyphRecords; ++r) {
        std::vector<float> inputs, outputs;
        for (int p = 0; p < kRecordLength; ++p)
            (p < kGlyphRows * kGlyphColumns ? inputs : outputs).push_back(TableValue(r * kRecordLength + p));
        training_pattern pattern(inputs, outputs, rate);
        pattern.name = "empty";
        list.push_back(std::move(pattern));
    }
    return list;
}

#pragma once
// Producers of training patterns: exclusive-or, digit glyphs and chord roots.

#include <cstdint>
#include <string>
#include <vector>

#include "music-theory/interval_set.h"
#include "music-theory/neural_net.h"

// How a chord becomes a pattern.
struct TFixedNetProp_Chord {
    int32_t inputCount;
    int32_t outputCount;
    bool includeLowestInterval; // list encoding only
    int32_t encoding;           // 1: membership; other: list of intervals
};

// 0: pattern rate = rate x row weight; 1: pattern rate = rate.
enum TTrainingRateMode : int32_t { kRateTimesWeight = 0, kRatePlain = 1 };

// True when no element of the list has inputs equal to the pattern's.
bool InputDoesNotExist(const training_pattern& pattern, const std::vector<training_pattern>& list);

// One row of the chord table.
struct CTrain_ChordPattern {
    const char* name;
    int32_t intervals[7]; // above the lowest note; -1 ends the list early
    int32_t root;         // semitones from the lowest note up to the root
    int32_t kind;         // 0 all voicings, 1 only new inputs, 2 this voicing alone, 3 end of table
    uint32_t repeat;
    float weight;
    bool enabled;

    training_pattern OneTrainingPattern(const CIntvlSet& set, int root, const TFixedNetProp_Chord& props,
                                        float weight, float rate, TTrainingRateMode mode) const;
    std::vector<training_pattern> AllInversionsOfTrainingPattern(CIntvlSet set, int root,
                                                                 const TFixedNetProp_Chord& props, float rate,
                                                                 TTrainingRateMode mode) const;
    std::vector<training_pattern> AllVoicingsOfTrainingPattern(const TFixedNetProp_Chord& props, float rate,
                                                               TTrainingRateMode mode) const;
    std::vector<training_pattern> CreateTrainingPatterns(const std::vector<training_pattern>& soFar,
                                                         const TFixedNetProp_Chord& props, float rate,
                                                         TTrainingRateMode mode) const;
    CIntvlSet IntervalSet() const;
};

// The chord table, ending with a row of kind 3.
const std::vector<CTrain_ChordPattern>& ChordTable();

class CTrain_Base {
public:
    virtual ~CTrain_Base() = default;
    virtual std::vector<training_pattern> GetTrainingPatterns(float rate, TTrainingRateMode mode) = 0;
    virtual std::string GetName() = 0;
};

class CTrain_XOR : public CTrain_Base {
public:
    std::vector<training_pattern> GetTrainingPatterns(float rate, TTrainingRateMode mode) override;
    std::string GetName() override { return "Example_XOR"; }
};

class CTrain_CharRecog : public CTrain_Base {
public:
    std::vector<training_pattern> GetTrainingPatterns(float rate, TTrainingRateMode mode) override;
    std::string GetName() override { return "Example_CharacterRecognition"; }
    // Value of the glyph table at record x 73 + position (0 outside the table).
    static float TableValue(int flatIndex);
};

class CTrain_ChordRecog : public CTrain_Base {
public:
    explicit CTrain_ChordRecog(const TFixedNetProp_Chord& props) : props_(props) {}
    std::vector<training_pattern> GetTrainingPatterns(float rate, TTrainingRateMode mode) override;
    std::string GetName() override { return "ChordRecognition"; }

private:
    TFixedNetProp_Chord props_;
};

#include <gtest/gtest.h>

#include "music-theory/trainers.h"

namespace {

const TFixedNetProp_Chord kMembership{24, 12, false, 1};

CTrain_ChordPattern Row(std::initializer_list<int> intervals, int root, int kind, unsigned repeat)
{
    CTrain_ChordPattern row{"row", {-1, -1, -1, -1, -1, -1, -1}, root, kind, repeat, 1.0f, true};
    int i = 0;
    for (int v : intervals)
        row.intervals[i++] = v;
    return row;
}

// The intervals a membership pattern marks, and its root.
std::pair<CIntvlSet, int> Decode(const training_pattern& p)
{
    CIntvlSet set(127);
    for (size_t i = 0; i < p.inputs.size(); ++i)
        if (p.inputs[i] == 1.0f)
            set.insert(static_cast<int>(i));
    int root = -1;
    for (size_t j = 0; j < p.outputs.size(); ++j)
        if (p.outputs[j] == 1.0f)
            root = static_cast<int>(j);
    return {set, root};
}

} // namespace

TEST(Trainers, MajorRowGivesAllVoicingsAndInversions)
{
    const auto patterns = Row({0, 4, 7}, 0, 0, 2).CreateTrainingPatterns({}, kMembership, 0.5f, kRateTimesWeight);
    const std::pair<CIntvlSet, int> expected[] = {
        {{0, 4, 7}, 0}, {{0, 3, 8}, 8}, {{0, 5, 9}, 5}, {{0, 7, 16}, 0}, {{0, 9, 17}, 5}, {{0, 8, 15}, 8},
    };
    ASSERT_EQ(patterns.size(), 12u);
    for (size_t i = 0; i < 6; ++i) {
        for (size_t copy = 0; copy < 2; ++copy) {
            EXPECT_EQ(Decode(patterns[2 * i + copy]), expected[i]) << i;
            EXPECT_EQ(patterns[2 * i + copy].inputs.size(), 24u);
            EXPECT_FLOAT_EQ(patterns[2 * i + copy].rate, 0.5f);
        }
    }
}

TEST(Trainers, SeventhChordVoicings)
{
    const auto patterns = Row({0, 4, 7, 10}, 0, 0, 1).AllVoicingsOfTrainingPattern(kMembership, 1.0f, kRatePlain);
    ASSERT_EQ(patterns.size(), 16u);
    EXPECT_EQ(Decode(patterns[0]).first, (CIntvlSet{0, 4, 7, 10}));
    EXPECT_EQ(Decode(patterns[4]).first, (CIntvlSet{0, 7, 10, 16}));
    EXPECT_EQ(Decode(patterns[8]).first, (CIntvlSet{0, 10, 16, 19}));
    EXPECT_EQ(Decode(patterns[12]).first, (CIntvlSet{0, 4, 10, 19}));
    // Every pattern's root is a chord tone: C E G Bb above the lowest note.
    for (const auto& p : patterns) {
        const auto [set, root] = Decode(p);
        EXPECT_TRUE(set.ContainsAnyOctave(root)) << ::testing::PrintToString(std::vector<int>(set.begin(), set.end()));
    }
}

TEST(Trainers, KindsAndEncodings)
{
    const auto earlier = Row({0, 4, 7}, 0, 0, 1).CreateTrainingPatterns({}, kMembership, 1.0f, kRatePlain);
    // Kind 1 drops voicings already present, kind 0 keeps them.
    EXPECT_TRUE(Row({0, 4, 7}, 0, 1, 1).CreateTrainingPatterns(earlier, kMembership, 1.0f, kRatePlain).empty());
    EXPECT_EQ(Row({0, 4, 7}, 0, 0, 1).CreateTrainingPatterns(earlier, kMembership, 1.0f, kRatePlain).size(), 6u);

    const auto single = Row({0, 4, 7, 9}, 0, 2, 2).CreateTrainingPatterns({}, kMembership, 0.25f, kRateTimesWeight);
    ASSERT_EQ(single.size(), 1u);
    EXPECT_FLOAT_EQ(single[0].rate, 0.5f);

    CTrain_ChordPattern disabled = Row({0, 4, 7}, 0, 0, 1);
    disabled.enabled = false;
    EXPECT_TRUE(disabled.CreateTrainingPatterns({}, kMembership, 1.0f, kRatePlain).empty());

    const TFixedNetProp_Chord list{4, 12, false, 0};
    const auto listed = Row({0, 7}, 0, 2, 1).CreateTrainingPatterns({}, list, 1.0f, kRatePlain);
    EXPECT_EQ(listed[0].inputs, (std::vector<float>{7.0f, -1.0f, -1.0f}));
    const TFixedNetProp_Chord withLowest{4, 12, true, 0};
    EXPECT_EQ(Row({0, 7}, 0, 2, 1).CreateTrainingPatterns({}, withLowest, 1.0f, kRatePlain)[0].inputs,
              (std::vector<float>{0.0f, 7.0f, -1.0f, -1.0f}));
}

TEST(Trainers, ChordTableIsConsistentAndRootsAreChordTones)
{
    CTrain_ChordRecog trainer(kMembership);
    EXPECT_EQ(trainer.GetName(), "ChordRecognition");
    const auto patterns = trainer.GetTrainingPatterns(1.0f, kRateTimesWeight);
    EXPECT_FALSE(patterns.empty());
    for (const auto& p : patterns) {
        EXPECT_EQ(p.inputs.size(), 24u);
        EXPECT_EQ(p.outputs.size(), 12u);
        EXPECT_NE(p.name, "END OF DATA");
    }
    CNeuralNet net(24, 12, 2, 15, 15, 0, 0, INPUT_SUM, ACT_SIGM, 0.2f, 2.0f, OUTPUT_NONE, 0.0f);
    EXPECT_FALSE(net.FindInconsistency(patterns));
}

TEST(Trainers, DigitGlyphs)
{
    CTrain_CharRecog trainer;
    EXPECT_EQ(trainer.GetName(), "Example_CharacterRecognition");
    const auto patterns = trainer.GetTrainingPatterns(0.3f, kRatePlain);
    ASSERT_EQ(patterns.size(), 21u);
    // The top row of the 1 is the mask 8: only the fourth pixel from the left.
    const std::vector<float> topOfOne(patterns[1].inputs.begin(), patterns[1].inputs.begin() + 7);
    EXPECT_EQ(topOfOne, (std::vector<float>{0, 0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(patterns[20].outputs, (std::vector<float>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(patterns[13].outputs[3], 1.0f);
    EXPECT_EQ(patterns[0].name, "empty");
    EXPECT_EQ(CTrain_CharRecog::TableValue(73 + 63 + 1), 1.0f);
    EXPECT_EQ(CTrain_CharRecog::TableValue(21 * 73), 0.0f);
}

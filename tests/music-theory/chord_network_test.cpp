#include <gtest/gtest.h>

#include <iostream>
#include <algorithm>
#include <map>
#include <set>

#include "music-theory/chord_network.h"
#include "music-theory/trainers.h"

namespace {

const TFixedNetProp_Chord kMembership{24, 12, false, 1};

std::vector<float> InputsOf(const CIntvlSet& set)
{
    std::vector<float> inputs(24, 0.0f);
    for (int v : set)
        if (v < 24)
            inputs[v] = 1.0f;
    return inputs;
}

int RootOf(const training_pattern& p)
{
    return static_cast<int>(std::max_element(p.outputs.begin(), p.outputs.end()) - p.outputs.begin());
}

} // namespace

TEST(ChordNetwork, PredefinedNetworkShape)
{
    CNeuralNet& net = ChordNetwork();
    EXPECT_EQ(net.GetInputCount(), 24);
    EXPECT_EQ(net.GetOutputCount(), 12);
    EXPECT_EQ(net.GetWeightCount(), 765);
    EXPECT_TRUE(net.SetWeights(PredefinedChordWeights()));
    net.Recall(std::vector<float>(24, 0.0f));
    const int winner = net.GetWinner();
    EXPECT_GE(winner, 0);
    EXPECT_LT(winner, 12);
}

TEST(ChordNetwork, RecognisesEveryChordOfItsTrainingTable)
{
    CTrain_ChordRecog trainer(kMembership);
    const auto patterns = trainer.GetTrainingPatterns(1.0f, kRateTimesWeight);
    const std::vector<int> missed = ChordNetwork().GetUnrecognized(patterns);
    std::cout << "training table: " << patterns.size() - missed.size() << " of " << patterns.size()
              << " patterns recognised\n";
    EXPECT_TRUE(missed.empty());
}

// Voicings the table does not hold: every single tone above the lowest raised
// an octave, the lowest note or the root doubled an octave up. The lowest
// note stays, so the root keeps its distance above it.
TEST(ChordNetwork, RecognisesChordsVoicedDifferentlyThanInTraining)
{
    CTrain_ChordRecog trainer(kMembership);
    const auto patterns = trainer.GetTrainingPatterns(1.0f, kRateTimesWeight);
    std::set<std::vector<float>> known;
    for (const auto& p : patterns)
        known.insert(p.inputs);

    std::set<std::pair<std::vector<float>, int>> probes;
    for (const auto& p : patterns) {
        CIntvlSet set(127);
        for (int i = 0; i < 24; ++i)
            if (p.inputs[i] == 1.0f)
                set.insert(i);
        const int root = RootOf(p);
        std::vector<CIntvlSet> variants;
        for (int v : set) {
            if (v == 0 || v + 12 >= 24 || set.Contains(v + 12))
                continue;
            CIntvlSet raised = set;
            raised.erase(v);
            raised.insert(v + 12);
            variants.push_back(raised);
        }
        CIntvlSet doubledBass = set;
        doubledBass.insert(12);
        variants.push_back(doubledBass);
        if (root != 0 && !set.Contains(root + 12)) {
            CIntvlSet doubledRoot = set;
            doubledRoot.insert(root + 12);
            variants.push_back(doubledRoot);
        }
        for (const CIntvlSet& v : variants) {
            if (*v.rbegin() >= 24)
                continue;
            const auto inputs = InputsOf(v);
            if (!known.count(inputs))
                probes.insert({inputs, root});
        }
    }

    // A voicing can come from two table rows with different roots; keep only
    // those with a single answer.
    std::map<std::vector<float>, std::set<int>> answers;
    for (const auto& [inputs, root] : probes)
        answers[inputs].insert(root);
    int total = 0, right = 0;
    for (const auto& [inputs, roots] : answers) {
        if (roots.size() != 1)
            continue;
        ++total;
        ChordNetwork().Recall(inputs);
        if (ChordNetwork().GetWinner() == *roots.begin())
            ++right;
    }
    std::cout << "other voicings: " << right << " of " << total << " recognised\n";
    EXPECT_GT(total, 0);
    // Measured with the committed weights: 1636 of 1804.
    EXPECT_GE(right, 1636);
}

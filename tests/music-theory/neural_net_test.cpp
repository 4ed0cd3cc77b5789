#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "music-theory/neural_net.h"
#include "music-theory/trainers.h"

namespace {

// One input, one hidden neuron, one output; all weights given.
CNeuralNet Tiny(TActivationFunction activation, float slope, float threshold, TOutputFunction output = OUTPUT_NONE,
                float outputThreshold = 0.0f)
{
    return CNeuralNet(1, 1, 1, 1, 0, 0, 0, INPUT_SUM, activation, slope, threshold, output, outputThreshold);
}

float OutputFor(CNeuralNet& net, float input)
{
    net.Recall({input});
    return net.GetOutputs()[0];
}

} // namespace

TEST(NeuralNet, NewWeightsAreHundredthsWithoutZero)
{
    CNeuralNet net(50, 50, 1, 100, 0, 0, 0, INPUT_SUM, ACT_SIGM, 1.0f, 0.0f, OUTPUT_NONE, 0.0f, 3);
    std::map<int, int> counts;
    for (float w : net.GetAllWeights()) {
        const int hundredths = static_cast<int>(std::lround(w * 100.0f));
        ASSERT_GE(hundredths, 1);
        ASSERT_LE(hundredths, 99);
        ASSERT_FLOAT_EQ(w, hundredths / 100.0f);
        ++counts[hundredths];
    }
    // 0.10 collects the zeros as well: about twice as often as 0.11.
    EXPECT_GT(counts[10], counts[11] * 3 / 2);
    // The same seed gives the same weights.
    CNeuralNet again(50, 50, 1, 100, 0, 0, 0, INPUT_SUM, ACT_SIGM, 1.0f, 0.0f, OUTPUT_NONE, 0.0f, 3);
    EXPECT_EQ(net.GetAllWeights(), again.GetAllWeights());
}

TEST(NeuralNet, ActivationFunctions)
{
    // A 1-1-1 network with unit weights applies the activation twice:
    // linear with slope 2 takes 0.25 to 0.5 and then to 1.
    struct Case {
        TActivationFunction activation;
        float slope, threshold, input, output;
    };
    const double sig1 = 1.0 / (1.0 + std::exp(-1.0));
    const Case cases[] = {
        {ACT_LIN, 2.0f, 0.0f, 0.25f, 1.0f},
        {ACT_LIN, 2.0f, 0.0f, 3.0f, 1.0f},
        {ACT_LIN, 2.0f, 0.0f, -3.0f, -1.0f},
        {ACT_LIN, 2.0f, 0.0f, -0.5f, -0.5f},
        {ACT_IDENT, 1.0f, 0.0f, 5.0f, 5.0f}, // not clamped
        {ACT_TANHYP, 1.0f, 0.0f, 0.5f, static_cast<float>(std::tanh(std::tanh(0.5)))},
        // 7 - 2 = 5 times 0.2 gives the sigmoid of 1, which passes once more.
        {ACT_SIGM, 0.2f, 2.0f, 7.0f, static_cast<float>(1.0 / (1.0 + std::exp(-(sig1 - 2.0) * 0.2)))},
    };
    for (const Case& c : cases) {
        CNeuralNet net = Tiny(c.activation, c.slope, c.threshold);
        net.SetAllWeights({1.0f, 1.0f});
        EXPECT_NEAR(OutputFor(net, c.input), c.output, 1e-6) << c.activation << " " << c.input;
    }
}

TEST(NeuralNet, BinaryOutputAndWinner)
{
    // Threshold 0 on a zero net input gives a sigmoid of exactly 0.5.
    CNeuralNet net = Tiny(ACT_SIGM, 1.0f, 0.0f, OUTPUT_BIN, 0.5f);
    net.SetAllWeights({0.0f, 0.0f});
    EXPECT_EQ(OutputFor(net, 1.0f), 1.0f);

    CNeuralNet two(1, 3, 1, 1, 0, 0, 0, INPUT_SUM, ACT_IDENT, 1.0f, 0.0f, OUTPUT_NONE, 0.0f);
    two.SetAllWeights({1.0f, 0.5f, 2.0f, 2.0f});
    two.Recall({1.0f});
    EXPECT_EQ(two.GetWinner(), 1); // outputs 0.5, 2, 2: ties keep the lower index
}

TEST(NeuralNet, MomentumStartsWithTheSecondStep)
{
    CNeuralNet net(1, 1, 1, 1, 0, 0, 0, INPUT_SUM, ACT_IDENT, 1.0f, 0.0f, OUTPUT_NONE, 0.0f);
    net.SetAllWeights({1.0f, 1.0f});
    training_pattern p({1.0f}, {3.0f}, 0.1f);
    // Identity: output = w2 * w1 * x, error term of the output 3 - 1 = 2.
    net.TrainPattern(p);
    const std::vector<float> first = net.GetAllWeights();
    // Output weight: 1 + 0.1 * 2 * 1 = 1.2; hidden: delta 2 * w2(old) = 2, 1 + 0.1 * 2 = 1.2.
    EXPECT_FLOAT_EQ(first[1], 1.2f);
    EXPECT_FLOAT_EQ(first[0], 1.2f);
    net.TrainPattern(p);
    const std::vector<float> second = net.GetAllWeights();
    // Output error 3 - 1.44 = 1.56; output step 0.1 * 1.56 * 1.2, plus 0.6 x the first step 0.2.
    EXPECT_NEAR(second[1], 1.2f + 0.1f * 1.56f * 1.2f + 0.6f * 0.2f, 1e-5);
    EXPECT_NEAR(second[0], 1.2f + 0.1f * 1.56f * 1.2f + 0.6f * 0.2f, 1e-5);
}

TEST(NeuralNet, LearnsExclusiveOr)
{
    CTrain_XOR trainer;
    EXPECT_EQ(trainer.GetName(), "Example_XOR");
    std::vector<training_pattern> patterns = trainer.GetTrainingPatterns(0.5f, kRatePlain);
    ASSERT_EQ(patterns.size(), 4u);
    CNeuralNet net(2, 1, 1, 4, 0, 0, 0, INPUT_SUM, ACT_SIGM, 1.0f, 0.0f, OUTPUT_NONE, 0.0f, 11);
    std::vector<training_pattern> unchanged = patterns;
    EXPECT_EQ(net.Train(unchanged, 0.1f, 0.0f), 0.0f);
    for (size_t i = 0; i < patterns.size(); ++i)
        EXPECT_EQ(unchanged[i].inputs, patterns[i].inputs); // no cycles, no shuffle

    const float error = net.Train(patterns, 0.05f, 20000.0f);
    EXPECT_LE(error, 0.05f);
    for (const auto& [a, b] : {std::pair{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}}) {
        net.Recall({a, b});
        const float expected = (a != b) ? 1.0f : 0.0f;
        EXPECT_NEAR(net.GetOutputs()[0], expected, 0.2f) << a << " " << b;
    }
}

TEST(NeuralNet, WeightRecordsMustMatchExactly)
{
    CNeuralNet net(2, 1, 1, 3, 0, 0, 0, INPUT_SUM, ACT_SIGM, 0.2f, 2.0f, OUTPUT_NONE, 0.0f);
    TPredefinedWeights record = net.GetPredefinedWeights();
    std::vector<float> values(record.weights, record.weights + net.GetWeightCount());
    delete[] record.weights;
    for (float& v : values)
        v += 1.0f;
    record.weights = values.data();
    EXPECT_TRUE(net.SetWeights(record));
    EXPECT_EQ(net.GetAllWeights(), values);

    TPredefinedWeights other = record;
    other.dyn.neuron.slope = std::nextafter(0.2f, 1.0f);
    EXPECT_FALSE(net.SetWeights(other));
    other = record;
    other.dyn.neuronsPerHiddenLayer[0] = 4;
    EXPECT_FALSE(net.SetWeights(other));
    EXPECT_EQ(net.GetAllWeights(), values);
}

TEST(NeuralNet, RefusesImpossibleShapes)
{
    EXPECT_THROW(CNeuralNet(2, 1, 0, 3, 0, 0, 0, INPUT_SUM, ACT_SIGM, 1, 0, OUTPUT_NONE, 0), std::invalid_argument);
    EXPECT_THROW(CNeuralNet(2, 1, 5, 3, 3, 3, 3, INPUT_SUM, ACT_SIGM, 1, 0, OUTPUT_NONE, 0), std::invalid_argument);
    EXPECT_THROW(CNeuralNet(0, 1, 1, 3, 0, 0, 0, INPUT_SUM, ACT_SIGM, 1, 0, OUTPUT_NONE, 0), std::invalid_argument);
    EXPECT_THROW(CNeuralNet(2, 1, 2, 3, 0, 0, 0, INPUT_SUM, ACT_SIGM, 1, 0, OUTPUT_NONE, 0), std::invalid_argument);
}

TEST(NeuralNet, FindsInconsistentPatterns)
{
    CNeuralNet net(2, 1, 1, 2, 0, 0, 0, INPUT_SUM, ACT_SIGM, 1.0f, 0.0f, OUTPUT_NONE, 0.0f);
    std::vector<training_pattern> patterns = {training_pattern({0, 1}, {1}, 1), training_pattern({1, 1}, {0}, 1)};
    EXPECT_FALSE(net.FindInconsistency(patterns));
    patterns.push_back(training_pattern({0, 1}, {0}, 1));
    EXPECT_TRUE(net.FindInconsistency(patterns));
}

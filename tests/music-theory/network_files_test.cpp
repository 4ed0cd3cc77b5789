#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "music-theory/network_file_error.h"
#include "music-theory/neural_net.h"

namespace {

class NetworkFiles : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& text)
    {
        const std::filesystem::path path = std::filesystem::temp_directory_path()
            / ("music_theory_" + std::to_string(::getpid()) + "_" + name);
        std::ofstream(path, std::ios::binary) << text;
        paths_.push_back(path);
        return path.string();
    }
    void TearDown() override
    {
        for (const auto& p : paths_)
            std::filesystem::remove(p);
    }
    std::vector<std::filesystem::path> paths_;
};

CNeuralNet Small()
{
    return CNeuralNet(3, 2, 2, 4, 3, 0, 0, INPUT_SUM, ACT_TANHYP, 0.75f, -1.5f, OUTPUT_BIN, 0.25f, 5);
}

const char* kHeader =
    "\n\n"
    "24\t// Number Input Neurons\n"
    "12\t// Number Output Neurons\n"
    "2\t // Number Hidden Layers\n"
    "15\t// Number Neurons in Hidden Layer 0\n"
    "15\t// Number Neurons in Hidden Layer 1\n"
    "INPUT_SUM\t\t// Type of Input Function\n"
    "ACT_SIGMOID\t\t// Type of Activation Function\n"
    "2\t// Activation Threshold\n"
    "0.2\t\t// Activation Slope\n"
    "OUTPUT_NONE\t\t// Type of Output Function\n"
    "0\t\t// Output Threshold\n"
    "Number Input Neurons: 99\n";

} // namespace

TEST_F(NetworkFiles, DefinitionReportReadsBack)
{
    CNeuralNet net = Small();
    const std::string text = net.Report(4, 0.125f, 300.0f, {});
    EXPECT_NE(text.find("Overall Error generated: 0.125\n"), std::string::npos);
    EXPECT_NE(text.find("Cycles: 300\n"), std::string::npos);
    EXPECT_NE(text.find("ACT_TANHYP \t\t// Type of Activation Function\n"), std::string::npos);
    const std::string path = Write("def.txt", text);

    const TNetDefinition def = net.ReadDefinition(path);
    EXPECT_EQ(def.fixed.inputCount, 3);
    EXPECT_EQ(def.fixed.outputCount, 2);
    EXPECT_EQ(def.dyn.hiddenLayerCount, 2);
    EXPECT_EQ(def.dyn.neuronsPerHiddenLayer[0], 4);
    EXPECT_EQ(def.dyn.neuronsPerHiddenLayer[1], 3);
    EXPECT_EQ(def.dyn.neuronsPerHiddenLayer[2], 0);
    EXPECT_EQ(def.dyn.neuron.activationFunction, ACT_TANHYP);
    EXPECT_EQ(def.dyn.neuron.outputFunction, OUTPUT_BIN);
    EXPECT_FLOAT_EQ(def.dyn.neuron.slope, 0.75f);
    EXPECT_FLOAT_EQ(def.dyn.neuron.threshold, -1.5f);
    EXPECT_FLOAT_EQ(def.dyn.neuron.outputThreshold, 0.25f);

    CNeuralNet other(3, 2, 2, 4, 3, 0, 0, INPUT_SUM, ACT_TANHYP, 0.75f, -1.5f, OUTPUT_BIN, 0.25f, 99);
    EXPECT_EQ(other.ReadWeights(path), 1);
    const auto a = net.GetAllWeights(), b = other.GetAllWeights();
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_NEAR(a[i], b[i], std::fabs(a[i]) * 1e-5 + 1e-7);
}

TEST_F(NetworkFiles, KeysMustEndTheLine)
{
    CNeuralNet net = Small();
    const TNetDefinition def = net.ReadDefinition(Write("keys.txt", kHeader));
    EXPECT_EQ(def.fixed.inputCount, 24); // the report-style line with 99 does not count
    EXPECT_EQ(def.dyn.neuron.activationFunction, ACT_SIGM); // ACT_SIGMOID starts with ACT_SIGM
    EXPECT_FLOAT_EQ(def.dyn.neuron.slope, 0.2f);
}

TEST_F(NetworkFiles, WeightsAfterTheMarker)
{
    CNeuralNet net(1, 1, 1, 1, 0, 0, 0, INPUT_SUM, ACT_SIGM, 1.0f, 0.0f, OUTPUT_NONE, 0.0f);
    // An empty line is a zero; exponents are read in full; surplus values are ignored.
    net.ReadWeights(Write("w.txt", "x\nweight definitions\n\n1.5e-05\n7\n"));
    EXPECT_EQ(net.GetAllWeights(), (std::vector<float>{0.0f, 1.5e-05f}));
}

TEST_F(NetworkFiles, DamagedFilesAreRefused)
{
    CNeuralNet net(1, 1, 1, 2, 0, 0, 0, INPUT_SUM, ACT_SIGM, 1.0f, 0.0f, OUTPUT_NONE, 0.0f);
    const std::vector<float> before = net.GetAllWeights();
    const std::string longLine(501, '1');
    const std::string cases[] = {
        "no marker\n1\n2\n3\n4\n",
        "weight definitions\n1\n2\n3\n",                 // one weight short
        "weight definitions\n1\n-inf\n3\n4\n",           // not finite
        "weight definitions\n1\n1e39\n3\n4\n",           // beyond a float
        "weight definitions\n" + longLine + "\n2\n3\n4\n", // overlong line
    };
    int i = 0;
    for (const std::string& text : cases) {
        EXPECT_THROW(net.ReadWeights(Write("bad" + std::to_string(i++), text)), NetworkFileError) << text;
        EXPECT_EQ(net.GetAllWeights(), before);
    }
    EXPECT_THROW(net.ReadWeights("/nonexistent/weights.txt"), NetworkFileError);

    const std::string definitions[] = {
        "",
        "3\t// Number Input Neurons\n2\t// Number Output Neurons\n",
        "3\t// Number Input Neurons\n2\t// Number Output Neurons\n5\t// Number Hidden Layers\n",
        "3\t// Number Input Neurons\n2\t// Number Output Neurons\n2\t// Number Hidden Layers\n"
        "4\t// Number Neurons in Hidden Layer 0\n",
        "0\t// Number Input Neurons\n2\t// Number Output Neurons\n1\t// Number Hidden Layers\n"
        "4\t// Number Neurons in Hidden Layer 0\n",
        "99999999999999\t// Number Input Neurons\n",
        "3\t// Number Input Neurons\n2\t// Number Output Neurons\n1\t// Number Hidden Layers\n"
        "5000\t// Number Neurons in Hidden Layer 0\n",
        std::string(kHeader) + longLine + "\n",
    };
    for (const std::string& text : definitions)
        EXPECT_THROW(net.ReadDefinition(Write("def" + std::to_string(i++), text)), NetworkFileError) << text;
}

TEST_F(NetworkFiles, ReportsWithoutErrorAndCycles)
{
    CNeuralNet net = Small();
    for (int kind = 0; kind <= 4; ++kind) {
        const std::string text = net.Report(kind, -1.0f, -1.0f, {});
        EXPECT_EQ(text.find("Overall Error generated: "), std::string::npos) << kind;
        EXPECT_EQ(text.find("Cycles: "), std::string::npos) << kind;
    }
    const std::string props = net.Report(1, 0.5f, 10.0f, {});
    EXPECT_NE(props.find("Number Neurons in Hidden Layer 1: 3\n"), std::string::npos);
    EXPECT_NE(props.find("Type of Activation Function: Tanhyp, Threshold: -1.5, Slope: 0.75\n"), std::string::npos);
    EXPECT_NE(props.find("Type of Output Function: Binary, Threshold: 0.25\n"), std::string::npos);
    EXPECT_NE(props.find("Hidden Layer 1, Neuron 2\n"), std::string::npos);
    EXPECT_NE(props.find("Output Layer Neuron 1\n"), std::string::npos);

    std::vector<training_pattern> patterns = {training_pattern({1, 0, 0}, {0, 1}, 1)};
    patterns[0].name = "probe";
    net.Recall(patterns[0].inputs);
    const bool missed = net.GetWinner() != 1;
    const std::string unrecognised = net.Report(3, -1.0f, -1.0f, patterns);
    EXPECT_NE(unrecognised.find(std::string("The following ") + (missed ? "1" : "0")
                                + " patterns (out of 1) were not recognized correctly by the net: \n"),
              std::string::npos);
    EXPECT_NE(unrecognised.find("static TPredefinedWeights weights = \n"), std::string::npos);
}

#pragma once
// A small fully connected feed-forward network (input layer, one to four
// hidden layers, output layer) trained by back-propagation with momentum.

#include <cstdint>
#include <string>
#include <vector>

#include "music-theory/seeded_random.h"

enum TInputFunction : int32_t { INPUT_SUM = 0, INPUT_MIN = 1, INPUT_MAX = 2, INPUT_AVG = 3, INPUT_PROD = 4 };
enum TActivationFunction : int32_t { ACT_SIGM = 0, ACT_LIN = 1, ACT_TANHYP = 2, ACT_IDENT = 3 };
enum TOutputFunction : int32_t { OUTPUT_NONE = 0, OUTPUT_BIN = 1 };

struct TNeuronProp {
    TInputFunction inputFunction;
    TActivationFunction activationFunction;
    float slope;
    float threshold;
    TOutputFunction outputFunction;
    float outputThreshold;
};

struct TFixedNetProp {
    int32_t inputCount;
    int32_t outputCount;
};

struct TDynNetProp {
    int32_t hiddenLayerCount;
    int32_t neuronsPerHiddenLayer[4];
    TNeuronProp neuron;
};

// A network's shape and properties with all its weights in weight order.
struct TPredefinedWeights {
    TFixedNetProp fixed;
    TDynNetProp dyn;
    const float* weights;
};

// A network's shape and properties as read from a definition file.
struct TNetDefinition {
    TFixedNetProp fixed;
    TDynNetProp dyn;
};

// One training example: inputs, target outputs, learning rate and a telling name.
struct training_pattern {
    training_pattern() = default;
    training_pattern(const std::vector<float>& in, const std::vector<float>& out, float r)
        : inputs(in), outputs(out), rate(r) {}
    std::vector<float> inputs;
    std::vector<float> outputs;
    float rate = 0.0f;
    std::string name = "no name";
};

// Throws std::invalid_argument unless the shape has 1..4 hidden layers, all
// widths in 1..4096 and at most 16 Mi weights.
void CheckNetworkShape(const TFixedNetProp& fixed, const TDynNetProp& dyn);

// Seed of the weight generator when a caller gives none.
constexpr uint64_t kDefaultNetworkSeed = 1;

class CNeuralNet {
public:
    // Throws std::invalid_argument for a shape outside 1..4 hidden layers or
    // for counts that are not positive.
    explicit CNeuralNet(const TPredefinedWeights& record, uint64_t seed = kDefaultNetworkSeed);
    CNeuralNet(int inputCount, int outputCount, int hiddenLayerCount, int n0, int n1, int n2, int n3,
               TInputFunction input, TActivationFunction activation, float slope, float threshold,
               TOutputFunction output, float outputThreshold, uint64_t seed = kDefaultNetworkSeed);
    CNeuralNet(int inputCount, int hiddenLayerCount, const int* hiddenWidths, int outputCount,
               TInputFunction input, TActivationFunction activation, float slope, float threshold,
               TOutputFunction output, float outputThreshold, uint64_t seed = kDefaultNetworkSeed);

    void Recall(const std::vector<float>& inputs);
    void SetInputs(const std::vector<float>& inputs);
    void Propagate();
    int GetWinner() const;
    std::vector<float> GetOutputs() const;
    int GetInputCount() const { return fixed_.inputCount; }
    int GetOutputCount() const { return fixed_.outputCount; }
    int GetWeightCount() const;

    bool SetWeights(const TPredefinedWeights& record);
    // The caller owns the returned record's weight array (delete[]).
    TPredefinedWeights GetPredefinedWeights() const;
    std::vector<float> GetAllWeights() const;
    // Replaces all weights in weight order; false (and nothing changed) when
    // the count differs from GetWeightCount().
    bool SetAllWeights(const std::vector<float>& weights);

    void SetMomentum(float momentum) { momentum_ = momentum; }
    float GetMomentum() const { return momentum_; }
    void SetFlatSpotElimination(bool on) { flatSpot_ = on; }

    float Error(const std::vector<float>& targets) const;
    float TrainPattern(const training_pattern& pattern);
    float Train(std::vector<training_pattern>& patterns, float maxError, float maxCycles);
    bool FindInconsistency(const std::vector<training_pattern>& patterns) const;
    std::vector<int> GetUnrecognized(const std::vector<training_pattern>& patterns);

    // Text reports (kinds 0..4), the definition and weight file readers and the trace.
    std::string Report(int kind, float error, float cycles, const std::vector<training_pattern>& patterns);
    TNetDefinition ReadDefinition(const std::string& path) const;
    int ReadWeights(const std::string& path);
    void Trace() const;

    TNetDefinition GetDefinition() const { return {fixed_, dyn_}; }

private:
    struct Neuron {
        std::vector<float> weights;
        float output = 0.0f;
        float expTerm = 0.0f;
        float netInput = 0.0f;
    };
    using Layer = std::vector<Neuron>;

    void Create();
    void ComputeLayer(Layer& layer, const float* in, int inCount, float* out);
    void ComputeNeuron(Neuron& neuron, const float* in, int inCount) const;
    float Derivative(const Neuron& neuron) const;
    int WidthOfLayer(size_t layerIndex) const;

    TFixedNetProp fixed_{};
    TDynNetProp dyn_{};
    int32_t selector_ = 0;
    bool flatSpot_ = true;
    int32_t firstStep_ = 1;
    float momentum_ = 0.6f;
    SeededRandom random_;
    std::vector<float> inputBuffer_;
    std::vector<Layer> layers_; // hidden layers, then the output layer
    std::vector<std::vector<float>> work_;
    std::vector<float> history_;
};

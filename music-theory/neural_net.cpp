#include "music-theory/neural_net.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace {

// Bounds that keep a network (and anything read from a file) to a sane size.
constexpr int kMaxLayerWidth = 4096;
constexpr long long kMaxWeights = 16 * 1024 * 1024;

} // namespace

void CheckNetworkShape(const TFixedNetProp& fixed, const TDynNetProp& dyn)
{
    if (fixed.inputCount < 1 || fixed.inputCount > kMaxLayerWidth || fixed.outputCount < 1
        || fixed.outputCount > kMaxLayerWidth)
        throw std::invalid_argument("network: input and output counts must lie in 1..4096");
    if (dyn.hiddenLayerCount < 1 || dyn.hiddenLayerCount > 4)
        throw std::invalid_argument("network: the hidden layer count must lie in 1..4");
    long long total = 0;
    int previous = fixed.inputCount;
    for (int k = 0; k < dyn.hiddenLayerCount; ++k) {
        const int width = dyn.neuronsPerHiddenLayer[k];
        if (width < 1 || width > kMaxLayerWidth)
            throw std::invalid_argument("network: hidden layer widths must lie in 1..4096");
        total += static_cast<long long>(width) * previous;
        previous = width;
    }
    total += static_cast<long long>(fixed.outputCount) * previous;
    if (total > kMaxWeights)
        throw std::invalid_argument("network: too many weights");
}

CNeuralNet::CNeuralNet(const TPredefinedWeights& record, uint64_t seed)
    : fixed_(record.fixed), dyn_(record.dyn), random_(seed)
{
    Create();
    SetWeights(record);
}

CNeuralNet::CNeuralNet(int inputCount, int outputCount, int hiddenLayerCount, int n0, int n1, int n2, int n3,
                       TInputFunction input, TActivationFunction activation, float slope, float threshold,
                       TOutputFunction output, float outputThreshold, uint64_t seed)
    : fixed_{inputCount, outputCount},
      dyn_{hiddenLayerCount, {n0, n1, n2, n3}, {input, activation, slope, threshold, output, outputThreshold}},
      random_(seed)
{
    Create();
}

CNeuralNet::CNeuralNet(int inputCount, int hiddenLayerCount, const int* hiddenWidths, int outputCount,
                       TInputFunction input, TActivationFunction activation, float slope, float threshold,
                       TOutputFunction output, float outputThreshold, uint64_t seed)
    : fixed_{inputCount, outputCount},
      dyn_{hiddenLayerCount, {0, 0, 0, 0}, {input, activation, slope, threshold, output, outputThreshold}},
      random_(seed)
{
    for (int k = 0; k < hiddenLayerCount && k < 4 && hiddenWidths; ++k)
        dyn_.neuronsPerHiddenLayer[k] = hiddenWidths[k];
    Create();
}

void CNeuralNet::Create()
{
    CheckNetworkShape(fixed_, dyn_);
    firstStep_ = 1;
    momentum_ = 0.6f;
    flatSpot_ = true;
    const TNeuronProp& p = dyn_.neuron;
    selector_ = p.inputFunction + 5 * p.activationFunction + 20 * p.outputFunction;
    inputBuffer_.assign(fixed_.inputCount, 0.0f);

    const int hidden = dyn_.hiddenLayerCount;
    int widest = std::max(fixed_.inputCount, fixed_.outputCount);
    layers_.assign(hidden + 1, Layer());
    for (int k = 0; k <= hidden; ++k) {
        const int count = k < hidden ? dyn_.neuronsPerHiddenLayer[k] : fixed_.outputCount;
        const int weightCount = k == 0 ? fixed_.inputCount : dyn_.neuronsPerHiddenLayer[k - 1];
        widest = std::max(widest, count);
        layers_[k].resize(count);
        for (Neuron& neuron : layers_[k]) {
            neuron.weights.resize(weightCount);
            for (float& w : neuron.weights) {
                w = static_cast<float>(random_.Below(100)) / 100.0f;
                if (w == 0.0f)
                    w = 0.1f;
            }
        }
    }
    work_.assign(hidden + 1, std::vector<float>(widest, 0.0f));
    history_.clear();
}

int CNeuralNet::WidthOfLayer(size_t layerIndex) const { return static_cast<int>(layers_[layerIndex].size()); }

int CNeuralNet::GetWeightCount() const
{
    int total = 0;
    for (const Layer& layer : layers_)
        for (const Neuron& neuron : layer)
            total += static_cast<int>(neuron.weights.size());
    return total;
}

void CNeuralNet::ComputeNeuron(Neuron& neuron, const float* x, int n) const
{
    const TNeuronProp& p = dyn_.neuron;
    const float* w = neuron.weights.data();
    float a = 0.0f;
    switch (p.inputFunction) {
    case INPUT_SUM:
    case INPUT_AVG:
        for (int i = 0; i < n; ++i)
            a += x[i] * w[i];
        if (p.inputFunction == INPUT_AVG && n > 0)
            a /= static_cast<float>(n);
        break;
    case INPUT_PROD:
        a = n > 0 ? x[0] * w[0] : 0.0f;
        for (int i = 1; i < n; ++i)
            a *= x[i] * w[i];
        break;
    case INPUT_MIN:
        a = n > 0 ? *std::min_element(x, x + n) : 0.0f;
        break;
    case INPUT_MAX:
        a = n > 0 ? *std::max_element(x, x + n) : 0.0f;
        break;
    default:
        a = 0.0f;
    }
    neuron.netInput = a;

    const float d = a - p.threshold;
    float y;
    bool clamp = true;
    switch (p.activationFunction) {
    case ACT_SIGM:
        y = static_cast<float>(1.0 / (1.0 + std::exp(-static_cast<double>(d) * p.slope)));
        break;
    case ACT_LIN:
        y = (d > 0.0f && d < 1.0f) ? d * p.slope : d;
        break;
    case ACT_TANHYP: {
        const double e1 = std::exp(static_cast<double>(d) * p.slope);
        const double e2 = std::exp(-static_cast<double>(d) * p.slope);
        y = static_cast<float>((e1 - e2) / (e1 + e2));
        break;
    }
    default:
        y = a;
        clamp = false;
    }
    if (clamp)
        y = std::clamp(y, -1.0f, 1.0f);
    if (p.outputFunction == OUTPUT_BIN)
        y = y >= p.outputThreshold ? 1.0f : 0.0f; // NaN compares false and gives 0
    neuron.output = y;
}

void CNeuralNet::ComputeLayer(Layer& layer, const float* in, int inCount, float* out)
{
    if (selector_ == 0) {
        // Sum, sigmoid, no output function: the single-precision path.
        const float t = dyn_.neuron.threshold;
        const float s = dyn_.neuron.slope;
        for (size_t j = 0; j < layer.size(); ++j) {
            Neuron& neuron = layer[j];
            float a = 0.0f;
            for (int i = 0; i < inCount; ++i)
                a += in[i] * neuron.weights[i];
            neuron.netInput = a;
            neuron.expTerm = std::exp((t - a) * s);
            neuron.output = std::clamp(1.0f / (neuron.expTerm + 1.0f), -1.0f, 1.0f);
            out[j] = neuron.output;
        }
        return;
    }
    for (size_t j = 0; j < layer.size(); ++j) {
        ComputeNeuron(layer[j], in, inCount);
        out[j] = layer[j].output;
    }
}

void CNeuralNet::SetInputs(const std::vector<float>& inputs)
{
    // Missing values read as 0, surplus ones are ignored.
    std::fill(inputBuffer_.begin(), inputBuffer_.end(), 0.0f);
    std::copy_n(inputs.begin(), std::min(inputs.size(), inputBuffer_.size()), inputBuffer_.begin());
}

void CNeuralNet::Recall(const std::vector<float>& inputs)
{
    SetInputs(inputs);
    Propagate();
}

void CNeuralNet::Propagate()
{
    std::copy(inputBuffer_.begin(), inputBuffer_.end(), work_[0].begin());
    float* buffers[2] = {work_[0].data(), work_[1].data()};
    int source = 0;
    int width = fixed_.inputCount;
    for (size_t k = 0; k < layers_.size(); ++k) {
        ComputeLayer(layers_[k], buffers[source], width, buffers[1 - source]);
        width = WidthOfLayer(k);
        source = 1 - source;
    }
}

int CNeuralNet::GetWinner() const
{
    const Layer& out = layers_.back();
    int best = 0;
    for (size_t j = 1; j < out.size(); ++j) {
        if (out[j].output > out[best].output)
            best = static_cast<int>(j);
    }
    return best;
}

std::vector<float> CNeuralNet::GetOutputs() const
{
    std::vector<float> outputs;
    outputs.reserve(layers_.back().size());
    for (const Neuron& neuron : layers_.back())
        outputs.push_back(neuron.output);
    return outputs;
}

float CNeuralNet::Derivative(const Neuron& neuron) const
{
    const TNeuronProp& p = dyn_.neuron;
    const double a = neuron.netInput;
    const double u = (p.threshold - a) * p.slope;
    switch (p.activationFunction) {
    case ACT_SIGM: {
        if (u < -50.0 || u > 50.0)
            return flatSpot_ ? 0.1f : 0.0f;
        const double e = std::exp(u);
        return static_cast<float>(e / ((e + 1.0) * (e + 1.0)) + (flatSpot_ ? 0.1 : 0.0));
    }
    case ACT_LIN:
        return (a >= 0.0 && a <= 1.0) ? p.slope : 0.0f;
    case ACT_TANHYP: {
        const double s = p.slope;
        const double A = std::exp(-u);
        const double B = std::exp(u);
        return static_cast<float>((s * A + s * B) / (A + B) - (A - B) / ((A + B) * (A + B)) * (s * A - s * B));
    }
    case ACT_IDENT:
        return 1.0f;
    default:
        return 0.0f;
    }
}

float CNeuralNet::Error(const std::vector<float>& targets) const
{
    float sum = 0.0f;
    const Layer& out = layers_.back();
    for (size_t j = 0; j < out.size(); ++j) {
        const float target = j < targets.size() ? targets[j] : 0.0f;
        const float diff = target - out[j].output;
        sum += diff * diff;
    }
    return std::sqrt(sum);
}

float CNeuralNet::TrainPattern(const training_pattern& pattern)
{
    SetInputs(pattern.inputs);
    Propagate();

    const int H = dyn_.hiddenLayerCount;
    // Error terms of every layer before any weight changes.
    const Layer& out = layers_[H];
    for (size_t j = 0; j < out.size(); ++j) {
        const float target = j < pattern.outputs.size() ? pattern.outputs[j] : 0.0f;
        work_[H][j] = (target - out[j].output) * Derivative(out[j]);
    }
    for (int k = H - 1; k >= 0; --k) {
        const Layer& above = layers_[k + 1];
        for (size_t i = 0; i < layers_[k].size(); ++i) {
            float sum = 0.0f;
            for (size_t j = 0; j < above.size(); ++j)
                sum += work_[k + 1][j] * above[j].weights[i];
            work_[k][i] = Derivative(layers_[k][i]) * sum;
        }
    }

    // Updates: output layer, hidden layers from the top down.
    std::vector<float> changes;
    changes.reserve(history_.size());
    size_t historyIndex = 0;
    const bool useMomentum = firstStep_ == 0;
    for (int k = H; k >= 0; --k) {
        for (size_t j = 0; j < layers_[k].size(); ++j) {
            Neuron& neuron = layers_[k][j];
            for (size_t i = 0; i < neuron.weights.size(); ++i) {
                const float input = k == 0 ? inputBuffer_[i] : layers_[k - 1][i].output;
                const float delta = pattern.rate * work_[k][j] * input;
                float w = neuron.weights[i] + delta;
                changes.push_back(delta);
                if (useMomentum && historyIndex < history_.size())
                    w += momentum_ * history_[historyIndex++];
                neuron.weights[i] = w;
            }
        }
    }
    firstStep_ = 0;
    history_ = std::move(changes);

    Propagate();
    return Error(pattern.outputs);
}

float CNeuralNet::Train(std::vector<training_pattern>& patterns, float maxError, float maxCycles)
{
    float error = 0.0f;
    int cycles = 0;
    if (patterns.empty())
        return error;
    while (maxCycles > static_cast<float>(cycles)) {
        // Fisher-Yates with the network's own generator.
        for (size_t i = patterns.size() - 1; i > 0; --i)
            std::swap(patterns[i], patterns[random_.Below(static_cast<uint32_t>(i + 1))]);
        float sum = 0.0f;
        for (const training_pattern& pattern : patterns)
            sum += TrainPattern(pattern);
        error = sum / static_cast<float>(patterns.size());
        ++cycles;
        if ((-maxError <= error && error <= maxError) || static_cast<float>(cycles) == maxCycles) {
            std::printf("Abbruch bei Cycle %d\n", cycles);
            std::printf("Fehler: %f\n", error);
            break;
        }
    }
    return error;
}

bool CNeuralNet::FindInconsistency(const std::vector<training_pattern>& patterns) const
{
    auto print = [](size_t index, const training_pattern& p) {
        std::printf("%i %s: \n", static_cast<int>(index), p.name.c_str());
        std::printf("Input: ");
        for (float v : p.inputs)
            std::printf("%f ", v);
        std::printf("\nOutput: ");
        for (float v : p.outputs)
            std::printf("%f ", v);
        std::printf("\n");
    };
    for (size_t i = 0; i < patterns.size(); ++i) {
        for (size_t j = 0; j < patterns.size(); ++j) {
            if (i == j || patterns[i].inputs != patterns[j].inputs || patterns[i].outputs == patterns[j].outputs)
                continue;
            std::printf("Warning: input-pattern %i (%s) and %i (%s) seem to contain inconsistencies.\n",
                        static_cast<int>(i), patterns[i].name.c_str(), static_cast<int>(j),
                        patterns[j].name.c_str());
            print(i, patterns[i]);
            print(j, patterns[j]);
            return true;
        }
    }
    return false;
}

std::vector<int> CNeuralNet::GetUnrecognized(const std::vector<training_pattern>& patterns)
{
    std::vector<int> missed;
    for (size_t i = 0; i < patterns.size(); ++i) {
        Recall(patterns[i].inputs);
        const auto& targets = patterns[i].outputs;
        const int expected = targets.empty()
            ? 0
            : static_cast<int>(std::max_element(targets.begin(), targets.end()) - targets.begin());
        if (GetWinner() != expected)
            missed.push_back(static_cast<int>(i));
    }
    return missed;
}

bool CNeuralNet::SetWeights(const TPredefinedWeights& r)
{
    const TNeuronProp& a = r.dyn.neuron;
    const TNeuronProp& b = dyn_.neuron;
    if (r.fixed.inputCount != fixed_.inputCount || r.fixed.outputCount != fixed_.outputCount
        || r.dyn.hiddenLayerCount != dyn_.hiddenLayerCount || a.inputFunction != b.inputFunction
        || a.activationFunction != b.activationFunction || a.slope != b.slope || a.threshold != b.threshold
        || a.outputFunction != b.outputFunction || a.outputThreshold != b.outputThreshold || !r.weights)
        return false;
    for (int k = 0; k < dyn_.hiddenLayerCount; ++k) {
        if (r.dyn.neuronsPerHiddenLayer[k] != dyn_.neuronsPerHiddenLayer[k])
            return false;
    }
    const float* w = r.weights;
    for (Layer& layer : layers_)
        for (Neuron& neuron : layer)
            for (float& weight : neuron.weights)
                weight = *w++;
    return true;
}

std::vector<float> CNeuralNet::GetAllWeights() const
{
    std::vector<float> all;
    all.reserve(GetWeightCount());
    for (const Layer& layer : layers_)
        for (const Neuron& neuron : layer)
            all.insert(all.end(), neuron.weights.begin(), neuron.weights.end());
    return all;
}

bool CNeuralNet::SetAllWeights(const std::vector<float>& weights)
{
    if (static_cast<int>(weights.size()) != GetWeightCount())
        return false;
    auto it = weights.begin();
    for (Layer& layer : layers_)
        for (Neuron& neuron : layer)
            for (float& weight : neuron.weights)
                weight = *it++;
    return true;
}

TPredefinedWeights CNeuralNet::GetPredefinedWeights() const
{
    const std::vector<float> all = GetAllWeights();
    float* copy = new float[all.size()];
    std::copy(all.begin(), all.end(), copy);
    return {fixed_, dyn_, copy};
}

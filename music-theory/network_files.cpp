// The network's text forms: reports (including a source-code initialiser of
// its weights), the definition file, its readers and the trace.
//
// The readers take files from outside: lines are limited to 500 characters,
// files to kMaxFileLines lines, and a file that is damaged (no shape, an
// impossible shape, missing weights, values that are not finite) is refused
// with NetworkFileError before anything is changed.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "music-theory/network_file_error.h"
#include "music-theory/neural_net.h"

namespace {

constexpr size_t kMaxLineLength = 500;
constexpr size_t kMaxFileLines = 1000000;

const char* InputKeyword(int v)
{
    static const char* const names[] = {"INPUT_SUM", "INPUT_MIN", "INPUT_MAX", "INPUT_AVG", "INPUT_PROD"};
    return v >= 0 && v < 5 ? names[v] : "";
}

const char* ActivationKeyword(int v)
{
    static const char* const names[] = {"ACT_SIGM ", "ACT_LIN ", "ACT_TANHYP ", "ACT_IDENT "};
    return v >= 0 && v < 4 ? names[v] : "";
}

const char* OutputKeyword(int v)
{
    static const char* const names[] = {"OUTPUT_NONE", "OUTPUT_BIN"};
    return v >= 0 && v < 2 ? names[v] : "";
}

// Reads the file's lines with the bounds above.
class LineReader {
public:
    explicit LineReader(const std::string& path) : path_(path), in_(path, std::ios::binary)
    {
        if (!in_)
            throw NetworkFileError("cannot open network file \"" + path + "\"");
    }

    bool Next(std::string& line)
    {
        if (!std::getline(in_, line)) {
            if (in_.bad())
                throw NetworkFileError("cannot read network file \"" + path_ + "\"");
            return false;
        }
        if (++count_ > kMaxFileLines)
            throw NetworkFileError("network file \"" + path_ + "\" has too many lines");
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() > kMaxLineLength)
            throw NetworkFileError("line " + std::to_string(count_) + " of network file \"" + path_
                                   + "\" is longer than 500 characters");
        return true;
    }

    size_t LineNumber() const { return count_; }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
    std::ifstream in_;
    size_t count_ = 0;
};

// A key matches when the line ends with it, starting at a position below 450.
bool EndsWithKey(const std::string& line, const std::string& key)
{
    if (line.size() < key.size())
        return false;
    const size_t start = line.size() - key.size();
    return start < 450 && line.compare(start, key.size(), key) == 0;
}

// The run of decimal digits at the start of the line (0 when there is none).
long long LeadingInteger(const std::string& line)
{
    long long value = 0;
    for (size_t i = 0; i < line.size() && i < 12 && line[i] >= '0' && line[i] <= '9'; ++i)
        value = value * 10 + (line[i] - '0');
    return value;
}

// The number at the start of the line (0 when it starts with neither a digit,
// a minus sign nor a point). Exponents are honoured so that what the writer
// produced in exponent notation reads back as written.
float LeadingFloat(const LineReader& reader, const std::string& line)
{
    if (line.empty())
        return 0.0f;
    const char c = line[0];
    if (!((c >= '0' && c <= '9') || c == '-' || c == '.'))
        return 0.0f;
    const double value = std::strtod(line.c_str(), nullptr);
    if (!std::isfinite(value) || std::fabs(value) > 3.0e38)
        throw NetworkFileError("line " + std::to_string(reader.LineNumber()) + " of network file \""
                               + reader.Path() + "\" holds a number out of range");
    return static_cast<float>(value);
}

template <typename Enum>
bool MatchKeyword(const std::string& line, size_t width, std::initializer_list<const char*> words, Enum& out)
{
    const std::string head = line.substr(0, width);
    int index = 0;
    for (const char* word : words) {
        if (head.compare(0, std::string(word).size(), word) == 0) {
            out = static_cast<Enum>(index);
            return true;
        }
        ++index;
    }
    return false;
}

} // namespace

TNetDefinition CNeuralNet::ReadDefinition(const std::string& path) const
{
    LineReader reader(path);
    TNetDefinition def{};
    def.dyn.neuron = {INPUT_SUM, ACT_SIGM, 1.0f, 0.0f, OUTPUT_NONE, 0.0f};
    bool haveInput = false, haveOutput = false, haveHidden = false;
    bool haveWidth[4] = {false, false, false, false};

    auto asCount = [&](const std::string& line) {
        const long long v = LeadingInteger(line);
        if (v > 1000000)
            throw NetworkFileError("network file \"" + path + "\": count too large on line "
                                   + std::to_string(reader.LineNumber()));
        return static_cast<int32_t>(v);
    };

    std::string line;
    while (reader.Next(line)) {
        if (EndsWithKey(line, "Number Input Neurons")) {
            std::printf("Number Input Neurons erkannt!\n");
            def.fixed.inputCount = asCount(line);
            haveInput = true;
        } else if (EndsWithKey(line, "Number Output Neurons")) {
            std::printf("Number Output Neurons erkannt!\n");
            def.fixed.outputCount = asCount(line);
            haveOutput = true;
        } else if (EndsWithKey(line, "Number Hidden Layers")) {
            std::printf("Number Hidden Layers erkannt!\n");
            def.dyn.hiddenLayerCount = asCount(line);
            haveHidden = true;
        } else if (EndsWithKey(line, "Type of Input Function")) {
            std::printf("Type of Input Function erkannt!\n");
            MatchKeyword(line, 10, {"INPUT_SUM", "INPUT_MIN", "INPUT_MAX", "INPUT_AVG", "INPUT_PROD"},
                         def.dyn.neuron.inputFunction);
            std::printf("%i\n", static_cast<int>(def.dyn.neuron.inputFunction));
        } else if (EndsWithKey(line, "Type of Activation Function")) {
            std::printf("Type of Activation Function erkannt!\n");
            MatchKeyword(line, 10, {"ACT_SIGM", "ACT_LIN", "ACT_TANHYP", "ACT_IDENT"},
                         def.dyn.neuron.activationFunction);
            std::printf("%i\n", static_cast<int>(def.dyn.neuron.activationFunction));
        } else if (EndsWithKey(line, "Activation Threshold")) {
            std::printf("Activation Threshold erkannt!\n");
            def.dyn.neuron.threshold = LeadingFloat(reader, line);
        } else if (EndsWithKey(line, "Activation Slope")) {
            std::printf("Activation Slope erkannt!\n");
            def.dyn.neuron.slope = LeadingFloat(reader, line);
        } else if (EndsWithKey(line, "Type of Output Function")) {
            std::printf("Type of Output Function erkannt!\n");
            MatchKeyword(line, 11, {"OUTPUT_NONE", "OUTPUT_BIN"}, def.dyn.neuron.outputFunction);
            std::printf("%i\n", static_cast<int>(def.dyn.neuron.outputFunction));
        } else if (EndsWithKey(line, "Output Threshold")) {
            std::printf("Output Threshold erkannt!\n");
            def.dyn.neuron.outputThreshold = LeadingFloat(reader, line);
        } else {
            for (int k = 0; k < 4; ++k) {
                if (EndsWithKey(line, "Number Neurons in Hidden Layer " + std::to_string(k))) {
                    std::printf("Number Neurons Hidden Layers erkannt!\n");
                    def.dyn.neuronsPerHiddenLayer[k] = asCount(line);
                    haveWidth[k] = true;
                }
            }
        }
    }

    if (!haveInput || !haveOutput || !haveHidden)
        throw NetworkFileError("network file \"" + path + "\" does not give the input, output and hidden layer counts");
    if (def.fixed.inputCount < 1 || def.fixed.outputCount < 1 || def.dyn.hiddenLayerCount < 1
        || def.dyn.hiddenLayerCount > 4)
        throw NetworkFileError("network file \"" + path + "\" gives an impossible network shape");
    for (int k = 0; k < def.dyn.hiddenLayerCount; ++k) {
        if (!haveWidth[k] || def.dyn.neuronsPerHiddenLayer[k] < 1)
            throw NetworkFileError("network file \"" + path + "\" lacks the width of hidden layer "
                                   + std::to_string(k));
    }
    try {
        CheckNetworkShape(def.fixed, def.dyn);
    } catch (const std::invalid_argument& e) {
        throw NetworkFileError("network file \"" + path + "\" describes an unusable network (" + e.what() + ")");
    }
    return def;
}

int CNeuralNet::ReadWeights(const std::string& path)
{
    LineReader reader(path);
    std::string line;
    bool marker = false;
    while (!marker && reader.Next(line))
        marker = EndsWithKey(line, "weight definitions");
    if (!marker)
        throw NetworkFileError("network file \"" + path + "\" has no \"weight definitions\" line");

    const size_t needed = static_cast<size_t>(GetWeightCount());
    std::vector<float> values;
    values.reserve(needed);
    // Values beyond the network's weight count are ignored.
    while (values.size() < needed && reader.Next(line)) {
        values.push_back(LeadingFloat(reader, line));
        std::printf("weight %i, %f\n", static_cast<int>(values.size()), static_cast<double>(values.back()));
    }
    if (values.size() < needed)
        throw NetworkFileError("network file \"" + path + "\" holds " + std::to_string(values.size())
                               + " weights, the network needs " + std::to_string(needed));
    SetAllWeights(values);
    return 1;
}

std::string CNeuralNet::Report(int kind, float error, float cycles, const std::vector<training_pattern>& patterns)
{
    std::ostringstream os;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[64];
    std::strftime(stamp, sizeof stamp, "%a %b %e %H:%M:%S %Y\n", &local); // the asctime form
    os << stamp << "\n\n";

    const TNeuronProp& p = dyn_.neuron;
    const int H = dyn_.hiddenLayerCount;
    auto num = [](float v) { return static_cast<double>(v); };

    if (kind >= 0 && kind <= 3) {
        os << "Network Properties\n------------------\n\n";
        os << "Number Input Neurons: " << fixed_.inputCount << "\n";
        os << "Number Output Neurons: " << fixed_.outputCount << "\n";
        os << "Number Hidden Layers: " << H << "\n";
        for (int k = 0; k < H; ++k)
            os << "Number Neurons in Hidden Layer " << k << ": " << dyn_.neuronsPerHiddenLayer[k] << "\n";
        static const char* const inputs[] = {"Sum", "Minimum", "Maximum", "Average", "Product"};
        static const char* const acts[] = {"Sigmoid, ", "Linear, ", "Tanhyp, ", "Ident. Projection, "};
        os << "Type of Input Function: " << (p.inputFunction >= 0 && p.inputFunction < 5 ? inputs[p.inputFunction] : "")
           << "\n";
        os << "Type of Activation Function: "
           << (p.activationFunction >= 0 && p.activationFunction < 4 ? acts[p.activationFunction] : "")
           << "Threshold: " << num(p.threshold) << ", Slope: " << num(p.slope) << "\n";
        os << "Type of Output Function: ";
        if (p.outputFunction == OUTPUT_NONE)
            os << "None";
        else if (p.outputFunction == OUTPUT_BIN)
            os << "Binary, Threshold: " << num(p.outputThreshold);
        os << "\n\n\n";
        if (error != -1.0f)
            os << "Overall Error generated: " << num(error) << "\n";
        if (cycles != -1.0f)
            os << "Cycles: " << num(cycles) << "\n";
        os << "\n";
    }

    if (kind == 3 || kind == 4) {
        const std::vector<int> missed = GetUnrecognized(patterns);
        os << "The following " << missed.size() << " patterns (out of " << patterns.size()
           << ") were not recognized correctly by the net: \n";
        for (int index : missed) {
            const training_pattern& pattern = patterns[index];
            os << "\npattern #" << index << "\nInputs: \n";
            for (float v : pattern.inputs)
                os << num(v) << ", ";
            os << "\nOutputs: ";
            for (float v : pattern.outputs)
                os << num(v) << ", ";
            os << "\nTelling Name: " << pattern.name << "\n";
        }
    }

    if (kind == 0 || kind == 1) {
        os << "\nNeuron Connection Weights\n-------------------------\n\n";
        for (size_t k = 0; k < layers_.size(); ++k) {
            for (size_t i = 0; i < layers_[k].size(); ++i) {
                if (kind == 1) {
                    if (static_cast<int>(k) < H)
                        os << "Hidden Layer " << k << ", Neuron " << i << "\n";
                    else
                        os << "Output Layer Neuron " << i << "\n";
                }
                for (float w : layers_[k][i].weights)
                    os << num(w) << ", ";
                os << "\n";
            }
        }
    }

    if (kind == 2 || kind == 3) {
        os << "static float weight_definitions[] =\n{\n";
        for (const Layer& layer : layers_) {
            for (const Neuron& neuron : layer) {
                for (float w : neuron.weights)
                    os << num(w) << ", ";
                os << "\n  ";
            }
        }
        os << "};\n\n\n";
        os << "static TPredefinedWeights weights = \n\t {\n";
        os << "\t\t\t{ \t\t\t\t// TFixedNetProp \n";
        os << "\t\t\t\t\t" << fixed_.inputCount << ",\t\t// Number Input Neuron \n";
        os << "\t\t\t\t\t" << fixed_.outputCount << ",\t\t// Number Output Neurons \n";
        os << "\t\t\t}, \n";
        os << "\t\t\t{  \t\t\t\t// TDynNetProp\n";
        os << "\t\t\t\t\t" << H << ",\t\t// Number Hidden Layers \n";
        os << "\t\t\t\t\t{ ";
        for (int k = 0; k < H; ++k)
            os << dyn_.neuronsPerHiddenLayer[k] << ", ";
        os << " },\t\t\t\t// Number Neurons per Hidden Layer\n";
        os << "\t\t\t\t\t{\t\t\t\t\t\t\t// TNeuronProp \n";
        os << "\t\t\t\t\t\t\t\t" << InputKeyword(p.inputFunction) << ",\n";
        static const char* const sourceActs[] = {"ACT_SIGM, ", "ACT_LIN, ", "ACT_TANHYP, ", "ACT_IDENT, "};
        os << "\t\t\t\t\t\t\t\t"
           << (p.activationFunction >= 0 && p.activationFunction < 4 ? sourceActs[p.activationFunction] : "")
           << "\n";
        os << "\t\t\t\t\t\t\t\t" << num(p.slope) << ", " << num(p.threshold) << ",\t// Activation Function Parameters\n";
        if (p.outputFunction == OUTPUT_BIN)
            os << "\t\t\t\t\t\t\t  OUTPUT_BIN, " << num(p.outputThreshold) << "\t\t\t// Output Funcction Parameters\n";
        else
            os << "\t\t\t\t\t\t\t  OUTPUT_NONE, 0\t\t\t\t\t\t// Output Function Parameters\n";
        os << " \t\t\t\t\t},\n";
        os << "\t\t\t}, \n";
        os << "\t\t\tweight_definitions \n";
        os << "\n";
        os << "\t };\n";
    }

    if (kind == 4) {
        os << "\n";
        if (error != -1.0f)
            os << "Overall Error generated: " << num(error) << "\n";
        if (cycles != -1.0f)
            os << "Cycles: " << num(cycles) << "\n";
        os << "\n";
        os << fixed_.inputCount << "\t// Number Input Neurons\n";
        os << fixed_.outputCount << "\t// Number Output Neurons\n";
        os << H << "\t // Number Hidden Layers\n";
        for (int k = 0; k < H; ++k)
            os << dyn_.neuronsPerHiddenLayer[k] << "\t// Number Neurons in Hidden Layer " << k << "\n";
        os << InputKeyword(p.inputFunction) << "\t\t// Type of Input Function\n";
        os << ActivationKeyword(p.activationFunction) << "\t\t// Type of Activation Function\n";
        os << num(p.threshold) << "\t// Activation Threshold\n";
        os << num(p.slope) << "\t\t// Activation Slope\n";
        os << OutputKeyword(p.outputFunction) << "\t\t// Type of Output Function\n";
        os << num(p.outputThreshold) << "\t\t// Output Threshold\n";
        os << "weight definitions\n";
        for (const Layer& layer : layers_)
            for (const Neuron& neuron : layer)
                for (float w : neuron.weights)
                    os << num(w) << "\n";
    }
    return os.str();
}

void CNeuralNet::Trace() const
{
    const TNeuronProp& p = dyn_.neuron;
    std::fprintf(stderr, "Neuronal Net Trace\n------------------\nFixed Network Properties:\n");
    std::fprintf(stderr, "input count: %d\noutput count: %d\n\n", fixed_.inputCount, fixed_.outputCount);
    std::fprintf(stderr, "Dynamic Network Properties: \nHidden Layers: %d\n( ", dyn_.hiddenLayerCount);
    for (int k = 0; k < dyn_.hiddenLayerCount; ++k)
        std::fprintf(stderr, "%d ", dyn_.neuronsPerHiddenLayer[k]);
    std::fprintf(stderr, ")\n\nNeuron Properties: \n");
    std::fprintf(stderr, "Input Type: %d\nActivation Type: %d\n", static_cast<int>(p.inputFunction),
                 static_cast<int>(p.activationFunction));
    std::fprintf(stderr, "Activation Slope: %f\nActivation Threshold: %f\n", static_cast<double>(p.slope),
                 static_cast<double>(p.threshold));
    std::fprintf(stderr, "Output Type: %d\nOutput Threshold: %f\n", static_cast<int>(p.outputFunction),
                 static_cast<double>(p.outputThreshold));
    std::fprintf(stderr, "End Neuronal Net Trace\n----------------------\n");
}

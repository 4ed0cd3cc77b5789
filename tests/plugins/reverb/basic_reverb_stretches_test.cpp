// The basic reverb engine behind Lumco (and Esmora) works in stretches
// between line wraps with its glides skipped at rest, and a stereo pair at
// rest in groups of eight or four samples. Every output sample must equal,
// bit for bit, what the plain per-sample loops give for the same script of
// blocks, settings and input, with either group size.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "dsp/basic_reverb_dsp.h"

namespace {

struct Settings {
    float mix, preDelayMs, reflectivity, roomSize, highCutHz, lowCutHz, density;
};
constexpr Settings kLumcoDefaults{20, 20, 20, 100, 2500, 300, 100};

// Sound, then a tail of silence; a few damaged and huge samples on the way.
float Input(uint32_t frame, int channel) {
    if (frame >= 150000 && frame < 260000) return 0.0f;
    uint32_t z = (frame * 2654435761u) ^ (static_cast<uint32_t>(channel) * 40503u + 0x9E3779B9u);
    z ^= z >> 15;
    z *= 2246822519u;
    z ^= z >> 13;
    const float noise = static_cast<float>(z & 0xFFFF) / 32768.0f - 1.0f;
    // Damaged samples early, while the glides still move, and again once
    // they have come to rest.
    if (frame == 1000 || frame == 100003) return std::numeric_limits<float>::quiet_NaN();
    if (frame == 2000 + static_cast<uint32_t>(channel)) return std::numeric_limits<float>::infinity();
    if (frame == 100101 + static_cast<uint32_t>(channel)) return -std::numeric_limits<float>::infinity();
    if (frame == 3000 || frame == 100207) return 1e6f;
    return 0.5f * noise * (frame % 20000 < 9000 ? 1.0f : 0.05f);
}

struct Change {
    uint32_t atFrame;
    Settings settings;
    int modulationKind = -1;  // none
    float modulationValue = 0.0f;
};

struct Scenario {
    const char* name;
    float rate;
    long inputs, outputs;
    bool inPlace;
    std::vector<Change> changes;
};

// Runs the script through one engine; the outputs of every frame. A pair
// at rest runs groups of at most `pairGroup` samples.
std::vector<float> RunScript(const Scenario& scenario, bool perSample, int pairGroup = 8) {
    CBasicReverbDSP engine(scenario.rate, scenario.inputs, scenario.outputs);
    engine.UsePerSampleReference(perSample);
    engine.LimitPairGroups(pairGroup);
    const Settings& first = scenario.changes.front().settings;
    engine.SetParameters(first.mix, first.preDelayMs, first.reflectivity, first.roomSize, first.highCutHz,
                         first.lowCutHz, first.density);
    engine.Reset();
    constexpr long kBlocks[] = {1, 7, 64, 65, 127, 500, 1023, 4096, 3, 333, 2048};
    constexpr uint32_t kFrames = 300000;  // the line wraps twice
    std::vector<float> result;
    result.reserve(kFrames * static_cast<size_t>(scenario.outputs));
    size_t next = 0, change = 0;
    for (uint32_t at = 0; at < kFrames;) {
        while (change < scenario.changes.size() && scenario.changes[change].atFrame <= at) {
            const Change& c = scenario.changes[change++];
            const Settings& s = c.settings;
            engine.SetParameters(s.mix, s.preDelayMs, s.reflectivity, s.roomSize, s.highCutHz, s.lowCutHz, s.density);
            if (c.modulationKind >= 0) engine.SetModulation(c.modulationKind, c.modulationValue);
        }
        const long frames = std::min<long>(kBlocks[next++ % std::size(kBlocks)], kFrames - at);
        std::vector<std::vector<float>> outs(2, std::vector<float>(static_cast<size_t>(frames)));
        std::vector<std::vector<float>> ins(2, std::vector<float>(static_cast<size_t>(frames)));
        for (int c = 0; c < 2; ++c)
            for (long i = 0; i < frames; ++i) ins[c][i] = Input(at + static_cast<uint32_t>(i), c);
        float* in[2] = {ins[0].data(), ins[1].data()};
        float* out[2] = {scenario.inPlace ? ins[0].data() : outs[0].data(),
                         scenario.inPlace && scenario.inputs == 2 ? ins[1].data() : outs[1].data()};
        TBufferList list{static_cast<int32_t>(at), static_cast<int32_t>(frames), in, out};
        engine.ProcessBlock(list);
        for (long i = 0; i < frames; ++i)
            for (long c = 0; c < scenario.outputs; ++c) result.push_back(out[c][i]);
        at += static_cast<uint32_t>(frames);
    }
    return result;
}

TEST(BasicReverbStretchesTest, MatchesThePerSampleLoopsBitForBit) {
    const Settings quiet{0, 20, 20, 100, 2500, 300, 100};
    const Settings smallest{100, 0, 100, 5, 10000, 20, 100};
    const Settings largest{100, 200, 100, 200, 1000, 6000, 0};
    const Settings full{100, 7, 90, 60, 5000, 100, 70};
    // The copy lands a few dozen samples ahead of the first section.
    const Settings shortPreDelay{70, 1, 95, 30, 3000, 200, 60};
    // The copy lands 8, then 4 samples ahead of the first section: room
    // for one group of eight or four samples but not for two.
    const Settings eightAhead{60, 0.2f, 80, 100, 2500, 300, 100};
    const Settings fourAhead{60, 0.1f, 80, 100, 2500, 300, 100};
    const std::vector<Scenario> scenarios = {
        {"stereo at the defaults", 44100, 2, 2, false, {{0, kLumcoDefaults}}},
        {"stereo in place, settings changing",
         44100,
         2,
         2,
         true,
         {{0, kLumcoDefaults}, {40000, full}, {90000, smallest}, {140000, largest}, {200000, kLumcoDefaults}}},
        {"mono", 44100, 1, 1, false, {{0, full}, {120000, smallest}}},
        {"stereo, short pre-delay", 44100, 2, 2, false, {{0, shortPreDelay}, {100000, full}, {200000, shortPreDelay}}},
        {"mono into stereo, in place", 48000, 1, 2, true, {{0, smallest}, {100000, full}}},
        {"mix glides to dry and back", 44100, 2, 2, false, {{0, full}, {30000, quiet}, {120000, full}}},
        {"modulated, then the depth glides away",
         44100,
         2,
         2,
         false,
         {{0, full, CBasicReverbDSP::kRate, 3.0f},
          {0, full, CBasicReverbDSP::kDepth, 0.6f},
          {0, full, CBasicReverbDSP::kPhase, 90.0f},
          {70000, smallest, CBasicReverbDSP::kDepth, 1.0f},
          {150000, full, CBasicReverbDSP::kDepth, 0.0f}}},
        {"modulated mono at a low rate",
         8000,
         1,
         1,
         false,
         {{0, largest, CBasicReverbDSP::kRate, 40.0f}, {0, largest, CBasicReverbDSP::kDepth, 0.3f}}},
        {"stereo, the copy just ahead of the first section",
         44100,
         2,
         2,
         false,
         {{0, eightAhead}, {100000, fourAhead}, {200000, eightAhead}}},
        {"stereo at 8 kHz, the rooms at their extremes",
         8000,
         2,
         2,
         false,
         {{0, largest}, {90000, smallest}, {180000, kLumcoDefaults}}},
        {"stereo at 48 kHz in place, settings changing",
         48000,
         2,
         2,
         true,
         {{0, kLumcoDefaults}, {50000, smallest}, {100000, largest}, {170000, shortPreDelay}, {230000, full}}},
    };
    for (const Scenario& scenario : scenarios) {
        const std::vector<float> plain = RunScript(scenario, true);
        for (const int pairGroup : {8, 4}) {
            const std::vector<float> fast = RunScript(scenario, false, pairGroup);
            ASSERT_EQ(plain.size(), fast.size());
            size_t firstDifference = plain.size();
            for (size_t i = 0; i < plain.size() && firstDifference == plain.size(); ++i)
                if (std::memcmp(&plain[i], &fast[i], sizeof(float)) != 0) firstDifference = i;
            EXPECT_EQ(firstDifference, plain.size()) << scenario.name << ", groups of " << pairGroup;
        }
        // The script really did make sound.
        float peak = 0.0f;
        for (float y : plain) peak = std::max(peak, std::fabs(y));
        EXPECT_GT(peak, 0.01f) << scenario.name;
    }
}

}  // namespace

// The stereo delay's chunked loop against its per-sample loop: two DSP
// objects set alike, one held to the per-sample loop, must give the same
// bits for any blocks, settings and input. The chunked loop runs in groups
// of sixteen samples where the processor can, else of four; both are held
// to the per-sample loop.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "plugin-framework/buffer_list.h"
#include "plugins/delay/dual_delay_dsp.h"

namespace {

constexpr float kRate = 11025.0f;  // a short line, so that runs wrap it often

struct Settings {
    float leftMix = 30.0f, rightMix = 60.0f, leftDelay = 120.0f, rightDelay = 125.0f;
    float leftFeedback = 40.0f, rightFeedback = -40.0f, crossLR = 10.0f, crossRL = -10.0f;
    float highCut = 5000.0f, lowCut = 500.0f, sync = 0.0f, leftInput = 1.0f, rightInput = 2.0f;
};

void Apply(CDualDelayDSP& dsp, const Settings& s) {
    dsp.SetParameters(s.leftMix, s.rightMix, s.leftDelay, s.rightDelay, s.leftFeedback, s.rightFeedback, s.crossLR,
                      s.crossRL, s.highCut, s.lowCut, s.sync, s.leftInput, s.rightInput, kRate);
}

// Noise with silent stretches, and now and then NaN, an infinity or a huge
// value.
std::vector<float> Material(size_t n, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    std::vector<float> v(n);
    for (size_t i = 0; i < n; ++i) {
        const bool silent = (i / 3000) % 4 == 3;
        v[i] = silent ? 0.0f : noise(random);
        if (i % 4999 == 17) v[i] = NAN;
        if (i % 7919 == 5) v[i] = -INFINITY;
        if (i % 6007 == 9) v[i] = 3.0e38f;
    }
    return v;
}

struct Case {
    const char* name;
    long inputs, outputs;
    Settings start, later;  // `later` is applied a third of the way in, `start` again at two thirds
    float tempo = 120.0f;
    bool inPlace = false;
};

enum class Loop { kPerSample, kBestGroups, kFourSampleGroups };

// Runs the material through in blocks of random length (the same for both
// objects), changing the settings twice mid-run; answers every output.
std::vector<std::vector<float>> Bounce(const Case& c, Loop loop) {
    CDualDelayDSP dsp(kRate, c.inputs, c.outputs);
    dsp.UsePerSampleLoopOnly(loop == Loop::kPerSample);
    dsp.UseFourSampleGroupsOnly(loop == Loop::kFourSampleGroups);
    dsp.SetTempo(c.tempo);
    Apply(dsp, c.start);
    dsp.Reset();
    const size_t n = 3 * static_cast<size_t>(kRate) * 4 + 1234;  // past the 4 s line three times
    std::vector<std::vector<float>> ins, outs(static_cast<size_t>(c.outputs), std::vector<float>(n, 0.0f));
    for (long i = 0; i < c.inputs; ++i) ins.push_back(Material(n, 7u + static_cast<unsigned>(i)));
    if (c.inPlace) outs = ins;
    std::mt19937 random(99);
    std::uniform_int_distribution<long> length(1, 700);
    int changes = 0;
    for (size_t at = 0; at < n;) {
        if (changes < 2 && at >= (changes + 1) * n / 3) Apply(dsp, changes++ == 0 ? c.later : c.start);
        const long frames = std::min<long>(length(random), static_cast<long>(n - at));
        std::vector<float*> in, out;
        for (auto& v : c.inPlace ? outs : ins) in.push_back(v.data() + at);
        for (auto& v : outs) out.push_back(v.data() + at);
        TBufferList list{static_cast<int32_t>(at), static_cast<int32_t>(frames), in.data(), out.data()};
        dsp.ProcessBlock(list);
        at += static_cast<size_t>(frames);
    }
    return outs;
}

Settings With(Settings s, float leftDelay, float rightDelay, float feedback = 40.0f, float cross = 10.0f) {
    s.leftDelay = leftDelay;
    s.rightDelay = rightDelay;
    s.leftFeedback = s.rightFeedback = feedback;
    s.crossLR = s.crossRL = cross;
    return s;
}

TEST(DualDelayChunks, MatchThePerSampleLoopBitForBit) {
    const Settings plain;
    Settings difference = plain;
    difference.leftInput = difference.rightInput = 4.0f;
    difference.leftMix = 100.0f;
    difference.rightMix = 0.0f;
    Settings moved = plain;
    moved.leftMix = 95.0f;
    moved.rightMix = 5.0f;
    Settings synced = plain;
    synced.sync = 1.0f;
    synced.leftDelay = 8000.0f * 90.0f;  // longer than the line: held to its last sample
    synced.rightDelay = 0.0f;            // held to one sample
    const Case cases[] = {
        {"defaults, then other delays", 2, 2, plain, With(plain, 37.3f, 1999.0f)},
        {"runaway loop at the ceiling", 2, 2, With(plain, 10.0f, 11.0f, 99.0f, 99.0f),
         With(plain, 10.0f, 11.0f, -99.0f, -99.0f)},
        // 0 ms reads the whole line back; 0.1 and 0.2 ms are one and two samples.
        {"zero and tiny delays", 2, 2, With(plain, 0.0f, 0.1f, 90.0f, 50.0f), With(plain, 0.2f, 0.0f, 99.0f)},
        {"delays a few samples apart from a run", 2, 2, With(plain, 5.0f, 5.9f), With(plain, 6.3f, 2.9f)},
        // 0.3, 0.4 and 0.5 ms are three, four and five samples: about the
        // width at which the loop takes samples together.
        {"delays about a group of samples", 2, 2, With(plain, 0.3f, 0.4f, 90.0f, 50.0f),
         With(plain, 0.5f, 0.3f, 99.0f, -20.0f)},
        // 1.37, 1.46 and 1.55 ms are 15, 16 and 17 samples: about the widest
        // group.
        {"delays about a wide group of samples", 2, 2, With(plain, 1.46f, 1.55f, 90.0f, 50.0f),
         With(plain, 1.37f, 1.46f, 99.0f, -20.0f)},
        {"difference routing and extreme mixes", 2, 2, difference, With(difference, 80.0f, 3.0f)},
        {"mixes gliding to new values", 2, 2, plain, moved},
        {"synced delays at the line's bounds", 2, 2, synced, With(synced, 4000.0f * 90.0f, 1.0f), 90.0f},
        {"mono", 1, 1, plain, With(plain, 1.0f, 250.0f, 99.0f, 99.0f)},
        {"one input to two outputs", 1, 2, plain, With(plain, 700.0f, 0.0f)},
        {"in place", 2, 2, plain, With(plain, 3.0f, 300.0f), 120.0f, true},
    };
    for (const Case& c : cases) {
        const auto expected = Bounce(c, Loop::kPerSample);
        for (Loop loop : {Loop::kBestGroups, Loop::kFourSampleGroups}) {
            const auto actual = Bounce(c, loop);
            const char* groups = loop == Loop::kBestGroups ? "best groups" : "four-sample groups";
            ASSERT_EQ(actual.size(), expected.size()) << c.name;
            for (size_t ch = 0; ch < expected.size(); ++ch) {
                const auto& e = expected[ch];
                const auto& a = actual[ch];
                size_t first = 0;
                while (first < e.size() && std::memcmp(&e[first], &a[first], sizeof(float)) == 0) ++first;
                EXPECT_EQ(first, e.size()) << c.name << ", " << groups << ", channel " << ch
                                           << ": first differing sample";
            }
        }
    }
}

}  // namespace

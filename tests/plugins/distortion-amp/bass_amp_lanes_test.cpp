// The whole bass amp chain with its side-by-side forms (the cabinet head's
// outputs in lanes, the oversampled power curves' frames in lanes) against
// the same chain held to the plain per-sample forms: every output sample
// must have the same bits, through every cabinet, blocks of awkward
// lengths, cabinet changes while running, mono and stereo, in place, and
// input the chain has to clean up first.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "dsp/cabinet_table.h"
#include "dsp/delay_line.h"
#include "dsp/fir_head_lanes.h"
#include "platform/quarrix/dot_api.h"
#include "plugins/distortion-amp/bass_amp_model_fx.h"

namespace {

using platform::quarrix::CDotAPI;

constexpr float kRate = 44100.0f;

// Block lengths from 1 to 700: shorter than the head, odd, not multiples of
// any lane width, longer than a control step.
const long kBlocks[] = {1, 2, 3, 5, 7, 64, 63, 65, 127, 700, 9, 1, 333, 511, 4, 8, 17, 256, 699, 31};

struct TRun {
    long channels;
    bool inPlace;
    int preAmpModel;
    bool specialInput;  // NaN, infinities and huge values among the noise
};

std::vector<float> Source(long channels, long frames, bool special) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> d(-0.8f, 0.8f);
    std::vector<float> v(size_t(channels * frames));
    for (float& x : v) x = d(rng);
    if (special) {
        const float values[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                -std::numeric_limits<float>::infinity(), 3e38f, -1e6f, 1e-40f};
        for (size_t i = 13, k = 0; i < v.size(); i += 89, ++k) v[i] = values[k % 6];
    }
    return v;
}

// Every speaker with each of its microphones, one after the other, changed
// between blocks while the chain runs.
std::vector<std::pair<int, int>> EveryCabinet() {
    std::vector<std::pair<int, int>> cabinets;
    for (int speaker = 1; speaker <= 6; ++speaker)
        for (int microphone = 0; microphone < 3; ++microphone)
            if (CBassAmpModelFX::Table().HasMicrophone(speaker, microphone)) cabinets.push_back({speaker, microphone});
    return cabinets;
}

std::vector<float> RunChain(const TRun& run, bool plain) {
    CDotAPI::ForcePlainPath(plain);
    CBassAmpModelFX fx(kRate, run.channels, 1024, nullptr, false);
    if (plain) fx.CabinetLine().SetHeadWidth(dsp::EFirHeadWidth::kOne);
    fx.SetParameter(1, float(run.preAmpModel));
    fx.SetParameter(2, 7.0f);
    fx.SetParameter(20, 1.0f);
    fx.SetParameter(30, 1.0f);
    fx.SetParameter(56, 6.0f);
    // The table holds its records while an instance lives.
    const auto cabinets = EveryCabinet();
    EXPECT_GE(cabinets.size(), 6u);
    long total = 0;
    for (long b : kBlocks) total += b;
    const long rounds = long(cabinets.size());
    const std::vector<float> source = Source(run.channels, total * rounds, run.specialInput);
    std::vector<float> collected;
    std::vector<std::vector<float>> in(size_t(run.channels)), out(size_t(run.channels));
    long at = 0;
    for (long round = 0; round < rounds; ++round) {
        fx.SetParameter(57, float(cabinets[size_t(round)].first));
        fx.SetParameter(58, float(cabinets[size_t(round)].second));
        for (long frames : kBlocks) {
            std::vector<float*> ins, outs;
            for (long c = 0; c < run.channels; ++c) {
                const auto first = source.begin() + (c * total * rounds + at);
                in[size_t(c)].assign(first, first + frames);
                out[size_t(c)].assign(size_t(frames), 0.0f);
                ins.push_back(in[size_t(c)].data());
                outs.push_back(run.inPlace ? in[size_t(c)].data() : out[size_t(c)].data());
            }
            // The drive moves now and then, so that ramping and steady
            // control steps alternate.
            if (frames % 7 == 0) fx.SetParameter(2, float(frames % 10));
            TBufferList list{int32_t(at), int32_t(frames), ins.data(), outs.data()};
            fx.ProcessBlock(list);
            for (long c = 0; c < run.channels; ++c) collected.insert(collected.end(), outs[size_t(c)], outs[size_t(c)] + frames);
            at += frames;
        }
    }
    CDotAPI::ForcePlainPath(false);
    return collected;
}

TEST(BassAmpLanes, TheChainGivesThePlainFormsBitsThroughEveryCabinet) {
    const TRun runs[] = {
        {1, false, 3, false}, {2, false, 3, false}, {2, true, 3, false}, {1, true, 5, false},
        {2, false, 0, false},  // model 0: the pre-amp's shaper is bypassed
        {2, false, 4, true},  {1, true, 3, true},
    };
    for (const TRun& run : runs) {
        const std::vector<float> plain = RunChain(run, true);
        const std::vector<float> lanes = RunChain(run, false);
        ASSERT_EQ(plain.size(), lanes.size());
        for (size_t i = 0; i < plain.size(); ++i) {
            ASSERT_TRUE(std::isfinite(plain[i])) << i;
            ASSERT_EQ(std::memcmp(&plain[i], &lanes[i], sizeof(float)), 0)
                << "channels " << run.channels << ", in place " << run.inPlace << ", pre-amp " << run.preAmpModel
                << ", special input " << run.specialInput << ", sample " << i << ": " << lanes[i] << " against "
                << plain[i];
        }
    }
}

}  // namespace

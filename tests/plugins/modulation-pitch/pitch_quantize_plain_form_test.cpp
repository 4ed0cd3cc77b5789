// The pitch corrector's ordinary path against its plain form (the
// split-spectrum autocorrelation scanned value by value, a high-pass and
// taps interpolated per channel): every output sample and every published
// result must be the same bits, whatever the signal, the block lengths and
// the settings changed on the way.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "plugins/modulation-pitch/pitch_quantize_dsp.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr long kMaxBlock = 512;
constexpr long kFrames = 66150;  // 1.5 s: a few hundred detector hops

using Signal = std::function<float(long i, int channel)>;

float Tone(double hz, long i) { return static_cast<float>(0.5 * std::sin(2.0 * M_PI * hz * i / kRate)); }

// A voice-like tone: 220 Hz with a 5 Hz vibrato of 1 %, as the phase sums it.
float SungTone(long i) {
    const double t = i / static_cast<double>(kRate);
    const double phase = 2.0 * M_PI * 220.0 * (t - 0.01 * std::cos(2.0 * M_PI * 5.0 * t) / (2.0 * M_PI * 5.0));
    return static_cast<float>(0.5 * std::sin(phase));
}

// Two octaves up from 150 Hz over the run, exponentially.
float Glide(long i) {
    const double t = i / static_cast<double>(kRate), seconds = kFrames / static_cast<double>(kRate);
    const double phase = 2.0 * M_PI * 150.0 * seconds / std::log(4.0) * (std::pow(4.0, t / seconds) - 1.0);
    return static_cast<float>(0.4 * std::sin(phase));
}

// White noise from a fixed linear congruential sequence: unvoiced.
float Noise(long i, int channel) {
    uint32_t x = static_cast<uint32_t>(i) * 2654435761u + static_cast<uint32_t>(channel) * 40503u + 12345u;
    x ^= x >> 13;
    x *= 1274126177u;
    x ^= x >> 16;
    return static_cast<float>(x) / 4294967296.0f - 0.5f;
}

struct Case {
    std::string name;
    Signal signal;
    // Settings (index, value) applied before the block starting at or after
    // the frame.
    std::vector<std::pair<long, std::vector<std::pair<unsigned long, float>>>> changes;
};

std::vector<Case> Cases() {
    const auto nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    return {
        {"sung tone, full correction", [](long i, int) { return SungTone(i); }, {}},
        {"glide on one channel, noise beside it",
         [](long i, int c) { return c == 0 ? Glide(i) : 0.05f * Noise(i, c); }, {}},
        {"unvoiced noise", [](long i, int c) { return 0.8f * Noise(i, c); }, {}},
        {"silence, then a tone", [](long i, int) { return i < 20000 ? 0.0f : Tone(311.0, i); }, {}},
        {"silence throughout", [](long, int) { return 0.0f; }, {}},
        {"a tone broken by non-finite and huge samples",
         [nan, inf](long i, int c) {
             if (i % 9973 == 17) return c == 0 ? nan : inf;
             if (i % 7919 == 5) return 1e30f;
             return Tone(233.0, i);
         },
         {}},
        {"settings changed mid-run",
         [](long i, int c) { return c == 0 ? SungTone(i) : Glide(i); },
         {{9000, {{27, 30.0f}, {3, 50.0f}}},
          {20000, {{5, 0.0f}, {7, 0.0f}, {10, 0.0f}, {12, 0.0f}, {49, 1.0f}}},
          {31000, {{31, 40.0f}, {4, -20.0f}, {57, 1.0f}}},
          {40000, {{37, 1.0f}}},
          {45000, {{37, 0.0f}, {36, 4.0f}, {23, 900.0f}, {24, 60.0f}}},
          {55000, {{3, 0.0f}, {27, -50.0f}}},
          {60000, {{3, 100.0f}}}}},
    };
}

// Awkward block lengths in turn, none above the maximum.
constexpr long kBlockLengths[] = {512, 1, 37, 255, 511, 3, 100, 512, 64, 499};

void ExpectSameRecords(CPitchQuantizeDSP& fast, CPitchQuantizeDSP& plain, const std::string& where) {
    for (long id : {CPitchQuantizeDSP::kEvents, CPitchQuantizeDSP::kNearestNote, CPitchQuantizeDSP::kTargetNote}) {
        const void* a = fast.GetData(id, 16, 0, false);
        int32_t fastWords[4];
        std::memcpy(fastWords, a, sizeof fastWords);
        const void* b = plain.GetData(id, 16, 0, false);
        ASSERT_EQ(std::memcmp(fastWords, b, id == CPitchQuantizeDSP::kEvents ? 4 : 16), 0) << where << ", record " << id;
    }
}

void ExpectSameBits(const Case& c, long channels) {
    const std::string label = c.name + ", " + std::to_string(channels) + " channel(s)";
    CPitchQuantizeDSP fast(kRate, channels, nullptr, kMaxBlock), plain(kRate, channels, nullptr, kMaxBlock);
    plain.UsePlainForm(true);
    for (auto* dsp : {&fast, &plain}) dsp->SetParameter(3, 100.0f);
    std::vector<std::vector<float>> in(2, std::vector<float>(kMaxBlock));
    std::vector<std::vector<float>> outFast(2, std::vector<float>(kMaxBlock)), outPlain = outFast;
    size_t nextChange = 0, turn = 0;
    bool heardPitch = false;
    for (long at = 0; at < kFrames; ++turn) {
        const long frames = std::min(kBlockLengths[turn % std::size(kBlockLengths)], kFrames - at);
        for (; nextChange < c.changes.size() && c.changes[nextChange].first <= at; ++nextChange)
            for (auto [index, value] : c.changes[nextChange].second)
                for (auto* dsp : {&fast, &plain}) dsp->SetParameter(index, value);
        for (int ch = 0; ch < channels; ++ch)
            for (long i = 0; i < frames; ++i) in[ch][i] = c.signal(at + i, ch);
        float* ins[2] = {in[0].data(), in[1].data()};
        float* fastOuts[2] = {outFast[0].data(), outFast[1].data()};
        float* plainOuts[2] = {outPlain[0].data(), outPlain[1].data()};
        TBufferList fastList{static_cast<int32_t>(at), static_cast<int32_t>(frames), ins, fastOuts};
        TBufferList plainList{static_cast<int32_t>(at), static_cast<int32_t>(frames), ins, plainOuts};
        fast.ProcessBlock(fastList);
        plain.ProcessBlock(plainList);
        for (int ch = 0; ch < channels; ++ch)
            ASSERT_EQ(std::memcmp(outFast[ch].data(), outPlain[ch].data(), sizeof(float) * frames), 0)
                << label << ", channel " << ch << ", block at " << at;
        const float detected[2] = {fast.Detector().Detected(), plain.Detector().Detected()};
        ASSERT_EQ(std::memcmp(&detected[0], &detected[1], sizeof(float)), 0) << label << ", block at " << at;
        heardPitch = heardPitch || fast.Detector().Detected() > 0.0f;
        ExpectSameRecords(fast, plain, label + ", block at " + std::to_string(at));
        at += frames;
    }
    // A voiced case that never detected would compare nothing of the detector.
    if (c.name.find("tone") != std::string::npos || c.name.find("glide") != std::string::npos) {
        EXPECT_TRUE(heardPitch) << label;
    }
}

}  // namespace

TEST(PitchQuantizePlainForm, EveryOutputSampleAndRecordHasTheSameBits) {
    for (const Case& c : Cases())
        for (long channels : {1L, 2L}) ExpectSameBits(c, channels);
}

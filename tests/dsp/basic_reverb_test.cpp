// The basic reverb engine: its line layout from the section tables, the
// first echo an impulse produces, clamping, the silent channel, the tail
// it reports, mono-to-stereo in place, and hostile input.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "dsp/basic_reverb_dsp.h"

namespace {

constexpr float kRate = 44100.0f;
// Section starts and ends in milliseconds at room size 100.
constexpr float kStartMs[4] = {230.3551025390625f, 170.0f, 101.565f, 0.0f};
constexpr float kEndMs[4] = {250.0f, 230.0f, 169.0f, 100.0f};

struct Layout {
    int start[4];
    int end[4];
};

// The section delays in samples, as defined: the start in single precision
// from left to right, the end with the stretched time in single precision
// and the rest in double.
Layout ExpectedLayout(int channel, float roomSize, float preDelayMs) {
    const int head = static_cast<int>(static_cast<double>(preDelayMs) * kRate * 0.001 + 201.0);
    const float stretch = 1.0f + 0.01f * static_cast<float>(channel);
    Layout layout{};
    for (int k = 0; k < 4; ++k) {
        float start = stretch * kStartMs[k];
        start = start * 0.00001f;
        start = start * kRate;
        start = start * roomSize;
        layout.start[k] = static_cast<int>(start + static_cast<float>(head));
        const float end = stretch * kEndMs[k];
        layout.end[k] = static_cast<int>(static_cast<double>(end) * 0.00001 * kRate * roomSize + head);
    }
    return layout;
}

// Runs `in` through the engine in blocks of 256, channel by channel.
std::vector<std::vector<float>> Render(CBasicReverbDSP& engine, std::vector<std::vector<float>> ins, long outputs) {
    const size_t n = ins[0].size();
    std::vector<std::vector<float>> outs(static_cast<size_t>(outputs), std::vector<float>(n));
    for (size_t at = 0; at < n; at += 256) {
        const long frames = static_cast<long>(std::min<size_t>(256, n - at));
        std::vector<float*> in, out;
        for (auto& v : ins) in.push_back(v.data() + at);
        for (auto& v : outs) out.push_back(v.data() + at);
        TBufferList list{static_cast<int32_t>(at), static_cast<int32_t>(frames), in.data(), out.data()};
        engine.ProcessBlock(list);
    }
    return outs;
}

std::vector<float> Impulse(size_t n) {
    std::vector<float> v(n, 0.0f);
    v[0] = 1.0f;
    return v;
}

long FirstAbove(const std::vector<float>& v, float threshold) {
    for (size_t i = 0; i < v.size(); ++i)
        if (std::fabs(v[i]) > threshold) return static_cast<long>(i);
    return -1;
}

TEST(BasicReverbTest, LineAndSectionsFollowTheTables) {
    CBasicReverbDSP engine(kRate, 2, 2);
    EXPECT_EQ(engine.GetLineLength(), 131072) << "the power of two at or above 1.5 s";
    EXPECT_EQ(engine.SetParameters(50, 0, 50, 100, 5000, 100, 50), 0);
    // The figures the definition gives for 44.1 kHz, size 100, no pre-delay.
    const int left[2][4] = {{10359, 7697, 4680, 201}, {11226, 10344, 7653, 4611}};
    const int right[2][4] = {{10461, 7772, 4724, 201}, {11336, 10445, 7728, 4655}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(engine.GetSectionStart(0, k), left[0][k]) << k;
        EXPECT_EQ(engine.GetSectionEnd(0, k), left[1][k]) << k;
        EXPECT_EQ(engine.GetSectionStart(1, k), right[0][k]) << k;
        EXPECT_EQ(engine.GetSectionEnd(1, k), right[1][k]) << k;
    }
    // Other sizes and pre-delays by the same rule.
    for (float size : {5.0f, 37.0f, 200.0f}) {
        for (float pre : {0.0f, 13.0f, 200.0f}) {
            engine.SetParameters(50, pre, 50, size, 5000, 100, 50);
            for (int c = 0; c < 2; ++c) {
                const Layout expected = ExpectedLayout(c, size, pre);
                for (int k = 0; k < 4; ++k) {
                    EXPECT_EQ(engine.GetSectionStart(c, k), expected.start[k]) << size << " " << pre;
                    EXPECT_EQ(engine.GetSectionEnd(c, k), expected.end[k]) << size << " " << pre;
                    EXPECT_LT(expected.end[k], engine.GetLineLength());
                }
            }
        }
    }
}

TEST(BasicReverbTest, OutOfRangeArgumentsAreClampedAndReported) {
    struct Case {
        float mix, pre, reflectivity, size, highCut, lowCut, density;
        uint16_t code;
    };
    const Case cases[] = {
        {50, 10, 50, 100, 5000, 100, 50, 0},
        {0, 0, 0, 5, 1000, 20, 0, 0},
        {100, 200, 100, 200, 10000, 6000, 100, 0},
        {50, 10, 50, 3, 5000, 100, 50, 1005},      // room size below 5
        {50, 10, 50, 100, 12000, 100, 50, 1005},   // high cut above 10000
        {101, 10, 50, 100, 5000, 100, 50, 1005},
        {50, -1, 50, 100, 5000, 100, 50, 1005},
        {50, 10, 50, 100, 5000, 100, 101, 1005},
        {50, 10, std::numeric_limits<float>::quiet_NaN(), 100, 5000, 100, 50, 1005},
    };
    for (const Case& c : cases) {
        CBasicReverbDSP engine(kRate, 1, 1);
        EXPECT_EQ(engine.SetParameters(c.mix, c.pre, c.reflectivity, c.size, c.highCut, c.lowCut, c.density), c.code)
            << c.size << " " << c.highCut;
    }
    // Room size 3 acts as 5, high cut 12000 as 10000.
    CBasicReverbDSP a(kRate, 1, 1), b(kRate, 1, 1);
    a.SetParameters(100, 0, 50, 3, 12000, 100, 70);
    b.SetParameters(100, 0, 50, 5, 10000, 100, 70);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(a.GetSectionStart(0, k), b.GetSectionStart(0, k));
    a.Reset();
    b.Reset();
    EXPECT_EQ(Render(a, {Impulse(8192)}, 1), Render(b, {Impulse(8192)}, 1));
}

TEST(BasicReverbTest, FirstEchoArrivesWhereTheSectionsHandOver) {
    // With the all-passes diffusing, an impulse leaves the head through the
    // modulated copy 201 samples behind it and hops from each section's end
    // to the next section's start; pre-delay shifts every section alike.
    for (float pre : {0.0f, 25.0f}) {
        CBasicReverbDSP engine(kRate, 2, 2);
        engine.SetParameters(100, pre, 0, 100, 10000, 20, 100);
        engine.Reset();
        const auto outs = Render(engine, {Impulse(16384), Impulse(16384)}, 2);
        for (int c = 0; c < 2; ++c) {
            const Layout l = ExpectedLayout(c, 100.0f, pre);
            const long expected = (l.start[3] - 201) + (l.start[2] - l.end[3]) + (l.start[1] - l.end[2]) +
                                  (l.start[0] - l.end[1]);
            EXPECT_EQ(FirstAbove(outs[static_cast<size_t>(c)], 1e-4f), expected) << "channel " << c << " pre " << pre;
        }
    }
}

TEST(BasicReverbTest, FullyDryChannelPassesInputBitForBitAndClearsItsMemoryOnce) {
    CBasicReverbDSP engine(kRate, 1, 1);
    engine.SetParameters(100, 0, 80, 100, 5000, 100, 80);
    engine.Reset();
    std::vector<float> noise(8192);
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = std::sin(0.37f * static_cast<float>(i)) * 0.5f;
    Render(engine, {noise}, 1);  // fills the line

    // Mix 0 glides the channel dry; once it is, input passes unchanged.
    engine.SetParameters(0, 0, 80, 100, 5000, 100, 80);
    Render(engine, {std::vector<float>(44100, 0.0f)}, 1);
    const auto dry = Render(engine, {noise}, 1)[0];
    EXPECT_EQ(dry, noise);

    // The memory was cleared: back at mix 100 silence gives silence.
    engine.SetParameters(100, 0, 80, 100, 5000, 100, 80);
    const auto after = Render(engine, {std::vector<float>(22050, 0.0f)}, 1)[0];
    for (float y : after) ASSERT_LT(std::fabs(y), 1e-6f);
}

TEST(BasicReverbTest, TailIsEndlessAboveNinetyPercentReflectivity) {
    CBasicReverbDSP engine(kRate, 1, 1);
    engine.SetParameters(50, 0, 91, 100, 5000, 100, 50);
    EXPECT_EQ(engine.GetTailLength(), CBasicReverbDSP::kEndlessTail);
    engine.SetParameters(50, 0, 90, 100, 5000, 100, 50);
    EXPECT_EQ(engine.GetTailLength(), static_cast<int32_t>(kRate * 20));
}

TEST(BasicReverbTest, MonoInputSharedWithFirstOutputFeedsBothChannels) {
    CBasicReverbDSP shared(kRate, 1, 2), stereo(kRate, 2, 2);
    for (CBasicReverbDSP* e : {&shared, &stereo}) {
        e->SetParameters(60, 5, 50, 80, 6000, 100, 70);
        e->Reset();
    }
    std::vector<float> signal(4096);
    for (size_t i = 0; i < signal.size(); ++i) signal[i] = i % 100 == 0 ? 1.0f : 0.0f;
    std::vector<float> buffer = signal, second(signal.size());
    float* in[1] = {buffer.data()};
    float* out[2] = {buffer.data(), second.data()};
    TBufferList list{0, static_cast<int32_t>(signal.size()), in, out};
    shared.ProcessBlock(list);
    const auto expected = Render(stereo, {signal, signal}, 2);
    EXPECT_EQ(buffer, expected[0]);
    EXPECT_EQ(second, expected[1]);
}

TEST(BasicReverbTest, HostileInputAndExtremeSettingsStayFinite) {
    CBasicReverbDSP engine(kRate, 2, 2);
    engine.SetParameters(100, 200, 100, 200, 10000, 20, 100);
    engine.SetModulation(CBasicReverbDSP::kRate, 100);
    engine.SetModulation(CBasicReverbDSP::kDepth, 5);
    engine.SetModulation(CBasicReverbDSP::kPhase, 720);
    std::vector<float> square(88200), hostile(4096, 0.0f);
    for (size_t i = 0; i < square.size(); ++i) square[i] = (i / 50) % 2 ? 1.0f : -1.0f;
    hostile[10] = std::numeric_limits<float>::quiet_NaN();
    hostile[20] = std::numeric_limits<float>::infinity();
    hostile[30] = -std::numeric_limits<float>::infinity();
    for (const auto& in : {square, hostile, std::vector<float>(88200, 1.0f), std::vector<float>(88200, 0.0f)}) {
        const auto outs = Render(engine, {in, in}, 2);
        for (const auto& out : outs)
            for (float y : out) ASSERT_TRUE(std::isfinite(y));
    }
    // At 8 kHz a 10 kHz high cut lies above Nyquist: the filter stays stable.
    CBasicReverbDSP slow(8000.0f, 1, 1);
    slow.SetParameters(100, 0, 100, 100, 10000, 6000, 100);
    slow.Reset();
    float peak = 0.0f;
    const auto slowOut = Render(slow, {square}, 1)[0];
    for (float y : slowOut) {
        ASSERT_TRUE(std::isfinite(y));
        peak = std::max(peak, std::fabs(y));
    }
    EXPECT_LT(peak, 100.0f);
}

}  // namespace

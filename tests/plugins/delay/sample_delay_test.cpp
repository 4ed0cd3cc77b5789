// The Tikkel sample delay: exact whole-sample delays, rounding, the fade-in
// of the first block and of every change, and the link between left and
// right.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "dsp/sample_delay.h"
#include "plugins/delay/sample_delay_shell.h"
#include "tests/plugins/delay/delay_test_support.h"

namespace {

using namespace delay_test;
using P = CSampleDelayShell::Parameter;

std::vector<float> Noise(size_t n, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
    std::vector<float> v(n);
    for (float& x : v) x = uniform(random);
    return v;
}

TEST(SampleDelayDSP, DelaysByExactlyTheRoundedNumberOfSamples) {
    struct Case { float asked; long delay; };
    const Case cases[] = {{0.0f, 0}, {2.5f, 3}, {2.49f, 2}, {10000.0f, 10000}, {1.0e9f, 16383}, {-3.0f, 0}, {NAN, 0}};
    for (const Case& c : cases) {
        CSampleDelayDSP dsp(44100.0f, 1, 1, 16384);
        dsp.SetDelay(0, c.asked);
        EXPECT_EQ(dsp.GetDelay(0), c.delay) << c.asked;
        const std::vector<float> in = Noise(20000, 1);
        // One silent block first, so that the first block's fade is over.
        RunDSP(dsp, {std::vector<float>(64, 0.0f)}, 1, 64);
        dsp.Reset();
        const auto out = RunDSP(dsp, {in}, 1, 512)[0];
        for (size_t j = 0; j < in.size(); ++j) {
            const float expected = j >= static_cast<size_t>(c.delay) ? in[j - c.delay] : 0.0f;
            ASSERT_EQ(out[j], expected) << c.asked << " at " << j;
        }
    }
}

// Every block length against a small ring (shorter and longer than the
// ring, with and without room for the delay), in place and apart, and a
// block without input: a steady delay always gives the input shifted by
// exactly its samples.
TEST(SampleDelayDSP, SteadyDelaysShiftTheInputExactlyInEveryBlockAndLayout) {
    const long ring = 64;
    const std::vector<float> noise = Noise(600, 3);
    for (long d : {0L, 1L, 13L, 63L})
        for (long block : {1L, 7L, 50L, 51L, 64L, 65L, 200L})
            for (bool inPlace : {false, true}) {
                SCOPED_TRACE(testing::Message() << "delay " << d << ", block " << block << (inPlace ? ", in place" : ""));
                CSampleDelayDSP dsp(44100.0f, 1, 1, ring);
                dsp.SetDelay(0, static_cast<float>(d));
                std::vector<float> silence(ring, 0.0f);
                dsp.ProcessChannel(silence.data(), silence.data(), ring, 0);  // the first block's fade
                // The block that starts at 300 comes without input: silence.
                std::vector<float> heard = noise;
                std::vector<float> out(noise.size());
                for (long at = 0; at < static_cast<long>(noise.size()); at += block) {
                    const long n = std::min<long>(block, static_cast<long>(noise.size()) - at);
                    const bool noInput = at <= 300 && 300 < at + n;
                    if (noInput) std::fill(heard.begin() + at, heard.begin() + at + n, 0.0f);
                    float* o = out.data() + at;
                    if (inPlace) std::copy(noise.begin() + at, noise.begin() + at + n, o);
                    const float* i = noInput ? nullptr : inPlace ? o : noise.data() + at;
                    dsp.ProcessChannel(i, o, n, 0);
                }
                for (size_t j = 0; j < out.size(); ++j)
                    ASSERT_EQ(out[j], j >= static_cast<size_t>(d) ? heard[j - d] : 0.0f) << "at " << j;
            }
}

TEST(SampleDelayDSP, FirstBlockAndEveryChangeFadeLinearlyOverOneBlock) {
    CSampleDelayDSP dsp(44100.0f, 1, 1, 16384);
    const long n = 64;
    // The first block fades in from the ring's oldest, silent, samples.
    auto out = RunDSP(dsp, {std::vector<float>(n, 1.0f)}, 1, n)[0];
    for (long j = 0; j < n; ++j) ASSERT_FLOAT_EQ(out[j], static_cast<float>(j) / n) << j;
    // A ramp through a change from 0 to 10 samples: g x (x - 10) + (1 - g) x.
    std::vector<float> ramp(n);
    for (long j = 0; j < n; ++j) ramp[j] = static_cast<float>(n + j);
    dsp.SetDelay(0, 10.0f);
    out = RunDSP(dsp, {ramp}, 1, n)[0];
    for (long j = 0; j < n; ++j) {
        const double g = static_cast<double>(j) / n;
        // Ten samples back lies the first block's constant 1 at first.
        const double fresh = j < 10 ? 1.0 : n + j - 10;
        ASSERT_NEAR(out[j], g * fresh + (1 - g) * (n + j), 1e-3) << j;
    }
    EXPECT_THROW(CSampleDelayDSP(44100.0f, 2, 3, 16384), GSysMemoryException);
    EXPECT_THROW(CSampleDelayDSP(44100.0f, 1, 1, 1000), GSysMemoryException);
}

class SampleDelayShellTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterFamily(); }
    void TearDown() override { CPlugTab::ReplaceRows({}); }
    static float Get(CPlugInShell& shell, long index) {
        float value = NAN;
        shell.GetParameter(index, &value);
        return value;
    }
    CTestHost host;
};

TEST_F(SampleDelayShellTest, MonoShowsOnlyDelayAndTheHiddenRightFollows) {
    auto shell = Start<CSampleDelayShell>(host, 1, 1);
    ASSERT_NE(shell, nullptr);
    char name[32];
    shell->GetParameterName(P::kDelayLeft, name, sizeof name);
    EXPECT_STREQ(name, "Delay");
    EXPECT_TRUE(shell->GetController(P::kDelayRight)->IsHidden());
    EXPECT_TRUE(shell->GetController(P::kLink)->IsHidden());
    shell->SetParameter(P::kDelayLeft, 441.0f);
    EXPECT_FLOAT_EQ(Get(*shell, P::kDelayRight), 441.0f);
    const auto in = Noise(4096, 2);
    RunShell(*shell, {std::vector<float>(512, 0.0f)}, 1);
    const auto out = RunShell(*shell, {in}, 1)[0];
    EXPECT_EQ(shell->GetDSP()->GetDelay(0), 441);
    for (size_t j = 1024; j < in.size(); ++j) ASSERT_FLOAT_EQ(out[j], in[j - 441]) << j;
    EXPECT_EQ(shell->GetLatency(), 0) << "a delay for aligning signals is the effect itself";
}

TEST_F(SampleDelayShellTest, LinkCopiesLeftToRightOnlyWhileOn) {
    auto shell = Start<CSampleDelayShell>(host, 2, 2);
    ASSERT_NE(shell, nullptr);
    EXPECT_FLOAT_EQ(Get(*shell, P::kLink), 0.0f);
    shell->SetParameter(P::kDelayLeft, 100.0f);
    shell->SetParameter(P::kDelayRight, 250.0f);
    EXPECT_FLOAT_EQ(Get(*shell, P::kDelayRight), 250.0f) << "independent while unlinked";
    shell->SetParameter(P::kLink, 1.0f);
    EXPECT_FLOAT_EQ(Get(*shell, P::kDelayRight), 100.0f);
    shell->SetParameter(P::kDelayRight, 30.0f);
    EXPECT_FLOAT_EQ(Get(*shell, P::kDelayLeft), 30.0f);
    RunShell(*shell, {std::vector<float>(64, 0.0f), std::vector<float>(64, 0.0f)}, 2);
    EXPECT_EQ(shell->GetDSP()->GetDelay(0), 30);
    EXPECT_EQ(shell->GetDSP()->GetDelay(1), 30);
}

TEST_F(SampleDelayShellTest, MonoInStereoOutDelaysEachOutputOnItsOwn) {
    auto shell = Start<CSampleDelayShell>(host, 1, 2);
    ASSERT_NE(shell, nullptr);
    shell->SetParameter(P::kDelayLeft, 5.0f);
    shell->SetParameter(P::kDelayRight, 9.0f);
    RunShell(*shell, {std::vector<float>(512, 0.0f)}, 2);
    const auto outs = RunShell(*shell, {Impulse(64, 1.0f)}, 2);
    EXPECT_EQ(outs[0][5], 1.0f);
    EXPECT_EQ(outs[1][9], 1.0f);
    EXPECT_EQ(Peak(outs[0]), 1.0f);
    EXPECT_EQ(Peak(outs[1]), 1.0f);
}

TEST_F(SampleDelayShellTest, HostileInputPassesWithoutPoisoningLaterBlocks) {
    auto shell = Start<CSampleDelayShell>(host, 2, 2);
    ASSERT_NE(shell, nullptr);
    shell->SetParameter(P::kDelayLeft, 64.0f);
    const auto hostile = HostileInput(2048);
    RunShell(*shell, {hostile, hostile}, 2);
    // A pure delay passes what it was given; once the ring has moved on, the
    // output is clean again.
    const auto later = RunShell(*shell, {std::vector<float>(20000, 0.25f), std::vector<float>(20000, 0.25f)}, 2);
    for (const auto& out : later)
        for (size_t j = 16384; j < out.size(); ++j) ASSERT_EQ(out[j], 0.25f) << j;
}

}  // namespace

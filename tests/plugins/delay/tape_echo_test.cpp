// The Spulvo tape echo: its DSP's echoes, loop gain, clipper, glide, freeze,
// flutter and tail, and its shell's delay-time rules, mix, tempo sync and
// hostile input.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "engine/plugins/builtin_instance.h"
#include "plugins/delay/tape_echo_dsp.h"
#include "plugins/delay/tape_echo_shell.h"
#include "tests/plugins/delay/delay_test_support.h"

namespace {

using namespace delay_test;
using P = CTapeEchoShell::Parameter;
constexpr double kTwoPi = 6.28318530718;
// Delay time moves in 49990 steps over 0..4999.9 ms.
constexpr float kDelayStep = 4999.9f / 49990.0f;

struct Settings {
    float dry = 0.0f, wet = 100.0f, delayMs = 100.0f, fine = 0.0f, feedback = 0.0f;
    float edge1 = 20.0f, edge2 = 20000.0f, sync = 0.0f, glide = 0.0f;
    float flutterRate = 0.0f, flutterDepth = 0.0f, lfoRate = 0.0f, lfoDepth = 0.0f, freeze = 0.0f;
};

long Apply(CTapeEchoDSP& dsp, const Settings& s) {
    return dsp.SetParameters(s.dry, s.wet, s.delayMs, s.fine, s.feedback, s.edge1, s.edge2, s.sync, s.glide,
                             s.flutterRate, s.flutterDepth, s.lfoRate, s.lfoDepth, s.freeze);
}

// The resonator's input gain g = (1 - R^2) / 2 with R = 1 - B pi / rate.
// Band edges stop at 0.45 of the sample rate.
double ResonatorGain(double low, double high, double rate) {
    const double bandwidth = std::min(high, 0.45 * rate) - std::min(low, 0.45 * rate);
    const double r = 1.0 - 0.5 * std::max(10.0, bandwidth) * kTwoPi / rate;
    return (1.0 - r * r) / 2.0;
}

double SoftClip(double v, double level) {
    const double w = v / level;
    const double s = w > 1 ? 1 : (w < -1 ? -1 : 1.5 * w - 0.5 * w * w * w);
    return s * level;
}

TEST(TapeEchoDSP, FirstEchoIsTheClippedInputThroughTheResonatorAtTheDelay) {
    for (float levelDb : {0.0f, 6.0f, -6.0f}) {
        CTapeEchoDSP dsp(44100.0f, 1, 1);
        Apply(dsp, {});
        dsp.SetParameter(CTapeEchoDSP::kClipLevelId, levelDb);
        dsp.Reset();
        const auto out = RunDSP(dsp, {Impulse(6000, 0.5f)}, 1)[0];
        const long delay = 4410;  // 100 ms at 44.1 kHz
        EXPECT_LT(Peak(out, 0, delay), 1e-6f) << levelDb;
        const double level = std::pow(10.0, levelDb / 20.0);
        const double expected = ResonatorGain(20, 20000, 44100) * SoftClip(0.5, level);
        EXPECT_NEAR(out[delay], expected, 1e-6) << levelDb;
    }
}

TEST(TapeEchoDSP, EchoesDecayByOneAndAHalfTimesFourMillionthsOfFeedbackCubed) {
    // A quiet 1 kHz burst in a band around 1 kHz: the clipper's slope 1.5 and
    // the resonator's unity peak leave 1.5 x 4e-6 x fb^3 per round.
    const float rate = 48000.0f;
    const long delay = 4800;
    for (float feedback : {30.0f, 45.0f, 54.0f, 56.0f}) {
        CTapeEchoDSP dsp(rate, 1, 1);
        Settings s;
        s.feedback = feedback;
        s.edge1 = 500.0f;
        s.edge2 = 2000.0f;
        Apply(dsp, s);
        dsp.Reset();
        std::vector<float> in(6 * delay, 0.0f);
        for (long i = 0; i < 2400; ++i) in[i] = 0.001f * std::sin(kTwoPi * 1000.0 * i / rate);
        const auto out = RunDSP(dsp, {in}, 1)[0];
        const double second = Rms(out, 2 * delay, 2 * delay + 2500);
        const double third = Rms(out, 3 * delay, 3 * delay + 2500);
        const double loop = 1.5 * 4e-6 * feedback * feedback * feedback;
        EXPECT_NEAR(third / second, loop, 0.03 * loop) << feedback;
    }
    // So the loop reaches unity near 55, not at 63.
    EXPECT_LT(1.5 * 4e-6 * 54 * 54 * 54, 1.0);
    EXPECT_GT(1.5 * 4e-6 * 56 * 56 * 56, 1.0);
}

TEST(TapeEchoDSP, BandEdgesInEitherOrderAndAtLeastTenHertzApart) {
    auto echo = [](float edge1, float edge2) {
        CTapeEchoDSP dsp(44100.0f, 1, 1);
        Settings s;
        s.edge1 = edge1;
        s.edge2 = edge2;
        s.feedback = 40.0f;
        Apply(dsp, s);
        dsp.Reset();
        return RunDSP(dsp, {Impulse(12000, 0.5f)}, 1)[0];
    };
    EXPECT_EQ(echo(400.0f, 4000.0f), echo(4000.0f, 400.0f));
    // Edges about one centre of 1000 Hz: 5 Hz apart behaves as 10 Hz apart,
    // while 20 Hz apart is a wider band that lets more of the echo through.
    auto around = [&](double apart) {
        const double low = -apart / 2 + std::sqrt(apart * apart / 4 + 1.0e6);
        return echo(static_cast<float>(low), static_cast<float>(low + apart));
    };
    const auto five = around(5.0), ten = around(10.0), twenty = around(20.0);
    for (size_t i = 0; i < five.size(); ++i) ASSERT_NEAR(five[i], ten[i], 1e-3f * std::fabs(ten[i]) + 1e-7f) << i;
    EXPECT_GT(Peak(twenty, 4410, 4500), 1.5f * Peak(ten, 4410, 4500));
}

TEST(TapeEchoDSP, HighFeedbackIsBoundedByTheClipLevel) {
    CTapeEchoDSP dsp(44100.0f, 1, 1);
    Settings s;
    s.feedback = 99.0f;
    s.delayMs = 20.0f;
    Apply(dsp, s);
    dsp.Reset();
    std::mt19937 random(5);
    std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
    std::vector<float> in(88200, 0.0f);
    for (size_t i = 0; i < 22050; ++i) in[i] = uniform(random);
    const auto out = RunDSP(dsp, {in}, 1)[0];
    // The loop keeps ringing, but the clipper (level 1) and the unity-peak
    // resonator keep it at about full scale.
    EXPECT_GT(Rms(out, 66150, 88200), 0.05);
    EXPECT_LT(Peak(out), 2.0f);
}

TEST(TapeEchoDSP, FirstBlockAfterResetJumpsAndGlideZeroJumpsAtOnce) {
    const long block = 512;
    {
        CTapeEchoDSP dsp(44100.0f, 1, 1);
        Settings s;
        s.glide = 1000.0f;
        Apply(dsp, s);
        dsp.Reset();
        const auto out = RunDSP(dsp, {Impulse(5000, 1.0f)}, 1, block)[0];
        EXPECT_GT(std::fabs(out[4410]), 1e-3f) << "no glide in the first block after a reset";
        EXPECT_LT(Peak(out, 0, 4410), 1e-6f);
    }
    {
        CTapeEchoDSP dsp(44100.0f, 1, 1);
        Apply(dsp, {});
        dsp.Reset();
        RunDSP(dsp, {std::vector<float>(4 * block, 0.0f)}, 1, block);
        Settings s;
        s.delayMs = 50.0f;
        Apply(dsp, s);
        const auto out = RunDSP(dsp, {Impulse(3000, 1.0f)}, 1, block)[0];
        EXPECT_LT(Peak(out, 0, 2205), 1e-6f);
        EXPECT_GT(std::fabs(out[2205]), 1e-3f) << "glide 0 takes the new delay at once";
    }
}

TEST(TapeEchoDSP, ZeroDelayReadsOneSampleBackAndSyncedDelayStaysInTheLine) {
    CTapeEchoDSP dsp(44100.0f, 1, 1);
    Settings s;
    s.delayMs = 0.0f;
    Apply(dsp, s);
    dsp.Reset();
    auto out = RunDSP(dsp, {Impulse(64, 1.0f)}, 1)[0];
    EXPECT_LT(std::fabs(out[0]), 1e-6f);
    EXPECT_GT(std::fabs(out[1]), 1e-3f);

    // 10 s as ms x tempo at 120 bpm is longer than the line: L - 1 samples.
    s.delayMs = 10000.0f * 120.0f;
    s.sync = 1.0f;
    dsp.SetTempo(120.0f);
    Apply(dsp, s);
    dsp.Reset();
    const long last = static_cast<long>(44100 * 4.9999003) - 1;
    EXPECT_EQ(dsp.GetLineLength(), last + 1);
    out = RunDSP(dsp, {Impulse(last + 10, 1.0f)}, 1, 4096)[0];
    EXPECT_LT(Peak(out, 0, last), 1e-6f);
    EXPECT_GT(std::fabs(out[last]), 1e-3f);
}

TEST(TapeEchoDSP, FreezeRecirculatesWithoutInputAndSurvivesAReset) {
    const long delay = 2205;  // 50 ms
    CTapeEchoDSP dsp(44100.0f, 1, 1);
    Settings s;
    s.delayMs = 50.0f;
    s.feedback = 30.0f;
    Apply(dsp, s);
    dsp.Reset();
    std::mt19937 random(9);
    std::uniform_real_distribution<float> uniform(-0.5f, 0.5f);
    std::vector<float> noise(24 * delay);
    for (float& x : noise) x = uniform(random);
    RunDSP(dsp, {std::vector<float>(noise.begin(), noise.begin() + 4 * delay)}, 1);
    // Freeze while the input still plays: the followers settle within a
    // second, after which the loop holds what it has and takes no input.
    s.freeze = 1.0f;
    Apply(dsp, s);
    RunDSP(dsp, {noise}, 1);
    dsp.Reset();
    RunDSP(dsp, {noise}, 1);
    const auto later = RunDSP(dsp, {std::vector<float>(2 * delay, 0.0f)}, 1)[0];
    EXPECT_GT(Rms(later, 0, delay), 1e-3) << "the loop kept playing through the reset";
    // Frozen, the line is periodic in the delay: the next round repeats it.
    for (long i = 0; i < delay; i += 37) ASSERT_NEAR(later[i + delay], later[i], 1e-4f) << i;
}

TEST(TapeEchoDSP, EveryChannelDrawsTheSameFlutter) {
    CTapeEchoDSP dsp(44100.0f, 2, 2);
    Settings s;
    s.delayMs = 30.0f;
    s.feedback = 40.0f;
    s.flutterRate = 7.0f;
    s.flutterDepth = 60.0f;
    s.lfoRate = 1.5f;
    s.lfoDepth = 40.0f;
    Apply(dsp, s);
    dsp.Reset();
    std::mt19937 random(3);
    std::uniform_real_distribution<float> uniform(-0.5f, 0.5f);
    std::vector<float> noise(20000);
    for (float& x : noise) x = uniform(random);
    const auto outs = RunDSP(dsp, {noise, noise}, 2);
    EXPECT_EQ(outs[0], outs[1]);
}

TEST(TapeEchoDSP, TailIsTwiceTheDelayWithoutFeedbackElseEndless) {
    struct Case { float feedback; float delayMs; float sync; int32_t tail; };
    const Case cases[] = {
        {0.0f, 100.0f, 0.0f, 2 * 4410},
        {30.0f, 100.0f, 0.0f, CTapeEchoDSP::kEndlessTail},
        {-10.0f, 100.0f, 0.0f, CTapeEchoDSP::kEndlessTail},
        // Synced: 500 ms as ms x 120 bpm, divided by the tempo again.
        {0.0f, 500.0f * 120.0f, 1.0f, 2 * 22050},
    };
    for (const Case& c : cases) {
        CTapeEchoDSP dsp(44100.0f, 1, 1);
        dsp.SetTempo(120.0f);
        Settings s;
        s.feedback = c.feedback;
        s.delayMs = c.delayMs;
        s.sync = c.sync;
        Apply(dsp, s);
        EXPECT_EQ(dsp.GetTail(), c.tail) << c.feedback << " " << c.delayMs;
    }
}

TEST(TapeEchoDSP, OutOfRangeValuesAreClampedAndReported) {
    struct Case { Settings s; long result; float feedbackGain; };
    Settings inRange, tooWet, nanFeedback, fastFlutter;
    inRange.feedback = 99.0f;
    tooWet.wet = 150.0f;
    nanFeedback.feedback = NAN;
    fastFlutter.flutterRate = 1000.0f;
    const Case cases[] = {
        {inRange, 0, 4e-6f * 99 * 99 * 99},
        {tooWet, CTapeEchoDSP::kClampedResult, 0.0f},
        {nanFeedback, CTapeEchoDSP::kClampedResult, -4e-6f * 99 * 99 * 99},
        {fastFlutter, CTapeEchoDSP::kClampedResult, 0.0f},
    };
    for (const Case& c : cases) {
        CTapeEchoDSP dsp(44100.0f, 1, 1);
        EXPECT_EQ(Apply(dsp, c.s), c.result);
        EXPECT_FLOAT_EQ(dsp.GetFeedbackGain(), c.feedbackGain);
    }
    EXPECT_THROW(CTapeEchoDSP(44100.0f, 1, 2), GSysMemoryException);
    EXPECT_THROW(CTapeEchoDSP(44100.0f, 3, 3), GSysMemoryException);
}

TEST(TapeEchoDSP, HostileInputLeavesEveryOutputFinite) {
    CTapeEchoDSP dsp(44100.0f, 2, 2);
    Settings s;
    s.dry = 100.0f;
    s.feedback = 99.0f;
    s.delayMs = 10.0f;
    s.flutterRate = 10.0f;
    s.flutterDepth = 100.0f;
    s.lfoRate = 10.0f;
    s.lfoDepth = 100.0f;
    Apply(dsp, s);
    dsp.SetParameter(CTapeEchoDSP::kClipLevelId, 20.0f);
    dsp.Reset();
    const auto hostile = HostileInput(44100);
    EXPECT_TRUE(AllFinite(RunDSP(dsp, {hostile, hostile}, 2)));
    const auto after = RunDSP(dsp, {std::vector<float>(44100, 0.0f), std::vector<float>(44100, 0.0f)}, 2);
    EXPECT_TRUE(AllFinite(after));
    EXPECT_LT(Peak(after[0]), 50.0f);
}

// Where the read head and the smoothed gains rest, their steps are left out;
// every sample must still be what stepping them gives. Settings change
// between stretches, so the head glides, the gains move and rest again, the
// flutter and LFO run, and freeze holds the loop; blocks of many lengths.
TEST(TapeEchoDSP, RestingBlocksGiveTheSamplesOfTheStepByStepLoop) {
    const Settings base{.dry = 50.0f, .wet = 50.0f, .delayMs = 200.0f, .feedback = 30.0f, .edge1 = 400.0f,
                        .edge2 = 4000.0f, .glide = 40.0f};
    std::vector<Settings> stretches(8, base);
    stretches[1].delayMs = 150.0f;
    stretches[2].feedback = -60.0f;
    stretches[2].wet = 80.0f;
    stretches[3].lfoRate = 3.0f;
    stretches[3].lfoDepth = 20.0f;
    stretches[5].freeze = 1.0f;
    stretches[6].flutterRate = 5.0f;
    stretches[6].flutterDepth = 30.0f;
    stretches[7].glide = 0.0f;
    stretches[7].delayMs = 20.0f;

    for (long channels : {1L, 2L}) {
        CTapeEchoDSP resting(44100.0f, channels, channels), stepped(44100.0f, channels, channels);
        stepped.StepEverySample(true);
        for (CTapeEchoDSP* dsp : {&resting, &stepped}) {
            Apply(*dsp, base);
            dsp->Reset();
        }
        std::mt19937 random(7);
        std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
        const long blocks[] = {512, 1, 7, 4096, 333, 64, 2048};
        long which = 0;
        for (const Settings& settings : stretches) {
            Apply(resting, settings);
            Apply(stepped, settings);
            Signals in(static_cast<size_t>(channels), std::vector<float>(2 * 44100));
            for (auto& v : in)
                for (float& x : v) x = noise(random);
            const long block = blocks[which++ % std::size(blocks)];
            const Signals a = RunDSP(resting, in, channels, block), b = RunDSP(stepped, in, channels, block);
            for (long c = 0; c < channels; ++c)
                ASSERT_EQ(0, std::memcmp(a[c].data(), b[c].data(), a[c].size() * sizeof(float)))
                    << channels << " channels, stretch " << which - 1 << ", channel " << c;
        }
        EXPECT_GT(resting.GetSteadyBlocks(), 100) << "the resting form never ran";
        EXPECT_EQ(stepped.GetSteadyBlocks(), 0);
    }
}

class TapeEchoShellTest : public ::testing::Test {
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

TEST_F(TapeEchoShellTest, MixSetsWetAndItsComplementDry) {
    auto shell = Start<CTapeEchoShell>(host, 2, 2);
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(shell->GetControllerCount(), 24);
    for (long empty : {0L, 17L, 18L, 19L}) EXPECT_EQ(shell->GetController(empty), nullptr) << empty;
    shell->SetParameter(P::kMix, 30.0f);
    EXPECT_FLOAT_EQ(Get(*shell, P::kWet), 30.0f);
    EXPECT_FLOAT_EQ(Get(*shell, P::kDry), 70.0f);
}

TEST_F(TapeEchoShellTest, FreeDelayIsCappedAtTheDSPsFourPointNineNineSeconds) {
    auto shell = Start<CTapeEchoShell>(host, 1, 1);
    ASSERT_NE(shell, nullptr);
    shell->SetParameter(P::kDelayTime, 4995.0f);
    RunShell(*shell, {std::vector<float>(64, 0.0f)}, 1);
    EXPECT_FLOAT_EQ(Get(*shell, P::kDelayTime), 4995.0f);
    EXPECT_EQ(shell->GetDSP()->GetDelaySamples(), static_cast<int32_t>(44100.0 * 0.001 * 4990.0));
}

TEST_F(TapeEchoShellTest, ShortDelayRefitsNoteGrooveAndTempo) {
    auto shell = Start<CTapeEchoShell>(host, 1, 1);
    ASSERT_NE(shell, nullptr);
    shell->SetParameter(P::kDelayTime, 10.0f);
    // 50 x 4800 / (4 x 10) = 6000 bpm: the note halves twice to 1/16 (1500),
    // then the tempo stops at 999 and the groove takes the rest.
    EXPECT_FLOAT_EQ(Get(*shell, P::kNote), 16.0f);
    EXPECT_FLOAT_EQ(Get(*shell, P::kDelayTempo), 999.0f);
    EXPECT_NEAR(Get(*shell, P::kGroove), 999.0 / 1500.0 * 50.0, 1.0 / 6.0);
    EXPECT_NEAR(Get(*shell, P::kDelayTime), 10.0f, kDelayStep);
}

TEST_F(TapeEchoShellTest, SyncedDelayFollowsTheHostTempoAndRefusesEdits) {
    auto shell = Start<CTapeEchoShell>(host, 1, 1);
    ASSERT_NE(shell, nullptr);
    shell->SetParameter(P::kDelayTime, 333.0f);
    shell->SetParameter(P::kSync, 1.0f);
    shell->SetParameter(P::kNote, 2.0f);
    shell->SetParameter(P::kGroove, 75.0f);
    EXPECT_NEAR(Get(*shell, P::kDelayTime), 75.0f * 4800.0f / (120.0f * 2.0f), kDelayStep);  // 1500 ms
    shell->SetParameter(P::kDelayTime, 300.0f);
    EXPECT_NEAR(Get(*shell, P::kDelayTime), 1500.0f, kDelayStep) << "refused while synced";

    shell->SetTempo(240.0f);
    // The DSP divides its delay by the tempo it was handed at once.
    EXPECT_FLOAT_EQ(shell->GetDSP()->GetTempo(), 240.0f);
    RunShell(*shell, {std::vector<float>(64, 0.0f)}, 1);
    const double samples = shell->GetDSP()->GetDelaySamples() / double(shell->GetDSP()->GetTempo());
    EXPECT_NEAR(samples, 0.75 * 44100, 1.0);
    EXPECT_NEAR(Get(*shell, P::kDelayTime), 750.0f, kDelayStep);

    shell->SetParameter(P::kSync, 0.0f);
    EXPECT_NEAR(Get(*shell, P::kDelayTime), 333.0f, kDelayStep) << "free operation gets its old delay back";
}

TEST_F(TapeEchoShellTest, EchoesAreReportedAsTailNeverAsLatency) {
    auto shell = Start<CTapeEchoShell>(host, 2, 2);
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(shell->GetLatency(), 0);
    EXPECT_EQ(shell->GetTailLength(), CTapeEchoDSP::kEndlessTail);
    shell->SetParameter(P::kFeedback, 0.0f);
    RunShell(*shell, {std::vector<float>(64, 0.0f), std::vector<float>(64, 0.0f)}, 2);
    // Twice the delay that the Delay time controller holds for 200 ms.
    const double ms = Get(*shell, P::kDelayTime);
    EXPECT_NEAR(ms, 200.0, kDelayStep);
    EXPECT_EQ(shell->GetTailLength(), 2 * static_cast<long>(44100 * 0.001 * ms));
    EXPECT_EQ(shell->GetLatency(), 0);
}

TEST_F(TapeEchoShellTest, HostileInputThroughTheShellStaysFinite) {
    auto shell = Start<CTapeEchoShell>(host, 2, 2);
    ASSERT_NE(shell, nullptr);
    shell->SetParameter(P::kFeedback, 99.0f);
    shell->SetParameter(P::kDelayTime, 10.0f);
    const auto hostile = HostileInput(22050);
    EXPECT_TRUE(AllFinite(RunShell(*shell, {hostile, hostile}, 2)));
    EXPECT_TRUE(AllFinite(RunShell(*shell, {std::vector<float>(22050, 0.0f), std::vector<float>(22050, 0.0f)}, 2)));
}

}  // namespace

namespace {

// The engine's view of the tape echo: its echoes count as tail, an endless
// tail as the engine's 120 s, and none of it as latency that would shift
// (pre-roll) the track.
TEST_F(TapeEchoShellTest, EngineCountsTheEndlessTailAsTailNotLatency) {
    CDSPLibInstance instance(CTapeEchoShell::kPlugInId);
    ASSERT_NE(instance.Shell(), nullptr);
    instance.SetHost(&host);
    ASSERT_TRUE(instance.Prepare(instance.Shell()->FindConfiguration(2, 2)));
    EXPECT_EQ(instance.GetLatency(), 0);
    EXPECT_EQ(instance.GetTailFrames(), static_cast<int32_t>(120 * 44100));
    instance.Shell()->SetParameter(P::kFeedback, 0.0f);
    std::vector<float> l(64, 0.0f), r(64, 0.0f);
    float* io[2] = {l.data(), r.data()};
    TBufferList list{0, 64, io, io};
    instance.Process(list);
    const double ms = Get(*instance.Shell(), P::kDelayTime);
    EXPECT_EQ(instance.GetTailFrames(), 2 * static_cast<int32_t>(44100 * 0.001 * ms));
    EXPECT_EQ(instance.GetLatency(), 0);
}

}  // namespace

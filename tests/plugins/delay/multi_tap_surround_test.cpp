// The multi-tap delay in surround layouts: mono and stereo taps placed over
// the speakers by the output mixer's law, surround taps balanced toward a
// direction, the stereo feedback fold, muted taps, the dry input, and the
// per-controller updates giving what whole tap settings give.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/plugins/host_tables.h"
#include "plugin-framework/multi_tap_layout.h"
#include "plugins/delay/multitap/multi_tap_delay_fx.h"
#include "plugins/delay/multitap/multi_tap_delay_shell.h"
#include "tests/plugins/delay/delay_test_support.h"

namespace {

using namespace delay_test;
using Fx = CMultiTapDelayFX;
using Shell = CMultiTapDelayShell;

constexpr double kPi = 3.14159265358979;
// 5.1 as the host orders it: L R Ls Rs C LFE (no direction).
constexpr float k51[6] = {-30.0f, 30.0f, -110.0f, 110.0f, 0.0f, 1000.0f};
constexpr long kLfe = 5;
constexpr size_t kTapAt5Ms = 220, kTapAt10Ms = 440;

Fx::TapSettings Tap(float ms) {
    Fx::TapSettings s;
    s.use = true;
    s.timeMs = ms;
    return s;
}

Fx::TapSettings Placed(float ms, float angle, float radius, bool flip = false) {
    Fx::TapSettings s = Tap(ms);
    s.panAngle = angle;
    s.panRadius = radius;
    s.panFlip = flip;
    return s;
}

void WetOnly(Fx& fx) { fx.SetMix(-100.0f, 0.0f); }

// One impulse per input channel at frame 0, channel k at 0.1 x (k + 1), so
// that each channel can be told apart in the outputs.
Signals Impulses(long channels, size_t n) {
    Signals ins;
    for (long k = 0; k < channels; ++k) ins.push_back(Impulse(n, 0.1f * float(k + 1)));
    return ins;
}

// The balance rule: linear in the angle between the direction and the
// speaker, raised by sqrt(1 + radius); the low-frequency speaker at level.
double BalanceGain(double direction, double radiusPercent, long speaker) {
    if (speaker == kLfe) return 1.0;
    const double s = radiusPercent / 100.0;
    double e = std::fmod(direction - k51[speaker] + 180.0, 360.0);
    if (e < 0.0) e += 360.0;
    e -= 180.0;
    return (1.0 - std::fabs(e) / 180.0 * s) * std::sqrt(1.0 + s);
}

// The output mixer's surround law for a source on the circle (radius 1)
// halfway between two neighbouring speaker directions d apart: each of the
// two takes half of its distance gain 2^(1 - chord / 2) / sqrt 2, at the
// mixer's level 1 / sqrt 2.
double HalfwayGain(double d) {
    // The source is d / 2 from each; the chord of an arc a is 2 sin(a / 2).
    const double chord = 2.0 * std::sin(d / 4.0 * kPi / 180.0);
    return 0.5 * std::pow(2.0, 1.0 - chord / 2.0) * 0.5;
}

struct TMonoCase {
    const char* what;
    float angle, radius;
    bool flip;
    double expected[6];  // L R Ls Rs C LFE
};

// A mono tap on the circle (radius 100) at a speaker sounds on that speaker
// alone; between two it is shared; at the centre (radius 0) it reaches every
// speaker at the distance gain of one, never the low-frequency one.
TEST(MultiTapSurround, MonoTapsLandOnTheSpeakersOfTheirAngle) {
    const double between = HalfwayGain(80.0);  // 30 and 110 degrees
    const double centre = 1.0 / std::sqrt(2.0);
    const TMonoCase cases[] = {
        {"on the left speaker", -30.0f, 100.0f, false, {1, 0, 0, 0, 0, 0}},
        {"on the centre speaker", 0.0f, 100.0f, false, {0, 0, 0, 0, 1, 0}},
        {"between right and right surround", 70.0f, 100.0f, false, {0, between, 0, between, 0, 0}},
        {"flipped from the left side", -70.0f, 100.0f, true, {0, between, 0, between, 0, 0}},
        {"no radius", 45.0f, 0.0f, false, {centre, centre, centre, centre, centre, 0}},
    };
    for (const TMonoCase& c : cases) {
        Fx fx(44100.0f, 1, 6, nullptr, k51);
        WetOnly(fx);
        fx.SetTap(0, Placed(5.0f, c.angle, c.radius, c.flip));
        fx.Reset();
        const auto out = RunDSP(fx, {Impulse(1024, 1.0f)}, 6);
        for (long o = 0; o < 6; ++o)
            EXPECT_NEAR(out[size_t(o)][kTapAt5Ms], c.expected[o], 1e-5) << c.what << ", speaker " << o;
    }
}

// Angle 0 with a spread of 60 degrees puts the tap's left on the left
// speaker and its right on the right speaker.
TEST(MultiTapSurround, StereoTapChannelsSitHalfTheSpreadEitherSideOfTheAngle) {
    Fx fx(44100.0f, 2, 6, nullptr, k51);
    WetOnly(fx);
    Fx::TapSettings tap = Placed(5.0f, 0.0f, 100.0f);
    tap.panSpreadDegrees = 60.0f;
    fx.SetTap(0, tap);
    fx.Reset();
    const auto out = RunDSP(fx, {Impulse(1024, 1.0f), Impulse(1024, 0.5f)}, 6);
    const double expected[6] = {1.0, 0.5, 0, 0, 0, 0};
    for (long o = 0; o < 6; ++o) EXPECT_NEAR(out[size_t(o)][kTapAt5Ms], expected[o], 1e-5) << "speaker " << o;
}

// The stereo feedback path mirrors a rear tap forward: at 150 degrees with
// no spread both channels fold to 30 degrees, scaled by twice the radius,
// and go back into the two lines by the stereo balance. The second echo is
// the first one times the feedback and the two lines' shares.
TEST(MultiTapSurround, StereoToSurroundFeedbackFoldsRearTapsForward) {
    Fx fx(44100.0f, 2, 6, nullptr, k51);
    WetOnly(fx);
    Fx::TapSettings tap = Placed(10.0f, 150.0f, 50.0f);
    tap.panSpreadDegrees = 0.0f;
    fx.SetTap(0, tap);
    fx.SetFeedback(true, 0, -6.0f);
    fx.Reset();
    const auto out = RunDSP(fx, {Impulse(2048, 1.0f), std::vector<float>(2048, 0.0f)}, 6);
    const double folded = (1.0 - 150.0 / 180.0) * 2.0 * 50.0 / 100.0;
    const double lines = std::min(1.0, 1.0 - folded) + std::min(1.0, 1.0 + folded);
    const double feedback = std::pow(10.0, -6.0 / 20.0);
    double first = 0.0;
    for (long o = 0; o < 6; ++o) {
        const float once = out[size_t(o)][kTapAt10Ms];
        first += std::fabs(once);
        EXPECT_NEAR(out[size_t(o)][2 * kTapAt10Ms], feedback * lines * once, 1e-5) << "speaker " << o;
    }
    EXPECT_GT(first, 0.5) << "the first echo sounds";
    EXPECT_NEAR(out[kLfe][kTapAt10Ms], 0.0, 1e-9) << "a panned tap leaves the low-frequency speaker out";
}

struct TBalanceCase {
    const char* what;
    float direction, radius;
    bool flip;
};

// Each surround channel stays on its own speaker (flipped: on the mirrored
// one) at the balance gain of its speaker toward the direction; radius 0
// gives every speaker the same gain.
TEST(MultiTapSurround, SurroundTapsAreBalancedTowardTheirDirection) {
    const long mirrored[6] = {1, 0, 3, 2, 4, 5};
    const TBalanceCase cases[] = {
        {"no radius", 120.0f, 0.0f, false},
        {"toward the right front", 30.0f, 100.0f, false},
        {"toward the left rear, half way", -140.0f, 50.0f, false},
        {"toward the right front, flipped", 30.0f, 100.0f, true},
    };
    for (const TBalanceCase& c : cases) {
        Fx fx(44100.0f, 6, 6, nullptr, k51);
        WetOnly(fx);
        fx.SetTap(0, Placed(5.0f, c.direction, c.radius, c.flip));
        fx.Reset();
        const auto out = RunDSP(fx, Impulses(6, 1024), 6);
        for (long k = 0; k < 6; ++k) {
            const long speaker = c.flip ? mirrored[k] : k;
            const double expected = 0.1 * double(k + 1) * BalanceGain(c.direction, c.radius, k);
            EXPECT_NEAR(out[size_t(speaker)][kTapAt5Ms], expected, 1e-5) << c.what << ", channel " << k;
        }
    }
}

// A muted surround tap is silent; at its level's "mute" step, as the
// feedback tap, it still feeds back at the feedback amount in its balance
// shape, which a second tap then plays.
TEST(MultiTapSurround, MutedSurroundTapsAreSilentButStillFeedBack) {
    for (bool levelMute : {false, true}) {
        Fx fx(44100.0f, 6, 6, nullptr, k51);
        WetOnly(fx);
        Fx::TapSettings muted = Placed(5.0f, 30.0f, 100.0f);
        if (levelMute) muted.levelDb = -100.0f;
        else muted.mute = true;
        fx.SetTap(0, muted);
        fx.SetTap(1, Placed(10.0f, 0.0f, 0.0f));
        fx.SetFeedback(true, 0, -6.0f);
        fx.Reset();
        const auto out = RunDSP(fx, Impulses(6, 2048), 6);
        const double feedback = std::pow(10.0, -6.0 / 20.0);
        for (long k = 0; k < 6; ++k) {
            const double height = 0.1 * double(k + 1);
            EXPECT_NEAR(out[size_t(k)][kTapAt5Ms], 0.0, 1e-9) << levelMute << ", speaker " << k;
            EXPECT_NEAR(out[size_t(k)][kTapAt10Ms], height, 1e-5) << levelMute << ", speaker " << k;
            EXPECT_NEAR(out[size_t(k)][kTapAt5Ms + kTapAt10Ms], feedback * height * BalanceGain(30.0, 100.0, k), 1e-5)
                << levelMute << ", speaker " << k;
        }
    }
}

// The dry input sits in front: mono at the centre and stereo at -45 and +45
// degrees, a little diverse and never on the low-frequency speaker;
// surround channels each on their own speaker.
TEST(MultiTapSurround, TheDryInputIsPlacedInFront) {
    Fx mono(44100.0f, 1, 6, nullptr, k51);
    EXPECT_NEAR(mono.GetDryGain(0, 0), mono.GetDryGain(0, 1), 1e-6);
    EXPECT_NEAR(mono.GetDryGain(0, 2), mono.GetDryGain(0, 3), 1e-6);
    EXPECT_GT(mono.GetDryGain(0, 4), mono.GetDryGain(0, 0));
    EXPECT_GT(mono.GetDryGain(0, 0), mono.GetDryGain(0, 2));
    EXPECT_EQ(mono.GetDryGain(0, kLfe), 0.0f);
    Fx stereo(44100.0f, 2, 6, nullptr, k51);
    for (long o = 0; o < 6; ++o) {
        const long mirrored[6] = {1, 0, 3, 2, 4, 5};
        EXPECT_NEAR(stereo.GetDryGain(0, o), stereo.GetDryGain(1, mirrored[o]), 1e-6) << o;
    }
    EXPECT_GT(stereo.GetDryGain(0, 0), stereo.GetDryGain(0, 1));
    EXPECT_EQ(stereo.GetDryGain(0, kLfe), 0.0f);
    Fx surround(44100.0f, 6, 6, nullptr, k51);
    surround.SetMix(0.0f, -100.0f);
    surround.Reset();
    const auto out = RunDSP(surround, Impulses(6, 512), 6);
    for (long o = 0; o < 6; ++o) EXPECT_NEAR(out[size_t(o)][0], 0.1 * double(o + 1), 1e-5) << "speaker " << o;
}

TEST(MultiTapSurround, LayoutsTheEngineCannotRunAreRefused) {
    EXPECT_THROW(Fx(44100.0f, 6, 6), GSysMemoryException) << "surround outputs need speaker angles";
    EXPECT_THROW(Fx(44100.0f, 4, 6, nullptr, k51), GSysMemoryException) << "surround input to other outputs";
    EXPECT_THROW(Fx(44100.0f, 9, 9, nullptr, k51), GSysMemoryException);
    EXPECT_NO_THROW(Fx(44100.0f, 1, 6, nullptr, k51));
}

TEST(MultiTapSurround, DamagedInputStaysFinite) {
    for (long inputs : {1L, 2L, 6L}) {
        Fx fx(44100.0f, inputs, 6, nullptr, k51);
        for (long t = 0; t < Fx::kTaps; ++t) {
            Fx::TapSettings tap = Placed(1.0f + 3.0f * float(t), 20.0f * float(t), float(t % 5) * 25.0f, t % 2 == 1);
            tap.filterOn = t % 2 == 0;
            tap.resonance = 100.0f;
            tap.pitchOn = t % 3 == 0;
            tap.semitones = 7.0f;
            tap.panAngle = t == 3 ? NAN : tap.panAngle;
            fx.SetTap(t, tap);
        }
        fx.SetFeedback(true, 4, 6.0f);
        fx.Reset();
        Signals ins(static_cast<size_t>(inputs), HostileInput(20000));
        EXPECT_TRUE(AllFinite(RunDSP(fx, ins, 6, 333))) << inputs;
    }
}

// The shell's controllers reach the engine one change at a time; what they
// give must be what the same values given as whole tap settings give, in
// every kind of layout.
class MultiTapControllerUpdates : public ::testing::TestWithParam<std::pair<long, long>> {
protected:
    void SetUp() override {
        RegisterFamily();
        host.channelPosition = [](long layout, long channel) { return SpeakerAngle(layout, channel); };
    }
    void TearDown() override { CPlugTab::ReplaceRows({}); }
    CTestHost host;
};

float Get(CPlugInShell& shell, long index) {
    float value = NAN;
    shell.GetParameter(index, &value);
    return value;
}

// The tap's settings as the shell's controllers hold them.
Fx::TapSettings SettingsOf(CPlugInShell& shell, long tap) {
    auto value = [&](long offset) { return Get(shell, Shell::TapIndex(tap, offset)); };
    auto on = [&](long offset) { return shell.GetParameterStep(Shell::TapIndex(tap, offset)) > 0; };
    Fx::TapSettings s;
    s.use = on(0);
    s.timeMs = value(1);
    s.levelDb = value(3);
    s.mute = on(4);
    s.panAmount = value(5);
    s.panSpread = value(6);
    s.panAngle = value(7);
    s.panSpreadDegrees = value(8);
    s.panRadius = value(9);
    s.panFlip = on(12);
    s.highPassHz = value(14);
    s.lowPassHz = value(15);
    s.filterOn = on(16);
    s.resonance = value(17);
    s.slope12 = on(18);
    s.semitones = value(19);
    s.pitchOn = on(20);
    return s;
}

TEST_P(MultiTapControllerUpdates, GiveWhatWholeTapSettingsGive) {
    const auto [inputs, outputs] = GetParam();
    auto shell = Start<Shell>(host, inputs, outputs);
    ASSERT_NE(shell, nullptr);
    const std::pair<long, float> changes[] = {
        {Shell::TapIndex(0, 1), 12.5f},    {Shell::TapIndex(0, 5), -40.0f},  {Shell::TapIndex(0, 7), -70.0f},
        {Shell::TapIndex(0, 9), 60.0f},    {Shell::TapIndex(0, 16), 1.0f},   {Shell::TapIndex(0, 15), 3000.0f},
        {Shell::TapIndex(2, 0), 1.0f},     {Shell::TapIndex(2, 1), 31.0f},   {Shell::TapIndex(2, 3), -6.0f},
        {Shell::TapIndex(2, 6), 30.0f},    {Shell::TapIndex(2, 8), 120.0f},  {Shell::TapIndex(2, 12), 1.0f},
        {Shell::TapIndex(2, 20), 1.0f},    {Shell::TapIndex(2, 19), 5.0f},   {Shell::TapIndex(3, 0), 1.0f},
        {Shell::TapIndex(3, 1), 20.0f},    {Shell::TapIndex(3, 4), 1.0f},    {multitap::kFeedbackTapMenu, 2.0f},
        {multitap::kFeedbackSwitch, 1.0f}, {Shell::kFeedbackAmount, -3.0f}, {Shell::kDrySignal, -12.0f},
        {Shell::kWetSignal, -2.0f},
    };
    for (const auto& [index, value] : changes) shell->SetParameter(index, value);
    shell->ResetDSP();

    const std::vector<float> angles = [&, outputs = outputs] {
        std::vector<float> a;
        for (long c = 0; c < outputs; ++c) a.push_back(SpeakerAngle(shell->GetOutputLayout(0), c));
        return a;
    }();
    Fx fx(44100.0f, inputs, outputs, nullptr, outputs > 2 ? angles.data() : nullptr);
    for (long t = 0; t < Fx::kTaps; ++t) fx.SetTap(t, SettingsOf(*shell, t));
    fx.SetFeedback(true, 2, Get(*shell, Shell::kFeedbackAmount));
    fx.SetMix(Get(*shell, Shell::kDrySignal), Get(*shell, Shell::kWetSignal));
    fx.Reset();

    std::mt19937 random(7);
    std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
    Signals ins(static_cast<size_t>(inputs), std::vector<float>(6000));
    for (auto& channel : ins)
        for (float& x : channel) x = noise(random);
    const Signals byController = RunShell(*shell, ins, outputs);
    const Signals bySettings = RunDSP(fx, ins, outputs);
    for (long o = 0; o < outputs; ++o) EXPECT_EQ(byController[size_t(o)], bySettings[size_t(o)]) << "output " << o;
    EXPECT_GT(Peak(byController[0], 1000), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Layouts, MultiTapControllerUpdates,
                         ::testing::Values(std::make_pair(1L, 1L), std::make_pair(1L, 2L), std::make_pair(2L, 2L),
                                           std::make_pair(1L, 6L), std::make_pair(2L, 6L), std::make_pair(6L, 6L),
                                           std::make_pair(8L, 8L)),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "to" + std::to_string(info.param.second);
                         });

}  // namespace

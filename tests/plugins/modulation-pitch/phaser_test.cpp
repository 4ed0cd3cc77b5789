// Quenta (phaser) and Quentolo: the all-pass chain's notches and polarity,
// the sweep table, warmth, the feedback filter's limit, hostile input, and
// the shell's two variants with their settings.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <vector>

#include "plugin-framework/controller.h"
#include "plugins/modulation-pitch/phaser_shell.h"
#include "tests/plugins/modulation-pitch/modulation_shell_fixture.h"

namespace {

constexpr double kRate = 44100.0;
using V = CPhaserDSP::Values;
using P = CPhaserShell::Parameter;

Signals RunDSP(CPhaserDSP& dsp, Signals ins, long outputs, size_t block = 256) {
    Signals outs(outputs, Signal(ins[0].size(), 0.0f));
    for (size_t at = 0; at < ins[0].size(); at += block) {
        const long n = static_cast<long>(std::min(block, ins[0].size() - at));
        std::vector<float*> in, out;
        for (auto& v : ins) in.push_back(v.data() + at);
        for (auto& v : outs) out.push_back(v.data() + at);
        TBufferList list{0, static_cast<int32_t>(n), in.data(), out.data()};
        dsp.ProcessBlock(list);
    }
    return outs;
}

// The coefficient the phaser's definition gives a frequency.
double Coefficient(double hz) { return 1.0 - 1.0 / (1.0 / std::tan(std::numbers::pi * hz / kRate) + 1.0); }

// One stage out = a p - z[n-1], z = p - a out: A(z) = (a - z^-1) / (1 - a z^-1).
std::complex<double> Stage(double a, double hz) {
    const std::complex<double> zInv = std::polar(1.0, -2.0 * std::numbers::pi * hz / kRate);
    return (a - zInv) / (1.0 - a * zInv);
}

double DftMagnitude(const Signal& x, double hz) {
    std::complex<double> sum = 0.0, turn = 1.0;
    const std::complex<double> step = std::polar(1.0, -2.0 * std::numbers::pi * hz / kRate);
    for (float v : x) {
        sum += static_cast<double>(v) * turn;
        turn *= step;
    }
    return std::abs(sum);
}

// Frequencies (2 Hz grid) where `magnitude` has a local minimum below `depth`.
template <typename F>
std::vector<double> Notches(F magnitude, double depth) {
    std::vector<double> found;
    double before = magnitude(20.0), now = magnitude(22.0);
    for (double hz = 24.0; hz < 20000.0; hz += 2.0) {
        const double next = magnitude(hz);
        if (now < before && now <= next && now < depth) found.push_back(hz - 2.0);
        before = now, now = next;
    }
    return found;
}

V Still(float hz, float order, float mix) {
    V v;
    v.sweepFloor = v.sweepCeiling = hz;
    v.order = order;
    v.outputMix = mix;
    return v;
}

TEST(PhaserDSPTest, NotchesOfTheImpulseResponseAreThoseOfTheAllPassChain) {
    struct Case { float hz; float order; };
    // 20 kHz: the top of the sweep range, which the table holds uncut.
    for (const Case c : {Case{1000.0f, 4.0f}, Case{600.0f, 6.0f}, Case{2500.0f, 5.0f}, Case{20000.0f, 4.0f}}) {
        CPhaserDSP dsp(44100.0f, 1, 1, 0, nullptr);
        ASSERT_EQ(dsp.SetParameters(Still(c.hz, c.order, 50.0f)), 0);
        dsp.Reset();
        Signal impulse(2048, 0.0f);
        impulse[0] = 1.0f;
        const Signal response = RunDSP(dsp, {impulse}, 1)[0];
        // Half dry plus half the chain, the chain turned over when odd.
        const double a = Coefficient(c.hz), sign = static_cast<long>(c.order) % 2 ? -1.0 : 1.0;
        auto chain = [&](double hz) { return std::abs(0.5 + 0.5 * sign * std::pow(Stage(a, hz), c.order)); };
        const std::vector<double> expected = Notches(chain, 1e-2);
        const std::vector<double> measured = Notches([&](double hz) { return DftMagnitude(response, hz); }, 1e-2);
        ASSERT_FALSE(expected.empty()) << c.order;
        ASSERT_EQ(measured.size(), expected.size()) << c.order;
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_NEAR(measured[i], expected[i], 4.0) << c.order;
            // At least 40 dB down where the definition puts each notch.
            EXPECT_LT(DftMagnitude(response, expected[i]), 1e-2) << c.hz << " " << expected[i];
        }
        for (double hz : {100.0, 3000.0, 12000.0}) EXPECT_NEAR(DftMagnitude(response, hz), chain(hz), 1e-3) << hz;
    }
}

TEST(PhaserDSPTest, WetPolarityIsTheSameForOddAndEvenOrders) {
    // At DC every stage gives -1; the odd chains' wet path turns it back, so
    // DC leaves with the sign of "Output Mix" whatever the order.
    for (float order : {4.0f, 5.0f, 11.0f, 12.0f})
        for (float mix : {100.0f, -100.0f}) {
            CPhaserDSP dsp(44100.0f, 1, 1, 0, nullptr);
            dsp.SetParameters(Still(800.0f, order, mix));
            dsp.Reset();
            const Signal out = RunDSP(dsp, {Signal(4000, 0.5f)}, 1)[0];
            EXPECT_NEAR(out.back(), mix > 0 ? 0.5f : -0.5f, 1e-4f) << order << " " << mix;
        }
}

TEST(PhaserDSPTest, TableSpansFloorToCeilingOnASquareLaw) {
    struct Range { float floor, ceiling; };
    for (const Range r : {Range{100.0f, 8000.0f}, Range{20.0f, 20000.0f}}) {
        CPhaserDSP dsp(44100.0f, 1, 1, 0, nullptr);
        V v;
        v.sweepFloor = r.floor;
        v.sweepCeiling = r.ceiling;
        dsp.SetParameters(v);
        for (long i : {0L, 1L, 100L, 200L, 250L, 255L}) {
            const double x = i / 255.0;
            EXPECT_NEAR(dsp.GetTableCoefficient(i), Coefficient(r.floor + (r.ceiling - r.floor) * x * x), 1e-5)
                << r.ceiling << " " << i;
        }
    }
}

TEST(PhaserDSPTest, EqualFloorAndCeilingHoldTheSweepStill) {
    Signal noise(20000);
    for (size_t t = 0; t < noise.size(); ++t) noise[t] = static_cast<float>(std::sin(0.3 * t) * std::sin(0.0011 * t));
    Signals outs;
    for (float busy : {0.0f, 1.0f}) {
        CPhaserDSP dsp(44100.0f, 1, 1, 0, nullptr);
        V v = Still(900.0f, 8.0f, 50.0f);
        v.rate1 = v.rate2 = 10.0f * busy;
        v.lfoMix = 50.0f;
        v.follow = 100.0f * busy;
        v.lfoFollow = -100.0f * busy;
        dsp.SetParameters(v);
        dsp.Reset();
        outs.push_back(RunDSP(dsp, {noise}, 1)[0]);
    }
    EXPECT_EQ(outs[0], outs[1]);
}

TEST(PhaserDSPTest, WarmthKeepsTheChainWithinFullScaleAndHighPassIsLimited) {
    Signal square(30000);
    for (size_t t = 0; t < square.size(); ++t) square[t] = (t / 40) % 2 ? 1.0f : -1.0f;
    for (float warmth : {0.0f, 1.0f}) {
        CPhaserDSP dsp(44100.0f, 1, 1, 0, nullptr);
        V v;
        v.feedback = 100.0f;
        v.warmth = warmth;
        v.outputMix = 100.0f;
        v.rate1 = 3.0f;
        dsp.SetParameters(v);
        dsp.Reset();
        float peak = 0.0f;
        const Signal out = RunDSP(dsp, {square}, 1)[0];
        for (float y : out) peak = std::max(peak, std::fabs(y));
        if (warmth == 1.0f) EXPECT_LE(peak, 1.0f + 1e-5f);
        else EXPECT_GT(peak, 1.0f) << "without warmth the feedback resonance passes full scale";
    }
    // "HP Cutoff" stops at 0.04535 x rate: asking for more changes nothing.
    Signals outs;
    for (float hp : {0.04535f * 44100.0f, 15000.0f}) {
        CPhaserDSP dsp(44100.0f, 1, 1, 0, nullptr);
        V v;
        v.feedback = 80.0f;
        v.feedbackFilter = 1.0f;
        v.highPass = hp;
        dsp.SetParameters(v);
        dsp.Reset();
        outs.push_back(RunDSP(dsp, {square}, 1)[0]);
    }
    EXPECT_EQ(outs[0], outs[1]);
}

TEST(PhaserDSPTest, HostileInputAndExtremeSettingsStayFinite) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    Signal hostile(20000, 0.9f);
    for (size_t t = 0; t < hostile.size(); t += 97) hostile[t] = t % 2 ? nan : inf;
    for (size_t t = 5000; t < 6000; ++t) hostile[t] = 1e30f;
    CPhaserDSP dsp(44100.0f, 2, 2, 0, nullptr);
    V v;
    v.rate1 = v.rate2 = 1e9f;
    v.feedback = 1e9f;
    v.order = nan;
    v.lfoFollow = 100.0f;
    v.follow = -100.0f;
    v.phase = -1e9f;
    v.sweepFloor = -5.0f;
    v.sweepCeiling = 1e9f;
    v.feedbackFilter = 1.0f;
    v.lowPass = inf;
    v.highPass = -inf;
    EXPECT_EQ(dsp.SetParameters(v), CPhaserDSP::kClampedStatus);
    dsp.Reset();
    for (const Signal& out : RunDSP(dsp, {hostile, hostile}, 2, 9000))
        for (float y : out) ASSERT_TRUE(std::isfinite(y));
    CPhaserDSP quiet(44100.0f, 1, 1, 0, nullptr);
    const Signal silent = RunDSP(quiet, {Signal(10000, 0.0f)}, 1)[0];
    for (float y : silent) ASSERT_LT(std::fabs(y), 1e-6f);
}

class PhaserShellTest : public ModulationShellTest {};

TEST_F(PhaserShellTest, FloorAndCeilingKeepTheirOrderAndCostFollowsChannels) {
    auto shell = Start<CPhaserShell>(host, 2, 2);
    ASSERT_NE(shell, nullptr);
    EXPECT_STREQ(shell->GetLongName(), "Quenta");
    EXPECT_EQ(shell->GetControllerCount(), 19);
    EXPECT_EQ(shell->GetController(P::kIntensity), nullptr);
    EXPECT_EQ(shell->GetPerformance(), 4.0f);
    EXPECT_EQ(shell->GetTailLength(), 22050);
    shell->SetParameterStep(P::kSweepCeiling, 50, kReasonUser);
    shell->SetParameterStep(P::kSweepFloor, 70, kReasonUser);
    EXPECT_EQ(shell->GetParameterStep(P::kSweepCeiling), 70);
    shell->SetParameterStep(P::kSweepCeiling, 20, kReasonUser);
    EXPECT_EQ(shell->GetParameterStep(P::kSweepFloor), 20);

    const float angles[6] = {-30, 30, 0, 1000, -110, 110};
    CTestHost surroundHost;
    surroundHost.channelPosition = [&](long, long c) { return c < 6 ? angles[c] : CHost::kNoChannelPosition; };
    auto six = Start<CPhaserShell>(surroundHost, 6, 6);
    ASSERT_NE(six, nullptr);
    EXPECT_EQ(six->GetPerformance(), 12.0f);
}

TEST_F(PhaserShellTest, ReducedVariantShowsThreeParametersAndIntensityMovesTheFloor) {
    auto shell = Start<CPhaserShell>(host, 2, 2, CPhaserShell::kReducedVariant);
    ASSERT_NE(shell, nullptr);
    EXPECT_STREQ(shell->GetLongName(), "Quentolo");
    EXPECT_FALSE(shell->HasOwnEditorFlag());
    char name[64];
    shell->GetParameterName(P::kRate1, name, sizeof name);
    EXPECT_STREQ(name, "LFO Rate");
    for (long i = 1; i < P::kControllerCount; ++i) {
        const bool visible = (shell->GetController(i)->GetStateFlags() & kCtrlHidden) != kCtrlHidden;
        EXPECT_EQ(visible, i == P::kRate1 || i == P::kFeedback || i == P::kIntensity) << i;
    }
    EXPECT_EQ(shell->GetParameterStep(P::kSweepCeiling), 81);
    struct Case { float intensity; long floorStep; };
    // step = trunc((1 - v / 100) x 81 + 0.5)
    for (const Case c : {Case{0.0f, 81}, Case{100.0f, 0}, Case{50.0f, 41}, Case{33.0f, 54}}) {
        shell->SetParameter(P::kIntensity, c.intensity);
        EXPECT_EQ(shell->GetParameterStep(P::kSweepFloor), c.floorStep) << c.intensity;
    }
    float floor = 0.0f;
    shell->SetParameter(P::kIntensity, 100.0f);
    shell->GetParameter(P::kSweepFloor, &floor);
    EXPECT_NEAR(floor, 20.0f, 1e-3f);
}

TEST_F(PhaserShellTest, SettingsRoundTripAndTheReducedVariantRefusesOtherSubIds) {
    auto full = Start<CPhaserShell>(host, 2, 2);
    ASSERT_NE(full, nullptr);
    const std::vector<std::pair<long, float>> changed = {
        {P::kRate1, 1.0f + 0.18f * 5}, {P::kFeedback, 40.0f}, {P::kOrder, 7.0f}, {P::kOutputMix, -30.0f}, {P::kWarmth, 1.0f}};
    for (auto [index, value] : changed) ASSERT_TRUE(full->SetParameter(index, value));
    std::vector<unsigned char> fullSetting(full->ExportSetting(nullptr));
    full->ExportSetting(fullSetting.data());

    CTestHost otherHost;
    auto other = Start<CPhaserShell>(otherHost, 2, 2);
    EXPECT_FALSE(other->ImportSetting(fullSetting.data(), static_cast<long>(fullSetting.size()) - 1, 0));
    ASSERT_TRUE(other->ImportSetting(fullSetting.data(), static_cast<long>(fullSetting.size()), 0));
    for (auto [index, value] : changed) {
        float got = 0.0f;
        other->GetParameter(index, &got);
        EXPECT_NEAR(got, value, 1e-4f) << index;
    }

    CTestHost reducedHost;
    auto reduced = Start<CPhaserShell>(reducedHost, 2, 2, CPhaserShell::kReducedVariant);
    ASSERT_NE(reduced, nullptr);
    EXPECT_FALSE(reduced->AcceptsSetting(fullSetting.data(), static_cast<long>(fullSetting.size())));
    EXPECT_FALSE(reduced->ImportSetting(fullSetting.data(), static_cast<long>(fullSetting.size()), 0));
    reduced->SetParameter(P::kIntensity, 60.0f);
    reduced->SetParameter(P::kFeedback, 25.0f);
    std::vector<unsigned char> reducedSetting(reduced->ExportSetting(nullptr));
    reduced->ExportSetting(reducedSetting.data());
    EXPECT_TRUE(other->AcceptsSetting(reducedSetting.data(), static_cast<long>(reducedSetting.size())));
    ASSERT_TRUE(other->ImportSetting(reducedSetting.data(), static_cast<long>(reducedSetting.size()), 0));
    float feedback = 0.0f;
    other->GetParameter(P::kFeedback, &feedback);
    EXPECT_EQ(feedback, 25.0f);

    CTestHost againHost;
    auto again = Start<CPhaserShell>(againHost, 2, 2, CPhaserShell::kReducedVariant);
    ASSERT_TRUE(again->ImportSetting(reducedSetting.data(), static_cast<long>(reducedSetting.size()), 0));
    EXPECT_EQ(again->GetParameterStep(P::kSweepFloor), reduced->GetParameterStep(P::kSweepFloor));
}

}  // namespace

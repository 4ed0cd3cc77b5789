// Vorquen (rotary cabinet): motors and their control modes, the horn's
// modulation rate heard on a 4 kHz tone, microphones, cabinet cost, in-place
// processing, hostile input and settings.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <vector>

#include "dsp/rotor.h"
#include "plugins/modulation-pitch/rotary_cabinet_core.h"
#include "plugins/modulation-pitch/rotary_speaker_shell.h"
#include "tests/plugins/modulation-pitch/modulation_shell_fixture.h"

namespace {

using P = CRotarySpeakerShell::Parameter;
constexpr double kRate = 44100.0;

Signal Sine(double hz, size_t n, float level = 0.5f) {
    Signal s(n);
    for (size_t t = 0; t < n; ++t) s[t] = static_cast<float>(level * std::sin(2.0 * std::numbers::pi * hz * t / kRate));
    return s;
}

class RotarySpeakerTest : public ModulationShellTest {
protected:
    std::unique_ptr<CRotarySpeakerShell> Instant(CTestHost& h, long inputs = 1) {
        auto shell = Start<CRotarySpeakerShell>(h, inputs, 2);
        if (shell) shell->SetParameter(P::kInertiaScale, 0.0f);  // speed changes at once
        return shell;
    }
    static double HzOf(float cyclesPerSample) { return cyclesPerSample * kRate; }
};

TEST_F(RotarySpeakerTest, DefaultsAndTheFastRatesOfHornAndDrum) {
    auto shell = Start<CRotarySpeakerShell>(host, 1, 2);
    ASSERT_NE(shell, nullptr);
    EXPECT_STREQ(shell->GetLongName(), "Vorquen");
    EXPECT_LT(shell->FindConfiguration(1, 1), 0) << "two microphones: stereo out only";
    const float defaults[] = {0, 0, 1, 0, 0, 6.2f, 1.0f, 0.6f, 120};
    for (long i = 1; i < P::kParameterCount; ++i) {
        float v = -1;
        shell->GetParameter(i, &v);
        EXPECT_NEAR(v, defaults[i], 1e-5f) << i;
    }
    Run(*shell, {Signal(64, 0.0f)}, 2);
    const auto& core = shell->GetDSP()->Core();
    EXPECT_NEAR(HzOf(core.HornMotor().Speed()), 0.65, 1e-3) << "a fresh cabinet turns at the slow rate";
    EXPECT_NEAR(HzOf(core.DrumMotor().Speed()), 0.6, 1e-3);
    shell->SetParameter(P::kInertiaScale, 0.0f);
    shell->SetParameter(P::kRotorSpeed, 2.0f);
    Run(*shell, {Signal(64, 0.0f)}, 2);
    EXPECT_NEAR(HzOf(core.HornMotor().Speed()), 6.2 * 1.01, 1e-3);
    EXPECT_NEAR(HzOf(core.DrumMotor().Speed()), 6.2 * 0.99, 1e-3);
}

TEST_F(RotarySpeakerTest, MotorControlDecidesHowTheDrumFollows) {
    struct Case { float control; float speed; double horn; double drum; };
    // normal: both follow; inv: the drum swaps slow and fast; "910": the
    // drum turns only at the fast speed; Sync: both follow.
    const Case cases[] = {{0, 0, 0.65, 0.6},   {0, 1, 0.0, 0.0},   {0, 2, 6.262, 6.138}, {1, 0, 0.65, 6.138},
                          {1, 2, 6.262, 0.6},  {1, 1, 0.0, 0.0},   {2, 0, 0.65, 0.0},    {2, 2, 6.262, 6.138},
                          {3, 0, 0.65, 0.6}};
    for (const Case& c : cases) {
        CTestHost h;
        auto shell = Instant(h);
        ASSERT_NE(shell, nullptr);
        shell->SetParameter(P::kMotorControl, c.control);
        shell->SetParameter(P::kRotorSpeed, c.speed);
        Run(*shell, {Signal(256, 0.0f)}, 2);
        const auto& core = shell->GetDSP()->Core();
        EXPECT_NEAR(HzOf(core.HornMotor().Speed()), c.horn, 1e-3) << c.control << " " << c.speed;
        EXPECT_NEAR(HzOf(core.DrumMotor().Speed()), c.drum, 1e-3) << c.control << " " << c.speed;
    }
}

// The strongest modulation frequency between 2 and 12 Hz of the output's
// level, from a DFT of its 10 ms RMS envelope.
double ModulationRate(const Signal& out) {
    const size_t window = 441;
    std::vector<double> envelope;
    for (size_t at = 0; at + window <= out.size(); at += window) {
        double sum = 0.0;
        for (size_t i = 0; i < window; ++i) sum += out[at + i] * out[at + i];
        envelope.push_back(std::sqrt(sum / window));
    }
    double mean = 0.0;
    for (double e : envelope) mean += e;
    mean /= envelope.size();
    double bestHz = 0.0, best = -1.0;
    for (double hz = 2.0; hz <= 12.0; hz += 0.005) {
        std::complex<double> sum = 0.0;
        for (size_t k = 0; k < envelope.size(); ++k)
            sum += (envelope[k] - mean) * std::polar(1.0, -2.0 * std::numbers::pi * hz * k * 0.01);
        if (std::abs(sum) > best) best = std::abs(sum), bestHz = hz;
    }
    return bestHz;
}

TEST_F(RotarySpeakerTest, HornModulatesA4kHzToneAtItsRotationRate) {
    for (float fast : {6.2f, 4.0f}) {
        CTestHost h;
        auto shell = Instant(h);
        ASSERT_NE(shell, nullptr);
        shell->SetParameter(P::kFastRate, fast);
        shell->SetParameter(P::kRotorSpeed, 2.0f);
        const Signals outs = Run(*shell, {Sine(4000.0, 6 * 44100)}, 2);
        // The horn turns 1 % faster than the fast rate; at 4 kHz the drum,
        // low-passed below 1 kHz, adds nothing.
        EXPECT_NEAR(ModulationRate(outs[0]), 1.01 * fast, 0.05) << fast;
        EXPECT_NEAR(ModulationRate(outs[1]), 1.01 * fast, 0.05) << fast;
    }
}

TEST_F(RotarySpeakerTest, CabinetsWithHornResponsesCostMoreAndTellTheHost) {
    struct Seen { float cost = 0; unsigned long reason = 0; int calls = 0; } seen;
    auto shell = Start<CRotarySpeakerShell>(host, 1, 2);
    ASSERT_NE(shell, nullptr);
    shell->SetPerformanceCallback([](void* d, float cost, unsigned long reason) -> long {
        auto* s = static_cast<Seen*>(d);
        s->cost = cost, s->reason = reason, ++s->calls;
        return 0;
    }, &seen);
    EXPECT_EQ(shell->GetPerformance(), 13.0f);
    for (float type : {5.0f, 6.0f, 7.0f, 4.0f, 1.0f}) {
        shell->SetParameter(P::kCabinetType, type);
        EXPECT_EQ(seen.cost, type >= 5 ? 17.0f : 13.0f) << type;
        EXPECT_EQ(seen.reason, 8u);
        Run(*shell, {Sine(1000.0, 2048)}, 2);
        EXPECT_EQ(shell->GetDSP()->Core().UsesHornResponses(), type >= 5) << type;
    }
    EXPECT_EQ(seen.calls, 5);
}

TEST_F(RotarySpeakerTest, MicrophonesFollowDistanceAndAngle) {
    auto shell = Start<CRotarySpeakerShell>(host, 1, 2);
    ASSERT_NE(shell, nullptr);
    shell->SetParameter(P::kMicDistance, 1.0f);
    shell->SetParameter(P::kMicAngle, 0.0f);
    Run(*shell, {Signal(64, 0.0f)}, 2);
    const auto& core = shell->GetDSP()->Core();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(core.Doppler(i).inputGain, 0.0f) << "distance 1 silences the Doppler paths";
        EXPECT_NEAR(core.Doppler(i).weight0, 1.0f, 1e-6f) << "both directions at 90 degrees";
        EXPECT_NEAR(core.Doppler(i).weight1, 0.0f, 1e-6f);
    }
    // Angle 0: both pickups of the first rotors at 110/180 of their length.
    for (const CRotorWaveguide* rotor : {&core.HornRotor(0), &core.DrumRotor(0)}) {
        const long expected = static_cast<long>((rotor->Length() - 1) * (110.0 / 180.0) + 0.5);
        EXPECT_EQ(rotor->PickupOffset(0), expected);
        EXPECT_EQ(rotor->PickupOffset(1), expected);
    }
    // Split: the left and right gains 0.3 and 1.1 reach the Doppler paths.
    shell->SetParameter(P::kMicDistance, 0.5f);
    shell->SetParameter(P::kCabinetType, 4.0f);
    Run(*shell, {Signal(64, 0.0f)}, 2);
    EXPECT_NEAR(core.Doppler(0).inputGain, (0.23f - 0.23f * 0.5f) * 0.3f, 1e-6f);
    EXPECT_NEAR(core.Doppler(1).inputGain, (0.23f - 0.23f * 0.5f) * 1.1f, 1e-6f);
}

TEST_F(RotarySpeakerTest, InPlaceProcessingMatchesSeparateBuffers) {
    const Signal tone = Sine(700.0, 8192);
    auto separate = Start<CRotarySpeakerShell>(host, 1, 2);
    ASSERT_NE(separate, nullptr);
    const Signals expected = Run(*separate, {tone}, 2);
    CTestHost other;
    auto inPlace = Start<CRotarySpeakerShell>(other, 1, 2);
    ASSERT_NE(inPlace, nullptr);
    Signals bufs = {tone, Signal(tone.size(), 0.0f)};
    for (size_t at = 0; at < tone.size(); at += 512) {
        float* in[] = {bufs[0].data() + at};
        float* out[] = {bufs[0].data() + at, bufs[1].data() + at};
        TBufferList list{0, 512, in, out};
        inPlace->Process(list);
    }
    EXPECT_EQ(bufs[0], expected[0]);
    EXPECT_EQ(bufs[1], expected[1]);
}

TEST_F(RotarySpeakerTest, HostileInputStaysFiniteAndSilenceStaysSilent) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    Signal hostile(40000);
    for (size_t t = 0; t < hostile.size(); ++t) hostile[t] = (t / 30) % 2 ? 1.0f : -1.0f;
    for (size_t t = 0; t < hostile.size(); t += 101) hostile[t] = t % 2 ? nan : inf;
    for (float cabinet : {1.0f, 3.0f, 7.0f}) {
        CTestHost h;
        auto shell = Start<CRotarySpeakerShell>(h, 2, 2);
        ASSERT_NE(shell, nullptr);
        shell->SetParameter(P::kCabinetType, cabinet);
        shell->SetParameter(P::kRotorSpeed, 2.0f);
        shell->SetParameter(P::kFastRate, 8.0f);
        shell->SetParameter(P::kMicDistance, 0.0f);
        shell->SetParameter(P::kHornDeflector, 1.0f);
        const Signals outs = Run(*shell, {hostile, hostile}, 2, 10000);
        for (const Signal& out : outs)
            for (float y : out) ASSERT_TRUE(std::isfinite(y)) << cabinet;
        const Signals quiet = Run(*shell, {Signal(44100, 0.0f), Signal(44100, 0.0f)}, 2);
        for (const Signal& out : quiet)
            for (size_t t = 22050; t < out.size(); ++t) ASSERT_LT(std::fabs(out[t]), 1e-4f) << cabinet;
    }
}

TEST_F(RotarySpeakerTest, SettingRoundTripAndTruncatedSettingRefused) {
    auto shell = Start<CRotarySpeakerShell>(host, 1, 2);
    ASSERT_NE(shell, nullptr);
    const std::vector<std::pair<long, float>> changed = {{P::kRotorSpeed, 2.0f},   {P::kCabinetType, 6.0f},
                                                         {P::kHornDeflector, 1.0f}, {P::kMotorControl, 2.0f},
                                                         {P::kFastRate, 5.5f},     {P::kMicAngle, 40.0f}};
    for (auto [index, value] : changed) ASSERT_TRUE(shell->SetParameter(index, value));
    std::vector<unsigned char> setting(shell->ExportSetting(nullptr));
    shell->ExportSetting(setting.data());
    CTestHost otherHost;
    auto other = Start<CRotarySpeakerShell>(otherHost, 1, 2);
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(other->ImportSetting(setting.data(), static_cast<long>(setting.size()) - 1, 0));
    float cabinet = 0.0f;
    other->GetParameter(P::kCabinetType, &cabinet);
    EXPECT_EQ(cabinet, 1.0f);
    ASSERT_TRUE(other->ImportSetting(setting.data(), static_cast<long>(setting.size()), 0));
    for (auto [index, value] : changed) {
        float got = 0.0f;
        other->GetParameter(index, &got);
        EXPECT_NEAR(got, value, 1e-5f) << index;
    }
    const Signal tone = Sine(900.0, 8192);
    shell->ResetDSP();
    other->ResetDSP();
    EXPECT_EQ(Run(*other, {tone}, 2), Run(*shell, {tone}, 2));
}

}  // namespace

// The five algorithmic reverbs as the program makes them: identity,
// parameters and defaults, configurations, the tail each reports, and their
// settings surviving a round trip while truncated settings are refused.

#include <cmath>
#include <cstring>

#include "plugins/reverb/adsr_reverb_shell.h"
#include "plugins/reverb/basic_reverb_shell.h"
#include "plugins/reverb/dual_band_reverb_shell.h"
#include "plugins/reverb/room_shape_reverb_shell.h"
#include "plugins/reverb/simple_reverb_shell.h"
#include "dsp/reverb_delay_module.h"
#include "plugin-framework/controller.h"
#include "tests/plugins/reverb/reverb_shell_fixture.h"

namespace {

struct Identity {
    long id;
    const char* name;
    long controllers;  // entry 0 included
    float performanceStereo;
    float tailSeconds;  // at the defaults; -1: endless
};

// Tails at the defaults: 20 s for the basic engine below 91 % reflectivity,
// 5 x 2 s for the room-shape engine, 2 x 60 ms for the envelope engine.
const Identity kIdentities[] = {
    {192, "Lumco", 6, 4.0f, 20.0f},
    {150, "Esmora", 11, 4.0f, 20.0f},
    {178, "Halvoran", 13, 6.0f, 10.0f},
    {151, "Umbrane", 21, 6.0f + 0.02f * 50.0f, 10.0f},
    {166, "Kolvan", 14, (0.05f * 50.0f + 2.0f) * 2.0f + 1.0f, 0.12f},
};

TEST_F(ReverbShellTest, EveryReverbIsMadeByTheTableWithItsIdentityAndDefaults) {
    for (const Identity& identity : kIdentities) {
        CTestHost h;
        auto shell = Start(h, identity.id, 2, 2);
        ASSERT_NE(shell, nullptr) << identity.id;
        EXPECT_STREQ(shell->GetLongName(), identity.name);
        EXPECT_STREQ(shell->GetCategory(), "Reverb");
        EXPECT_EQ(shell->GetControllerCount(), identity.controllers) << identity.name;
        EXPECT_FLOAT_EQ(shell->GetPerformance(), identity.performanceStereo) << identity.name;
        EXPECT_EQ(shell->GetTailLength(), static_cast<long>(identity.tailSeconds * kRate)) << identity.name;
        EXPECT_EQ(shell->GetConfigurationCount(), 3) << identity.name;
        for (auto [in, out] : {std::pair{1L, 1L}, {1L, 2L}, {2L, 2L}})
            EXPECT_GE(shell->FindConfiguration(in, out), 0) << identity.name << " " << in << ">" << out;
        // Every instance plays: an impulse in gives a reverb out.
        const auto outs = Render(*shell, {Impulse(44100), Impulse(44100)}, 2);
        double late = 0.0;
        for (const auto& out : outs)
            for (size_t i = 2000; i < out.size(); ++i) late += std::fabs(out[i]);
        EXPECT_GT(late, 1e-3) << identity.name;
    }
}

TEST_F(ReverbShellTest, LumcoDefaultsStepsAndEndlessTail) {
    auto shell = Start(host, CBasicReverbShell::kPlugInId, 1, 2);
    ASSERT_NE(shell, nullptr);
    using P = CBasicReverbShell::Parameter;
    const std::pair<long, float> defaults[] = {{P::kMix, 20}, {P::kPreDelay, 20}, {P::kReflectivity, 20},
                                               {P::kRoomSize, 100}, {P::kDensity, 100}};
    for (auto [index, value] : defaults) EXPECT_FLOAT_EQ(Get(*shell, index), value) << index;
    // Density/Time moves in quarters.
    shell->SetParameter(P::kDensity, 60);
    EXPECT_FLOAT_EQ(Get(*shell, P::kDensity), 50.0f);
    EXPECT_EQ(shell->GetParameterMaxStep(P::kDensity), 4);
    shell->SetParameter(P::kReflectivity, 95);
    shell->FlushParameterChanges();
    EXPECT_LT(shell->GetTailLength(), 0) << "endless above 90 % reflectivity";
    shell->SetParameter(P::kReflectivity, 90);
    shell->FlushParameterChanges();
    EXPECT_EQ(shell->GetTailLength(), static_cast<long>(20 * kRate));
}

TEST_F(ReverbShellTest, EsmoraModulationReachesTheEngine) {
    // Modulation Int 1 smears the head copy by up to 200 samples: the same
    // impulse then sounds different from an unmodulated instance.
    using P = CSimpleReverbShell::Parameter;
    CTestHost otherHost;
    auto still = Start(host, CSimpleReverbShell::kPlugInId, 2, 2);
    auto moving = Start(otherHost, CSimpleReverbShell::kPlugInId, 2, 2);
    ASSERT_NE(still, nullptr);
    ASSERT_NE(moving, nullptr);
    EXPECT_FLOAT_EQ(Get(*still, P::kModulationIntensity), 0.0f);
    moving->SetParameter(P::kModulationIntensity, 1.0f);
    moving->SetParameter(P::kModulationRate, 5.0f);
    const auto a = Render(*still, {Impulse(32768), Impulse(32768)}, 2);
    const auto b = Render(*moving, {Impulse(32768), Impulse(32768)}, 2);
    EXPECT_NE(a[0], b[0]);
}

// Changed values per reverb, and the instance a refused setting must leave
// untouched.
struct RoundTrip {
    long id;
    std::vector<std::pair<long, float>> changed;
};

TEST_F(ReverbShellTest, SettingsRoundTripAndTruncatedSettingsAreRefused) {
    const RoundTrip cases[] = {
        {192, {{1, 35}, {2, 80}, {3, 60}, {4, 150}, {5, 25}}},
        {150, {{1, 70}, {3, 45}, {7, 33}, {9, 0.5f}, {10, 90}}},
        {178, {{1, 40}, {3, 25}, {4, 6}, {6, 30}, {9, 4}, {12, 60}}},
        {151, {{2, 20}, {11, 120}, {14, -30}, {16, 50}, {19, 70}, {20, 45}}},
        {166, {{1, 30}, {2, 250}, {4, 200}, {6, 40}, {9, 100}}},
    };
    for (const RoundTrip& c : cases) {
        CTestHost sourceHost, targetHost;
        auto source = Start(sourceHost, c.id, 2, 2);
        ASSERT_NE(source, nullptr);
        for (auto [index, value] : c.changed) source->SetParameter(index, value);
        std::vector<float> expected;
        for (auto [index, value] : c.changed) expected.push_back(Get(*source, index));
        const auto setting = Exported(*source);
        ASSERT_GT(setting.size(), 24u);

        auto target = Start(targetHost, c.id, 2, 2);
        ASSERT_NE(target, nullptr);
        std::vector<float> before;
        for (auto [index, value] : c.changed) before.push_back(Get(*target, index));
        EXPECT_FALSE(target->ImportSetting(setting.data(), static_cast<long>(setting.size()) - 1, 0)) << c.id;
        auto damaged = setting;
        damaged[20] ^= 0x01;  // another plug-in's ID
        EXPECT_FALSE(target->ImportSetting(damaged.data(), static_cast<long>(damaged.size()), 0)) << c.id;
        for (size_t i = 0; i < c.changed.size(); ++i)
            EXPECT_EQ(Get(*target, c.changed[i].first), before[i]) << c.id << ": a refused setting changes nothing";

        ASSERT_TRUE(target->ImportSetting(setting.data(), static_cast<long>(setting.size()), 0)) << c.id;
        for (size_t i = 0; i < c.changed.size(); ++i)
            EXPECT_EQ(Get(*target, c.changed[i].first), expected[i]) << c.id << " parameter " << c.changed[i].first;
        source->ResetDSP();
        target->ResetDSP();
        std::vector<float> tone(22050);
        for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.3f * std::sin(0.02f * static_cast<float>(i));
        EXPECT_EQ(Render(*target, {tone, tone}, 2), Render(*source, {tone, tone}, 2)) << c.id << " sounds the same";
    }
}

TEST_F(ReverbShellTest, HalvoranSendsItsRoomToTheEngine) {
    using P = CRoomShapeReverbShell::Parameter;
    auto shell = Start(host, CRoomShapeReverbShell::kPlugInId, 1, 1);
    ASSERT_NE(shell, nullptr);
    auto& halvoran = dynamic_cast<CRoomShapeReverbShell&>(*shell);
    shell->SetParameter(P::kRoomShape, 7);
    shell->SetParameter(P::kRoomSize, 20);
    shell->SetParameter(P::kHighCut, 12000);  // above the engine's 6000 Hz: held there
    shell->FlushParameterChanges();
    const CRoomShapeReverbDSP& engine = *halvoran.GetEngine();
    EXPECT_EQ(engine.GetTapCount(), 5);
    EXPECT_EQ(engine.GetTapDelay(0, 3), static_cast<int32_t>((1.8f - 1.5f) * 20.0f * kRate / 344.0f));
    shell->SetParameter(P::kReverbTime, 4);
    shell->FlushParameterChanges();
    EXPECT_EQ(shell->GetTailLength(), static_cast<long>(4 * kRate * 5));
    EXPECT_EQ(shell->GetParameterFlags(P::kDiffusion) & kCtrlPlugInMark, kCtrlPlugInMark);
}

}  // namespace

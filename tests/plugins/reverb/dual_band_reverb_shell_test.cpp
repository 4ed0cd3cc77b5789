// Umbrane and its reduced face Aulvo: Mix coupling Dry and Wet, ER Scale,
// the macros and their fade cycle, the restriction record, and the
// setting rules with their message.

#include <cmath>
#include <cstring>

#include "plugins/reverb/dual_band_reverb_shell.h"
#include "dsp/reverb_delay_module.h"
#include "plugin-framework/controller.h"
#include "tests/plugins/reverb/reverb_shell_fixture.h"

namespace {

using P = CDualBandReverbShell::Parameter;

class DualBandShellTest : public ReverbShellTest {
protected:
    std::unique_ptr<CDualBandReverbShell> Aulvo(CTestHost& h) {
        auto shell = Started(std::make_unique<CDualBandReverbShell>(true), h, 2, 2);
        return std::unique_ptr<CDualBandReverbShell>(static_cast<CDualBandReverbShell*>(shell.release()));
    }
};

TEST_F(DualBandShellTest, MixMovesDryAndWetButDryAloneLeavesMix) {
    auto shell = Start(host, CDualBandReverbShell::kPlugInId, 2, 2);
    ASSERT_NE(shell, nullptr);
    EXPECT_STREQ(shell->GetShortName(), "Umbran");
    shell->SetParameter(P::kMix, 35);
    EXPECT_FLOAT_EQ(Get(*shell, P::kWet), 35.0f);
    EXPECT_FLOAT_EQ(Get(*shell, P::kDry), 65.0f);
    shell->SetParameter(P::kDry, 10);
    EXPECT_FLOAT_EQ(Get(*shell, P::kMix), 35.0f);
    EXPECT_EQ(shell->GetController(P::kReverbTimeMacro), nullptr) << "no macros in the full face";
    EXPECT_EQ(shell->GetController(P::kColourMacro), nullptr);
}

TEST_F(DualBandShellTest, ErScaleShrinksOnlyTheReflectionRoom) {
    auto shell = Start(host, CDualBandReverbShell::kPlugInId, 1, 1);
    ASSERT_NE(shell, nullptr);
    auto& umbrane = dynamic_cast<CDualBandReverbShell&>(*shell);
    shell->SetParameter(P::kRoomShape, 7);
    shell->SetParameter(P::kRoomSize, 40);
    shell->FlushParameterChanges();
    const int32_t full = umbrane.GetEngine()->GetTapDelay(0, 3);
    const long combDelay = umbrane.GetEngine()->GetComb(1, 0).GetDelay();
    shell->SetParameter(P::kErScale, 50);
    shell->FlushParameterChanges();
    EXPECT_EQ(umbrane.GetEngine()->GetTapDelay(0, 3), static_cast<int32_t>((1.8f - 1.5f) * 20.0f * kRate / 344.0f));
    EXPECT_LT(umbrane.GetEngine()->GetTapDelay(0, 3), full);
    EXPECT_EQ(umbrane.GetEngine()->GetComb(1, 0).GetDelay(), combDelay) << "the tail does not depend on it";
}

TEST_F(DualBandShellTest, AulvoShowsFourParametersAndFixesFive) {
    auto shell = Aulvo(host);
    ASSERT_NE(shell, nullptr);
    EXPECT_STREQ(shell->GetLongName(), "Aulvo");
    long visible = 0;
    for (long i = 1; i < shell->GetControllerCount(); ++i)
        if ((shell->GetParameterFlags(i) & kCtrlHidden) != kCtrlHidden) ++visible;
    EXPECT_EQ(visible, 4);
    const std::pair<long, float> fixed[] = {{P::kPreDelay, 0}, {P::kBalance, 100}, {P::kDensity, 100}, {P::kDiffusion, 100}};
    for (auto [index, value] : fixed) {
        EXPECT_FLOAT_EQ(Get(*shell, index), value) << index;
        EXPECT_TRUE(shell->GetController(index)->IsFixed()) << index;
    }
    EXPECT_EQ(shell->GetController(P::kCrossover)->GetStep(), 72);
}

TEST_F(DualBandShellTest, MacrosSetTheirParametersFromEndToEnd) {
    auto shell = Aulvo(host);
    ASSERT_NE(shell, nullptr);
    struct Case { float revTime; float time; long initialStep; float spread; };
    // 0 %: 0.5 s, 0 ms, 20 %; 100 %: 20 s, step 63 of 125, 200 %.
    for (const Case& c : {Case{0, 0.5f, 0, 20}, Case{100, 20, 63, 200}}) {
        shell->SetParameter(P::kReverbTimeMacro, c.revTime);
        shell->FlushParameterChanges();
        EXPECT_FLOAT_EQ(Get(*shell, P::kReverbTime), c.time) << c.revTime;
        EXPECT_EQ(shell->GetController(P::kInitialDelay)->GetStep(), c.initialStep) << c.revTime;
        EXPECT_FLOAT_EQ(Get(*shell, P::kSpread), c.spread) << c.revTime;
    }
    // -100 % dark: lowest high cut, +10 dB and 150 % low band; +100 % bright.
    struct Colour { float colour; long highCutStep; float lowLevel; float lowRatio; };
    for (const Colour& c : {Colour{-100, 0, 10, 150}, Colour{100, 100, -10, 50}}) {
        shell->SetParameter(P::kColourMacro, c.colour);
        shell->FlushParameterChanges();
        EXPECT_EQ(shell->GetController(P::kHighCut)->GetStep(), c.highCutStep) << c.colour;
        EXPECT_NEAR(Get(*shell, P::kLowLevel), c.lowLevel, 0.5f) << c.colour;
        EXPECT_NEAR(Get(*shell, P::kLowRatio), c.lowRatio, 1.0f) << c.colour;
    }
}

TEST_F(DualBandShellTest, MacroChangeFadesTheReverbOutAndInWhileDryPlaysOn) {
    auto shell = Aulvo(host);
    ASSERT_NE(shell, nullptr);
    CRoomShapeReverbDSP& engine = *shell->GetEngine();
    std::vector<float> tone(512 * 20);
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5f * std::sin(0.05f * static_cast<float>(i));
    Render(*shell, {tone, tone}, 2);

    shell->SetParameter(P::kReverbTimeMacro, 60);
    std::vector<float> ones(512, 1.0f);
    // The next block fades the reverb out; the dry part (80 %) stays.
    Render(*shell, {ones, ones}, 2);
    EXPECT_EQ(engine.GetFadeState(), CRoomShapeReverbDSP::kFadeIn) << "faded out, cleared, ready to fade in";
    // Cleared: with silence in, only silence (no old tail) comes out.
    std::vector<float> silence(512, 0.0f);
    const auto fadingIn = Render(*shell, {silence, silence}, 2);
    EXPECT_EQ(engine.GetFadeState(), CRoomShapeReverbDSP::kFadeNone);
    for (const auto& out : fadingIn)
        for (float y : out) ASSERT_LT(std::fabs(y), 1e-6f);
    const auto steady = Render(*shell, {ones, ones}, 2);
    EXPECT_NEAR(steady[0][0], 0.8f, 1e-3f) << "the dry signal was never interrupted";
}

// A macro change that a reset applies, outside any block, leaves no fade
// behind: the next block is not faded in from silence.
TEST_F(DualBandShellTest, AResetEndsAPendingMacroChangeWithoutAFade) {
    auto shell = Aulvo(host);
    ASSERT_NE(shell, nullptr);
    CRoomShapeReverbDSP& engine = *shell->GetEngine();
    std::vector<float> ones(512, 1.0f);
    shell->SetParameter(P::kReverbTimeMacro, 60);
    Render(*shell, {ones, ones}, 2);
    ASSERT_EQ(engine.GetFadeState(), CRoomShapeReverbDSP::kFadeIn);
    shell->SetParameter(P::kReverbTimeMacro, 30);
    shell->Reset();
    EXPECT_EQ(engine.GetFadeState(), CRoomShapeReverbDSP::kFadeNone);
    // The change itself was applied: 30 % is step 36 of 120, 0.5 + 36 x 4.5 / 90 s.
    EXPECT_NEAR(Get(*shell, P::kReverbTime), 2.3f, 1e-3f);
}

TEST_F(DualBandShellTest, AulvoRefusesSettingsThatContradictItsFixedValues) {
    CTestHost umbraneHost;
    auto umbrane = Start(umbraneHost, CDualBandReverbShell::kPlugInId, 2, 2);
    ASSERT_NE(umbrane, nullptr);
    umbrane->SetParameter(P::kPreDelay, 20);
    umbrane->SetParameter(P::kWet, 55);
    const auto contradicting = Exported(*umbrane);
    umbrane->SetParameter(P::kPreDelay, 0);
    umbrane->SetParameter(P::kBalance, 100);
    umbrane->SetParameter(P::kDensity, 100);
    umbrane->SetParameter(P::kDiffusion, 100);
    umbrane->SetParameter(P::kCrossover, 10000);
    umbrane->GetController(P::kCrossover)->SetStep(72, kReasonUser, nullptr);
    const auto agreeing = Exported(*umbrane);

    auto aulvo = Aulvo(host);
    ASSERT_NE(aulvo, nullptr);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(aulvo->ImportSetting(contradicting.data(), static_cast<long>(contradicting.size()), 0));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "\n Error in Aulvo - setting is incompatible: value mismatch\n");
    EXPECT_FLOAT_EQ(Get(*aulvo, P::kWet), 20.0f) << "nothing changed";
    EXPECT_TRUE(aulvo->ImportSetting(agreeing.data(), static_cast<long>(agreeing.size()), 0));
    EXPECT_FLOAT_EQ(Get(*aulvo, P::kWet), 55.0f);

    // A short setting (Mix and Predelay only) leaves the fixed values fixed,
    // so what Aulvo exports another Aulvo takes.
    auto shortSetting = agreeing;
    const int32_t count = 3;
    std::memcpy(shortSetting.data() + 8, &count, sizeof count);
    const uint32_t total = 24 + 4 * count;
    std::memcpy(shortSetting.data(), &total, sizeof total);
    shortSetting.resize(total);
    EXPECT_TRUE(aulvo->ImportSetting(shortSetting.data(), static_cast<long>(shortSetting.size()), 0));
    EXPECT_FLOAT_EQ(Get(*aulvo, P::kPreDelay), 0.0f);
    EXPECT_EQ(aulvo->GetController(P::kCrossover)->GetStep(), 72);
    const auto exported = Exported(*aulvo);
    CTestHost secondHost;
    auto second = Aulvo(secondHost);
    EXPECT_TRUE(second->ImportSetting(exported.data(), static_cast<long>(exported.size()), 0));

    // Umbrane takes any setting of its plug-in and says nothing.
    CTestHost otherHost;
    auto other = Start(otherHost, CDualBandReverbShell::kPlugInId, 2, 2);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(other->ImportSetting(contradicting.data(), static_cast<long>(contradicting.size()), 0));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FLOAT_EQ(Get(*other, P::kPreDelay), 20.0f);
}

}  // namespace

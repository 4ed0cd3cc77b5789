// Wobbelon (modulation delay): its nineteen parameters, the linking of the
// left and right LFO rates through link groups, surround phase modes with
// "new random", the De-Warble cost, and its settings; with it the phaser's
// and the tremolo's handing on of the phase mode.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "plugin-framework/controller.h"
#include "plugins/modulation-pitch/link_group.h"
#include "plugins/modulation-pitch/modulation_delay_shell.h"
#include "plugins/modulation-pitch/phaser_shell.h"
#include "plugins/modulation-pitch/tremolo_shell.h"
#include "tests/plugins/modulation-pitch/modulation_shell_fixture.h"

namespace {

using P = CLfoDelayShell::Parameter;

float Value(CPlugInShell& shell, long index) {
    float value = -12345.0f;
    shell.GetParameter(index, &value);
    return value;
}

class ModulationDelayShellTest : public ModulationShellTest {
protected:
    // "new random" (-1), should it reach the DSP (here set silently, so that no
    // dependency turns it into "random", and handed on by the next change),
    // arrives as 0: "circular", not an unknown mode that keeps the offsets.
    template <typename Shell>
    void NewRandomArrivesAsCircular(long phaseMode, long poked, float pokedValue) {
        constexpr long kCircularStep = 0, kLeftRightStep = 1, kNewRandomStep = 5;
        const float angles[6] = {-30, 30, 0, 1000, -110, 110};
        auto offsets = [&](long step, bool thenNewRandom) {
            CTestHost host;
            host.channelPosition = [&](long, long c) { return c < 6 ? angles[c] : CHost::kNoChannelPosition; };
            auto shell = Start<Shell>(host, 2, 6);
            EXPECT_NE(shell, nullptr);
            std::vector<float> seen;
            if (!shell) return seen;
            shell->SetParameterStep(phaseMode, step, kReasonUser);
            shell->FlushParameterChanges();
            if (thenNewRandom) {
                shell->SetParameterStep(phaseMode, kNewRandomStep, kReasonSilent);
                EXPECT_EQ(shell->GetParameterStep(phaseMode), kNewRandomStep);
            }
            shell->SetParameter(poked, pokedValue);
            shell->FlushParameterChanges();
            for (long c = 0; c < 6; ++c) seen.push_back(shell->GetDSP()->GetPhaseOffset(c));
            return seen;
        };
        const std::vector<float> circular = offsets(kCircularStep, false);
        EXPECT_NE(offsets(kLeftRightStep, false), circular) << "the fixture tells the modes apart";
        EXPECT_EQ(offsets(kLeftRightStep, true), circular);
    }
};

TEST_F(ModulationDelayShellTest, DefaultsAndHiddenParameters) {
    auto shell = Start<CLfoDelayShell>(host, 2, 2);
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(shell->GetControllerCount(), 20);
    // 5.5 Hz is no step of the rate scale (2..20 in 60 steps of 0.3): the
    // nearest is 2 + 0.3 x 12.
    const float rate2 = 2.0f + 0.3f * 12;
    // Feedback runs -99..99 in 99 steps of 2: its default 0 lies half way
    // between steps 49 and 50 and lands on the upper, -99 + 2 x 50.
    const float feedback = -99.0f + 2.0f * 50;
    const float defaults[] = {0, 50, 0, 10, 0.5f, rate2, 0, feedback, 0, 0, 0, 180, 0, 1000, 1000, 0.5f, rate2, 0, 0, 0};
    for (long i = 1; i < P::kParameterCount; ++i) EXPECT_NEAR(Value(*shell, i), defaults[i], 1e-3f) << i;
    // "Phase Mode" is for surround only; "Random Seed" never shows.
    EXPECT_EQ(shell->GetController(P::kPhaseMode)->GetStateFlags() & kCtrlHidden, uint32_t(kCtrlHidden));
    EXPECT_EQ(shell->GetController(P::kRandomSeed)->GetStateFlags() & kCtrlHidden, uint32_t(kCtrlHidden));
    // Offset 1 sample, depth 100: tail 5 x 101.
    EXPECT_EQ(shell->GetTailLength(), 505);
}

TEST_F(ModulationDelayShellTest, PerformanceFollowsChannelsAndDeWarble) {
    struct Seen { float cost = 0; unsigned long reason = 0; int calls = 0; } seen;
    auto record = [](void* data, float cost, unsigned long reason) -> long {
        auto* s = static_cast<Seen*>(data);
        s->cost = cost, s->reason = reason, ++s->calls;
        return 0;
    };
    auto mono = Start<CLfoDelayShell>(host, 1, 1);
    ASSERT_NE(mono, nullptr);
    EXPECT_EQ(mono->GetPerformance(), 2.0f);
    mono->SetPerformanceCallback(record, &seen);
    mono->SetParameter(P::kDeWarble, 1.0f);
    EXPECT_EQ(mono->GetPerformance(), 2.0f);
    EXPECT_EQ(seen.calls, 0) << "one channel costs the same either way";

    CTestHost otherHost;
    auto stereo = Start<CLfoDelayShell>(otherHost, 2, 2);
    ASSERT_NE(stereo, nullptr);
    EXPECT_EQ(stereo->GetPerformance(), 3.0f);
    stereo->SetPerformanceCallback(record, &seen);
    stereo->SetParameter(P::kDeWarble, 1.0f);
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.cost, 5.0f);
    EXPECT_EQ(seen.reason, 8u);
    stereo->SetParameter(P::kDeWarble, 0.0f);
    EXPECT_EQ(seen.cost, 3.0f);
}

TEST_F(ModulationDelayShellTest, StereoLinkKeepsTheRightRatesWithTheLeft) {
    auto shell = Start<CLfoDelayShell>(host, 2, 2);
    ASSERT_NE(shell, nullptr);
    ASSERT_TRUE(shell->HasLinkGroups());
    shell->SetParameter(P::kRate1Left, 2.0f);
    shell->SetParameter(P::kRate2Right, 11.0f);
    EXPECT_EQ(Value(*shell, P::kRate1Right), 2.0f);
    EXPECT_EQ(Value(*shell, P::kRate2Left), 11.0f) << "the pair moves together from either side";

    shell->SetParameter(P::kStereo, 1.0f);  // "Free"
    shell->SetParameter(P::kRate1Left, 5.0f);
    EXPECT_EQ(Value(*shell, P::kRate1Right), 2.0f);
    EXPECT_EQ(shell->GetController(P::kRate1Right)->GetStateFlags() & (kCtrlWatched | kCtrlDriven), 0u);

    shell->SetParameter(P::kStereo, 0.0f);  // "Link" again: the right side takes the left's rate
    EXPECT_EQ(Value(*shell, P::kRate1Right), 5.0f);
    shell->SetParameter(P::kRate1Right, 0.5f);
    EXPECT_EQ(Value(*shell, P::kRate1Left), 0.5f);
}

TEST_F(ModulationDelayShellTest, MonoBuildsNoGroupsAndStereoSwitchChangesNothing) {
    auto shell = Start<CLfoDelayShell>(host, 1, 1);
    ASSERT_NE(shell, nullptr);
    EXPECT_FALSE(shell->HasLinkGroups());
    shell->SetParameter(P::kStereo, 1.0f);
    shell->SetParameter(P::kStereo, 0.0f);
    shell->SetParameter(P::kRate1Left, 3.0f);
    EXPECT_EQ(Value(*shell, P::kRate1Right), 0.5f);
}

TEST_F(ModulationDelayShellTest, NewRandomRenewsTheSeedAndShowsRandom) {
    const float angles[6] = {-30, 30, 0, 1000, -110, 110};
    host.channelPosition = [&](long, long c) { return c < 6 ? angles[c] : CHost::kNoChannelPosition; };
    auto shell = Start<CLfoDelayShell>(host, 2, 6);
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(shell->GetController(P::kPhaseMode)->GetStateFlags() & kCtrlHidden, uint32_t(kCtrlQuietHostCode));
    shell->SetParameter(P::kLfoPhase, 180.0f);
    std::srand(3);
    shell->SetParameterStep(P::kPhaseMode, CLfoDelayShell::kNewRandom, kReasonUser);
    EXPECT_EQ(shell->GetParameterStep(P::kPhaseMode), CLfoDelayShell::kRandom);
    shell->FlushParameterChanges();
    const float seed = Value(*shell, P::kRandomSeed);
    EXPECT_NE(seed, 0.0f);
    // The channels' offsets are the seed's generator values (phase 180: x 1).
    uint32_t x = static_cast<uint32_t>(seed);
    for (long c = 0; c < 6; ++c) {
        x = x * 1664525u + 1013904223u;
        EXPECT_NEAR(shell->GetDSP()->GetPhaseOffset(c), static_cast<int32_t>(x) / 2147483648.0, 1e-5) << c;
    }
}

TEST_F(ModulationDelayShellTest, NewRandomReachesTheDSPAsCircularInEveryModulationShell) {
    NewRandomArrivesAsCircular<CLfoDelayShell>(P::kPhaseMode, P::kLfoPhase, 90.0f);
    NewRandomArrivesAsCircular<CPhaserShell>(CPhaserShell::kPhaseMode, CPhaserShell::kPhase, 90.0f);
    NewRandomArrivesAsCircular<CTremoloShell>(CTremoloShell::kPhaseMode, CTremoloShell::kStereoPhase, 90.0f);
}

TEST_F(ModulationDelayShellTest, SettingRoundTripAndTruncatedSettingRefused) {
    auto shell = Start<CLfoDelayShell>(host, 2, 2);
    ASSERT_NE(shell, nullptr);
    const std::vector<std::pair<long, float>> changed = {
        {P::kOutputMix, 70.0f}, {P::kOffset, 40.0f},     {P::kFeedback, -31.0f},  {P::kDeWarble, 1.0f},
        {P::kLfoPhase, -90.0f}, {P::kStereo, 1.0f},      {P::kRate1Right, 2.0f + 0.3f * 6},  {P::kAllPass, 1.0f},
        {P::kLfoMix, 25.0f},    {P::kVolumeModulation, 10.0f}};
    for (auto [index, value] : changed) ASSERT_TRUE(shell->SetParameter(index, value));
    std::vector<unsigned char> setting(shell->ExportSetting(nullptr));
    shell->ExportSetting(setting.data());

    CTestHost otherHost;
    auto other = Start<CLfoDelayShell>(otherHost, 2, 2);
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(other->ImportSetting(setting.data(), static_cast<long>(setting.size()) - 1, 0));
    EXPECT_EQ(Value(*other, P::kOutputMix), 50.0f);
    ASSERT_TRUE(other->ImportSetting(setting.data(), static_cast<long>(setting.size()), 0));
    for (auto [index, value] : changed) EXPECT_NEAR(Value(*other, index), value, 1e-4f) << index;
    EXPECT_EQ(Value(*other, P::kRate1Left), 0.5f) << "free: the left rate keeps its own value";
    Signal tone(8000);
    for (size_t t = 0; t < tone.size(); ++t) tone[t] = static_cast<float>(std::sin(0.07 * t) * 0.5);
    shell->ResetDSP();
    other->ResetDSP();
    EXPECT_EQ(Run(*other, {tone, tone}, 2), Run(*shell, {tone, tone}, 2));
}

TEST_F(ModulationDelayShellTest, ShortSettingKeepsItsLoadedRateWhileTheRestTakeDefaults) {
    auto shell = Start<CLfoDelayShell>(host, 2, 2);
    ASSERT_NE(shell, nullptr);
    shell->SetParameter(P::kRate1Left, 2.0f);
    std::vector<unsigned char> setting(shell->ExportSetting(nullptr));
    shell->ExportSetting(setting.data());
    // Keep slots 1 .. 5 only: "Rate LFO 1 R" and "Stereo" fall back to defaults.
    const int32_t count = 6;
    const uint32_t length = 24 + 4 * count;
    std::memcpy(setting.data(), &length, 4);
    std::memcpy(setting.data() + 8, &count, 4);
    setting.resize(length);

    CTestHost otherHost;
    auto other = Start<CLfoDelayShell>(otherHost, 2, 2);
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(other->ImportSetting(setting.data(), static_cast<long>(setting.size()), 0));
    EXPECT_EQ(Value(*other, P::kRate1Left), 2.0f) << "the right rate's default does not drag the loaded left rate";
    EXPECT_EQ(Value(*other, P::kRate1Right), 2.0f) << "linked: the right rate follows the loaded left one";
}

// The link group on its own, over three 0..100 controllers of a shell.
TEST_F(ModulationDelayShellTest, LinkGroupKeepsCapturedOffsetsOrSameValues) {
    auto shell = Start<CLfoDelayShell>(host, 1, 1);
    ASSERT_NE(shell, nullptr);
    const long a = P::kOutputMix, b = P::kLfoMix, c = P::kVolumeModulation;
    shell->SetParameter(a, 10.0f);
    shell->SetParameter(b, 30.0f);
    {
        CDEPLinkGroup group(shell.get(), 2, false);
        EXPECT_TRUE(group.AddMember(a));
        EXPECT_TRUE(group.AddMember(b));
        EXPECT_FALSE(group.AddMember(c)) << "full";
        EXPECT_EQ(group.GetMemberCount(), 2);
        EXPECT_EQ(group.GetOffset(b, a), 20.0f);
        shell->SetParameter(a, 15.0f);
        EXPECT_EQ(Value(*shell, b), 35.0f);
        shell->SetParameter(b, 20.0f);
        EXPECT_EQ(Value(*shell, a), 0.0f) << "the offsets stay those of the capture";
        // A setting being read moves nobody.
        shell->GetController(a)->SetValue(60.0f, kReasonRestore, nullptr);
        EXPECT_EQ(Value(*shell, b), 20.0f);
        group.RemoveMember(a);
        EXPECT_EQ(group.GetMemberCount(), 1);
        EXPECT_TRUE(group.IsMember(b));
        shell->SetParameter(b, 50.0f);
        EXPECT_EQ(Value(*shell, a), 60.0f);
    }
    // The group has left the controllers: they move alone again.
    shell->SetParameter(b, 40.0f);
    EXPECT_EQ(Value(*shell, a), 60.0f);

    CDEPLinkGroup same(shell.get(), 3, true);
    same.AddMember(a);
    same.AddMember(c);
    EXPECT_EQ(Value(*shell, c), 60.0f) << "a new member takes the first member's value at once";
    shell->SetParameter(c, 25.0f);
    EXPECT_EQ(Value(*shell, a), 25.0f);
}

}  // namespace

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "plugin-framework/controller.h"
#include "plugin-framework/numeric_controllers.h"
#include "tests/plugin-framework/test_shell.h"

namespace {

using Notification = CTestHost::Notification;

// One deferred controller (0..10 in 10 steps) and one immediate one.
void BuildTwoControllers(CTestShell& shell) {
    auto* deferred = new CCTRLLinear("Deferred", nullptr, "", 0.0f, 10.0f, 10, &shell, 0, "%f", 0);
    deferred->SetDeferredUpdate(true);
    shell.AddController(deferred);
    shell.AddController(new CCTRLLinear("Immediate", nullptr, "", 0.0f, 10.0f, 10, &shell, 0, "%f", 0));
}

// Runs one stereo block of `frames` through the shell and returns the left
// output (the test shell's DSP writes 1.0 before the gain stage).
std::vector<float> RunBlock(CTestShell& shell, long frames) {
    std::vector<float> inL(frames, 0.5f), inR(frames, 0.5f), outL(frames), outR(frames);
    float* inputs[2] = {inL.data(), inR.data()};
    float* outputs[2] = {outL.data(), outR.data()};
    TBufferList list{0, static_cast<int32_t>(frames), inputs, outputs};
    shell.Process(list);
    return outL;
}

TEST(PlugInShell, InitReportsMissingHostAndSecondCall) {
    CTestHost host;
    CTestShell shell;
    EXPECT_EQ(shell.Init(), CPlugInShell::kInitNoHost);
    shell.SetHost(&host);
    EXPECT_EQ(shell.Init(), 0);
    EXPECT_EQ(shell.Init(), CPlugInShell::kInitAlreadyDone);
    EXPECT_EQ(shell.GetControllerCount(), 1) << "the empty entry 0";
}

TEST(PlugInShell, FailedInitLeavesTheInstanceUnrun) {
    CTestHost host;
    CTestShell throwing([](CTestShell&) { throw std::runtime_error("no memory for the DSP"); });
    EXPECT_EQ(throwing.Start(host), CPlugInShell::kInitFailed);
    CTestShell refusing;
    refusing.initResult = 7;
    EXPECT_EQ(refusing.Start(host), 7);
    EXPECT_FALSE(refusing.IsInitialised());
    RunBlock(refusing, 16);
    EXPECT_EQ(refusing.processCalls, 0);
}

TEST(PlugInShell, FreshInstanceDeliversAllParametersChangedOnce) {
    CTestHost host;
    CTestShell shell(BuildTwoControllers);
    ASSERT_EQ(shell.Start(host), 0);
    RunBlock(shell, 64);
    RunBlock(shell, 64);
    EXPECT_EQ(shell.allChanges, 1);
    EXPECT_EQ(shell.processCalls, 2);
}

TEST(PlugInShell, DeferredChangeFadesOutThenInWithTheExpectedRamp) {
    CTestHost host;
    CTestShell shell(BuildTwoControllers);
    ASSERT_EQ(shell.Start(host), 0);
    RunBlock(shell, 8);
    shell.parameterChanges.clear();

    shell.SetParameterStep(1, 5, kReasonUser);
    EXPECT_TRUE(shell.parameterChanges.empty()) << "a deferred change waits for the audio thread";

    const long n = 8;
    const std::vector<float> fadeOut = RunBlock(shell, n);
    EXPECT_EQ(shell.parameterChanges, (std::vector<long>{1}));
    EXPECT_EQ(shell.allChanges, 1) << "one change with a known index delivers only that index";
    const std::vector<float> fadeIn = RunBlock(shell, n);
    const std::vector<float> settled = RunBlock(shell, n);
    for (long i = 0; i < n; ++i) {
        // The gain moves by (end - start) / n before each sample.
        EXPECT_NEAR(fadeOut[i], 1.0f - (i + 1) / static_cast<float>(n), 1e-6f) << i;
        EXPECT_NEAR(fadeIn[i], (i + 1) / static_cast<float>(n), 1e-6f) << i;
        EXPECT_EQ(settled[i], 1.0f) << i;
    }
}

TEST(PlugInShell, TwoDeferredChangesDeliverEveryMarkedParameterThenAll) {
    CTestHost host;
    CTestShell shell(BuildTwoControllers);
    ASSERT_EQ(shell.Start(host), 0);
    RunBlock(shell, 8);
    shell.parameterChanges.clear();
    shell.SetParameterStep(1, 5, kReasonUser);
    shell.SetParameterStep(1, 6, kReasonUser);
    RunBlock(shell, 8);
    EXPECT_EQ(shell.parameterChanges, (std::vector<long>{1}));
    EXPECT_EQ(shell.allChanges, 2);
}

TEST(PlugInShell, ImmediateControllerCallsParameterChangedAtOnce) {
    CTestHost host;
    CTestShell shell(BuildTwoControllers);
    ASSERT_EQ(shell.Start(host), 0);
    shell.SetParameterStep(2, 3, kReasonUser);
    EXPECT_EQ(shell.parameterChanges, (std::vector<long>{2}));
    EXPECT_EQ(host.notifications.back(), (Notification{2, CPlugInShell::kNotifyValueChanged}));
}

TEST(PlugInShell, MissingBufferGivesSilenceWithoutCallingThePlugIn) {
    CTestHost host;
    CTestShell shell;
    ASSERT_EQ(shell.Start(host), 0);
    std::vector<float> in(4, 0.5f), out(4, 9.0f);
    float* inputs[2] = {in.data(), nullptr};
    float* outputs[2] = {out.data(), nullptr};
    TBufferList list{0, 4, inputs, outputs};
    shell.Process(list);
    EXPECT_EQ(shell.processCalls, 0);
    EXPECT_EQ(out, std::vector<float>(4, 0.0f));
}

struct ConfigCase {
    TConfigurationTable table;
    long in;
    long out;
    long expectedIdentifier;  // -1: no match
};

TEST(PlugInShell, FindConfigurationTakesTheFirstMatchingEntry) {
    static constexpr TChannelConfiguration kBadInput = {90, 1, {9}, 1, {2}};
    static constexpr TChannelConfiguration kZeroInput = {91, 1, {0}, 1, {2}};
    static constexpr TChannelConfiguration kBadOutput = {92, 1, {2}, 2, {2, 9}};
    static constexpr TChannelConfiguration kNoInput = {93, 0, {}, 1, {2}};
    static const TChannelConfiguration* const kOdd[] = {&kBadInput, &kZeroInput, &kBadOutput, &kNoInput, nullptr};
    const ConfigCase cases[] = {
        {kConfigurationSetA, 2, 2, 10},
        {kConfigurationSetA, 1, 1, 3},
        {kConfigurationSetA, 1, 2, -1},
        {kConfigurationSetB, 1, 2, 7},
        {kConfigurationSetE, 1, 1, 5},   // main input and side chain, both mono
        {kConfigurationSetE, 2, 2, 12},
        {kConfigurationSetH, 1, 4, 14},  // 14 comes before 20
        {kOdd, 2, 2, 92},                // output code 9 counts no channels
        {kOdd, 0, 2, 93},                // input codes 9 and 0 never match
        {kOdd, 1, 2, -1},
    };
    for (const ConfigCase& c : cases) {
        CTestShell shell({}, 0, c.table);
        const long index = shell.FindConfiguration(c.in, c.out);
        if (c.expectedIdentifier < 0) {
            EXPECT_EQ(index, -1) << c.in << ">" << c.out;
        } else {
            ASSERT_GE(index, 0) << c.in << ">" << c.out;
            EXPECT_EQ(c.table[index]->identifier, c.expectedIdentifier);
        }
    }
}

TEST(PlugInShell, SelectConfigurationOnceAndDerivesChannelCounts) {
    CTestShell shell({}, 0, kConfigurationSetE);
    EXPECT_FALSE(shell.SelectConfiguration(2));
    EXPECT_FALSE(shell.SelectConfiguration(-1));
    ASSERT_TRUE(shell.SelectConfiguration(1));  // 2+2>2
    EXPECT_FALSE(shell.SelectConfiguration(0)) << "a configuration is selected once";
    EXPECT_TRUE(shell.HasSideChainInput());
    EXPECT_EQ(shell.GetInputChannels(1), 2);
    EXPECT_EQ(shell.GetTotalInputChannels(), 4);
    EXPECT_EQ(shell.GetRequestedInputChannels(), 2);
    EXPECT_EQ(shell.GetRequestedOutputChannels(), 2);
    EXPECT_EQ(shell.GetInputChannels(5), 0);
    EXPECT_EQ(shell.GetMaxSideChainChannels(), 2);
}

TEST(PlugInShell, ChannelOrderFollowsTheHostPositionsTiesByIndex) {
    CTestHost host;
    CTestShell shell;
    shell.SetHost(&host);
    EXPECT_EQ(shell.GetChannelOrder(5), (std::vector<long>{0, 1, 2, 3, 4, 5}));
    host.channelPosition = [](long, long channel) { return channel == 3 ? -90.0f : (channel == 1 ? -90.0f : 0.0f); };
    EXPECT_EQ(shell.GetChannelOrder(5), (std::vector<long>{1, 3, 0, 2, 4, 5}));
    EXPECT_TRUE(shell.GetChannelOrder(9).empty());
}

TEST(PlugInShell, NotifyHostSkipsHiddenParametersAndRespectsQuiet) {
    CTestHost host;
    CTestShell shell(BuildTwoControllers);
    ASSERT_EQ(shell.Start(host), 0);
    host.notifications.clear();
    host.prepared.clear();

    shell.GetController(2)->AddStateFlags(kCtrlHidden);
    shell.NotifyHost(2, CPlugInShell::kNotifyValueChanged);
    EXPECT_EQ(host.prepared, (std::vector<long>{2}));
    EXPECT_TRUE(host.notifications.empty());

    shell.NotifyHost(-1, CPlugInShell::kNotifyLatencyChanged);
    EXPECT_EQ(host.notifications, (std::vector<Notification>{{-1, 5}}));

    shell.SetStateFlags(shell.GetStateFlags() | CPlugInShell::kStateQuiet);
    shell.NotifyHost(-1, CPlugInShell::kNotifyLatencyChanged);
    EXPECT_EQ(host.notifications.size(), 1u);
}

TEST(PlugInShell, LatencyAndModifiedNotifyOnlyOnChange) {
    CTestHost host;
    CTestShell shell;
    ASSERT_EQ(shell.Start(host), 0);
    host.notifications.clear();
    shell.SetLatency(64);
    shell.SetLatency(64);
    EXPECT_FALSE(shell.SetModified(true));
    EXPECT_TRUE(shell.SetModified(true));
    EXPECT_EQ(host.notifications, (std::vector<Notification>{{-1, 5}, {-1, 8}}));
    EXPECT_EQ(shell.GetLatency(), 64);
}

TEST(PlugInShell, RestrictParametersHidesUnlistedAndFixesListed) {
    CTestHost host;
    CTestShell shell([](CTestShell& s) {
        BuildTwoControllers(s);
        s.AddController(new CCTRLLinear("Third", nullptr, "", 0.0f, 10.0f, 10, &s, 0, "%f", 0));
    });
    ASSERT_EQ(shell.Start(host), 0);
    const int32_t visible[] = {0, 2};  // parameters 1 and 3
    const TParameterRestriction::FixedStep fixed[] = {{2, 7}};
    TParameterRestriction restriction;
    restriction.visibleCount = 2;
    restriction.visible = visible;
    restriction.fixedCount = 1;
    restriction.fixedSteps = fixed;
    shell.RestrictParameters(restriction);

    EXPECT_EQ(shell.GetVisibleParameterMaxStep(2), 0) << "parameter 2 is hidden";
    EXPECT_EQ(shell.GetParameterFlags(2) & kCtrlHidden, kCtrlHidden);
    EXPECT_EQ(shell.GetParameterStep(3), 7);
    EXPECT_TRUE(shell.GetController(3)->IsFixed());
    EXPECT_FALSE(shell.SetParameter(3, 2.0f)) << "the host cannot move a fixed parameter";
    EXPECT_EQ(shell.GetParameterStep(3), 7);
    EXPECT_EQ(shell.GetParameterFlags(99), CPlugInShell::kMissingParameterFlags);
}

TEST(PlugInShell, ResetParametersReturnsToDefaults) {
    CTestHost host;
    CTestShell shell([](CTestShell& s) {
        BuildTwoControllers(s);
        s.IndexControllers();
        s.SetDefaults({0.0, 4.0, 6.0});
    });
    ASSERT_EQ(shell.Start(host), 0);
    shell.SetParameterStep(1, 9, kReasonUser);
    shell.SetParameterStep(2, 9, kReasonUser);
    shell.ResetParameters(2);
    EXPECT_EQ(shell.GetParameterStep(1), 9);
    EXPECT_EQ(shell.GetParameterStep(2), 6);
    shell.SetActive(true);
    const int activations = shell.activations;
    shell.ResetParameters(0);
    EXPECT_EQ(shell.GetParameterStep(1), 4);
    EXPECT_EQ(shell.activations, activations + 1);
    EXPECT_EQ(shell.GetParameterDefaultStep(1), 4);
}

TEST(PlugInShell, NamesFitTheGivenSize) {
    CTestShell shell;
    char text[32];
    shell.GetFittingName(text, sizeof text);
    EXPECT_STREQ(text, "Test Shell");
    shell.GetFittingName(text, 6);
    EXPECT_STREQ(text, "Test");
    shell.GetFittingAltName(text, sizeof text);
    EXPECT_STREQ(text, "Test Shell");
    EXPECT_EQ(shell.GetDescriptorKind(), 10);
}

TEST(PlugInShell, InfoLayoutSumsTheLayoutBits) {
    struct Case {
        unsigned long flags;
        long layout;
    };
    for (const Case& c : {Case{0, 0}, Case{0x600, 3}, Case{0x800, 3}, Case{0x10000, 8}, Case{0x20001, 0}}) {
        CTestShell shell;
        shell.SetPlugInInfo(1, c.flags, "");
        EXPECT_EQ(shell.GetInfoLayout(), c.layout) << std::hex << c.flags;
    }
}

}  // namespace

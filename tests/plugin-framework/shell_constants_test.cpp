#include <gtest/gtest.h>

#include <set>

#include "plugin-framework/shell_constants.h"
#include "tests/plugin-framework/test_shell.h"

namespace {

TEST(ShellConstants, SetHOfferOneToFourChannelsAsRecord14) {
    CTestShell shell({}, 0, kConfigurationSetH);
    const long index = shell.FindConfiguration(1, 4);
    ASSERT_GE(index, 0);
    EXPECT_EQ(kConfigurationSetH[index]->identifier, 14);
    EXPECT_EQ(shell.GetOutputBusLayout(index, 0), 3);
}

TEST(ShellConstants, RecordsKeepTheirBusesAcrossSets) {
    // Every identifier means the same buses in every set it appears in.
    const TConfigurationTable sets[] = {kConfigurationSetA,  kConfigurationSetB, kConfigurationSetC, kConfigurationSetD,
                                        kConfigurationSetE,  kConfigurationSetF, kConfigurationSetG, kConfigurationSetG2,
                                        kConfigurationSetG3, kConfigurationSetH, kConfigurationSetH1, kConfigurationSetH2,
                                        kConfigurationSetH3};
    const long sizes[] = {2, 3, 1, 2, 2, 3, 8, 7, 8, 21, 15, 18, 21};
    for (size_t s = 0; s < std::size(sets); ++s) {
        long count = 0;
        std::set<int32_t> seen;
        for (; sets[s][count]; ++count) {
            const TChannelConfiguration* record = sets[s][count];
            EXPECT_TRUE(seen.insert(record->identifier).second) << "set " << s;
            EXPECT_EQ(record->outputBusCount, 1);
            EXPECT_LE(record->inputBusCount, 2);
        }
        EXPECT_EQ(count, sizes[s]) << "set " << s;
    }
}

TEST(ShellConstants, PerformanceRulesFollowTheOutputCount) {
    struct Case {
        long id;
        long outputs;
        float expected;
    };
    const Case cases[] = {
        {146, 1, 1.0f}, {146, 2, 3.0f},   // flanger: 2 x (outputs - 1) + 1
        {192, 1, 2.0f}, {192, 2, 4.0f},   // basic reverb
        {195, 2, 14.0f},                  // noise reduction: 6 x outputs + 2
        {183, 2, 0.5f},                   // gain utility
        {193, 2, 5.0f},                   // maximizer keeps the base answer
    };
    for (const Case& c : cases) {
        const TShellConstants* constants = FindShellConstants(c.id);
        ASSERT_NE(constants, nullptr) << c.id;
        EXPECT_FLOAT_EQ(constants->performance.Evaluate(c.outputs, 5.0f), c.expected) << c.id;
    }
    EXPECT_EQ(FindShellConstants(241)->controllerCount, 1) << "phase correlation: the empty entry alone";
    EXPECT_EQ(FindShellConstants(195)->delaySamples, 1024);
    EXPECT_EQ(FindShellConstants(166)->delaySamples, TShellConstants::kDelayFromDSP);
    EXPECT_EQ(FindShellConstants(1), nullptr);
    long count = 0;
    GetShellConstantsTable(&count);
    EXPECT_EQ(count, 58);
}

}  // namespace

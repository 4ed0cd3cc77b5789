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
        {259, 1, 2.0f}, {259, 2, 3.0f},   // sample delay
        {139, 2, 1.0f}, {174, 1, 1.0f},   // single-band EQs
        {141, 2, 5.0f}, {236, 2, 5.0f},   // shells that compute their own figure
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
    // The channel EQs keep 58 controllers; of the EQ and filter shells only
    // the sample delay offers mono to stereo.
    EXPECT_EQ(FindShellConstants(236)->controllerCount, 58);
    EXPECT_EQ(FindShellConstants(243)->delaySamples, TShellConstants::kDelayFromDSP);
    EXPECT_EQ(FindShellConstants(259)->configurations, kConfigurationSetB);
    for (long id : {139, 140, 141, 142, 143, 167, 171, 172, 174, 236, 243})
        EXPECT_EQ(FindShellConstants(id)->configurations, kConfigurationSetA) << id;
    // The spectrum-matching EQ: eight layouts of equal input and output.
    EXPECT_EQ(FindShellConstants(246)->configurations, kConfigurationSetG);
    long count = 0;
    GetShellConstantsTable(&count);
    EXPECT_EQ(count, 71);
}

}  // namespace

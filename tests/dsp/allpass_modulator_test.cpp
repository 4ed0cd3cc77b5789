#include "dsp/allpass_modulator.h"

#include <gtest/gtest.h>

#include "plugin-framework/proc_data.h"

namespace {

TEST(AllpassModulator, ConstructionKeepsAtMostTwoChannelsAndAllocatesNothing) {
    CProcData context(256);
    struct Case { long requested, kept; };
    for (Case c : {Case{1, 1}, {2, 2}, {3, 2}, {8, 2}}) {
        const long before = CAllpassModulator::InstancesCreated();
        CAllpassModulator modulator(&context, c.requested);
        EXPECT_EQ(CAllpassModulator::InstancesCreated(), before + 1);
        EXPECT_EQ(modulator.Channels(), c.kept) << c.requested;
        EXPECT_EQ(modulator.Mode(), 0);
        EXPECT_FALSE(modulator.Ready());
        EXPECT_FALSE(modulator.HasParts());
        for (int ch = 0; ch < 2; ++ch) {
            EXPECT_EQ(modulator.Input(ch), CDSPModule::ZeroBuffer());
            EXPECT_EQ(modulator.Output(ch), CDSPModule::ScratchBuffer());
        }
        for (int k = 0; k < 4; ++k) EXPECT_EQ(modulator.AllpassOutput(k), nullptr);
    }
}

}  // namespace

// CFilterModule::ProcessPair against the two filters processed one after the
// other: the same output bit for bit, in every pair of output modes and
// however the two share their buffers, with the state carried across blocks.

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "dsp/filter_module.h"
#include "plugin-framework/proc_data.h"

namespace {

enum class Sharing { kSeparate, kSecondFiltersFirstsOutput, kBothInPlaceOnOneBuffer };

struct Rig {
    CProcData context{512};
    CFilterModule first{&context}, second{&context};
    std::vector<float> a, b, c, d;

    Rig(long firstMode, long secondMode) {
        context.SetSampleRate(48000.0f);
        first.SetType(CFilterModule::kPrototypeHighPass);
        first.SetFrequency(900.0f);
        first.SetLevel(-0.7f);
        second.SetType(CFilterModule::kBandPass);
        second.SetFrequency(2500.0f);
        second.SetQ(0.9f);
        first.SetOutputMode(firstMode);
        second.SetOutputMode(secondMode);
    }

    void Wire(Sharing sharing) {
        switch (sharing) {
            case Sharing::kSeparate:
                first.SetInput(0, a.data()); first.SetOutput(0, b.data());
                second.SetInput(0, c.data()); second.SetOutput(0, d.data());
                break;
            case Sharing::kSecondFiltersFirstsOutput:
                first.SetInput(0, a.data()); first.SetOutput(0, b.data());
                second.SetInput(0, b.data()); second.SetOutput(0, b.data());
                break;
            case Sharing::kBothInPlaceOnOneBuffer:
                first.SetInput(0, a.data()); first.SetOutput(0, a.data());
                second.SetInput(0, a.data()); second.SetOutput(0, a.data());
                break;
        }
    }
};

bool SameBits(const std::vector<float>& x, const std::vector<float>& y) {
    return x.size() == y.size() && std::memcmp(x.data(), y.data(), x.size() * sizeof(float)) == 0;
}

TEST(FilterModulePair, MatchesTheTwoFiltersInTurnForEveryModeAndSharing) {
    const long modes[] = {CFilterModule::kAdd, CFilterModule::kOverwrite};
    const long blocks[] = {1, 17, 512, 3, 255};
    std::mt19937 random(3);
    std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
    for (long firstMode : modes)
        for (long secondMode : modes)
            for (Sharing sharing : {Sharing::kSeparate, Sharing::kSecondFiltersFirstsOutput,
                                    Sharing::kBothInPlaceOnOneBuffer}) {
                SCOPED_TRACE(testing::Message() << firstMode << " " << secondMode << " "
                                                << static_cast<int>(sharing));
                Rig paired(firstMode, secondMode), inTurn(firstMode, secondMode);
                for (long n : blocks) {
                    for (Rig* rig : {&paired, &inTurn}) {
                        rig->context.BeginBlock(n, 0);
                        for (auto* buffer : {&rig->a, &rig->b, &rig->c, &rig->d}) buffer->resize(n);
                    }
                    for (long i = 0; i < n; ++i)
                        for (auto* buffer : {&paired.a, &paired.b, &paired.c, &paired.d}) (*buffer)[i] = uniform(random);
                    inTurn.a = paired.a, inTurn.b = paired.b, inTurn.c = paired.c, inTurn.d = paired.d;
                    paired.Wire(sharing);
                    inTurn.Wire(sharing);
                    CFilterModule::ProcessPair(paired.first, paired.second);
                    inTurn.first.Process();
                    inTurn.second.Process();
                    EXPECT_TRUE(SameBits(paired.a, inTurn.a));
                    EXPECT_TRUE(SameBits(paired.b, inTurn.b));
                    EXPECT_TRUE(SameBits(paired.d, inTurn.d));
                }
            }
}

}  // namespace

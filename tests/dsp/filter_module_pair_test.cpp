// CFilterModule::ProcessPair against the two filters processed one after the
// other: the same output bit for bit, in every pair of output modes and
// however the two share their buffers, with the state carried across blocks.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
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

// Four filters chained back and forth over two buffers, each reading what
// the one before wrote, in several mixes of output modes.
TEST(FilterModulePair, FourInOneLoopMatchTheFourInTurn) {
    const long modeSets[][4] = {{CFilterModule::kOverwrite, CFilterModule::kOverwrite, CFilterModule::kOverwrite,
                                 CFilterModule::kOverwrite},
                                {CFilterModule::kAdd, CFilterModule::kOverwrite, CFilterModule::kAdd,
                                 CFilterModule::kOverwrite},
                                {CFilterModule::kOverwrite, CFilterModule::kAdd, CFilterModule::kAdd,
                                 CFilterModule::kAdd}};
    const long types[4] = {CFilterModule::kPrototypeLowPass, CFilterModule::kBandPass,
                           CFilterModule::kPrototypeHighPass, CFilterModule::kPeak};
    std::mt19937 random(5);
    std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
    for (const auto& modes : modeSets) {
        CProcData context(256);
        context.SetSampleRate(44100.0f);
        std::vector<std::unique_ptr<CFilterModule>> together, inTurn;
        for (int k = 0; k < 4; ++k)
            for (auto* set : {&together, &inTurn}) {
                set->push_back(std::make_unique<CFilterModule>(&context));
                set->back()->SetType(types[k]);
                set->back()->SetFrequency(300.0f + 1500.0f * k);
                set->back()->SetOutputMode(modes[k]);
            }
        for (long n : {256L, 1L, 99L}) {
            context.BeginBlock(n, 0);
            std::vector<float> a(n), b(n);
            for (long i = 0; i < n; ++i) {
                a[i] = uniform(random);
                b[i] = uniform(random);
            }
            std::vector<float> a2 = a, b2 = b;
            auto wire = [](auto& set, float* x, float* y) {
                set[0]->SetInput(0, x);
                set[0]->SetOutput(0, y);
                set[1]->SetInput(0, y);
                set[1]->SetOutput(0, y);
                set[2]->SetInput(0, y);
                set[2]->SetOutput(0, x);
                set[3]->SetInput(0, x);
                set[3]->SetOutput(0, x);
            };
            wire(together, a.data(), b.data());
            wire(inTurn, a2.data(), b2.data());
            CFilterModule::ProcessPairs(*together[0], *together[1], *together[2], *together[3]);
            for (auto& f : inTurn) f->Process();
            EXPECT_TRUE(SameBits(a, a2));
            EXPECT_TRUE(SameBits(b, b2));
        }
    }
}

}  // namespace

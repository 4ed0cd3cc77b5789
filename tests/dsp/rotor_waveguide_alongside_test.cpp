// A waveguide carrying a state-variable filter's steps in its loop against
// the two run one after the other in their plain forms: the same output bit
// for bit in every filter mode, across block lengths that split the
// waveguide's chunks anywhere, whichever of the waveguide's buffers the
// filter shares, and when either of the two has nothing to do.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "dsp/filter_module.h"
#include "dsp/multi_mode_filter.h"
#include "dsp/rotor.h"
#include "plugin-framework/proc_data.h"

namespace {

constexpr long kMaxBlock = 1024;

enum class Sharing { kNone, kReadsWaveguideInput, kReadsWaveguideOutput, kWritesWaveguideOutput,
                     kWritesWaveguideInput, kWritesModulation };

struct Wiring {
    long mode;
    Sharing sharing;
    long guideLength;   // below 4 the waveguide has nothing to do
    bool filterEnabled;
};

// One waveguide and one filter with their own context and buffers.
struct Rig {
    Rig(const Wiring& setup, bool fused) : context(kMaxBlock), setup(setup), fused(fused), guide(&context),
                                          filter(&context) {
        context.SetSampleRate(44100.0f);
        for (auto* b : {&input, &mod0, &mod1, &out0, &out1, &filterIn, &filterOut}) b->assign(kMaxBlock, 0.0f);
        guide.SetLength(setup.guideLength);
        guide.SetPosition(0.3f);
        guide.SetPickup(0, 0.2f);
        guide.SetPickup(1, 0.9f);
        guide.SetFilterType(-1, CFilterModule::kPrototypeLowPass);
        guide.SetFilterOutputMode(-1, CFilterModule::kOverwrite);
        guide.SetFilterFrequency(-1, 3000.0f);
        guide.SetDepth(6.0f);
        guide.SetAmplitudeDepth(0.4f);
        guide.SetAngle(30.0f);
        guide.Update();
        guide.SetInput(0, input.data());
        guide.SetControlInput(0, mod0.data());
        guide.SetControlInput(1, mod1.data());
        guide.SetOutput(0, out0.data());
        guide.SetOutput(1, out1.data());
        filter.SetParameters(4500.0f, 1.5f, 0.777f, setup.mode);
        filter.SetEnabled(setup.filterEnabled);
        const Sharing s = setup.sharing;
        filter.SetInput(0, s == Sharing::kReadsWaveguideInput    ? input.data()
                           : s == Sharing::kReadsWaveguideOutput ? out1.data()
                                                                 : filterIn.data());
        filter.SetOutput(0, s == Sharing::kWritesWaveguideOutput  ? out0.data()
                            : s == Sharing::kWritesWaveguideInput ? input.data()
                            : s == Sharing::kWritesModulation     ? mod0.data()
                                                                  : filterOut.data());
    }

    void Run(long at, long frames) {
        for (long j = 0; j < frames; ++j) {
            const double t = static_cast<double>(at + j);
            input[j] = static_cast<float>(0.7 * std::sin(0.031 * t) + 0.2 * std::sin(1.7 * t));
            filterIn[j] = static_cast<float>(0.5 * std::sin(0.41 * t));
            mod0[j] = static_cast<float>(std::cos(0.0007 * t));
            mod1[j] = static_cast<float>(std::sin(0.0007 * t));
            out0[j] = out1[j] = 0.01f;
            filterOut[j] = -0.02f;  // read back by the added band-pass mode
        }
        context.BeginBlock(frames, at);
        if (fused) {
            guide.ProcessAlongside(filter);
        } else {
            guide.ProcessPerSample();
            filter.Process();
        }
    }

    CProcData context;
    Wiring setup;
    bool fused;
    CRotorWaveguide guide;
    CStateVariableFilter filter;
    std::vector<float> input, mod0, mod1, out0, out1, filterIn, filterOut;
};

bool SameBits(const std::vector<float>& a, const std::vector<float>& b, long n) {
    return std::memcmp(a.data(), b.data(), static_cast<size_t>(n) * sizeof(float)) == 0;
}

void ExpectSameOutput(const Wiring& setup) {
    Rig fused(setup, true), plain(setup, false);
    long at = 0;
    for (long frames : {1L, 7L, 63L, 64L, 65L, 129L, 2L, 333L, 1024L, 77L}) {
        fused.Run(at, frames);
        plain.Run(at, frames);
        SCOPED_TRACE(testing::Message() << "block of " << frames << " at " << at);
        ASSERT_TRUE(SameBits(fused.out0, plain.out0, frames));
        ASSERT_TRUE(SameBits(fused.out1, plain.out1, frames));
        ASSERT_TRUE(SameBits(fused.filterOut, plain.filterOut, frames));
        ASSERT_TRUE(SameBits(fused.input, plain.input, frames));
        ASSERT_TRUE(SameBits(fused.mod0, plain.mod0, frames));
        at += frames;
    }
}

TEST(RotorWaveguideAlongside, MatchesTheWaveguideThenTheFilterInEveryModeAndSharing) {
    for (long mode = CStateVariableFilter::kHighPass; mode <= CStateVariableFilter::kNormalisedHighPass; ++mode) {
        for (Sharing sharing : {Sharing::kNone, Sharing::kReadsWaveguideInput, Sharing::kReadsWaveguideOutput,
                                Sharing::kWritesWaveguideOutput, Sharing::kWritesWaveguideInput,
                                Sharing::kWritesModulation}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " sharing " << static_cast<int>(sharing));
            ExpectSameOutput({mode, sharing, 101, true});
        }
    }
}

TEST(RotorWaveguideAlongside, EitherStillRunsWhenTheOtherHasNothingToDo) {
    const Wiring wirings[] = {
        {CStateVariableFilter::kNormalisedBandPass, Sharing::kNone, 3, true},    // waveguide too short
        {CStateVariableFilter::kNormalisedBandPass, Sharing::kNone, 101, false},  // filter disabled
        {CStateVariableFilter::kBandPassAdded, Sharing::kWritesWaveguideOutput, 0, true},
    };
    for (const Wiring& setup : wirings) {
        SCOPED_TRACE(testing::Message() << "length " << setup.guideLength << " enabled " << setup.filterEnabled);
        ExpectSameOutput(setup);
    }
}

}  // namespace

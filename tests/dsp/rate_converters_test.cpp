#include "dsp/rate_converters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "plugin-framework/proc_data.h"

namespace {

// Each converter delays by its 64-sample partition plus the centre of its
// 64-tap linear-phase filter (tap 31), at the high rate.
constexpr long kConverterDelay = 64 + 31;

struct Chain {
    CProcData fast{4096}, slow{4096};
    CResampler down{&fast, &slow, nullptr, 7, 1};
    CUpSampler up{&slow, &fast, nullptr, 7, 1};
    std::vector<float> in, reduced, out;

    Chain(float fastRate, float slowRate) : in(4096), reduced(4096), out(4096) {
        fast.SetSampleRate(fastRate);
        slow.SetSampleRate(slowRate);
        down.Update();
        up.Update();
        down.Reset();
        up.Reset();
        down.SetInput(0, in.data());
        down.SetOutput(0, reduced.data());
        up.SetInput(0, reduced.data());
        up.SetOutput(0, out.data());
    }

    // Runs `signal` down and up again in blocks of `block`, checking that the
    // up-sampler takes exactly the frames the down-sampler gave.
    std::vector<float> Run(const std::vector<float>& signal, long block) {
        std::vector<float> all;
        for (size_t pos = 0; pos < signal.size(); pos += block) {
            const long frames = long(std::min<size_t>(block, signal.size() - pos));
            std::copy_n(signal.begin() + pos, frames, in.begin());
            fast.BeginBlock(frames, long(pos));
            const long produced = down.Convert();
            EXPECT_EQ(up.Convert(), produced) << "at " << pos;
            all.insert(all.end(), out.begin(), out.begin() + frames);
        }
        return all;
    }
};

class RateConverterBlocks : public ::testing::TestWithParam<long> {};

// A tone well inside the pass band comes back whole, delayed by both
// converters, at any block length (odd ones too: no frame is lost or kept
// twice across block boundaries).
TEST_P(RateConverterBlocks, DownAndUpKeepALowToneAtAnyBlockLength) {
    for (long ratio : {2L, 4L}) {
        Chain chain(48000.0f * ratio / 2, 24000.0f);
        std::vector<float> tone(12000);
        const double w = 2 * M_PI * 1000.0 / (24000.0 * ratio);
        for (size_t t = 0; t < tone.size(); ++t) tone[t] = float(std::sin(w * t));
        const auto all = chain.Run(tone, GetParam());
        const long delay = 2 * kConverterDelay;
        double worst = 0;
        for (size_t t = 2000; t < all.size(); ++t) worst = std::max(worst, std::fabs(all[t] - std::sin(w * (double(t) - delay))));
        EXPECT_LT(worst, 0.01) << "ratio " << ratio << " block " << GetParam();
    }
}

INSTANTIATE_TEST_SUITE_P(Blocks, RateConverterBlocks, ::testing::Values(1L, 7L, 64L, 101L, 200L, 4096L));

TEST(RateConverters, FrameCountsFollowTheCarriedPhase) {
    Chain chain(48000.0f, 24000.0f);
    struct Step { long frames, produced; } steps[] = {{200, 100}, {7, 4}, {7, 3}, {7, 4}, {1, 0}, {2, 1}};
    long pos = 0;
    for (const auto& s : steps) {
        chain.fast.BeginBlock(s.frames, pos);
        EXPECT_EQ(chain.down.Convert(), s.produced) << pos;
        EXPECT_EQ(chain.up.Convert(), s.produced) << pos;
        pos += s.frames;
    }
    EXPECT_EQ(chain.down.Ratio(), 2);
    EXPECT_EQ(chain.down.DelaySamples(), kConverterDelay);
}

TEST(RateConverters, DirectCurrentSettlesAtUnitGain) {
    for (long ratio : {2L, 3L, 4L}) {
        Chain chain(24000.0f * ratio, 24000.0f);
        const auto all = chain.Run(std::vector<float>(4000, 1.0f), 256);
        for (size_t t = 1000; t < all.size(); ++t) ASSERT_NEAR(all[t], 1.0, 2e-3) << "ratio " << ratio << " at " << t;
    }
}

TEST(RateConverters, NothingIsWrittenWithoutAnOutput) {
    CProcData fast(64), slow(64);
    fast.SetSampleRate(48000.0f);
    slow.SetSampleRate(24000.0f);
    CResampler down(&fast, &slow, nullptr, 7, 1);
    CUpSampler up(&slow, &fast, nullptr, 7, 1);
    down.Update();
    up.Update();
    fast.BeginBlock(64, 0);
    EXPECT_EQ(down.Convert(), 0);
    EXPECT_EQ(up.Convert(), 0);
}

}  // namespace

#include "plugins/reverb/convolution/convolver_pair.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "plugin-framework/proc_data.h"

namespace {

std::vector<float> Noise(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
    std::vector<float> x(n);
    for (auto& v : x) v = dist(rng);
    return x;
}

TEST(ConvolverPair, SplitsTheResponseAtTheHeadLength) {
    CProcData context(4096);
    struct Case { long length, shortPartitions, longPartitions; } cases[] = {
        {3968, 31, 0}, {4000, 31, 1}, {100, 1, 0}, {3968 + 4096 + 1, 31, 2}};
    for (const auto& c : cases) {
        CConvolverPair pair(&context, 1);
        pair.SetIRLength(c.length);
        const auto h = Noise(c.length, 1);
        pair.AddIR(h.data(), c.length, 0);
        EXPECT_EQ(pair.Short().GetPartitions(), c.shortPartitions) << c.length;
        EXPECT_EQ(pair.Long().GetPartitions(), c.longPartitions) << c.length;
        EXPECT_TRUE(pair.Short().IsSlotActive(0));
    }
}

// Each slot's output gains the direct convolution of the input with its own
// response, 128 samples late, whatever the host block; what the output held
// before stays.
TEST(ConvolverPair, AddsTheConvolution128SamplesLateAtAnyHostBlock) {
    const long length = 5000;  // 3968 head + 1032 tail, neither a whole number of blocks
    const std::vector<std::vector<float>> h = {Noise(length, 2), Noise(length, 3)};
    const auto x = Noise(14000, 4);
    std::vector<std::vector<double>> direct(2, std::vector<double>(x.size(), 0.0));
    for (int s = 0; s < 2; ++s)
        for (size_t n = 128; n < x.size(); ++n) {
            double sum = 0.0;
            for (long j = 0; j < length && j <= long(n) - 128; ++j) sum += double(h[s][j]) * x[n - 128 - j];
            direct[s][n] = sum;
        }
    for (long block : {1L, 100L, 128L, 1000L, 4096L}) {
        CProcData context(4096);
        CConvolverPair pair(&context, 2);
        pair.SetIRLength(length);
        for (int s = 0; s < 2; ++s) pair.AddIR(h[s].data(), length, s);
        pair.Reset(0);
        std::vector<std::vector<float>> out(2, std::vector<float>(x.size(), 0.5f));
        for (size_t pos = 0; pos < x.size(); pos += block) {
            const long frames = long(std::min<size_t>(block, x.size() - pos));
            context.BeginBlock(frames, long(pos));
            pair.SetInputBuffer(const_cast<float*>(x.data()) + pos);
            for (int s = 0; s < 2; ++s) pair.SetSlotOutput(out[s].data() + pos, s);
            pair.Process();
        }
        for (int s = 0; s < 2; ++s)
            for (size_t n = 0; n < x.size(); ++n)
                ASSERT_NEAR(out[s][n], 0.5 + direct[s][n], 2e-3) << "sample " << n << " slot " << s << " block " << block;
    }
}

}  // namespace

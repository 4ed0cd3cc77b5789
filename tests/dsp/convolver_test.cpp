// The partitioned FFT convolver.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <vector>

#include "dsp/convolver.h"
#include "dsp/denormal_guard.h"
#include "dsp/fft_setup.h"
#include "plugin-framework/proc_data.h"

namespace {

std::vector<float> Noise(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
    std::vector<float> x(n);
    for (auto& v : x) v = dist(rng);
    return x;
}

// Streams `input` through the convolver in host blocks of `block` frames.
std::vector<float> Stream(CConvolver& convolver, CProcData& context, const std::vector<float>& input,
                          long block, long slot = 0) {
    std::vector<float> out(input.size(), 0.0f);
    for (std::size_t pos = 0; pos < input.size(); pos += block) {
        const long frames = long(std::min<std::size_t>(block, input.size() - pos));
        context.BeginBlock(frames, long(pos));
        convolver.SetInput(0, const_cast<float*>(input.data()) + pos);
        convolver.SetOutput(slot, out.data() + pos);
        convolver.Process();
    }
    return out;
}

// Uniformly partitioned convolution written out with the plain packed
// transforms (doubled, DC and Nyquist sharing element 0): zero-padded
// blocks of B, conjugated partition spectra, each block's products summed
// oldest partition first, the inverse scaled by 1/(4N) and overlap-added.
// The convolver must give exactly these floats, whatever layout it works in.
// Its transforms are set up as the convolver sets up its own, in the same
// order: the block transforms as `measured` asks, then the filters' with
// an estimated plan (which takes what a timed one learnt of the same size
// in this process), so that both run the same plans.
std::vector<float> PackedReference(const std::vector<float>& h, const std::vector<float>& x, long e, bool measured) {
    const long N = 1L << e, B = N / 2;
    const long parts = (long(h.size()) + B - 1) / B;
    CFFTSetup fft, load;
    EXPECT_TRUE(fft.Create(e, false, measured));
    EXPECT_TRUE(load.Create(e, false));
    std::vector<std::vector<float>> filters(std::size_t(parts), std::vector<float>(std::size_t(N), 0.0f));
    std::vector<float> padded(static_cast<std::size_t>(N));
    for (long j = 0; j < parts; ++j) {
        std::fill(padded.begin(), padded.end(), 0.0f);
        std::copy(h.begin() + j * B, h.begin() + std::min<long>(long(h.size()), (j + 1) * B), padded.begin());
        DSPSplitComplex f{filters[j].data(), filters[j].data() + B};
        InterleavedToSplit(padded.data(), &f, N);
        load.Forward(&f, 0);
        for (long i = 1; i < B; ++i) f.imagp[i] = -f.imagp[i];
    }
    const long blocks = (long(x.size()) + B - 1) / B;
    std::vector<std::vector<float>> lines(std::size_t(blocks), std::vector<float>(std::size_t(N), 0.0f));
    std::vector<float> previous(std::size_t(N), 0.0f), newest(static_cast<std::size_t>(N)), acc(static_cast<std::size_t>(N));
    std::vector<float> silence(std::size_t(N), 0.0f);
    std::vector<float> y(x.size(), 0.0f);
    const float scale = 1.0f / float(4 * N);
    for (long m = 0; m < blocks; ++m) {
        std::fill(padded.begin(), padded.end(), 0.0f);
        std::copy(x.begin() + m * B, x.begin() + std::min<long>(long(x.size()), (m + 1) * B), padded.begin());
        DSPSplitComplex line{lines[m].data(), lines[m].data() + B};
        fft.ForwardSamples(padded.data(), &line, 0);
        std::fill(acc.begin(), acc.end(), 0.0f);
        DSPSplitComplex sum{acc.data(), acc.data() + B};
        // Blocks before the first are silence, and are multiplied in too.
        for (long j = parts - 1; j >= 0; --j) {
            std::vector<float>& older = m - j >= 0 ? lines[std::size_t(m - j)] : silence;
            DSPSplitComplex f{filters[j].data(), filters[j].data() + B};
            DSPSplitComplex in{older.data(), older.data() + B};
            SpectrumConjMulAdd(&f, &in, &sum, &sum, B);
        }
        fft.Inverse(&sum, 0);
        SplitToInterleaved(&sum, newest.data(), N);
        newest[N - 1] = 0.0f;
        for (long i = 0; i < B && (m + 1) * B + i < long(x.size()); ++i)
            y[std::size_t((m + 1) * B + i)] = (newest[i] + previous[B + i]) * scale;
        previous.swap(newest);
    }
    return y;
}

bool SameFloat(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0 || (a != a && b != b); }

// Filter and input spectra kept as the transform leaves them, and the
// inverse written straight into the overlap buffers, give the packed
// arithmetic's very floats: at a small size and the EQs' own (1024), host
// blocks from 1 frame to several partitions, through noise, silence,
// input near the float limits, and subnormal input with and without
// flushing; with estimated and with timed block transforms.
TEST(Convolver, WorksOnTheTransformsOwnBinsWithThePackedArithmeticsFloats) {
    struct Input { const char* name; float gain; bool flush; };
    const Input inputs[] = {{"noise", 1.0f, false}, {"silence", 0.0f, false}, {"huge", 1e30f, false},
                            {"tiny", 1e-30f, false}, {"subnormal", 1e-41f, false}, {"subnormal flushed", 1e-41f, true}};
    struct Size { long e, irLength; } sizes[] = {{6, 100}, {10, 4096}};
    for (const auto& size : sizes) {
        const long B = 1L << (size.e - 1);
        const auto h = Noise(std::size_t(size.irLength), 11);
        for (const auto& input : inputs) {
            auto x = Noise(std::size_t(9 * B + B / 3), 12);
            for (auto& v : x) v *= input.gain;
            std::optional<CDenormalGuard> flush;
            if (input.flush) flush.emplace();
            for (bool measured : {false, true}) {
            const auto expected = PackedReference(h, x, size.e, measured);
            for (long block : {1L, 7L, B - 1, B, 3 * B + 5}) {
                CProcData context(8192);
                CConvolver convolver(&context);
                ASSERT_EQ(convolver.Setup(size.e, size.irLength, 1, measured), 0);
                for (long fed = 0; fed < size.irLength; fed += B)
                    convolver.AddPartition(h.data() + fed, 0, std::min(B, size.irLength - fed));
                convolver.Reset(0);
                const auto y = Stream(convolver, context, x, block);
                for (std::size_t n = 0; n < y.size(); ++n)
                    ASSERT_TRUE(SameFloat(y[n], expected[n]))
                        << input.name << (measured ? ", timed" : "") << ", size 2^" << size.e << ", block " << block
                        << ", sample " << n << ": " << y[n] << " against " << expected[n];
            }
            }
        }
    }
}

// Timed plans may compute in another order than estimated ones, so their
// output is held to the plain convolution instead: the linear-phase EQ's
// size (1024-point blocks, 4096 taps) through noise, every sample within
// the rounding of a transform-based dot product, about the float epsilon
// times log2 of the transform size times the norms of the taps and of the
// input under them (Cauchy-Schwarz), with a factor of 8 for the forward,
// product and inverse stages.
TEST(Convolver, TimedPlansStayWithinRoundingOfThePlainConvolution) {
    const long e = 10, B = 512, L = 4096;
    const auto h = Noise(std::size_t(L), 21);
    const auto x = Noise(std::size_t(6 * L), 22);
    CProcData context(8192);
    CConvolver convolver(&context);
    ASSERT_EQ(convolver.Setup(e, L, 1, true), 0);
    for (long fed = 0; fed < L; fed += B) convolver.AddPartition(h.data() + fed, 0, B);
    convolver.Reset(0);
    const auto y = Stream(convolver, context, x, 600);
    double tapEnergy = 0.0;
    for (float v : h) tapEnergy += double(v) * v;
    const double epsilon = std::numeric_limits<float>::epsilon();
    for (std::size_t n = 0; n < y.size(); ++n) {
        double expected = 0.0, inputEnergy = 0.0;
        for (std::size_t j = 0; j < h.size() && n >= B + j; ++j) {
            expected += double(h[j]) * x[n - B - j];
            inputEnergy += double(x[n - B - j]) * x[n - B - j];
        }
        const double tolerance = 8.0 * epsilon * (e + 1) * std::sqrt(tapEnergy * inputEnergy) + 1e-30;
        ASSERT_NEAR(y[n], expected, tolerance) << "sample " << n;
    }
}

class ConvolverBlocks : public testing::TestWithParam<long> {};

TEST_P(ConvolverBlocks, ConvolvesWithLatencyOfOneBlockForAnyHostBlock) {
    const long e = 6, B = 32;
    CProcData context(8192);
    CConvolver convolver(&context);
    const auto h = Noise(100, 1);  // four partitions, the last one padded
    ASSERT_EQ(convolver.Setup(e, long(h.size()), 1), 0);
    EXPECT_EQ(convolver.GetPartitions(), 4);
    convolver.ClearSlot(0);
    for (long fed = 0; fed < long(h.size()); fed += B) {
        convolver.AddPartition(h.data() + fed, 0, std::min(B, long(h.size()) - fed));
    }
    convolver.Reset(0);
    const auto x = Noise(600, 2);
    const auto y = Stream(convolver, context, x, GetParam());
    for (std::size_t n = 0; n < y.size(); ++n) {
        double expected = 0.0;
        for (std::size_t j = 0; j < h.size(); ++j) {
            if (n >= B + j) expected += double(h[j]) * x[n - B - j];
        }
        ASSERT_NEAR(y[n], expected, 1e-4) << "sample " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(HostBlocks, ConvolverBlocks, testing::Values(1L, 7L, 31L, 32L, 45L, 96L, 600L));

TEST(Convolver, EmptyStorageWritesZerosAndDisabledSlotsStayUntouched) {
    CProcData context(8192);
    CConvolver convolver(&context);
    ASSERT_EQ(convolver.Setup(5, 0, 2), 0);
    std::vector<float> in(16, 1.0f), a(16, 5.0f), b(16, 5.0f);
    context.BeginBlock(16, 0);
    convolver.SetInput(0, in.data());
    convolver.SetOutput(0, a.data());
    convolver.SetOutput(1, b.data());
    convolver.Process();
    for (float v : a) EXPECT_EQ(v, 0.0f);
    for (float v : b) EXPECT_EQ(v, 0.0f);

    convolver.SetIRLength(16);
    const float one = 1.0f;
    convolver.AddPartition(&one, 0, 1);
    convolver.AddPartition(&one, 1, 1);
    convolver.SetSlotEnabled(1, false);
    convolver.Reset(0);
    std::fill(b.begin(), b.end(), 5.0f);
    convolver.Process();
    for (float v : b) EXPECT_EQ(v, 5.0f);
    EXPECT_TRUE(convolver.IsSlotActive(0));
    EXPECT_FALSE(convolver.IsSlotActive(1));
    EXPECT_FALSE(convolver.IsSlotActive(7));
}

// Several convolvers with a stagger start their blocks at different points,
// yet each still gives the convolution delayed by exactly B, at host blocks
// from 1 frame to 4096.
TEST(Convolver, StaggeredInstancesKeepTheLatencyAtAnyHostBlock) {
    const long e = 8, B = 128;
    const auto h = Noise(300, 3);
    const auto x = Noise(9000, 4);
    std::vector<double> direct(x.size(), 0.0);
    for (std::size_t n = 0; n < x.size(); ++n)
        for (std::size_t j = 0; j < h.size() && n >= B + j; ++j) direct[n] += double(h[j]) * x[n - B - j];
    for (long block : {1L, 64L, 127L, 128L, 1000L, 4096L}) {
        for (int instance = 0; instance < 3; ++instance) {
            CProcData context(8192);
            CConvolver convolver(&context);
            ASSERT_EQ(convolver.Setup(e, long(h.size()), 1), 0);
            for (long fed = 0; fed < long(h.size()); fed += B)
                convolver.AddPartition(h.data() + fed, 0, std::min(B, long(h.size()) - fed));
            convolver.Reset(37);
            convolver.TouchPages();
            const auto y = Stream(convolver, context, x, block);
            for (std::size_t n = 0; n < y.size(); ++n)
                ASSERT_NEAR(y[n], direct[n], 1e-4) << "sample " << n << " block " << block << " instance " << instance;
        }
    }
}

// Warming up runs the transforms on memory of their own, so a convolver
// warmed before it starts, and again between blocks, gives the same bits as
// one that never was: at both sizes the reverb uses, with two slots,
// through silence and loud input, at awkward host blocks.
TEST(Convolver, WarmingUpLeavesTheOutputBitForBitAsItWas) {
    struct Case { long e, irLength, inputLength; } cases[] = {{8, 1000, 6000}, {13, 9000, 30000}};
    for (const auto& c : cases) {
        const long B = 1L << (c.e - 1);
        const std::vector<std::vector<float>> h = {Noise(std::size_t(c.irLength), 5), Noise(std::size_t(c.irLength), 6)};
        auto x = Noise(std::size_t(c.inputLength), 7);
        std::fill(x.begin() + c.inputLength / 3, x.begin() + c.inputLength / 2, 0.0f);
        for (std::size_t n = 0; n < x.size(); n += 97) x[n] *= 1e6f;
        for (long block : {1L, 45L, 128L, 600L}) {
            std::vector<float> outputs[2][2];
            for (int warmed = 0; warmed < 2; ++warmed) {
                CProcData context(8192);
                CConvolver convolver(&context);
                ASSERT_EQ(convolver.Setup(c.e, c.irLength, 2), 0);
                for (long slot = 0; slot < 2; ++slot)
                    for (long fed = 0; fed < c.irLength; fed += B)
                        convolver.AddPartition(h[slot].data() + fed, slot, std::min(B, c.irLength - fed));
                convolver.Reset(0);
                if (warmed) convolver.WarmUp();
                for (auto& out : outputs[warmed]) out.assign(x.size(), 0.0f);
                for (std::size_t pos = 0, calls = 0; pos < x.size(); pos += block, ++calls) {
                    const long frames = long(std::min<std::size_t>(block, x.size() - pos));
                    context.BeginBlock(frames, long(pos));
                    convolver.SetInput(0, x.data() + pos);
                    for (long slot = 0; slot < 2; ++slot) convolver.SetOutput(slot, outputs[warmed][slot].data() + pos);
                    convolver.Process();
                    if (warmed && calls % 7 == 3) convolver.WarmUp();
                }
            }
            for (int slot = 0; slot < 2; ++slot)
                ASSERT_EQ(std::memcmp(outputs[0][slot].data(), outputs[1][slot].data(), x.size() * sizeof(float)), 0)
                    << "size 2^" << c.e << " block " << block << " slot " << slot;
        }
    }
}

// Before Init or without partitions there is nothing to warm, and nothing fails.
TEST(Convolver, WarmingUpAnEmptyConvolverIsHarmless) {
    CProcData context(64);
    CConvolver unset(&context);
    unset.WarmUp();
    CConvolver empty(&context);
    ASSERT_EQ(empty.Setup(8, 0, 1), 0);
    empty.WarmUp();
    std::vector<float> out(64, 3.0f);
    context.BeginBlock(64, 0);
    empty.SetOutput(0, out.data());
    empty.Process();
    for (float v : out) EXPECT_EQ(v, 0.0f);
}

}  // namespace

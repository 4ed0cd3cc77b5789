// The filterbank processor on its own: channel counts, silence until the
// output level arrives, band levels and their A/B cross-fade, the stereo
// layouts of both pair modes, tempo-synced LFOs and damaged input.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "dsp/filter_bank.h"
#include "plugins/eq-filter/filterbank/filterbank_dsp.h"
#include "tests/plugins/eq-filter/filterbank/filterbank_test_support.h"
#include "toolkit/foundation/exceptions.h"

namespace {

using filterbank_test::Rms;
using filterbank_test::Sine;
using P = CZellFilterbankDSP;
constexpr float kRate = 44100.0f;
constexpr long kBlock = 512;

// The values the shell's defaults hand over, without the output level.
void SetLayout(P& dsp, float bands = 10, float stereo = 1, float mode = 0) {
    const std::pair<long, float> values[] = {
        {P::kBandCount, bands}, {P::kStereo, stereo}, {P::kStereoMode, mode}, {P::kLowFrequency, 80},
        {P::kHighFrequency, 8000}, {P::kResonance, 1}, {P::kSlope, 1}, {P::kLfo1Rate, 1}, {P::kLfo2Rate, 5},
        {P::kBoostA, 0}, {P::kBoostB, 0}};
    for (auto [index, value] : values) dsp.SetParameter(index, value);
}

void SetLevels(P& dsp, long first, float level, int onlyBand = -1) {
    for (int i = 0; i < P::kBands; ++i) dsp.SetParameter(first + i, onlyBand < 0 || i == onlyBand ? level : 0.0f);
}

filterbank_test::Signal RunBlocks(P& dsp, std::vector<float> left, std::vector<float> right, long start = 0) {
    filterbank_test::Signal out(2, std::vector<float>(left.size(), 0.0f));
    for (size_t at = 0; at < left.size(); at += kBlock) {
        const long n = static_cast<long>(std::min<size_t>(kBlock, left.size() - at));
        float* in[2] = {left.data() + at, right.data() + at};
        float* o[2] = {out[0].data() + at, out[1].data() + at};
        TBufferList list{static_cast<int32_t>(start + static_cast<long>(at)), static_cast<int32_t>(n), in, o};
        dsp.ProcessBlock(list);
    }
    return out;
}

TEST(FilterbankDsp, RefusesChannelCountsOtherThanOneOrTwoInToTwoOut) {
    const std::pair<long, long> refused[] = {{0, 2}, {3, 2}, {1, 1}, {2, 1}, {2, 3}};
    for (auto [in, out] : refused)
        EXPECT_THROW(P(kRate, in, out, nullptr, kBlock), GSysMemoryException) << in << " -> " << out;
    EXPECT_NO_THROW(P(kRate, 1, 2, nullptr, kBlock));
    EXPECT_NO_THROW(P(kRate, 2, 2, nullptr, kBlock));
}

TEST(FilterbankDsp, LatencyIsHalfASecondOfFrames) {
    EXPECT_EQ(P(44100.0f, 2, 2, nullptr, kBlock).GetLatency(), 22050);
    EXPECT_EQ(P(48000.0f, 2, 2, nullptr, kBlock).GetLatency(), 24000);
    EXPECT_EQ(P(22050.5f, 2, 2, nullptr, kBlock).GetLatency(), 11025);
}

TEST(FilterbankDsp, SilentUntilTheOutputLevelArrives) {
    P dsp(kRate, 2, 2, nullptr, kBlock);
    SetLayout(dsp);
    SetLevels(dsp, P::kLevelA1, 100);
    const std::vector<float> tone = Sine(500, kRate, 8192);
    auto out = RunBlocks(dsp, tone, tone);
    EXPECT_EQ(Rms(out[0], 0), 0.0);
    EXPECT_EQ(Rms(out[1], 0), 0.0);
    dsp.SetParameter(P::kOutputLevel, 0);
    out = RunBlocks(dsp, tone, tone, 8192);
    EXPECT_GT(Rms(out[0], 4096), 0.01);
    EXPECT_GT(Rms(out[1], 4096), 0.01);
}

// A sine on the centre of one band passes when only that band has a level
// and is far down when only a distant band has one.
TEST(FilterbankDsp, EachBandCarriesItsOwnLevel) {
    const size_t n = 16384;
    auto measure = [&](int soundingBand, int toneBand) {
        P dsp(kRate, 2, 2, nullptr, kBlock);
        SetLayout(dsp);
        SetLevels(dsp, P::kLevelA1, 100, soundingBand);
        dsp.SetParameter(P::kOutputLevel, 0);
        RunBlocks(dsp, std::vector<float>(kBlock), std::vector<float>(kBlock));  // takes the layout
        const std::vector<float> tone = Sine(dsp.GetBankA().CentreHz(toneBand), kRate, n);
        const auto out = RunBlocks(dsp, tone, tone, kBlock);
        return Rms(out[0], n / 2) + Rms(out[1], n / 2);
    };
    const double passing = measure(2, 2), blocked = measure(7, 2);
    EXPECT_GT(passing, 0.01);
    EXPECT_GT(20 * std::log10(passing / blocked), 30.0);
}

// Level A<>B at 100 % takes the B levels; at 0 % the A levels.
TEST(FilterbankDsp, CrossfadeMovesFromSetAToSetB) {
    const size_t n = 3 * 44100;
    auto measure = [&](float crossfade) {
        P dsp(kRate, 2, 2, nullptr, kBlock);
        SetLayout(dsp);
        SetLevels(dsp, P::kLevelA1, 0);
        SetLevels(dsp, P::kLevelB1, 100, 4);
        dsp.SetParameter(P::kCrossfade, crossfade);
        dsp.SetParameter(P::kOutputLevel, 0);
        RunBlocks(dsp, std::vector<float>(kBlock), std::vector<float>(kBlock));
        const std::vector<float> tone = Sine(dsp.GetBankA().CentreHz(4), kRate, n);
        const auto out = RunBlocks(dsp, tone, tone, kBlock);
        return Rms(out[0], n * 2 / 3);
    };
    const double onB = measure(100), onA = measure(0), half = measure(50);
    EXPECT_GT(onB, 0.01);
    EXPECT_LT(onA, onB * 1e-3);
    // The level is (1 - x) A + x B: half the B level at 50 %.
    EXPECT_NEAR(half / onB, 0.5, 0.02);
}

// A boost lifts every band by its amount, also a band that the band count
// brings in after the boost arrived: a setting of 20 bands with a boost (the
// bank starts with 10), and a boost moved while 5 bands play.
TEST(FilterbankDsp, ABoostReachesTheBandsTheBandCountAddsLater) {
    const size_t n = 16384;
    constexpr int kBand = 15;
    auto measure = [&](float boostDb, bool boostBeforeMoreBands) {
        P dsp(kRate, 2, 2, nullptr, kBlock);
        SetLayout(dsp, boostBeforeMoreBands ? 5 : 20);
        SetLevels(dsp, P::kLevelA1, 100, kBand);
        dsp.SetParameter(P::kBoostA, boostDb);
        dsp.SetParameter(P::kOutputLevel, 0);
        RunBlocks(dsp, std::vector<float>(kBlock), std::vector<float>(kBlock));
        dsp.SetParameter(P::kBandCount, 20);
        RunBlocks(dsp, std::vector<float>(kBlock), std::vector<float>(kBlock), kBlock);
        const std::vector<float> tone = Sine(dsp.GetBankA().CentreHz(kBand), kRate, n);
        const auto out = RunBlocks(dsp, tone, tone, 2 * kBlock);
        return Rms(out[0], n / 2);
    };
    for (bool later : {false, true}) {
        const double flat = measure(0, later), boosted = measure(12, later);
        EXPECT_GT(flat, 0.001) << later;
        EXPECT_NEAR(20 * std::log10(boosted / flat), 12.0, 0.05) << later;
    }
}

// With no stereo width, "s/s" keeps the left input on the left output and
// the right on the right; "m/s" puts the mono sum in the middle; a mono
// input never takes the pair layout.
TEST(FilterbankDsp, PairModesPlaceTheBanks) {
    const size_t n = 16384;
    const std::vector<float> tone = Sine(700, kRate, n), quiet(n, 0.0f);
    {
        P dsp(kRate, 2, 2, nullptr, kBlock);
        SetLayout(dsp, 10, 0, 1);
        SetLevels(dsp, P::kLevelA1, 100);
        dsp.SetParameter(P::kOutputLevel, 0);
        auto out = RunBlocks(dsp, tone, quiet);
        EXPECT_TRUE(dsp.IsPairMode());
        EXPECT_GT(Rms(out[0], n / 2), 0.01);
        EXPECT_LT(Rms(out[1], n / 2), 1e-6);
        out = RunBlocks(dsp, quiet, tone, n);
        EXPECT_GT(Rms(out[1], n / 2), 0.01);
        EXPECT_LT(Rms(out[0], n / 2), 1e-6);
    }
    for (long inputs : {2L, 1L}) {
        P dsp(kRate, inputs, 2, nullptr, kBlock);
        SetLayout(dsp, 10, 0, inputs == 1 ? 1.0f : 0.0f);
        SetLevels(dsp, P::kLevelA1, 100);
        dsp.SetParameter(P::kOutputLevel, 0);
        const auto out = RunBlocks(dsp, tone, inputs == 1 ? tone : quiet);
        EXPECT_FALSE(dsp.IsPairMode()) << inputs;
        EXPECT_GT(Rms(out[0], n / 2), 0.005) << inputs;
        EXPECT_EQ(out[0], out[1]) << inputs;
    }
}

// A negative rate follows the host's tempo; a rate in Hz does not ask it.
TEST(FilterbankDsp, NegativeRatesFollowTheHostTempo) {
    CTestHost host;
    auto shell = std::make_unique<CZellFilterbankShell>();
    shell->SetSampleRate(kRate);
    shell->SetHost(&host);
    P dsp(kRate, 2, 2, shell.get(), kBlock);
    SetLayout(dsp);
    dsp.SetParameter(P::kOutputLevel, 0);
    RunBlocks(dsp, std::vector<float>(kBlock), std::vector<float>(kBlock));
    const int free = host.tempoQueries;
    dsp.SetParameter(P::kLfo2Rate, -14);
    RunBlocks(dsp, std::vector<float>(4 * kBlock), std::vector<float>(4 * kBlock), kBlock);
    EXPECT_EQ(host.tempoQueries, free + 4);
    dsp.SetParameter(P::kLfo2Rate, 2);
    RunBlocks(dsp, std::vector<float>(kBlock), std::vector<float>(kBlock), 5 * kBlock);
    EXPECT_EQ(host.tempoQueries, free + 4);
}

// Damaged samples and values far out of range leave the output finite.
TEST(FilterbankDsp, DamagedInputAndExtremeValuesStayFinite) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const std::pair<long, float> extremes[] = {
        {P::kOutputLevel, 1e30f}, {P::kFormantShift, nan}, {P::kResonance, -5}, {P::kBandCount, 1000},
        {P::kLowFrequency, 0}, {P::kHighFrequency, -1}, {P::kLfo1Rate, inf}, {P::kLfo2Rate, -1e9f},
        {P::kCrossfade, 1e9f}, {P::kLfoToCrossfade, 50}, {P::kLfoToFormant, inf}, {P::kBoostA, 1e6f},
        {P::kDistortion, 1}, {P::kLevelA1 + 3, -1e9f}, {P::kStereo, nan}};
    std::vector<float> square(44100);
    for (size_t i = 0; i < square.size(); ++i) square[i] = (i / 50) % 2 ? 1.0f : -1.0f;
    std::vector<float> damaged = square;
    for (size_t i = 0; i < damaged.size(); i += 997) damaged[i] = i % 2 ? nan : inf;
    // At a low rate the highest bands and the formant shift reach past half
    // the rate.
    for (float rate : {kRate, 11025.0f}) {
        P dsp(rate, 2, 2, nullptr, kBlock);
        SetLayout(dsp, 20, 5, 1);
        SetLevels(dsp, P::kLevelA1, 100);
        SetLevels(dsp, P::kLevelB1, 100);
        dsp.SetParameter(P::kOutputLevel, 0);
        dsp.SetParameter(P::kFormantShift, 2);
        RunBlocks(dsp, square, square);
        for (auto [index, value] : extremes) dsp.SetParameter(index, value);
        const auto out = RunBlocks(dsp, damaged, square, 44100);
        for (const auto& channel : out)
            for (float x : channel) ASSERT_TRUE(std::isfinite(x)) << rate;
        EXPECT_GT(Rms(out[0], 0), 0.0) << rate;
    }
    P dsp(kRate, 2, 2, nullptr, kBlock);
    // Unknown indexes are ignored.
    EXPECT_EQ(dsp.SetParameter(0, 1), 0);
    EXPECT_EQ(dsp.SetParameter(62, 1), 0);
    EXPECT_EQ(dsp.SetParameter(-7, 1), 0);
}

}  // namespace

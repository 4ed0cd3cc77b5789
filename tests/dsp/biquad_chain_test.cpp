#include "dsp/biquad_chain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "dsp/biquad_processor.h"
#include "dsp/section_cascade.h"
#include "platform/quarrix/dot_api.h"
#include "plugin-framework/proc_data.h"
#include "tests/dsp/response_support.h"
#include "toolkit/foundation/exceptions.h"

namespace {

using platform::quarrix::CDotAPI;

std::vector<float> Noise(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
    std::vector<float> x(n);
    for (auto& v : x) v = dist(rng);
    return x;
}

struct Fixture {
    explicit Fixture(long frames, float rate = 44100.0f) : context(frames) {
        context.SetSampleRate(rate);
        context.BeginBlock(frames, 0);
    }
    CProcData context;
};

TEST(BiquadChain, MatrixRowsAndEmptyChain) {
    Fixture f(64);
    struct Case {
        long bands, rows;
    } cases[] = {{0, 4}, {3, 4}, {4, 8}, {7, 8}, {8, 12}};
    for (const auto& c : cases) {
        CBiquadChain chain(2, c.bands, &f.context, true, false);
        chain.Update();
        EXPECT_EQ(chain.GetRowCount(), c.rows);
        EXPECT_EQ(chain.IsAllocated(), c.bands > 0);
    }
    // A chain without bands passes audio through.
    CBiquadChain empty(1, 0, &f.context, true, false);
    empty.Update();
    auto in = Noise(64, 1);
    std::vector<float> out(64);
    empty.SetInput(0, in.data());
    empty.SetOutput(0, out.data());
    empty.Process();
    EXPECT_EQ(out, in);
}

TEST(BiquadChain, IdleBandsPassTheInputThrough) {
    Fixture f(256);
    CBiquadChain chain(2, 3, &f.context, true, false);
    chain.Update();
    for (long band = 0; band < 3; ++band) chain.SetType(0, band, CBiquadChain::kPeak, true);  // 0 dB
    auto left = Noise(256, 2), right = Noise(256, 3);
    std::vector<float> outL(256), outR(256);
    chain.SetInput(0, left.data());
    chain.SetInput(1, right.data());
    chain.SetOutput(0, outL.data());
    chain.SetOutput(1, outR.data());
    for (int block = 0; block < 3; ++block) chain.Process();
    EXPECT_EQ(outL, left);
    EXPECT_EQ(outR, right);
    EXPECT_EQ(chain.CountActiveBands(), 0);

    // Neutral bands leave a drawn curve unchanged.
    std::vector<float> hz{100, 1000, 10000}, curve{2, 3, 4};
    std::vector<double> table(12);
    chain.PrepareResponseTable(3, hz.data(), table.data());
    EXPECT_EQ(chain.GetResponse(curve.data(), curve.data(), table.data(), 3), 0);
    EXPECT_EQ(curve, (std::vector<float>{2, 3, 4}));
}

TEST(BiquadChain, SnapsNearNeutralGainAndLevel) {
    Fixture f(64);
    CBiquadChain chain(1, 1, &f.context, true, false);
    chain.Update();
    chain.SetGain(0, 0, 0.0005f, false);
    chain.SetLevel(0, 0, 1.0005f, false);
    EXPECT_EQ(chain.GetBand(0, 0)->gain, 0.0);
    EXPECT_EQ(chain.GetBand(0, 0)->level, 1.0);
    chain.SetGain(0, 5, 3.0f, true);  // out-of-range band: ignored
    chain.SetCharacteristic(0, 0, 0.7071f, 5, 1);
    EXPECT_EQ(chain.GetBand(0, 0)->factor, 1.0);
}

TEST(BiquadChain, FrequencyAboveTheLimitDesignsAtTheLimit) {
    Fixture f(64);
    CBiquadChain at(1, 1, &f.context, false, false), above(1, 1, &f.context, false, false);
    at.Update();
    above.Update();
    at.SetFrequency(0, 0, 0.4905f * 44100.0f, true);  // just above the limit
    above.SetFrequency(0, 0, 30000.0f, true);
    EXPECT_EQ(above.GetBand(0, 0)->b0, at.GetBand(0, 0)->b0);
    EXPECT_EQ(above.GetBand(0, 0)->a1, at.GetBand(0, 0)->a1);
}

// Fourth-order Butterworth from the characteristic family: -3 dB at the
// corner and 1/sqrt(1 + r^8) an octave away.
TEST(BiquadChain, CharacteristicFamilyBuildsButterworthFilters) {
    const long kLength = 8192;
    Fixture f(kLength);
    CBiquadChain chain(1, 2, &f.context, false, false);
    chain.Update();
    for (long section = 1; section <= 2; ++section) {
        chain.SetFrequency(0, section - 1, 1000.0f, false);
        chain.SetCharacteristic(0, section - 1, 0.7071078f, 4, section);
    }
    std::vector<float> in(kLength, 0.0f), out(kLength);
    in[0] = 1.0f;
    chain.SetInput(0, in.data());
    chain.SetOutput(0, out.data());
    chain.Process();
    const double wc = std::tan(M_PI * 1000.0 / 44100.0);
    for (double hz : {300.0, 1000.0, 2000.0}) {
        const double r = std::tan(M_PI * hz / 44100.0) / wc;
        const double expected = -10.0 * std::log10(1.0 + std::pow(r, 8));
        EXPECT_NEAR(dsp_test::Db(dsp_test::MeasuredMagnitude(out, hz, 44100.0)), expected, 0.05) << hz;
    }
}

TEST(BiquadChain, FirstOrderSectionTurnsLowPassIntoFirstOrder) {
    Fixture f(64);
    CBiquadChain chain(1, 1, &f.context, true, false);
    chain.Update();
    chain.SetCharacteristic(0, 0, 0.7071078f, 1, 1);
    EXPECT_EQ(chain.GetBand(0, 0)->type, CBiquadChain::kFirstOrderLowPass);
    EXPECT_TRUE(chain.GetBand(0, 0)->typeChanged);
    const double F = std::pow(10.0, -0.301);
    EXPECT_NEAR(chain.GetBand(0, 0)->factor, std::sqrt(F / (1.0 - F)), 1e-6);
}

// The cached curve is reused for the same point count and replaced after a
// redesign; the dB curve follows 20 log10 within the fast logarithm's error.
TEST(BiquadChain, ResponseCurvesCacheAndDecibels) {
    Fixture f(64);
    CBiquadChain chain(1, 1, &f.context, true, false);
    chain.Update();
    chain.SetResponseCacheSize(8);
    chain.SetType(0, 0, CBiquadChain::kPeak, false);
    chain.SetGain(0, 0, 6.0f, true);
    std::vector<float> hz{100, 500, 1000, 2000, 8000}, first(5), second(5);
    std::vector<double> table(20);
    chain.PrepareResponseTable(5, hz.data(), table.data());
    chain.GetBandResponse(0, nullptr, first.data(), table.data(), 5);
    chain.GetBandResponse(0, nullptr, second.data(), table.data(), 5);
    EXPECT_EQ(first, second);
    EXPECT_NEAR(dsp_test::Db(first[2]), 6.0, 0.01);
    chain.SetGain(0, 0, -6.0f, true);
    chain.GetBandResponse(0, nullptr, second.data(), table.data(), 5);
    EXPECT_NEAR(dsp_test::Db(second[2]), -6.0, 0.01);

    chain.SetResponseTable(table.data());
    std::vector<float> db(5);
    EXPECT_EQ(chain.GetResponseDb(db.data(), 5, -1, 1), 0);
    // (6.0206 / (2 x divisor)) x log2 v: 10 log10 v for divisor 1.
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(db[i], 0.5 * dsp_test::Db(second[i]), 0.05) << hz[i];
    EXPECT_EQ(chain.GetResponseDb(nullptr, 5, -1, 1), 0);
}

// A magnitude of exactly zero (a band pass at 0 Hz) reads as the lowest
// value of the fast logarithm, the bottom of the float exponent range
// (log2 = -127), never above the readings of frequencies beside it.
TEST(BiquadChain, ZeroResponseReadsAsTheDecibelFloor) {
    Fixture f(64);
    CBiquadChain chain(1, 1, &f.context, true, false);
    chain.Update();
    chain.SetType(0, 0, CBiquadChain::kBandPass, false);
    chain.SetFrequency(0, 0, 1000.0f, true);
    std::vector<float> hz{0.0f, 1.0f, 10.0f}, magnitude(3), db(3);
    std::vector<double> table(12);
    chain.PrepareResponseTable(3, hz.data(), table.data());
    chain.SetResponseTable(table.data());
    chain.GetBandResponse(0, nullptr, magnitude.data(), table.data(), 3);
    ASSERT_EQ(magnitude[0], 0.0f);
    for (long divisor : {1L, 2L}) {
        SCOPED_TRACE(divisor);
        ASSERT_EQ(chain.GetResponseDb(db.data(), 3, -1, divisor), 0);
        const double scale = 6.0206003 / (2.0 * double(divisor));
        EXPECT_NEAR(db[0], -127.0 * scale, 1e-3);
        EXPECT_LT(db[0], db[1]);
        EXPECT_LT(db[1], db[2]);
        EXPECT_NEAR(db[1], scale * std::log2(double(magnitude[1])), 0.05);
    }
}

// Settings that would divide by zero keep the previous design.
TEST(BiquadChain, DegenerateSettingsKeepThePreviousDesign) {
    Fixture f(64);
    CBiquadChain chain(1, 1, &f.context, false, false);
    chain.Update();
    chain.SetType(0, 0, CBiquadChain::kBandPass, true);
    const double b0 = chain.GetBand(0, 0)->b0, a = chain.GetBand(0, 0)->protoA;
    chain.SetQ(0, 0, 0.0f, true);
    chain.SetQ(0, 0, -1.0f, true);
    chain.SetPrototypeFromQ(0, 0, 0.0f, 1.0f, true);
    chain.SetResonance(0, 0, 0.0f, 3.0f, true);
    chain.SetCharacteristic(0, 0, 0.0f, 2, 1);
    EXPECT_EQ(chain.GetBand(0, 0)->b0, b0);
    EXPECT_EQ(chain.GetBand(0, 0)->protoA, a);
    EXPECT_TRUE(std::isfinite(chain.GetBand(0, 0)->a1));
}

TEST(BiquadChain, LowPassToBandPassFirstOrder) {
    float a1, b1, a2, b2, gain;
    EXPECT_EQ(CBiquadChain::LowPassToBandPass(2.0f, 0.0f, 0.5f, &a1, &b1, &a2, &b2, &gain), 1);
    EXPECT_FLOAT_EQ(a1, 0.25f);
    EXPECT_FLOAT_EQ(b1, 1.0f);
    EXPECT_FLOAT_EQ(gain, 0.25f);
    EXPECT_EQ(CBiquadChain::LowPassToBandPass(1.0f, 1.0f, 0.5f, &a1, &b1, &a2, &b2, &gain), 2);
    EXPECT_FLOAT_EQ(gain, 0.25f);
    // The two sections' poles multiply to the band-pass transform of the
    // low-pass: their constant terms B1 x B2 give 1 (poles at conjugate
    // reciprocal places around the centre).
    EXPECT_NEAR(b1 * b2, 1.0f, 1e-5f);
}

TEST(BiquadChain, BandSwitchedOffWithoutInterpolationRunsUntilApplied) {
    Fixture f(128);
    CBiquadChain chain(1, 1, &f.context, false, false);
    chain.Update();
    chain.SetType(0, 0, CBiquadChain::kFirstOrderLowPass, true);
    auto in = Noise(128, 4);
    std::vector<float> out(128);
    chain.SetInput(0, in.data());
    chain.SetOutput(0, out.data());
    chain.SetBandActive(0, 0, false, false);
    EXPECT_EQ(chain.GetBand(0, 0)->state, CBiquadChain::kFadingOut);
    chain.Process();
    EXPECT_NE(out, in);
    chain.SetBandActive(0, 0, false, true);  // unchanged state: nothing applied
    chain.Reset();
    EXPECT_EQ(chain.GetBand(0, 0)->state, CBiquadChain::kOff);
    chain.Process();
    EXPECT_EQ(out, in);
}

// A type change fades to silence over one block and fades the new response
// in over the next; afterwards the chain equals one built with the new type.
TEST(BiquadChain, TypeChangeSettlesOnTheNewResponse) {
    const long kBlock = 256;
    Fixture f(kBlock);
    CBiquadChain changed(1, 1, &f.context, true, false), fresh(1, 1, &f.context, true, false);
    changed.Update();
    fresh.Update();
    changed.SetType(0, 0, CBiquadChain::kFirstOrderLowPass, true);
    fresh.SetType(0, 0, CBiquadChain::kFirstOrderHighPass, true);
    auto in = Noise(kBlock, 5);
    std::vector<float> a(kBlock), b(kBlock);
    changed.SetInput(0, in.data());
    changed.SetOutput(0, a.data());
    fresh.SetInput(0, in.data());
    fresh.SetOutput(0, b.data());
    changed.Process();
    changed.SetType(0, 0, CBiquadChain::kFirstOrderHighPass, true);
    changed.Process();
    EXPECT_NEAR(a[kBlock - 1], 0.0f, 1e-3f);  // faded to silence
    changed.Process();                         // fades the new response in
    changed.Reset();
    fresh.Reset();
    changed.Process();
    fresh.Process();
    for (long i = 0; i < kBlock; ++i) EXPECT_NEAR(a[i], b[i], 1e-6f) << i;
}

TEST(BiquadChain, InactiveChannelsAreNeitherFilteredNorCopied) {
    Fixture f(64);
    CBiquadChain chain(2, 1, &f.context, true, false);
    chain.Update();
    chain.SetType(0, 0, CBiquadChain::kFirstOrderLowPass, true);
    chain.SetActiveChannels(1);
    auto in = Noise(64, 6);
    std::vector<float> out0(64), out1(64, 9.0f);
    chain.SetInput(-1, in.data());
    chain.SetOutput(0, out0.data());
    chain.SetOutput(1, out1.data());
    chain.Process();
    EXPECT_NE(out0, in);
    for (float v : out1) EXPECT_EQ(v, 9.0f);
}

struct VectorCase {
    long channels, bands, frames;
    bool perChannel;
    float lowestHz;
};

class BiquadChainVector : public testing::TestWithParam<VectorCase> {};

std::vector<std::vector<float>> RunChain(const VectorCase& c, bool plain) {
    CDotAPI::ForcePlainPath(plain);
    Fixture f(c.frames);
    CBiquadChain chain(c.channels, c.bands, &f.context, true, c.perChannel);
    chain.Update();
    const long types[] = {CBiquadChain::kPeak, CBiquadChain::kLowShelf, CBiquadChain::kBandPass,
                          CBiquadChain::kHighShelf, CBiquadChain::kAllPass};
    for (long band = 0; band < c.bands; ++band) {
        for (long ch = 0; ch < (c.perChannel ? c.channels : 1); ++ch) {
            chain.SetType(ch, band, types[band % 5], false);
            chain.SetGain(ch, band, 3.0f + float(band + ch), false);
            chain.SetFrequency(ch, band, c.lowestHz * float(band + 1) * (1.0f + 0.1f * float(ch)), true);
        }
    }
    std::vector<std::vector<float>> in, out(c.channels, std::vector<float>(c.frames));
    for (long ch = 0; ch < c.channels; ++ch) in.push_back(Noise(c.frames, unsigned(10 + ch)));
    for (long ch = 0; ch < c.channels; ++ch) {
        chain.SetInput(ch, in[ch].data());
        chain.SetOutput(ch, out[ch].data());
    }
    std::vector<std::vector<float>> all(c.channels);
    for (int block = 0; block < 3; ++block) {
        chain.Process();
        for (long ch = 0; ch < c.channels; ++ch) all[ch].insert(all[ch].end(), out[ch].begin(), out[ch].end());
    }
    CDotAPI::ForcePlainPath(false);
    return all;
}

TEST_P(BiquadChainVector, VectorFormEqualsPlainForm) {
    const VectorCase c = GetParam();
    const auto plain = RunChain(c, true);
    const auto vector = RunChain(c, false);
    for (long ch = 0; ch < c.channels; ++ch) {
        for (std::size_t i = 0; i < plain[ch].size(); ++i) {
            ASSERT_EQ(vector[ch][i], plain[ch][i]) << "channel " << ch << " sample " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, BiquadChainVector,
                         testing::Values(VectorCase{1, 1, 64, false, 300.0f},
                                         VectorCase{1, 10, 64, false, 300.0f},
                                         VectorCase{2, 3, 128, false, 300.0f},
                                         VectorCase{5, 8, 64, false, 200.0f},
                                         VectorCase{3, 4, 64, true, 300.0f},
                                         VectorCase{4, 4, 15, false, 300.0f},
                                         VectorCase{2, 4, 64, false, 5.0f},
                                         // Pipelined pairs: full and partial runs of eight
                                         // sections, the shortest vector block, odd lengths.
                                         VectorCase{2, 8, 512, false, 40.0f},
                                         VectorCase{2, 11, 37, false, 300.0f},
                                         VectorCase{2, 5, 16, true, 300.0f},
                                         VectorCase{1, 8, 100, false, 300.0f},
                                         VectorCase{3, 7, 64, false, 100.0f}));

// Band-pass sections on every column: section s of column c at
// lowest x (c + 1) x (1 + spread x s) Hz, with a Q of firstQ + s.
void TuneBandPasses(CBiquadChain& chain, long columns, long sections, float lowest, float spread, float firstQ) {
    for (long column = 0; column < columns; ++column) {
        for (long s = 0; s < sections; ++s) {
            chain.SetType(column, s, CBiquadChain::kBandPass, false);
            chain.SetQ(column, s, firstQ + float(s), false);
            chain.SetFrequency(column, s, lowest * float(column + 1) * (1.0f + spread * float(s)), true);
        }
    }
}

struct FilterbankCase {
    long columns, sections, frames;
};

class BiquadChainFilterbank : public testing::TestWithParam<FilterbankCase> {};

// Band-pass columns of one channel on a shared input, without interpolation:
// the layout a filterbank uses.
std::vector<std::vector<float>> RunFilterbank(const FilterbankCase& c, bool plain) {
    CDotAPI::ForcePlainPath(plain);
    Fixture f(c.frames);
    CBiquadChain chain(c.columns, c.sections, &f.context, false, true);
    chain.Update();
    TuneBandPasses(chain, c.columns, c.sections, 150.0f, 0.05f, 2.0f);
    const std::vector<float> in = Noise(std::size_t(c.frames), 77);
    std::vector<std::vector<float>> out(c.columns, std::vector<float>(c.frames));
    chain.SetInput(-1, const_cast<float*>(in.data()));
    for (long column = 0; column < c.columns; ++column) chain.SetOutput(column, out[column].data());
    std::vector<std::vector<float>> all(c.columns);
    for (int block = 0; block < 3; ++block) {
        chain.Process();
        for (long column = 0; column < c.columns; ++column)
            all[column].insert(all[column].end(), out[column].begin(), out[column].end());
    }
    CDotAPI::ForcePlainPath(false);
    return all;
}

TEST_P(BiquadChainFilterbank, BandsInLanesEqualThePlainForm) {
    const FilterbankCase c = GetParam();
    const auto plain = RunFilterbank(c, true);
    const auto vector = RunFilterbank(c, false);
    for (long column = 0; column < c.columns; ++column) {
        for (std::size_t i = 0; i < plain[column].size(); ++i) {
            ASSERT_EQ(vector[column][i], plain[column][i]) << "column " << column << " sample " << i;
        }
    }
}

// Full and partial lane groups, every section count of the lane form, frame
// counts that leave a tail after the groups of four, and layouts (nine
// columns, five sections) that stay on the row-by-row paths.
INSTANTIATE_TEST_SUITE_P(Layouts, BiquadChainFilterbank,
                         testing::Values(FilterbankCase{8, 3, 64}, FilterbankCase{8, 1, 37},
                                         FilterbankCase{5, 2, 19}, FilterbankCase{2, 4, 3},
                                         FilterbankCase{4, 3, 128}, FilterbankCase{9, 3, 64},
                                         FilterbankCase{6, 5, 40}));

// The filterbank in registers of eight lanes (where the processor has
// them) and of four, against the plain row-by-row form: blocks of every odd
// length up to 700, so that every tail after whole groups of frames occurs,
// and every band retuned halfway.
enum class EBankPath { kPlain, kFourLanes, kBest };

std::vector<std::vector<float>> RunFilterbankInOddBlocks(long columns, long sections, EBankPath path) {
    CDotAPI::ForcePlainPath(path == EBankPath::kPlain);
    dsp::ForceFourFilterbankLanes(path == EBankPath::kFourLanes);
    constexpr long kLongest = 700;
    Fixture f(kLongest);
    CBiquadChain chain(columns, sections, &f.context, false, true);
    chain.Update();
    const auto tune = [&](float scale) { TuneBandPasses(chain, columns, sections, scale * 120.0f, 0.07f, 1.5f); };
    tune(1.0f);
    const std::vector<float> in = Noise(std::size_t(kLongest) + 64, 91);
    std::vector<std::vector<float>> out(columns, std::vector<float>(kLongest)), all(columns);
    for (long column = 0; column < columns; ++column) chain.SetOutput(column, out[column].data());
    long position = 0;
    for (long length = 1; length <= kLongest; length += 2) {
        if (length == 351) tune(1.9f);
        // The input moves along the noise so that no two blocks start alike.
        chain.SetInput(-1, const_cast<float*>(in.data()) + length % 64);
        f.context.BeginBlock(length, position);
        chain.Process();
        for (long column = 0; column < columns; ++column)
            all[column].insert(all[column].end(), out[column].begin(), out[column].begin() + length);
        position += length;
    }
    CDotAPI::ForcePlainPath(false);
    dsp::ForceFourFilterbankLanes(false);
    return all;
}

TEST(BiquadChainFilterbank, BothLaneWidthsEqualThePlainFormOverOddBlocks) {
    const struct {
        long columns, sections;
    } layouts[] = {{8, 3}, {7, 2}, {6, 1}, {5, 4}};
    for (const auto& layout : layouts) {
        const auto plain = RunFilterbankInOddBlocks(layout.columns, layout.sections, EBankPath::kPlain);
        for (const EBankPath path : {EBankPath::kFourLanes, EBankPath::kBest}) {
            const auto lanes = RunFilterbankInOddBlocks(layout.columns, layout.sections, path);
            for (long column = 0; column < layout.columns; ++column) {
                ASSERT_EQ(lanes[column].size(), plain[column].size());
                for (std::size_t i = 0; i < plain[column].size(); ++i) {
                    ASSERT_EQ(lanes[column][i], plain[column][i])
                        << layout.columns << " x " << layout.sections << (path == EBankPath::kBest ? ", best" : ", four")
                        << " lanes: column " << column << " sample " << i;
                }
            }
        }
    }
}

// The filterbank's layout in a chain that glides its coefficients: a block
// in which a band glides takes the row path, which interpolates, and the
// lanes take over once every band has settled. Retuned between blocks, the
// vector path equals the plain one.
std::vector<std::vector<float>> RunGlidingFilterbank(bool plain) {
    CDotAPI::ForcePlainPath(plain);
    constexpr long kColumns = 4, kSections = 2, kFrames = 64;
    Fixture f(kFrames);
    CBiquadChain chain(kColumns, kSections, &f.context, true, true);
    chain.Update();
    const auto tune = [&](float scale) { TuneBandPasses(chain, kColumns, kSections, scale * 200.0f, 0.1f, 2.0f); };
    tune(1.0f);
    const std::vector<float> in = Noise(std::size_t(kFrames), 5);
    std::vector<std::vector<float>> out(kColumns, std::vector<float>(kFrames)), all(kColumns);
    chain.SetInput(-1, const_cast<float*>(in.data()));
    for (long column = 0; column < kColumns; ++column) chain.SetOutput(column, out[column].data());
    for (int block = 0; block < 12; ++block) {
        if (block == 5) tune(2.5f);
        chain.Process();
        for (long column = 0; column < kColumns; ++column)
            all[column].insert(all[column].end(), out[column].begin(), out[column].end());
    }
    CDotAPI::ForcePlainPath(false);
    return all;
}

TEST(BiquadChainFilterbank, AGlidingBandKeepsTheBlockOnTheInterpolatingPath) {
    const auto plain = RunGlidingFilterbank(true);
    const auto vector = RunGlidingFilterbank(false);
    for (std::size_t column = 0; column < plain.size(); ++column)
        for (std::size_t i = 0; i < plain[column].size(); ++i)
            ASSERT_EQ(vector[column][i], plain[column][i]) << "column " << column << " sample " << i;
}

TEST(BiquadProcessor, ControlBlockFollowsTheRate) {
    CBiquadProcessor at44(44100.0f, 2, 0, 4), at22(22050.0f, 2, 0, 4), at96(96000.0f, 2, 0, 4);
    EXPECT_EQ(at44.GetContext().GetControlBlock(), 16);
    EXPECT_EQ(at22.GetContext().GetControlBlock(), 8);
    EXPECT_EQ(at96.GetContext().GetControlBlock(), 32);
    EXPECT_THROW(CBiquadProcessor(44100.0f, 2, 16384, 4), GSysMemoryException);
}

TEST(BiquadProcessor, FiltersEveryChannelAndCountsEmptyBlocks) {
    CBiquadProcessor processor(44100.0f, 2, 0, 1);
    processor.GetChain().SetType(0, 0, CBiquadChain::kFirstOrderLowPass, true);
    auto left = Noise(100, 7), right = Noise(100, 8);
    std::vector<float> outL(100), outR(100);
    float* ins[] = {left.data(), right.data()};
    float* outs[] = {outL.data(), outR.data()};
    TBufferList list;
    list.frameCount = 0;
    list.inputs = ins;
    list.outputs = outs;
    EXPECT_EQ(processor.ProcessBlock(list), 0);
    EXPECT_EQ(processor.GetContext().GetBlocksProcessed(), 1);
    list.frameCount = 100;
    processor.ProcessBlock(list);
    EXPECT_EQ(processor.GetContext().GetFramesProcessed(), 100);
    EXPECT_NE(outL, left);
    EXPECT_NE(outR, right);
}

}  // namespace

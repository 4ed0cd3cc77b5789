// The level meter's measurement: peaks, holds, maxima and mean squares of
// its cores read through the DSP object's data exchange, the way the
// editors read them. Expected values follow from the dB definitions and
// the one-pole ballistics, computed here.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "dsp/fast_log.h"
#include "dsp/level_meter_core.h"
#include "dsp/level_meter_dsp.h"
#include "dsp/time_constant.h"
#include "tests/plugins/metering-utility/mean_square_reference.h"
#include "plugin-framework/proc_data.h"
#include "toolkit/foundation/exceptions.h"

namespace {

constexpr float kRate = 44100.0f;
using R = CLevelMeterDSP::Request;

// Largest error of the quadratic logarithm over a mantissa, in dB.
constexpr double kFastLogToleranceDb = 0.06;

double AmplitudeDb(double x) { return 20.0 * std::log10(x); }

// Runs the channels through in blocks of `block` frames into separate
// outputs; answers the outputs.
std::vector<std::vector<float>> RunBlocks(CLevelMeterDSP& dsp, std::vector<std::vector<float>> ins, long block = 512) {
    std::vector<std::vector<float>> outs(ins.size(), std::vector<float>(ins[0].size(), 7.0f));
    for (size_t at = 0; at < ins[0].size(); at += block) {
        const long n = static_cast<long>(std::min<size_t>(block, ins[0].size() - at));
        std::vector<float*> in, out;
        for (size_t c = 0; c < ins.size(); ++c) {
            in.push_back(ins[c].data() + at);
            out.push_back(outs[c].data() + at);
        }
        TBufferList list{static_cast<int32_t>(at), static_cast<int32_t>(n), in.data(), out.data()};
        dsp.ProcessBlock(list);
    }
    return outs;
}

void RunMono(CLevelMeterDSP& dsp, std::vector<float> in) { RunBlocks(dsp, {std::move(in)}); }

float Float(CLevelMeterDSP& dsp, long request, long index = 0, bool swap = false) {
    const void* answer = dsp.GetData(request, 4, index, swap);
    EXPECT_NE(answer, nullptr);
    float value = 0.0f;
    if (answer) std::memcpy(&value, answer, sizeof value);
    return value;
}

int32_t Long(CLevelMeterDSP& dsp, long request) {
    int32_t value = -1;
    std::memcpy(&value, dsp.GetData(request, 4, 0, false), sizeof value);
    return value;
}

// The mean square of a constant after `frames` samples from silence, with
// the one-pole coefficient of a 90 % time in milliseconds.
double OnePoleMeanSquare(double amplitude, double ms, double frames, double start = 0.0) {
    const double c = 1.0 - std::exp(-2300.0 / (ms * kRate));
    const double target = amplitude * amplitude;
    return target + (start - target) * std::pow(1.0 - c, frames);
}

TEST(LevelMeterDspTest, PeaksReadInDecibelsByTheFastLogarithm) {
    // Exact where the parabola meets log2 (mantissas 1, 1.5, 2), close elsewhere.
    struct Case {
        float sample;
        double tolerance;
    };
    const Case cases[] = {{1.0f, 1e-5}, {0.5f, 1e-5}, {0.75f, 1e-5}, {0.25f, 1e-5}, {2.0f, 1e-5},
                          {0.3f, kFastLogToleranceDb}, {0.9f, kFastLogToleranceDb}, {1e-4f, kFastLogToleranceDb}};
    for (const Case& c : cases) {
        CLevelMeterDSP dsp(kRate, 1, 512);
        std::vector<float> block(300, 0.0f);
        block[123] = -c.sample;  // a negative sample counts by its size
        RunMono(dsp, block);
        EXPECT_NEAR(Float(dsp, R::kPeak), AmplitudeDb(c.sample), c.tolerance) << c.sample;
    }
    CLevelMeterDSP silent(kRate, 1, 512);
    RunMono(silent, std::vector<float>(300, 0.0f));
    EXPECT_EQ(Float(silent, R::kPeak), -1.0e30f);
    EXPECT_EQ(Float(silent, R::kMaximumHeadroom), 1.0e30f);
}

TEST(LevelMeterDspTest, AReadStartsANewPeakAtTheNextBlockAndTheHoldFollowsThePeaksRead) {
    CLevelMeterDSP dsp(kRate, 1, 512);
    RunMono(dsp, std::vector<float>(64, 0.5f));
    EXPECT_NEAR(dsp.PeekPeak(0), AmplitudeDb(0.5), 1e-5);  // a peek leaves the peak
    EXPECT_NEAR(Float(dsp, R::kPeak), AmplitudeDb(0.5), 1e-5);
    // No block between: the reset is still pending.
    EXPECT_EQ(Float(dsp, R::kPeak), -1.0e30f);
    EXPECT_EQ(dsp.PeekPeak(0), -1.0e30f);

    RunMono(dsp, std::vector<float>(64, 0.25f));
    EXPECT_NEAR(dsp.GetPeak(0), AmplitudeDb(0.25), 1e-5);
    // The hold kept the larger peak of the earlier block.
    EXPECT_NEAR(Float(dsp, R::kHold), AmplitudeDb(0.5), 1e-5);
    // A hold restart pending with a peak reset pending too: nothing to hold.
    EXPECT_EQ(dsp.PeekHold(0), -1.0e30f);

    // The restart took the zeroed peak, then this block's.
    RunMono(dsp, std::vector<float>(64, 0.25f));
    EXPECT_NEAR(dsp.PeekHold(0), AmplitudeDb(0.25), 1e-5);
    EXPECT_NEAR(Float(dsp, R::kPeak), AmplitudeDb(0.25), 1e-5);
    // Without a further hold read the hold keeps the larger value.
    RunMono(dsp, std::vector<float>(64, 0.125f));
    EXPECT_NEAR(dsp.PeekHold(0), AmplitudeDb(0.25), 1e-5);
    EXPECT_NEAR(dsp.PeekPeak(0), AmplitudeDb(0.125), 1e-5);
    // A hold restart asked for through the exchange takes effect at the next block.
    RunMono(dsp, std::vector<float>(64, 0.5f));
    dsp.GetData(R::kRestartHold, 4, 0, false);
    RunMono(dsp, std::vector<float>(64, 0.25f));
    EXPECT_NEAR(dsp.PeekHold(0), AmplitudeDb(0.5), 1e-5);  // restarted from the unread peak
}

TEST(LevelMeterDspTest, MaximumHeadroomIsExactAndClearsOnRequest) {
    CLevelMeterDSP dsp(kRate, 1, 512);
    RunMono(dsp, std::vector<float>(100, 1.0f));
    EXPECT_EQ(Float(dsp, R::kMaximumHeadroom), 0.0f);
    dsp.GetData(R::kClearMaximum, 4, 0, false);
    RunMono(dsp, std::vector<float>(100, 0.0f));
    EXPECT_EQ(Float(dsp, R::kMaximumHeadroom), 1.0e30f);
    // Exact, not the fast logarithm: 0.3 reads -20 log10(0.3).
    RunMono(dsp, std::vector<float>(100, 0.3f));
    EXPECT_NEAR(Float(dsp, R::kMaximumHeadroom), -AmplitudeDb(0.3), 1e-4);
    // Peak reads do not touch the maximum.
    Float(dsp, R::kPeak);
    RunMono(dsp, std::vector<float>(100, 0.1f));
    EXPECT_NEAR(Float(dsp, R::kMaximumHeadroom), -AmplitudeDb(0.3), 1e-4);
}

TEST(LevelMeterDspTest, MeanSquaresIntegrateOnlyAfterTheFirstLevelRead) {
    CLevelMeterDSP dsp(kRate, 1, 512);
    RunMono(dsp, std::vector<float>(4410, 0.5f));
    // Nothing integrated before the first read, which answers silence.
    EXPECT_EQ(Float(dsp, R::kLevel), -1.0e30f);
    // DC of 0.5 for one second at the slow weighting: 90 % of 0.25.
    RunMono(dsp, std::vector<float>(44100, 0.5f));
    const double expected = OnePoleMeanSquare(0.5, 1000.0, 44100);
    EXPECT_NEAR(expected / 0.25, 0.9, 0.001);
    EXPECT_NEAR(Float(dsp, R::kLevel), 10.0 * std::log10(expected), kFastLogToleranceDb);
    // Long enough, the level is that of the amplitude.
    RunMono(dsp, std::vector<float>(10 * 44100, 0.5f));
    EXPECT_NEAR(Float(dsp, R::kLevel), AmplitudeDb(0.5), kFastLogToleranceDb);
    // A level reset stops the integration until the next read.
    dsp.GetData(R::kResetLevels, 4, 0, false);
    RunMono(dsp, std::vector<float>(4410, 0.5f));
    EXPECT_EQ(Float(dsp, R::kLevel), -1.0e30f);
}

TEST(LevelMeterDspTest, WeightingsReachNinetyPercentAtTheirTimes) {
    // type, attack ms, release ms
    struct Case {
        long type;
        double attackMs, releaseMs;
    };
    for (const Case& c : {Case{1, 1000, 1000}, Case{2, 125, 125}, Case{3, 35, 1500}}) {
        CLevelMeterDSP dsp(kRate, 1, 512);
        dsp.SetIntegration(c.type, 0.0f, 0.0f);
        dsp.GetLevel(0);
        const long up = static_cast<long>(c.attackMs * kRate / 1000.0);
        RunMono(dsp, std::vector<float>(up, 1.0f));
        const double risen = OnePoleMeanSquare(1.0, c.attackMs, up);
        EXPECT_NEAR(risen, 0.9, 0.002) << c.type;
        EXPECT_NEAR(dsp.GetLevel(0), 10.0 * std::log10(risen), kFastLogToleranceDb) << c.type;
        const long down = static_cast<long>(c.releaseMs * kRate / 1000.0);
        RunMono(dsp, std::vector<float>(down, 0.0f));
        const double fallen = OnePoleMeanSquare(0.0, c.releaseMs, down, risen);
        EXPECT_NEAR(fallen / risen, 0.1, 0.002) << c.type;
        EXPECT_NEAR(dsp.GetLevel(0), 10.0 * std::log10(fallen), kFastLogToleranceDb) << c.type;
    }
}

TEST(LevelMeterDspTest, ChannelCountsAndIndexes) {
    EXPECT_THROW(CLevelMeterDSP(kRate, 9, 512), GSysMemoryException);
    EXPECT_THROW(CLevelMeterDSP(kRate, 0, 512), GSysMemoryException);
    EXPECT_THROW(CLevelMeterDSP(kRate, 2, 16384), GSysMemoryException);

    CLevelMeterDSP dsp(kRate, 8, 512);
    std::vector<std::vector<float>> ins;
    for (int c = 0; c < 8; ++c) ins.push_back(std::vector<float>(200, 1.0f / float(1 << c)));
    RunBlocks(dsp, ins);
    for (int c = 0; c < 8; ++c) EXPECT_NEAR(Float(dsp, R::kPeak, c), -6.0206 * c, 1e-3) << c;
    // Out of range: 0.0 read, nothing changed, no crash.
    for (long bad : {-2L, 8L, 1000L}) {
        EXPECT_EQ(Float(dsp, R::kPeak, bad), 0.0f);
        EXPECT_EQ(Float(dsp, R::kMaximumHeadroom, bad), 0.0f);
        dsp.GetData(R::kClearMaximum, 4, bad, false);
    }
    EXPECT_NEAR(Float(dsp, R::kMaximumHeadroom, 7), 6.0206 * 7, 1e-3);
    // -1 clears every channel.
    dsp.GetData(R::kClearMaximum, 4, -1, false);
    for (int c = 0; c < 8; ++c) EXPECT_EQ(Float(dsp, R::kMaximumHeadroom, c), 1.0e30f);
    EXPECT_EQ(dsp.GetData(0, 4, 0, false), nullptr);
    EXPECT_EQ(dsp.GetData(12, 4, 0, false), nullptr);
}

TEST(LevelMeterDspTest, NewDataFlagHandshake) {
    CLevelMeterDSP dsp(kRate, 2, 512);
    EXPECT_EQ(Long(dsp, R::kNewData), 1);  // set at construction
    EXPECT_EQ(Long(dsp, R::kClearNewData), 0);
    EXPECT_EQ(Long(dsp, R::kNewData), 0);
    EXPECT_EQ(Long(dsp, R::kTakeNewData), 0);  // answers, then sets
    EXPECT_EQ(Long(dsp, R::kNewData), 1);
    Long(dsp, R::kClearNewData);
    RunBlocks(dsp, {std::vector<float>(10, 0.1f), std::vector<float>(10, 0.1f)});
    EXPECT_EQ(Long(dsp, R::kNewData), 1);
    Long(dsp, R::kClearNewData);
    dsp.GetData(R::kResetLevels, 4, 0, false);
    EXPECT_EQ(Long(dsp, R::kNewData), 1);
    Long(dsp, R::kClearNewData);
    dsp.ResetAll();
    EXPECT_EQ(Long(dsp, R::kNewData), 1);
    EXPECT_GE(Float(dsp, R::kSecondsSinceBlock), 0.0f);
}

TEST(LevelMeterDspTest, SwappedAnswersAreByteReversedExceptForCommands) {
    CLevelMeterDSP plain(kRate, 1, 512), swapped(kRate, 1, 512);
    for (CLevelMeterDSP* dsp : {&plain, &swapped}) RunMono(*dsp, std::vector<float>(100, 0.3f));
    auto bits = [](const void* p) {
        uint32_t b;
        std::memcpy(&b, p, 4);
        return b;
    };
    for (long request : {1L, 2L, 3L, 4L, 5L, 6L, 7L}) {
        const uint32_t expected = bits(plain.GetData(request, 4, 0, false));
        EXPECT_EQ(bits(swapped.GetData(request, 4, 0, true)), __builtin_bswap32(expected)) << request;
    }
    // Commands leave the cell and its byte order alone.
    const uint32_t before = bits(swapped.GetData(R::kMaximumHeadroom, 4, 0, true));
    for (long request : {8L, 9L}) EXPECT_EQ(bits(swapped.GetData(request, 4, 0, true)), before) << request;
    // The time reads back as a small non-negative float once reversed.
    float seconds;
    const uint32_t reversed = __builtin_bswap32(bits(swapped.GetData(R::kSecondsSinceBlock, 4, 0, true)));
    std::memcpy(&seconds, &reversed, 4);
    EXPECT_GE(seconds, 0.0f);
    EXPECT_LT(seconds, 60.0f);
}

TEST(LevelMeterDspTest, AudioPassesUnchangedAndHostileSamplesNeverStick) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<float> left = {0.1f, nan, -0.5f, 1e-40f, -0.0f, 3.0f, inf};
    std::vector<float> right = {0.0f, 0.25f, -inf, nan, 1e30f, -1e30f, 0.5f};
    CLevelMeterDSP dsp(kRate, 2, 512);
    dsp.GetLevel(0);
    dsp.GetLevel(1);
    const auto outs = RunBlocks(dsp, {left, right});
    EXPECT_EQ(std::memcmp(outs[0].data(), left.data(), left.size() * 4), 0);
    EXPECT_EQ(std::memcmp(outs[1].data(), right.data(), right.size() * 4), 0);

    // In place as well.
    std::vector<float> a = left, b = right;
    float* io[] = {a.data(), b.data()};
    TBufferList list{0, static_cast<int32_t>(left.size()), io, io};
    CLevelMeterDSP second(kRate, 2, 512);
    second.ProcessBlock(list);
    EXPECT_EQ(std::memcmp(a.data(), left.data(), left.size() * 4), 0);
    EXPECT_EQ(std::memcmp(b.data(), right.data(), right.size() * 4), 0);

    // NaN neither becomes the peak nor the maximum nor the level.
    std::vector<float> nanOnly(256, nan);
    nanOnly[10] = 0.5f;
    CLevelMeterDSP meter(kRate, 1, 512);
    meter.GetLevel(0);
    RunMono(meter, nanOnly);
    EXPECT_NEAR(meter.GetPeak(0), AmplitudeDb(0.5), 1e-5);
    EXPECT_NEAR(meter.GetMaximumHeadroom(0), -AmplitudeDb(0.5), 1e-4);
    RunMono(meter, std::vector<float>(44100, 0.5f));
    EXPECT_TRUE(std::isfinite(meter.GetLevel(0)));
    // An infinite sample reads as an over, and the level stays a number.
    RunMono(meter, {inf, 0.5f});
    EXPECT_TRUE(std::isfinite(meter.GetLevel(0)));
    EXPECT_GT(meter.GetPeak(0), 100.0f);
    // A null input buffer measures silence.
    float* none[] = {nullptr};
    std::vector<float> out(64, 1.0f);
    float* outs1[] = {out.data()};
    TBufferList empty{0, 64, none, outs1};
    meter.ProcessBlock(empty);
    RunMono(meter, std::vector<float>(64, 0.0f));
    EXPECT_EQ(meter.GetPeak(0), -1.0e30f);
}

TEST(LevelMeterDspTest, EveryChannelMatchesThePlainPerSampleFollowerExactly) {
    // Counts that fill the four lanes that run side by side partly, wholly
    // and more than once; type 3 has different attack and release
    // coefficients. A quiet last
    // channel, about -94 dB, keeps its mean square near where the 1e-10
    // added per step starts to count.
    struct Case {
        long channels, type;
        float attackMs, releaseMs;
        bool quietLast;
    };
    const Case cases[] = {{1, 1, 1000, 1000, false}, {2, 1, 1000, 1000, false}, {2, 3, 35, 1500, false},
                          {3, 2, 125, 125, false},   {5, 3, 35, 1500, false},   {8, 1, 1000, 1000, false},
                          {1, 2, 125, 125, true},    {2, 1, 1000, 1000, true},  {2, 3, 35, 1500, true},
                          {4, 3, 35, 1500, true},    {7, 2, 125, 125, true}};
    std::mt19937 random(55);
    std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
    for (const Case& c : cases) {
        CLevelMeterDSP dsp(kRate, c.channels, 512);
        dsp.SetIntegration(c.type, 0.0f, 0.0f);
        std::vector<std::vector<float>> ins(c.channels);
        std::vector<ReferenceChannel> reference(
            c.channels, ReferenceChannel{TimeConstant(c.attackMs, kRate), TimeConstant(c.releaseMs, kRate)});
        for (long ch = 0; ch < c.channels; ++ch) {
            dsp.GetLevel(ch);
            // Bursts and pauses, so that attack and release both act, and
            // every channel its own loudness.
            const float gain = c.quietLast && ch == c.channels - 1 ? 6e-5f : 0.9f / float(ch + 1);
            for (long n = 0; n < 3000; ++n) ins[ch].push_back((n / 700) % 2 ? sample(random) * gain : 0.0f);
        }
        ins[0][1234] = std::numeric_limits<float>::quiet_NaN();
        // An infinite sample would lift a quiet channel far above its level.
        if (!c.quietLast) ins[c.channels - 1][2345] = std::numeric_limits<float>::infinity();
        constexpr long kBlock = 300;
        RunBlocks(dsp, ins, kBlock);
        for (long ch = 0; ch < c.channels; ++ch) {
            for (long at = 0; at < 3000; at += kBlock) reference[ch].RunBlock(ins[ch].data() + at, kBlock);
            const std::string where = std::to_string(c.channels) + " channels, type " + std::to_string(c.type) +
                                      ", channel " + std::to_string(ch);
            EXPECT_EQ(dsp.GetLevel(ch), reference[ch].LevelDb()) << where;
            EXPECT_EQ(dsp.GetPeak(ch), reference[ch].PeakDb()) << where;
        }
    }
}

// One core over several slots, as the band analyzer runs it: the slots
// integrate side by side in groups, a slot on the zero buffer reads as
// silence, and the level is the largest mean square, each exactly as the
// plain follower has it.
TEST(LevelMeterDspTest, ACoreOverManySlotsMatchesThePlainFollowerOnEach) {
    constexpr long kSlots = 6, kFrames = 2000, kBlock = 250;
    CProcData context(512);
    context.SetSampleRate(kRate);
    CLevelMeterCore core(&context, kSlots);
    core.SetIntegration(CLevelMeterCore::kImpulse, 0.0f, 0.0f);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
    std::vector<std::vector<float>> ins(kSlots);
    std::vector<ReferenceChannel> reference(
        kSlots, ReferenceChannel{TimeConstant(35.0f, kRate), TimeConstant(1500.0f, kRate)});
    for (long slot = 0; slot < kSlots; ++slot)
        for (long n = 0; n < kFrames; ++n) ins[slot].push_back((n / 300) % 2 ? sample(random) * 0.1f * float(slot + 1) : 0.0f);
    for (long slot = 0; slot < kSlots; ++slot) core.SetInput(slot, slot == 2 ? nullptr : ins[slot].data());
    core.GetLevel();
    for (long at = 0; at < kFrames; at += kBlock) {
        for (long slot = 0; slot < kSlots; ++slot)
            if (slot != 2) core.SetInput(slot, ins[slot].data() + at);
        context.BeginBlock(kBlock, at);
        core.Process();
        for (long slot = 0; slot < kSlots; ++slot)
            if (slot != 2) reference[slot].RunBlock(ins[slot].data() + at, kBlock);
    }
    float largest = 0.0f;
    for (const ReferenceChannel& channel : reference) largest = std::max(largest, channel.meanSquare);
    EXPECT_EQ(core.GetLevel(), FastLog2Bits(largest) * 6.0206003f * 0.5f);
    // The last slot leaves: at the connected count it keeps its value
    // while the others go on.
    core.SetInput(kSlots - 1, nullptr);
    for (long slot = 0; slot < kSlots - 1; ++slot)
        if (slot != 2) core.SetInput(slot, ins[slot].data());
    context.BeginBlock(kBlock, kFrames);
    core.Process();
    largest = 0.0f;
    for (long slot = 0; slot < kSlots - 1; ++slot) {
        if (slot != 2) reference[slot].RunBlock(ins[slot].data(), kBlock);
        largest = std::max(largest, reference[slot].meanSquare);
    }
    largest = std::max(largest, reference[kSlots - 1].meanSquare);
    EXPECT_EQ(core.GetLevel(), FastLog2Bits(largest) * 6.0206003f * 0.5f);
}

}  // namespace

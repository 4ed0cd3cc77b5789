// The goniometer's points: where mono, one-sided and opposite-phase
// signals land, the thinning, the ring of newest points, the reader's
// share, the automatic gain and bad input.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <atomic>
#include <chrono>
#include <limits>
#include <thread>
#include <vector>

#include "dsp/gonio_meter_dsp.h"
#include "toolkit/foundation/exceptions.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr long kBlock = 512;

void Feed(CGonioMeterDSP& dsp, std::vector<std::vector<float>> signal) {
    const long frames = static_cast<long>(signal[0].size());
    std::vector<std::vector<float>> out = signal;
    std::vector<float*> ins(signal.size()), outs(signal.size());
    for (long at = 0; at < frames; at += kBlock) {
        for (size_t c = 0; c < signal.size(); ++c) {
            ins[c] = signal[c].data() + at;
            outs[c] = out[c].data() + at;
        }
        TBufferList list{static_cast<int32_t>(at), static_cast<int32_t>(std::min(kBlock, frames - at)), ins.data(),
                         outs.data()};
        dsp.ProcessBlock(list);
        for (size_t c = 0; c < signal.size(); ++c)
            ASSERT_EQ(std::memcmp(outs[c], ins[c], sizeof(float) * static_cast<size_t>(list.frameCount)), 0)
                << "the audio passes unchanged";
    }
}

// Alternating full-scale values, so that every frame moves far enough.
std::vector<float> Alternating(long frames, float level) {
    std::vector<float> s(static_cast<size_t>(frames));
    for (long i = 0; i < frames; ++i) s[i] = i % 2 ? level : -level;
    return s;
}

}  // namespace

TEST(GonioMeterDSP, ChannelsLandWhereTheirAnglesPutThem) {
    // With the fixed scale, u = 0.5: x = u (sin(-45) l + sin(45) r), y = u (cos(-45) l + cos(45) r).
    const double h = 0.5 * std::sqrt(0.5);
    struct Case { const char* what; float left, right; double x, y; };
    const Case cases[] = {
        {"mono", 1.0f, 1.0f, 0.0, 2.0 * h},
        {"left only", 1.0f, 0.0f, -h, h},
        {"right only", 0.0f, 1.0f, h, h},
        {"opposite phase", 1.0f, -1.0f, -2.0 * h, 0.0},
    };
    for (const Case& c : cases) {
        CGonioMeterDSP dsp(kRate, 2, kBlock, 10000);
        dsp.SetThreshold(0.15f);
        // The points alternate between the signal and silence's origin.
        std::vector<float> left(64), right(64);
        for (long i = 0; i < 64; ++i) {
            left[i] = i % 2 ? c.left : 0.0f;
            right[i] = i % 2 ? c.right : 0.0f;
        }
        Feed(dsp, {left, right});
        float x[64], y[64];
        const long n = dsp.GetPoints(64, x, y);
        ASSERT_GT(n, 0) << c.what;
        // The newest point is a signal frame: mapped by v x 0.5 + 0.5.
        EXPECT_NEAR(x[n - 1], c.x * 0.5 + 0.5, 1e-5) << c.what;
        EXPECT_NEAR(y[n - 1], c.y * 0.5 + 0.5, 1e-5) << c.what;
    }
}

TEST(GonioMeterDSP, SilenceAndStandingPointsStoreNothing) {
    CGonioMeterDSP dsp(kRate, 2, kBlock, 10000);
    Feed(dsp, {std::vector<float>(4096, 0.0f), std::vector<float>(4096, 0.0f)});
    EXPECT_EQ(dsp.GetAvailablePoints(), 0);
    EXPECT_EQ(dsp.GetPointsStored(), 0);
    EXPECT_EQ(dsp.GetFramesCounted(), 4096);
    // DC: the first frame moves from the origin, the rest stand still.
    Feed(dsp, {std::vector<float>(4096, 0.5f), std::vector<float>(4096, 0.5f)});
    EXPECT_EQ(dsp.GetAvailablePoints(), 1);
}

TEST(GonioMeterDSP, TheRingKeepsTheNewestPointsAndAReaderTakesTheNewest) {
    CGonioMeterDSP dsp(kRate, 2, kBlock, 10000);
    Feed(dsp, {Alternating(10000, 0.5f), Alternating(10000, 0.25f)});
    EXPECT_EQ(dsp.GetPointsStored(), 10000);
    EXPECT_EQ(dsp.GetAvailablePoints(), CGonioMeterDSP::kRing - 1);
    dsp.Reset();
    EXPECT_EQ(dsp.GetAvailablePoints(), 0);

    Feed(dsp, {Alternating(100, 0.5f), Alternating(100, 0.0f)});
    ASSERT_EQ(dsp.GetAvailablePoints(), 100);
    long copied = 0;
    const float* buffer = dsp.FillExchangeBuffer(10, &copied);
    EXPECT_EQ(copied, 10);
    EXPECT_EQ(dsp.GetAvailablePoints(), 90);
    // The newest point is frame 99 (left +0.5): x = 0.5 x sin(-45) x 0.5.
    EXPECT_NEAR(buffer[9], -0.25 * std::sqrt(0.5) * 0.5 + 0.5, 1e-5);
    EXPECT_NEAR(buffer[10 + 9], 0.25 * std::sqrt(0.5) * 0.5 + 0.5, 1e-5);
    // More than the exchange buffer holds is held to it.
    CGonioMeterDSP small(kRate, 2, kBlock, 16);
    Feed(small, {Alternating(100, 0.5f), Alternating(100, 0.0f)});
    EXPECT_EQ(small.GetAvailablePoints(), 16);
    small.FillExchangeBuffer(1000, &copied);
    EXPECT_EQ(copied, 16);
}

TEST(GonioMeterDSP, AutomaticGainDrawsQuietAndLoudAlikeAndFixedGainDoesNot) {
    const auto extent = [](float level, float autoGain) {
        CGonioMeterDSP dsp(kRate, 2, kBlock, 10000);
        dsp.SetAutoGain(autoGain);
        Feed(dsp, {Alternating(44100, level), Alternating(44100, level)});
        float x[256], y[256];
        const long n = dsp.GetPoints(256, x, y);
        float top = 0.0f;
        for (long i = 0; i < n; ++i) top = std::max(top, std::fabs(y[i] - 0.5f));
        return top;
    };
    EXPECT_NEAR(extent(0.01f, 1.0f), extent(0.5f, 1.0f), 0.01f);
    EXPECT_NEAR(extent(0.5f, 0.0f) / extent(0.01f, 0.0f), 50.0f, 0.5f);
}

TEST(GonioMeterDSP, InactiveChannelsAndAnglesShapeThePicture) {
    CGonioMeterDSP dsp(kRate, 3, kBlock, 10000);
    dsp.SetChannelActive(-1, false);
    dsp.SetChannelActive(2, true);
    dsp.SetChannelAngle(2, 90.0f);
    dsp.SetChannelAngle(7, 0.0f);  // out of range: ignored
    Feed(dsp, {Alternating(64, 1.0f), Alternating(64, 1.0f), Alternating(64, 0.5f)});
    float x[8], y[8];
    ASSERT_EQ(dsp.GetPoints(8, x, y), 8);
    for (long i = 0; i < 8; ++i) EXPECT_NEAR(y[i], 0.5f, 1e-6f) << "only the third channel, at 90 degrees";
    EXPECT_NEAR(std::fabs(x[7] - 0.5f), 0.5f * 0.5f * 0.5f, 1e-5f);
}

TEST(GonioMeterDSP, RefusesLayoutsAndStaysFiniteOnBadInput) {
    EXPECT_THROW(CGonioMeterDSP(kRate, 1, kBlock, 100), GSysMemoryException);
    EXPECT_THROW(CGonioMeterDSP(kRate, 9, kBlock, 100), GSysMemoryException);
    EXPECT_THROW(CGonioMeterDSP(kRate, 2, 0, 100), GSysMemoryException);
    EXPECT_THROW(CGonioMeterDSP(kRate, 2, kBlock, 0), GSysMemoryException);

    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    CGonioMeterDSP dsp(kRate, 2, kBlock, 10000);
    dsp.SetAutoGain(1.0f);
    std::vector<float> bad(2048);
    for (long i = 0; i < 2048; ++i) bad[i] = i % 3 == 0 ? nan : (i % 3 == 1 ? inf : 3.0e38f);
    Feed(dsp, {bad, bad});
    Feed(dsp, {Alternating(4096, 0.5f), Alternating(4096, -0.5f)});
    float x[4096], y[4096];
    const long n = dsp.GetPoints(4096, x, y);
    ASSERT_GT(n, 0) << "a bad stretch does not stop the picture for good";
    for (long i = 0; i < n; ++i) ASSERT_TRUE(std::isfinite(x[i]) && std::isfinite(y[i])) << i;
}

// The editor's thread takes points while the audio thread stores them.
TEST(GonioMeterDSPConcurrency, AReaderTakesPointsWhileBlocksRun) {
    CGonioMeterDSP dsp(kRate, 2, kBlock, 1000);
    std::atomic<bool> done{false};
    std::atomic<long> taken{0};
    std::thread reader([&] {
        while (!done.load()) {
            long copied = 0;
            const float* buffer = dsp.FillExchangeBuffer(dsp.GetAvailablePoints(), &copied);
            for (long i = 0; i < copied; ++i) ASSERT_TRUE(buffer[i] >= 0.0f && buffer[i] <= 1.0f);
            taken += copied;
            std::this_thread::sleep_for(std::chrono::microseconds(200));  // an editor's timer, much faster
        }
    });
    for (int round = 0; round < 20 && taken == 0; ++round) Feed(dsp, {Alternating(200000, 0.5f), Alternating(200000, 0.3f)});
    done.store(true);
    reader.join();
    EXPECT_GT(taken, 0);
    EXPECT_LE(taken, dsp.GetPointsStored());
}

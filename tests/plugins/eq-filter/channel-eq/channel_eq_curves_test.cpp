// The graph curves of the channel EQ: a flat response thins to its ends and
// a point every twentieth of the grid, levels land where the graph's
// 60 dB window puts them, a sounding peak gets a point at its exact
// frequency, and curves that do not exist are refused.

#include <algorithm>
#include <cmath>

#include "tests/plugins/eq-filter/channel-eq/channel_eq_test_support.h"

namespace {

using namespace channel_eq_test;
using Shell = CMultiBandEQShell;

// With the graph's top at 30 dB and no warp, y runs 0..1 over -30..30 dB.
float GraphY(float dB) { return (dB + 30.0f) / 60.0f; }

class ChannelEqCurves : public ChannelEqFixture {
protected:
    void SetUp() override {
        shell_ = Start(Shell::kPlugInId);
        ASSERT_NE(shell_, nullptr);
        for (long on = Basis::kLowCutOn; on <= Basis::kHighCutOn; on += 4) Set(*shell_, on, 0.0f);
    }
    struct TCurve {
        bool ok;
        std::vector<float> x, y;
    };
    TCurve Curve(long which) {
        long count = -1;
        float* xs = nullptr;
        float* ys = nullptr;
        TCurve c{shell_->GetCurve(which, &count, &xs, &ys), {}, {}};
        if (c.ok) {
            c.x.assign(xs, xs + count);
            c.y.assign(ys, ys + count);
        } else {
            EXPECT_EQ(count, 0);
        }
        return c;
    }
    std::unique_ptr<Basis> shell_;
};

TEST_F(ChannelEqCurves, AFlatResponseKeepsItsEndsAndAPointEveryTwentiethOfTheGrid) {
    const long n = Shell::kPoints;
    // Kept: point 0, then each point once more than n / 20 have passed, and
    // the last point; plus the two points off either edge.
    long kept = 1, since = 0;
    for (long i = 1; i < n - 1; ++i)
        if (++since > n / 20) ++kept, since = 0;
    kept += 1 + 2;
    for (long which : {-1L, long(Basis::kPeak2)}) {
        SCOPED_TRACE(which);
        const TCurve c = Curve(which);
        ASSERT_TRUE(c.ok);
        ASSERT_EQ(static_cast<long>(c.x.size()), kept);
        EXPECT_FLOAT_EQ(c.x.front(), -0.1f);
        EXPECT_FLOAT_EQ(c.x.back(), 1.1f);
        EXPECT_NEAR(c.x[1], 0.0f, 0.01f) << "the first display point sits at 20 Hz";
        EXPECT_NEAR(c.x[c.x.size() - 2], 1.0f, 0.01f) << "the last at 20 kHz";
        EXPECT_TRUE(std::is_sorted(c.x.begin(), c.x.end()));
        for (float y : c.y) EXPECT_NEAR(y, GraphY(0.0f), 1e-5f);
    }
}

TEST_F(ChannelEqCurves, TheMasterGainLiftsTheSumButNotABand) {
    Set(*shell_, Basis::kMasterGain, 6.0f);
    const float master = Value(*shell_, Basis::kMasterGain);
    ASSERT_GT(master, 5.0f);
    const TCurve sum = Curve(-1);
    ASSERT_TRUE(sum.ok);
    // The curve's fast level approximation stays within 0.06 dB.
    for (size_t i = 1; i + 1 < sum.y.size(); ++i) EXPECT_NEAR(sum.y[i], GraphY(master), 0.06f / 60.0f);
    const TCurve band = Curve(Basis::kPeak1);
    ASSERT_TRUE(band.ok);
    for (size_t i = 1; i + 1 < band.y.size(); ++i) EXPECT_NEAR(band.y[i], GraphY(0.0f), 1e-5f);
}

TEST_F(ChannelEqCurves, ASoundingPeakGetsAPointAtItsExactFrequency) {
    Set(*shell_, Basis::kPeak1On, 1.0f);
    Set(*shell_, Basis::kPeak1Gain, 12.0f);
    Set(*shell_, Basis::kPeak1Frequency, 1000.0f);
    const float hz = Value(*shell_, Basis::kPeak1Frequency);
    const float x = std::log10(hz / 20.0f) / 3.0f;
    for (long which : {-1L, long(Basis::kPeak1)}) {
        SCOPED_TRACE(which);
        const TCurve c = Curve(which);
        ASSERT_TRUE(c.ok);
        const auto at = std::find_if(c.x.begin(), c.x.end(), [&](float v) { return std::fabs(v - x) < 1e-6f; });
        ASSERT_NE(at, c.x.end());
        // A peaking filter's gain at its centre is its set gain.
        EXPECT_NEAR(c.y[at - c.x.begin()], GraphY(12.0f), 0.01f);
        EXPECT_NEAR(*std::max_element(c.y.begin(), c.y.end()), GraphY(12.0f), 0.01f);
    }
    // Another band's curve does not stop at this peak.
    const TCurve other = Curve(Basis::kPeak2);
    ASSERT_TRUE(other.ok);
    EXPECT_EQ(std::count_if(other.x.begin(), other.x.end(), [&](float v) { return std::fabs(v - x) < 1e-6f; }), 0);
}

TEST_F(ChannelEqCurves, CurvesThatDoNotExistAreRefused) {
    for (long which : {-4L, 8L, 100L}) EXPECT_FALSE(Curve(which).ok) << which;
    // The analyzer's curves need it switched on and its data.
    Set(*shell_, Basis::kAnalyzerOn, 0.0f);
    EXPECT_FALSE(Curve(-2).ok);
    EXPECT_FALSE(Curve(-3).ok);
}

}  // namespace

// The three imaging DSPs against their defining equations, computed here:
// the delay spreader's three-tap smoother, channel delay and softened
// triangle sweep; the band spread's band-pass bank and its cancellation in
// L + R; the direction mixer's output equations and its 0.2 s glide. Each
// also meets hostile input and refused layouts.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

#include "plugins/modulation-pitch/band_spread_dsp.h"
#include "plugins/modulation-pitch/delay_spread_dsp.h"
#include "plugins/modulation-pitch/mid_side_direction_dsp.h"

namespace {

using Signal = std::vector<float>;
using Signals = std::vector<Signal>;
constexpr float kRate = 44100.0f;

Signals RunDSP(CDSPObject& dsp, Signals ins, long outputs, size_t block = 500) {
    Signals outs(outputs, Signal(ins[0].size(), 0.0f));
    for (size_t at = 0; at < ins[0].size(); at += block) {
        const long n = static_cast<long>(std::min(block, ins[0].size() - at));
        std::vector<float*> in, out;
        for (auto& v : ins) in.push_back(v.data() + at);
        for (auto& v : outs) out.push_back(v.data() + at);
        TBufferList list{0, static_cast<int32_t>(n), in.data(), out.data()};
        dsp.ProcessBlock(list);
    }
    return outs;
}

Signal Noise(size_t n, unsigned seed = 7) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> value(-0.8f, 0.8f);
    Signal s(n);
    for (float& x : s) x = value(random);
    return s;
}

Signal Hostile(size_t n) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    Signal s = Noise(n);
    for (size_t t = 0; t < n; t += 11) s[t] = t % 3 == 0 ? nan : (t % 3 == 1 ? inf : -3.0e38f);
    return s;
}

void ExpectFiniteAndBounded(const Signals& outs, float bound) {
    for (const Signal& out : outs)
        for (float y : out) {
            ASSERT_TRUE(std::isfinite(y));
            ASSERT_LE(std::fabs(y), bound);
        }
}

void SetSpreader(CDelaySpreadDSP& dsp, float intensity, float speed, float delay, float mix) {
    dsp.SetParameter(CDelaySpreadDSP::kIntensity, intensity);
    dsp.SetParameter(CDelaySpreadDSP::kSpeed, speed);
    dsp.SetParameter(CDelaySpreadDSP::kChannelDelay, delay);
    dsp.SetParameter(CDelaySpreadDSP::kMix, mix);
    dsp.Reset();
}

TEST(DelaySpreadDSPTest, WithoutSweepAnImpulseLeavesTheChannelDelayThroughTheThreeTapSmoother) {
    // Fraction 0 gives G = -0.5: y = 0.75 A1 + 0.125 (A2 + A), one sample
    // after the channel delay.
    for (const float delay : {0.0f, 17.0f, 250.0f, 400.0f}) {
        CDelaySpreadDSP dsp(kRate, 1, 2);
        SetSpreader(dsp, 0.0f, 1.0f, delay, 100.0f);
        Signal impulse(1200, 0.0f);
        impulse[3] = 1.0f;
        const long e = static_cast<long>(std::min(delay, 250.0f));
        for (const Signal& out : RunDSP(dsp, {impulse}, 2)) {
            for (long t = 0; t < static_cast<long>(out.size()); ++t) {
                const long k = t - 3 - e;
                const float expected = k == 0 || k == 2 ? 0.125f : (k == 1 ? 0.75f : 0.0f);
                ASSERT_NEAR(out[t], expected, 1e-6f) << "delay " << delay << " t " << t;
            }
        }
    }
}

TEST(DelaySpreadDSPTest, AChannelDelayChangeFadesOverOneBlockAndThenHoldsTheNewDelay) {
    for (const auto& [from, to] : std::vector<std::pair<float, float>>{{0.0f, 100.0f}, {180.0f, 30.0f}}) {
        CDelaySpreadDSP dsp(kRate, 1, 1);
        SetSpreader(dsp, 0.0f, 1.0f, from, 100.0f);
        RunDSP(dsp, {Signal(1000, 0.0f)}, 1);
        dsp.SetParameter(CDelaySpreadDSP::kChannelDelay, to);
        // The fading block: a steady DC input leaves it between silence and
        // the input, never beyond.
        const Signal fading = RunDSP(dsp, {Signal(500, 0.5f)}, 1)[0];
        for (float y : fading) ASSERT_TRUE(y >= -1e-6f && y <= 0.5f + 1e-6f) << from << "->" << to;
        RunDSP(dsp, {Signal(1000, 0.0f)}, 1);
        Signal impulse(1000, 0.0f);
        impulse[0] = 1.0f;
        const Signal out = RunDSP(dsp, {impulse}, 1)[0];
        const long e = static_cast<long>(to);
        EXPECT_NEAR(out[e], 0.125f, 1e-6f) << from << "->" << to;
        EXPECT_NEAR(out[e + 1], 0.75f, 1e-6f) << from << "->" << to;
        EXPECT_NEAR(out[e + 2], 0.125f, 1e-6f) << from << "->" << to;
    }
}

TEST(DelaySpreadDSPTest, SweepFollowsTheSoftenedTriangleOnBothChannelsHalfACycleApart) {
    CDelaySpreadDSP dsp(kRate, 1, 2);
    SetSpreader(dsp, 20.0f, 1.0f, 0.0f, 100.0f);
    const double depth = 20.0 * 5.53 / 1.0;
    EXPECT_NEAR(dsp.GetTargetDepth(), depth, 1e-3);
    EXPECT_EQ(dsp.GetRingLength(), 8192);
    // On a ramp the interpolated read is exact, so the output tells the
    // delay: y(t) = (t - 1) - v(t - 1) x depth.
    const size_t n = static_cast<size_t>(2.5 * kRate);
    Signal ramp(n);
    for (size_t t = 0; t < n; ++t) ramp[t] = static_cast<float>(t) * 0.01f;
    const Signals outs = RunDSP(dsp, {ramp}, 2, 441);
    const double increment = 1.0 / kRate;
    for (long channel = 0; channel < 2; ++channel) {
        double lo = 1e9, hi = -1e9;
        for (size_t t = 2000; t < n; t += 7) {
            double u = channel + static_cast<double>(t) * increment;  // the phase at sample t - 1
            while (u > 1.0) u -= 2.0;
            const double c = std::fabs(u) - 0.5;
            const double v = c * (1.5 - 2.0 * c * c) + 0.5;
            const double delay = static_cast<double>(t - 1) - outs[channel][t] / 0.01;
            ASSERT_NEAR(delay, v * depth, 0.3) << "channel " << channel << " t " << t;
            lo = std::min(lo, delay), hi = std::max(hi, delay);
        }
        EXPECT_NEAR(lo, 0.0, 0.5) << channel;
        EXPECT_NEAR(hi, depth, 0.5) << channel;
    }
}

TEST(DelaySpreadDSPTest, MixZeroPassesTheInputUnchangedOnceTheMixHasDecayed) {
    CDelaySpreadDSP dsp(kRate, 2, 2);
    SetSpreader(dsp, 50.0f, 3.0f, 20.0f, 100.0f);
    const Signal noise = Noise(20000);
    RunDSP(dsp, {noise, noise}, 2);
    dsp.SetParameter(CDelaySpreadDSP::kMix, 0.0f);
    // 0.999^n falls below 1e-5 after about 11500 samples.
    RunDSP(dsp, {noise, noise}, 2);
    EXPECT_LT(dsp.GetCurrentMix(0), 1e-5f);
    const Signal other = Noise(3000, 99);
    const Signals outs = RunDSP(dsp, {other, noise}, 2);
    EXPECT_EQ(outs[0], other);
    EXPECT_EQ(outs[1], Signal(noise.begin(), noise.begin() + 3000));
}

TEST(DelaySpreadDSPTest, RefusesLayoutsAndStaysFiniteOnHostileInput) {
    struct Layout { long in, out; bool taken; };
    for (const Layout l : {Layout{1, 1, true}, Layout{1, 2, true}, Layout{2, 2, true}, Layout{2, 1, false},
                           Layout{1, 3, false}, Layout{3, 3, false}, Layout{0, 1, false}}) {
        if (l.taken) EXPECT_NO_THROW(CDelaySpreadDSP(kRate, l.in, l.out)) << l.in << "->" << l.out;
        else EXPECT_THROW(CDelaySpreadDSP(kRate, l.in, l.out), std::bad_alloc) << l.in << "->" << l.out;
    }
    CDelaySpreadDSP dsp(kRate, 2, 2);
    SetSpreader(dsp, 100.0f, 0.25f, 250.0f, 100.0f);
    // Out-of-range values are held in range; a NaN or a stopped LFO is ignored.
    dsp.SetParameter(CDelaySpreadDSP::kSpeed, 0.0f);
    dsp.SetParameter(CDelaySpreadDSP::kSpeed, std::numeric_limits<float>::quiet_NaN());
    dsp.SetParameter(CDelaySpreadDSP::kIntensity, 1e9f);
    EXPECT_LE(dsp.GetTargetDepth(), dsp.GetRingLength());
    ExpectFiniteAndBounded(RunDSP(dsp, {Hostile(30000), Hostile(30000)}, 2), 2.0e6f);
    dsp.Reset();
    ExpectFiniteAndBounded(RunDSP(dsp, {Signal(5000, 0.0f), Signal(5000, 0.0f)}, 2), 1e-6f);
}

// The band-pass sections as the definition gives them, in double.
struct ReferenceBands {
    std::vector<CBandSpreadDSP::Band> bands;
    std::vector<double> centres;
    ReferenceBands(double low, double high, int order, double lowI, double highI, double rate = kRate) {
        if (low == high) low *= 0.95;
        const double lo = std::min(low, high), hi = std::max(low, high);
        const double ratio = std::pow(hi / lo, 1.0 / order);
        for (int k = 0; k < order; ++k) {
            const double h = lo * std::pow(ratio, k);
            const double r = 1.0 - 0.5 * (ratio - 1.0) * h * 2.0 * std::numbers::pi / rate;
            const double a2 = r * r;
            const double intensity = (lowI + (highI - lowI) * k / (order - 1)) * 0.01;
            const double gain = (1.0 - a2) * 0.5 * (k % 2 ? -1.0 : 1.0) * intensity;
            bands.push_back({static_cast<float>(gain), static_cast<float>(-(1.0 + a2) * std::cos(h * 2.0 * std::numbers::pi / rate)),
                             static_cast<float>(a2)});
            centres.push_back(h);
        }
    }
};

TEST(BandSpreadDSPTest, SetBandsBuildsTheSectionsAndReportsClamping) {
    struct Case { float low, high, order, lowI, highI; long result; double eLow, eHigh; int eOrder; double eLowI, eHighI; };
    for (const Case& c : {Case{200, 2000, 8, 100, 100, 0, 200, 2000, 8, 100, 100},
                         Case{200, 2000, 1, 100, -50, 1005, 200, 2000, 2, 100, -50},
                         Case{300, 100, 13, -100, 30, 1005, 300, 100, 12, -100, 30},
                         Case{10, 30000, 4, 150, -120, 1005, 20, 20000, 4, 100, -100},
                         Case{1000, 1000, 5, 40, 80, 0, 1000, 1000, 5, 40, 80}}) {
        CBandSpreadDSP dsp(kRate, 1, 2);
        EXPECT_EQ(dsp.SetBands(c.low, c.high, c.order, c.lowI, c.highI), c.result) << c.low << " " << c.order;
        const ReferenceBands expected(c.eLow, c.eHigh, c.eOrder, c.eLowI, c.eHighI);
        ASSERT_EQ(dsp.GetSectionCount(), c.eOrder - 1) << "order - 1 sections run";
        for (long k = 0; k < dsp.GetSectionCount(); ++k) {
            EXPECT_NEAR(dsp.GetBand(k).gain, expected.bands[k].gain, 1e-6) << k;
            EXPECT_NEAR(dsp.GetBand(k).a1, expected.bands[k].a1, 1e-6) << k;
            EXPECT_NEAR(dsp.GetBand(k).a2, expected.bands[k].a2, 1e-6) << k;
        }
        EXPECT_EQ(dsp.GetTail(), 22050);
    }
    // Equal frequencies of 1000 Hz: the centres lie from 950 Hz up to below 1000 Hz.
    const ReferenceBands equal(1000, 1000, 5, 100, 100);
    EXPECT_NEAR(equal.centres.front(), 950.0, 1e-9);
    EXPECT_LT(equal.centres.back(), 1000.0);
}

TEST(BandSpreadDSPTest, MonoInputGetsTheBandSumLeftAndMinusRightAndTheSumKeepsTheInput) {
    CBandSpreadDSP dsp(kRate, 1, 2);
    dsp.SetBands(150.0f, 5000.0f, 7.0f, 100.0f, -40.0f);
    dsp.Reset();
    const Signal x = Noise(8000);
    const Signals outs = RunDSP(dsp, {x}, 2, 333);
    const ReferenceBands ref(150.0, 5000.0, 7, 100.0, -40.0);
    std::vector<double> m1(6, 0.0), m2(6, 0.0);
    for (size_t t = 0; t < x.size(); ++t) {
        double k = 0.0;
        for (size_t b = 0; b < 6; ++b) {
            const double w = ref.bands[b].gain * 2.0 * x[t] - ref.bands[b].a1 * m1[b] - ref.bands[b].a2 * m2[b];
            k += w - m2[b];
            m2[b] = m1[b];
            m1[b] = w;
        }
        ASSERT_NEAR(outs[0][t], x[t] + k, 2e-5) << t;
        ASSERT_NEAR(outs[1][t], x[t] - k, 2e-5) << t;
        ASSERT_NEAR(outs[0][t] + outs[1][t], 2.0 * x[t], 1e-5) << t;
    }
}

TEST(BandSpreadDSPTest, NeighbouringBandsGoToOppositeSides) {
    // Order 4 from 200 Hz to 20 kHz: sections at 200 Hz (left) and 632 Hz (right).
    for (const auto& [hz, leftLouder] : std::vector<std::pair<double, bool>>{{200.0, true}, {632.5, false}}) {
        CBandSpreadDSP dsp(kRate, 2, 2);
        dsp.SetBands(200.0f, 20000.0f, 4.0f, 100.0f, 100.0f);
        dsp.Reset();
        Signal tone(44100);
        for (size_t t = 0; t < tone.size(); ++t) tone[t] = static_cast<float>(0.5 * std::sin(2.0 * std::numbers::pi * hz * t / kRate));
        const Signals outs = RunDSP(dsp, {tone, tone}, 2);
        double left = 0.0, right = 0.0;
        for (size_t t = 22050; t < tone.size(); ++t) left += outs[0][t] * outs[0][t], right += outs[1][t] * outs[1][t];
        if (leftLouder) EXPECT_GT(left, 4.0 * right) << hz;
        else EXPECT_GT(right, 4.0 * left) << hz;
    }
}

TEST(BandSpreadDSPTest, RefusesLayoutsAndStaysFiniteOnHostileInput) {
    struct Layout { long in, out; bool taken; };
    for (const Layout l : {Layout{1, 2, true}, Layout{2, 2, true}, Layout{1, 1, false}, Layout{2, 1, false},
                           Layout{2, 3, false}, Layout{3, 2, false}}) {
        if (l.taken) EXPECT_NO_THROW(CBandSpreadDSP(kRate, l.in, l.out)) << l.in << "->" << l.out;
        else EXPECT_THROW(CBandSpreadDSP(kRate, l.in, l.out), std::bad_alloc) << l.in << "->" << l.out;
    }
    // Wide bands near the top at a low rate would reach past the rate: the
    // sections must stay stable.
    CBandSpreadDSP dsp(8000.0f, 2, 2);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(dsp.SetBands(6000.0f, 20000.0f, 2.0f, 100.0f, 100.0f), 0);
    ExpectFiniteAndBounded(RunDSP(dsp, {Hostile(30000), Hostile(30000)}, 2), 1e8f);
    EXPECT_EQ(dsp.SetBands(nan, nan, nan, nan, nan), 1005);
    ExpectFiniteAndBounded(RunDSP(dsp, {Hostile(30000), Noise(30000)}, 2), 1e8f);
    dsp.Reset();
    ExpectFiniteAndBounded(RunDSP(dsp, {Signal(5000, 0.0f), Signal(5000, 0.0f)}, 2), 1e-6f);
}

// The mixer's equations in double.
std::pair<double, double> Direction(double l, double r, bool leftRight, double degrees, double spread) {
    const double m = leftRight ? l + r : l, s = leftRight ? l - r : r;
    const double a = degrees * std::numbers::pi / 180.0;
    const double side = spread < 1.0 ? spread : 1.0, mid = spread < 1.0 ? 1.0 : 1.0 - 0.7 * (spread - 1.0);
    const double k = (s * std::cos(a) + m * std::sin(a)) * side;
    return {(m * mid + k) * 0.5, (m * mid - k) * 0.5};
}

TEST(MidSideDirectionDSPTest, OutputFollowsTheDirectionEquations) {
    struct Case { float mode, degrees, spread; };
    const Signal l = Noise(3000, 1), r = Noise(3000, 2);
    for (const Case c : {Case{0, 0, 1}, Case{1, 0, 1}, Case{0, 90, 1}, Case{0, -45, 0.5f}, Case{1, 170, 1.8f},
                         Case{0, 180, 0}}) {
        CMidSideDirectionDSP dsp(kRate, 2, 2);
        EXPECT_EQ(dsp.SetDirection(c.mode, c.degrees, c.spread), 0);
        dsp.Reset();
        const Signals outs = RunDSP(dsp, {l, r}, 2);
        for (size_t t = 0; t < l.size(); ++t) {
            const auto [el, er] = Direction(l[t], r[t], c.mode == 0, c.degrees, c.spread);
            ASSERT_NEAR(outs[0][t], el, 2e-6) << c.mode << " " << c.degrees << " " << c.spread << " t " << t;
            ASSERT_NEAR(outs[1][t], er, 2e-6) << c.mode << " " << c.degrees << " " << c.spread << " t " << t;
        }
        if (c.mode == 0 && c.degrees == 0 && c.spread == 1) {
            EXPECT_NEAR(outs[0][100], l[100], 1e-6) << "identity";
        }
    }
    // 90 degrees sends a pure mid input fully to the left.
    CMidSideDirectionDSP dsp(kRate, 1, 2);
    dsp.SetDirection(0, 90, 1);
    dsp.Reset();
    const Signals outs = RunDSP(dsp, {l}, 2);
    for (size_t t = 0; t < l.size(); ++t) {
        ASSERT_NEAR(outs[1][t], 0.0f, 1e-6f) << t;
        ASSERT_NEAR(outs[0][t], 2.0f * l[t], 1e-5f) << t;
    }
}

TEST(MidSideDirectionDSPTest, OutOfRangeSettingsAreClampedAndTheLastFailedCheckAnswers) {
    struct Case { float mode, degrees, spread; long result; bool leftRight; double angle, side, mid; };
    const double pi = std::numbers::pi;
    for (const Case c : {Case{0, 200, 3, 1003, true, pi, 1.0, 0.3}, Case{2, 0, 1, 1001, false, 0, 1.0, 1.0},
                         Case{0, -200, 1, 1002, true, -pi, 1.0, 1.0}, Case{-1, 200, 1, 1002, true, pi, 1.0, 1.0},
                         Case{0, 30, -1, 1003, true, pi / 6, 0.0, 1.0}}) {
        CMidSideDirectionDSP dsp(kRate, 2, 2);
        EXPECT_EQ(dsp.SetDirection(c.mode, c.degrees, c.spread), c.result) << c.degrees << " " << c.spread;
        EXPECT_EQ(dsp.IsLeftRightInput(), c.leftRight);
        EXPECT_NEAR(dsp.GetTargetSine(), std::sin(c.angle), 1e-6);
        EXPECT_NEAR(dsp.GetTargetCosine(), std::cos(c.angle), 1e-6);
        EXPECT_NEAR(dsp.GetSideGain(), c.side, 1e-6);
        EXPECT_NEAR(dsp.GetMidGain(), c.mid, 1e-6);
    }
}

TEST(MidSideDirectionDSPTest, ANewDirectionGlidesForAFifthOfASecond) {
    CMidSideDirectionDSP dsp(kRate, 2, 2);
    dsp.Reset();
    EXPECT_EQ(dsp.SetDirection(0, 90, 1), 0);
    // Left only: K = (cos + sin) x 1, so the right output is (1 - cos - sin) / 2.
    const Signals outs = RunDSP(dsp, {Signal(20000, 1.0f), Signal(20000, 0.0f)}, 2, 256);
    const double c = 1.0 - std::exp(-2300.0 / (20.0 * kRate));
    double sine = 0.0, cosine = 1.0;
    const size_t ramp = static_cast<size_t>(0.2 * kRate);
    for (size_t t = 0; t < outs[1].size(); ++t) {
        // The glide runs in whole blocks: up to the block that crosses 0.2 s.
        if (t < (ramp / 256 + 1) * 256) sine += (1.0 - sine) * c, cosine += (0.0 - cosine) * c;
        else sine = 1.0, cosine = 0.0;
        ASSERT_NEAR(outs[1][t], (1.0 - cosine - sine) * 0.5, 1e-4) << t;
    }
    EXPECT_GT(outs[1][0], -0.01f) << "the first sample is still near the old direction";
    EXPECT_NEAR(outs[1].back(), 0.0f, 1e-6f);
}

TEST(MidSideDirectionDSPTest, RefusesLayoutsAndStaysFiniteOnHostileInput) {
    struct Layout { long in, out; bool taken; };
    for (const Layout l : {Layout{1, 2, true}, Layout{2, 2, true}, Layout{1, 1, false}, Layout{2, 1, false},
                           Layout{3, 2, false}, Layout{2, 3, false}}) {
        if (l.taken) EXPECT_NO_THROW(CMidSideDirectionDSP(kRate, l.in, l.out)) << l.in << "->" << l.out;
        else EXPECT_THROW(CMidSideDirectionDSP(kRate, l.in, l.out), std::bad_alloc) << l.in << "->" << l.out;
    }
    CMidSideDirectionDSP dsp(kRate, 2, 2);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_NE(dsp.SetDirection(nan, nan, nan), 0);
    ExpectFiniteAndBounded(RunDSP(dsp, {Hostile(20000), Hostile(20000)}, 2), 3e6f);
    dsp.SetDirection(1, 120, 2);
    dsp.Reset();
    ExpectFiniteAndBounded(RunDSP(dsp, {Signal(5000, 0.0f), Signal(5000, 0.0f)}, 2), 1e-6f);
}

}  // namespace

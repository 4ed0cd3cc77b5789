// The wah filter network inside its DSP object: the models' breakpoint
// tables as the pedal reads them, the filter's peak where the pitch says,
// the side chain's hold on the envelope, and the DSP object's block
// handling and robustness.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "plugins/eq-filter/wah/wah_dsp.h"
#include "plugins/eq-filter/wah/wah_filter_network.h"

namespace {

constexpr float kRate = 44100.0f;

// Model 0's gain, pitch and damping at the breakpoints -0.5, -0.25 .. 1.5.
constexpr double kGain0[9] = {0.6, 0.7, 0.8, 1, 1.4, 1.8, 2, 2.1, 2.2};
constexpr double kPitch0[9] = {0.46, 0.49, 0.51, 0.54, 0.6, 0.65, 0.67, 0.7, 0.72};
constexpr double kDamping0[9] = {0.98, 0.97, 0.95, 0.925, 0.89, 0.865, 0.855, 0.82, 0.8};

// Linear interpolation between the breakpoints, the end values outside.
double Interpolate(const double (&values)[9], double pedal) {
    const double x = (pedal + 0.5) / 0.25;
    if (x <= 0.0) return values[0];
    if (x >= 8.0) return values[8];
    const int i = static_cast<int>(std::floor(x));
    const double f = x - i;
    return (1.0 - f) * values[i] + f * values[i + 1];
}

struct Harness {
    explicit Harness(long mainChannels = 1, long sideChannels = 0)
        : main(mainChannels), side(sideChannels), dsp(kRate, sideChannels, mainChannels, CWahDSP::kMaxBlock) {}

    CWahFilterNetwork& Net() { return *dsp.GetNetwork(); }

    // One block; `in` feeds every main input, `sc` every side-chain input
    // (null: no side-chain buffer at all).
    std::vector<float> Block(const std::vector<float>& in, const std::vector<float>* sc = nullptr) {
        const long frames = static_cast<long>(in.size());
        std::vector<std::vector<float>> inputs(main, in), outputs(main, std::vector<float>(frames));
        std::vector<float> sideBuffer = sc ? *sc : std::vector<float>(frames);
        std::vector<float*> ins, outs;
        for (auto& v : inputs) ins.push_back(v.data());
        for (long s = 0; s < side; ++s) ins.push_back(sc ? sideBuffer.data() : nullptr);
        for (auto& v : outputs) outs.push_back(v.data());
        TBufferList list{0, static_cast<int32_t>(frames), ins.data(), outs.data()};
        dsp.ProcessBlock(list);
        return outputs[0];
    }

    long main, side;
    CWahDSP dsp;
};

// The network as the shell starts it, with the automatic gain off so that
// the filter alone shapes the level.
void PlainModel(CWahFilterNetwork& net, long model, float pedal) {
    net.SetLevel(0.0f);
    net.SetAutoGain(0.0f);
    net.SetPedalPosition(pedal);
    net.SetModel(model);
}

TEST(WahNetwork, PedalReadsTheModelTableBetweenBreakpoints) {
    struct Case {
        float start, span, pedal;
    } cases[] = {
        {0, 1, 0.5f},      // on a breakpoint: gain 1.4, pitch 0.6, damping 0.89
        {0, 1, 0.3f},      // between 0.25 and 0.5
        {0, 1, 0.0f},
        {-0.5f, 2, 0.1f},  // -0.3
        {0.5f, 1, 0.9f},   // 1.4
        {1.5f, 1, 1.0f},   // 2.5: past the last breakpoint
        {-1.0f, 1, 0.2f},  // -0.8: before the first
    };
    for (const Case& c : cases) {
        Harness h;
        CWahFilterNetwork& net = h.Net();
        net.SetRangeStart(c.start);
        net.SetRangeSpan(c.span);
        PlainModel(net, 0, c.pedal);
        h.Block(std::vector<float>(64, 0.0f));
        const double pedal = double(c.start) + double(c.span) * double(c.pedal);
        for (long step = 0; step < 4; ++step) {
            EXPECT_NEAR(net.GetLaneValue(5, step), pedal, 1e-6) << pedal;
            EXPECT_NEAR(net.GetLaneValue(0, step), Interpolate(kGain0, pedal), 1e-5) << pedal;
            EXPECT_NEAR(net.GetLaneValue(1, step), Interpolate(kPitch0, pedal), 1e-5) << pedal;
            EXPECT_NEAR(net.GetLaneValue(2, step), Interpolate(kDamping0, pedal), 1e-5) << pedal;
        }
    }
}

TEST(WahNetwork, RelativeQRaisesTheDampingAndOneRestoresIt) {
    Harness h;
    CWahFilterNetwork& net = h.Net();
    PlainModel(net, 0, 0.5f);
    net.SetRelativeQ(4.0f);
    h.Block(std::vector<float>(16, 0.0f));
    EXPECT_NEAR(net.GetLaneValue(2, 0), std::pow(0.89, 0.25), 1e-6);
    net.SetRelativeQ(0.25f);
    h.Block(std::vector<float>(16, 0.0f));
    EXPECT_NEAR(net.GetLaneValue(2, 0), std::pow(0.89, 4.0), 1e-6);
    net.SetRelativeQ(1.0f);
    h.Block(std::vector<float>(16, 0.0f));
    EXPECT_EQ(net.GetLaneValue(2, 0), 0.89f);
    // A model loaded later takes the factor along.
    net.SetRelativeQ(2.0f);
    net.SetModel(3);
    h.Block(std::vector<float>(16, 0.0f));
    EXPECT_NEAR(net.GetLaneValue(2, 0), std::pow(0.92, 0.5), 1e-6);
}

// The frequency at which a sine comes out loudest, searched on a grid of
// 0.5 % steps around `guess`.
double LoudestFrequency(long model, float pedal, double guess) {
    double best = 0.0, bestLevel = -1.0;
    for (double f = guess * 0.8; f < guess * 1.25; f *= 1.0025) {
        Harness h;
        PlainModel(h.Net(), model, pedal);
        std::vector<float> in(8192);
        for (size_t i = 0; i < in.size(); ++i) in[i] = float(0.01 * std::sin(2.0 * M_PI * f * double(i) / kRate));
        const std::vector<float> out = h.Block(std::vector<float>(in.begin(), in.begin() + 4096));
        const std::vector<float> tail = h.Block(std::vector<float>(in.begin() + 4096, in.end()));
        double level = 0.0;
        for (float v : tail) level = std::max(level, std::fabs(double(v)));
        if (level > bestLevel) {
            bestLevel = level;
            best = f;
        }
    }
    return best;
}

TEST(WahNetwork, PeakSitsAtTwentyTimesAThousandToThePitch) {
    struct Case {
        long model;
        float pedal;
        double pitch;
    } cases[] = {
        {0, 0.0f, 0.51},   // band pass
        {0, 0.5f, 0.6},    // about 1262 Hz
        {0, 1.0f, 0.67},
        {3, 0.5f, 0.6},    // resonant low pass
        {5, 0.25f, 0.4},   // high pass minus low pass
    };
    for (const Case& c : cases) {
        const double expected = 20.0 * std::pow(1000.0, c.pitch);
        // The state-variable filter's peak sits a little above its tuning
        // where the damping is high; neighbouring breakpoints lie 5 % to
        // 40 % apart.
        EXPECT_NEAR(LoudestFrequency(c.model, c.pedal, expected) / expected, 1.0, 0.04)
            << "model " << c.model << " pedal " << c.pedal;
    }
}

TEST(WahNetwork, OffPassesTheInputAndModelsChangeOnlyWhenValid) {
    Harness h;
    CWahFilterNetwork& net = h.Net();
    std::vector<float> in(300);
    for (size_t i = 0; i < in.size(); ++i) in[i] = float(std::sin(0.05 * double(i)));
    EXPECT_EQ(net.GetModel(), CWahFilterNetwork::kOff);
    EXPECT_EQ(h.Block(in), in);

    PlainModel(net, 2, 0.4f);
    for (long bad : {6L, -2L, 100L}) {
        net.SetModel(bad);
        EXPECT_EQ(net.GetModel(), 2) << bad;
    }
    EXPECT_NE(h.Block(in), in) << "a model filters even at rest";
}

TEST(WahNetwork, SettingTheSameModelKeepsTheFiltersRinging) {
    std::vector<float> in(512);
    for (size_t i = 0; i < in.size(); ++i) in[i] = float(0.5 * std::sin(0.1 * double(i)));
    Harness a, b;
    PlainModel(a.Net(), 0, 0.5f);
    PlainModel(b.Net(), 0, 0.5f);
    a.Block(in);
    b.Block(in);
    b.Net().SetModel(0);
    EXPECT_EQ(a.Block(in), b.Block(in));
    b.Net().SetModel(1);
    b.Net().SetModel(0);
    EXPECT_NE(a.Block(in), b.Block(in)) << "a real model change starts the filters afresh";
}

TEST(WahNetwork, SideChainDrivesTheEnvelopeWhilePresent) {
    for (long channels : {1L, 2L}) {
        Harness h(channels, channels);
        CWahFilterNetwork& net = h.Net();
        PlainModel(net, 0, 0.0f);
        net.SetDepth(1.0f);
        net.SetFollowerAttack(10.0f);
        net.SetFollowerRelease(10.0f);
        const std::vector<float> quiet(512, 0.0f), loud(512, 0.5f), mid(512, -0.2f);
        for (int i = 0; i < 20; ++i) h.Block(quiet, &loud);
        EXPECT_NEAR(net.GetLaneValue(6, 31), 0.5, 1e-3) << channels << " channel(s): follows the side chain";
        // The side chain gone (null buffers): the main input drives it again.
        for (int i = 0; i < 20; ++i) h.Block(mid, nullptr);
        EXPECT_NEAR(net.GetLaneValue(6, 31), 0.2, 1e-3) << channels;
        // The pedal lane carries pedal + depth x envelope.
        EXPECT_NEAR(net.GetLaneValue(5, 31), 0.2, 2e-3) << channels;
    }
}

TEST(WahNetwork, StereoOneSideChainChannelFeedsBothSides) {
    Harness h(2, 1);
    PlainModel(h.Net(), 0, 0.0f);
    h.Net().SetDepth(1.0f);
    h.Net().SetFollowerAttack(10.0f);
    const std::vector<float> quiet(512, 0.0f), loud(512, 0.7f);
    for (int i = 0; i < 20; ++i) h.Block(quiet, &loud);
    EXPECT_NEAR(h.Net().GetLaneValue(6, 31), 0.7, 1e-3);
    EXPECT_EQ(h.Net().GetChannelCount(), 2);
}

TEST(WahNetwork, LongHostBlocksMatchBlocksOfFiveHundredTwelve) {
    std::vector<float> in(1024);
    for (size_t i = 0; i < in.size(); ++i) in[i] = float(0.3 * std::sin(0.02 * double(i)) + 0.2 * std::sin(0.3 * double(i)));
    Harness whole(2), parts(2);
    for (Harness* h : {&whole, &parts}) {
        PlainModel(h->Net(), 1, 0.3f);
        h->Net().SetAutoGain(0.4f);
        h->Net().SetDepth(0.5f);
    }
    const std::vector<float> out = whole.Block(in);
    std::vector<float> split = parts.Block(std::vector<float>(in.begin(), in.begin() + 512));
    const std::vector<float> second = parts.Block(std::vector<float>(in.begin() + 512, in.end()));
    split.insert(split.end(), second.begin(), second.end());
    EXPECT_EQ(out, split);
}

TEST(WahNetwork, BadInputAndExtremeSettingsStayFinite) {
    Harness h(2, 2);
    CWahFilterNetwork& net = h.Net();
    net.SetLevel(10.0f);
    net.SetAutoGain(0.4f);
    net.SetDepth(100.0f);
    net.SetRelativeQ(4.0f);
    net.SetRangeStart(-0.5f);
    net.SetRangeSpan(2.0f);
    net.SetPedalPosition(1.0f);
    net.SetModel(4);
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<float> bad(512, 1.0f);
    for (size_t i = 0; i < bad.size(); i += 3) bad[i] = std::nanf("");
    for (size_t i = 1; i < bad.size(); i += 7) bad[i] = inf;
    for (size_t i = 2; i < bad.size(); i += 11) bad[i] = -3e38f;
    std::vector<float> square(512);
    for (size_t i = 0; i < square.size(); ++i) square[i] = (i / 20) % 2 ? 1.0f : -1.0f;
    for (long model : {0L, 1L, 2L, 3L, 4L, 5L}) {
        net.SetModel(model);
        for (int b = 0; b < 40; ++b) {
            for (float v : h.Block(b % 2 ? bad : square, &bad)) ASSERT_TRUE(std::isfinite(v)) << model;
        }
    }
}

}  // namespace

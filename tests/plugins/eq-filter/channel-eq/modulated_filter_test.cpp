// The modulated resonant filter's DSP: parameter clamps and the tail they
// give, the ladder's one-pole stage against its transfer function built
// from the cutoff table's definition, channels that share one LFO, and
// input that must not make the output blow up.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <iterator>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "plugins/eq-filter/channel-eq/modulated_filter_dsp.h"
#include "toolkit/foundation/exceptions.h"

namespace {

using Filter = CModulatedFilterDSP;
constexpr float kRate = 44100.0f;

// Controller values in the shell's order, a plain low-pass at half the
// cutoff range with every modulation off.
struct Values {
    float v[28] = {0, 0, 50, 0, 0, 0, 0, 1, 100, 0, 0, 0, 50, 0, 0, 0, -40, 10, 100, 50, 100, 0, 0, 0, 0, 0, 0, 0};
    float& operator[](int number) { return v[number - 1]; }  // numbered from 1 like the controllers
};

std::vector<std::vector<float>> Stream(Filter& filter, const std::vector<float>& in, long outputs, long block = 256) {
    std::vector<std::vector<float>> out(static_cast<size_t>(outputs), std::vector<float>(in.size(), 0.0f));
    for (size_t at = 0; at < in.size(); at += static_cast<size_t>(block)) {
        const long n = static_cast<long>(std::min<size_t>(static_cast<size_t>(block), in.size() - at));
        float* ins[] = {const_cast<float*>(in.data()) + at};
        std::vector<float*> outs;
        for (auto& o : out) outs.push_back(o.data() + at);
        TBufferList list{static_cast<int32_t>(at), static_cast<int32_t>(n), ins, outs.data()};
        filter.ProcessBlock(list);
    }
    return out;
}

std::vector<float> Sine(double hz, size_t n, double amplitude = 0.25) {
    std::vector<float> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = float(amplitude * std::sin(2.0 * std::numbers::pi * hz * double(i) / kRate));
    return v;
}

double Rms(const std::vector<float>& v, size_t from) {
    double sum = 0.0;
    for (size_t i = from; i < v.size(); ++i) sum += double(v[i]) * v[i];
    return std::sqrt(sum / double(v.size() - from));
}

TEST(ModulatedFilter, ClampsAndTails) {
    Filter filter(kRate, 1, 0, 1, nullptr);
    Values values;
    EXPECT_EQ(filter.SetParameters(values.v, kRate, false), 0);
    EXPECT_EQ(filter.GetTailLength(), 0) << "region gate on";

    struct Case { int number; float value; float sampleRate; long tail; };
    const Case tails[] = {{4, 60.0f, kRate, Filter::kEndless}, {4, 59.0f, kRate, long(kRate * 0.5f)},
                          {4, 59.0f, 96000.0f, 48000}, {4, 59.0f, 500000.0f, 100000}};
    for (const Case& c : tails) {
        Values v;
        v[24] = 1.0f;  // region gate off
        v[c.number] = c.value;
        filter.SetParameters(v.v, c.sampleRate, false);
        EXPECT_EQ(filter.GetTailLength(), c.tail) << c.value << " at " << c.sampleRate;
    }

    Values loud;
    loud[7] = 30.0f;    // main out above +20 dB
    loud[20] = 150.0f;  // sustain above 100 %
    EXPECT_EQ(filter.SetParameters(loud.v, kRate, false), Filter::kClamped);
    std::vector<float> silence(64, 0.0f);
    Stream(filter, silence, 1);
    EXPECT_NEAR(filter.GetRunningParameters().outputGain, 10.0f, 1e-4f);
    EXPECT_NEAR(filter.GetRunningParameters().sustain, 0.9f, 1e-6f);

    for (int number : {3, 8, 14, 16}) {
        Values bad;
        bad[number] = std::numeric_limits<float>::quiet_NaN();
        EXPECT_EQ(filter.SetParameters(bad.v, kRate, false), Filter::kClamped) << number;
    }
    Values synced;
    synced[27] = 200.0f;  // sync phase beyond 180 degrees
    EXPECT_EQ(filter.SetParameters(synced.v, kRate, false), Filter::kClamped);
}

TEST(ModulatedFilter, OnePoleLadderStageFollowsItsTransferFunction) {
    // The table entry at position i: f = 20·10^(3i/1024) Hz, t = tan(π f/sr),
    // A = (t - 1)/(t + 1) (scaled by 1/(f/5000 + 1) when positive),
    // G = (A + 1)·0.77/(1 + f/300000). One stage is
    // H(z) = G (1 + 0.3 z⁻¹)/(1 + A z⁻¹).
    for (float percent : {25.0f, 50.0f, 75.0f}) {
        SCOPED_TRACE(percent);
        const long position = long(percent * 10.24f);
        const double f = 20.0 * std::pow(10.0, 3.0 * double(position) / 1024.0);
        const double t = std::tan(std::numbers::pi * f / kRate);
        double A = (t - 1.0) / (t + 1.0);
        if (A > 0.0) A /= f / 5000.0 + 1.0;
        const double G = (A + 1.0) * 0.77 / (1.0 + f / 300000.0);
        Filter filter(kRate, 1, 0, 1, nullptr);
        Values values;
        values[3] = percent;
        filter.SetParameters(values.v, kRate, false);
        filter.Reset();
        for (double hz : {300.0, 1000.0, 5000.0}) {
            const size_t n = 32768;
            const std::vector<float> in = Sine(hz, n);
            const auto out = Stream(filter, in, 1);
            const std::complex<double> z1 = std::polar(1.0, -2.0 * std::numbers::pi * hz / kRate);
            const double expected = std::abs(G * (1.0 + 0.3 * z1) / (1.0 + A * z1));
            EXPECT_NEAR(20.0 * std::log10(Rms(out[0], n / 2) / Rms(in, n / 2)), 20.0 * std::log10(expected), 0.05)
                << hz;
        }
    }
}

// The four-pole ladder with resonance and fatness, nothing modulated,
// against its stages written out plainly in double: each stage
// u = G y_in - A s, y = u + 0.3 s (s the stage's last u), the first fed with
// (x - (c(h) - x fatness) resonance), where h is the last output held within
// +-1 and c(h) = h (1.5 - 0.5 h^2). A and G come from the table's
// definition at the cutoff position, interpolated as the filter does.
TEST(ModulatedFilter, ResonantLadderFollowsItsPlainStages) {
    Values values;
    values[3] = 37.0f;  // cutoff position 37 x 10.24, between two entries
    values[4] = 60.0f;  // resonance 2.4
    values[5] = 40.0f;  // fatness 0.4
    values[6] = 3.0f;   // four poles
    const float position = 37.0f * 10.24f;
    const long entry = long(position);
    auto coefficients = [](long i) {
        const double f = 20.0 * std::pow(10.0, 3.0 * double(i) / 1024.0);
        const double t = std::tan(std::numbers::pi * f / kRate);
        double A = (t - 1.0) / (t + 1.0);
        if (A > 0.0) A /= f / 5000.0 + 1.0;
        return std::pair<double, double>{A, (A + 1.0) * 0.77 / (1.0 + f / 300000.0)};
    };
    const auto [A0, G0] = coefficients(entry);
    const auto [A1, G1] = coefficients(entry + 1);
    const double fraction = double(position - float(entry));
    const double A = A0 + fraction * (A1 - A0), G = G0 + fraction * (G1 - G0);
    Filter filter(kRate, 1, 0, 1, nullptr);
    filter.SetParameters(values.v, kRate, false);
    filter.Reset();
    std::vector<float> in = Sine(220.0, 8192, 0.9);
    for (size_t i = 0; i < in.size(); i += 7) in[i] += 0.3f;  // a rough edge to excite the resonance
    const auto out = Stream(filter, in, 1);
    double s[4] = {}, h = 0.0, peak = 0.0, worst = 0.0;
    for (size_t n = 0; n < in.size(); ++n) {
        const double x = 1e-10 + double(in[n]);
        const double held = std::clamp(h, -1.0, 1.0);
        double y = (x - (held * (1.5 - 0.5 * held * held) - x * 0.4) * 2.4) * G;
        for (double& state : s) {
            const double u = (&state == s ? y : G * y) - A * state;
            y = u + 0.3 * state;
            state = u;
        }
        h = y;
        peak = std::max(peak, std::fabs(y));
        worst = std::max(worst, std::fabs(double(out[0][n]) - y));
    }
    EXPECT_GT(peak, 0.5);
    // Float tables and float arithmetic leave about 1e-5 of the peak at this
    // resonance; a wrong term in any stage leaves far more.
    EXPECT_LT(worst, 1e-4 * peak) << "peak " << peak;
}

TEST(ModulatedFilter, ChannelsShareTheLfoOffsetByTheStereoPhase) {
    // A mono input on two outputs with a fast LFO on the cutoff.
    Values values;
    values[3] = 30.0f;
    values[4] = 40.0f;
    values[8] = 3.0f;
    values[14] = 80.0f;
    const std::vector<float> in = Sine(440.0, 20000);
    for (float waveform : {2.0f, 4.0f}) {
        values[12] = waveform;
        values[11] = 0.0f;
        Filter same(kRate, 1, 0, 2, nullptr);
        same.SetParameters(values.v, kRate, false);
        const auto together = Stream(same, in, 2);
        for (size_t i = 0; i < in.size(); ++i) ASSERT_EQ(together[0][i], together[1][i]) << i;

        // A full turn of stereo phase is the same as none.
        values[11] = 360.0f;
        Filter turned(kRate, 1, 0, 2, nullptr);
        turned.SetParameters(values.v, kRate, false);
        const auto full = Stream(turned, in, 2);
        double difference = 0.0;
        for (size_t i = 0; i < in.size(); ++i) difference = std::max(difference, double(std::fabs(full[0][i] - full[1][i])));
        // (The random wave draws at each wrap, which the turned channel reaches
        // at other times: only the periodic waves line up.)
        if (waveform == 2.0f) EXPECT_LT(difference, 1e-3);

        values[11] = 180.0f;
        Filter opposed(kRate, 1, 0, 2, nullptr);
        opposed.SetParameters(values.v, kRate, false);
        const auto half = Stream(opposed, in, 2);
        difference = 0.0;
        for (size_t i = 0; i < in.size(); ++i) difference = std::max(difference, double(std::fabs(half[0][i] - half[1][i])));
        if (waveform == 2.0f) EXPECT_GT(difference, 1e-2);
    }
}

// Two outputs run their channels together; with the right output missing
// the left runs alone. Its samples must not change, in every mode and either
// form of the step, with a quite different right input, an envelope
// trigger, stereo phase and the random wave. (The right channel alone is no reference: it takes its LFO
// from the left channel, which then does not run.)
TEST(ModulatedFilter, LeftChannelIsTheSameWithOrWithoutTheRight) {
    Values values;
    values[3] = 40.0f;
    values[4] = 70.0f;
    values[8] = 5.0f;
    values[11] = 90.0f;
    values[12] = 4.0f;
    values[14] = 60.0f;
    values[17] = -30.0f;
    values[22] = 50.0f;
    values[23] = 40.0f;
    const std::vector<float> left = Sine(330.0, 6000, 0.8), right = Sine(1250.0, 6000, 0.05);
    auto run = [&](bool leftOut, bool rightOut, Filter::StepForm form) {
        Filter filter(kRate, 2, 0, 2, nullptr);
        filter.UseStepForm(form);
        filter.SetParameters(values.v, kRate, false);
        std::vector<std::vector<float>> out(2, std::vector<float>(left.size(), 0.0f));
        for (size_t at = 0; at < left.size(); at += 300) {
            const long n = static_cast<long>(std::min<size_t>(300, left.size() - at));
            float* ins[] = {const_cast<float*>(left.data()) + at, const_cast<float*>(right.data()) + at};
            float* outs[] = {leftOut ? out[0].data() + at : nullptr, rightOut ? out[1].data() + at : nullptr};
            TBufferList list{static_cast<int32_t>(at), static_cast<int32_t>(n), ins, outs};
            filter.ProcessBlock(list);
        }
        return out;
    };
    for (auto form : {Filter::StepForm::kSeparate, Filter::StepForm::kFused}) {
        for (float mode = 0.0f; mode <= 8.0f; mode += 1.0f) {
            values[6] = mode;
            const auto both = run(true, true, form);
            const auto leftAlone = run(true, false, form);
            for (size_t i = 0; i < left.size(); ++i) {
                ASSERT_EQ(both[0][i], leftAlone[0][i]) << int(form) << " " << mode << " " << i;
            }
        }
    }
}

TEST(ModulatedFilter, ExtremeInputStaysFiniteInEveryMode) {
    std::vector<float> in(20000);
    for (size_t i = 0; i < in.size(); ++i) in[i] = (i / 40) % 2 ? 1.0f : -1.0f;
    in[500] = std::numeric_limits<float>::quiet_NaN();
    in[900] = std::numeric_limits<float>::infinity();
    for (size_t i = 10000; i < 12000; ++i) in[i] = 1e30f;
    for (float mode = 0.0f; mode <= 8.0f; mode += 1.0f) {
        Filter filter(kRate, 1, 0, 1, nullptr);
        Values values;
        values[1] = 400.0f;
        values[4] = 100.0f;
        values[5] = 100.0f;
        values[6] = mode;
        values[14] = 100.0f;
        values[22] = 100.0f;
        values[28] = 100.0f;
        filter.SetParameters(values.v, kRate, false);
        const auto out = Stream(filter, in, 1);
        for (float x : out[0]) ASSERT_TRUE(std::isfinite(x)) << mode;
    }
}

// Each frozen setting of the state variable modes is stable, but a cutoff
// that a fast LFO moves every sample at high resonance can pump them up.
TEST(ModulatedFilter, FastLfoAtHighResonanceCannotRunAway) {
    std::vector<float> in(8192);
    for (size_t i = 0; i < in.size(); ++i) in[i] = (i / 32) % 2 ? 1.0f : -1.0f;
    struct Case { float mode, resonance, waveform; };
    for (const Case c : {Case{7, 80, 2}, Case{7, 100, 2}, Case{4, 80, 4}, Case{5, 100, 3}, Case{6, 90, 0},
                         Case{8, 100, 2}}) {
        Filter filter(kRate, 1, 0, 1, nullptr);
        Values values;
        values[3] = 40.0f;
        values[4] = c.resonance;
        values[6] = c.mode;
        values[7] = -6.0f;
        values[8] = 10000.0f;  // the fastest LFO
        values[9] = 105.0f;
        values[12] = c.waveform;
        values[14] = 60.0f;
        filter.SetParameters(values.v, kRate, false);
        const auto out = Stream(filter, in, 1);
        // Full-scale input through the most resonant frozen setting stays
        // within about 1/d = 1000 times the input; a runaway goes past any bound.
        for (float x : out[0]) ASSERT_LT(std::fabs(x), 1.0e5f) << c.mode << " " << c.resonance;
    }
}

TEST(ModulatedFilter, UnsupportedLayoutsAreRefused) {
    EXPECT_THROW(Filter(kRate, 3, 0, 3, nullptr), GSysMemoryException);
    EXPECT_THROW(Filter(kRate, 2, 0, 1, nullptr), GSysMemoryException);
    EXPECT_NO_THROW(Filter(kRate, 1, 1, 2, nullptr));
}

}  // namespace

namespace {

// The stereo cases both forms of the step are held to: every mode and
// waveform, blocks of odd lengths, a fast sweep at full resonance, the
// envelope retriggering the LFO, saturation, dry signal, input that is NaN,
// infinite or huge, and controls that move halfway.
struct StereoCases {
    static constexpr size_t kFrames = 3000;
    std::vector<float> left = Sine(330.0, kFrames, 0.9), right = Sine(1250.0, kFrames, 0.3);

    StereoCases() {
        for (size_t i = 0; i < kFrames; i += 11) left[i] += 0.4f;  // edges that ring the resonance
        for (size_t i = 1500; i < 1800; ++i) right[i] = 0.0f;      // the right channel releases alone
        left[400] = std::numeric_limits<float>::quiet_NaN();
        right[401] = std::numeric_limits<float>::infinity();
        left[402] = -std::numeric_limits<float>::infinity();
        right[2200] = 1e30f;
    }

    std::vector<std::vector<float>> Run(const Values& first, const Values& second, Filter::StereoStep step,
                                        Filter::StepForm form) const {
        static constexpr long kBlocks[] = {1, 3, 61, 7, 128, 67, 255, 5};
        Filter filter(kRate, 2, 0, 2, nullptr);
        filter.UseStereoStep(step);
        filter.UseStepForm(form);
        filter.SetParameters(first.v, kRate, false);
        std::vector<std::vector<float>> out(2, std::vector<float>(kFrames, 0.0f));
        size_t at = 0;
        for (size_t b = 0; at < kFrames; ++b) {
            // Halfway the controls move: the states carry over into the new setting.
            if (at >= kFrames / 2 && at - kFrames / 2 < 256) filter.SetParameters(second.v, kRate, false);
            const long n = std::min<long>(kBlocks[b % std::size(kBlocks)], long(kFrames - at));
            float* ins[] = {const_cast<float*>(left.data()) + at, const_cast<float*>(right.data()) + at};
            float* outs[] = {out[0].data() + at, out[1].data() + at};
            TBufferList list{static_cast<int32_t>(at), static_cast<int32_t>(n), ins, outs};
            filter.ProcessBlock(list);
            at += static_cast<size_t>(n);
        }
        return out;
    }

    // Calls check(first, second, what) for each setting in each mode and waveform.
    template <typename Check>
    static void ForEach(Check check) {
        struct Setting { float inputDrive, outputDrive, resonance, rate, depth, retrigger, dry, fatness; };
        const Setting settings[] = {
            {0, 0, 100, 2000, 100, 1, 0, 30},    // a fast sweep over the whole range at full resonance
            {150, 300, 70, 5, 60, 0, 40, 30},    // both saturations and the dry signal
            {0, 0, 40, 1, 0, 0, 0, 30},          // no LFO depth: the phase wraps every sample
            // Without fatness the ladder's feedback takes its shortest form while
            // its level stays within [-1, 1]; full resonance keeps leaving that range.
            {0, 0, 60, 1, 50, 0, 0, 0},
            {0, 0, 100, 2000, 100, 1, 0, 0},
            {150, 0, 85, 5, 60, 0, 40, 0},
        };
        for (float mode = 0.0f; mode <= 8.0f; mode += 1.0f) {
            for (float waveform = 0.0f; waveform <= 4.0f; waveform += 1.0f) {
                for (const Setting& s : settings) {
                    Values first;
                    first[1] = s.inputDrive;
                    first[2] = s.outputDrive;
                    first[3] = 45.0f;
                    first[4] = s.resonance;
                    first[5] = s.fatness;
                    first[6] = mode;
                    first[8] = s.rate;
                    first[10] = 60.0f;  // rate modulation by the ADSR
                    first[11] = 90.0f;  // stereo phase
                    first[12] = waveform;
                    first[13] = 30.0f;
                    first[14] = s.depth;
                    first[15] = s.retrigger;
                    first[16] = -20.0f;  // LFO fade in after each trigger
                    first[17] = -30.0f;
                    first[22] = 60.0f;
                    first[23] = 50.0f;
                    first[28] = s.dry;
                    Values second = first;
                    second[3] = 80.0f;
                    second[4] = std::max(0.0f, s.resonance - 30.0f);
                    second[5] = 30.0f - s.fatness;    // fatness comes or goes,
                    second[6] = 8.0f - mode;          // another filter from here on,
                    second[12] = 4.0f - waveform;     // another waveform (the random one takes up
                                                      // the value the others drew but did not read)
                    std::ostringstream what;
                    what << "mode " << mode << " waveform " << waveform << " resonance " << s.resonance
                         << " fatness " << s.fatness << " rate " << s.rate;
                    check(first, second, what.str());
                }
            }
        }
    }
};

// Two channels run in vector lanes (in the processor's widest encoding and
// in the baseline one); the plain step runs them one after the other in
// each sample. Every channel's samples must match the plain step's of the
// same form bit for bit (a NaN included, should one appear). The fused form
// has lanes only where the processor fuses; elsewhere it runs the plain step.
TEST(ModulatedFilter, StereoLanesMatchThePlainStepBitForBit) {
    const StereoCases cases;
    using Form = Filter::StepForm;
    using Step = Filter::StereoStep;
    StereoCases::ForEach([&](const Values& first, const Values& second, const std::string& what) {
        for (Form form : {Form::kSeparate, Form::kFused}) {
            const auto plain = cases.Run(first, second, Step::kPlain, form);
            for (Step step : {Step::kLanes, Step::kBaselineLanes}) {
                const auto lanes = cases.Run(first, second, step, form);
                for (int c = 0; c < 2; ++c) {
                    for (size_t i = 0; i < StereoCases::kFrames; ++i) {
                        ASSERT_EQ(std::bit_cast<uint32_t>(lanes[size_t(c)][i]),
                                  std::bit_cast<uint32_t>(plain[size_t(c)][i]))
                            << "form " << int(form) << " lanes " << int(step) << " " << what << " channel " << c
                            << " sample " << i << ": " << lanes[size_t(c)][i] << " vs " << plain[size_t(c)][i];
                    }
                }
            }
        }
    });
}

// The fused form regroups the same arithmetic, so it may differ from the
// separate one by rounding alone: a wrong regrouping (a lost term, a wrong
// sign or state) leaves differences of the signal's own size.
TEST(ModulatedFilter, FusedFormFollowsTheSeparateOne) {
    // Roundings that differ in the last place, carried round the resonant
    // loop through a fast sweep at full resonance, stay below a few parts in
    // 10^4 of the peak.
    constexpr double kShare = 2e-3;
    const StereoCases cases;
    using Form = Filter::StepForm;
    StereoCases::ForEach([&](const Values& first, const Values& second, const std::string& what) {
        const auto separate = cases.Run(first, second, Filter::StereoStep::kLanes, Form::kSeparate);
        const auto fused = cases.Run(first, second, Filter::StereoStep::kLanes, Form::kFused);
        for (int c = 0; c < 2; ++c) {
            const auto& a = separate[size_t(c)];
            const auto& b = fused[size_t(c)];
            double peak = 0.0, worst = 0.0;
            for (size_t i = 0; i < StereoCases::kFrames; ++i) {
                ASSERT_EQ(std::isnan(a[i]), std::isnan(b[i])) << what << " channel " << c << " sample " << i;
                if (std::isnan(a[i])) continue;
                peak = std::max(peak, std::fabs(double(a[i])));
                worst = std::max(worst, std::fabs(double(a[i]) - double(b[i])));
            }
            EXPECT_LE(worst, kShare * peak) << what << " channel " << c << " peak " << peak;
        }
    });
}

}  // namespace

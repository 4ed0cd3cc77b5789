// The sub-octave generator: the generated tone's frequency is the band's
// frequency divided by the ratio (measured with the pitch detector), the
// dry path alone on silence and on opposite-phase stereo, the wet scaling,
// the 50 ms gain glide, the range codes and the refused channel counts; the
// processing behaviours hold for both forms of the step, separate and
// fused, each of whose vector paths gives its plain step's samples.

#include "dsp/sub_octave_dsp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "dsp/pitch_detector.h"
#include "platform/quarrix/dot_api.h"
#include "plugin-framework/proc_data.h"
#include "toolkit/foundation/exceptions.h"

namespace {

using platform::quarrix::CDotAPI;
using Form = CSubOctaveDSP::StepForm;

constexpr Form kForms[] = {Form::kSeparate, Form::kFused};

constexpr double kPi = 3.14159265358979;
constexpr float kRate = 44100;

struct Settings {
    float dry = 100, mix = 50, ratioHigh = 2, ratioLow = 2, centerHigh = 83, widthHigh = 0.22f, centerLow = 59,
          widthLow = 0.4f, wet = 100;
};

int16_t Apply(CSubOctaveDSP& dsp, const Settings& s, float rate = kRate) {
    return dsp.SetParameters(s.dry, s.mix, s.ratioHigh, s.ratioLow, s.centerHigh, s.widthHigh, s.centerLow, s.widthLow,
                             s.wet, rate);
}

std::vector<float> Sine(double hz, double amplitude, size_t n) {
    std::vector<float> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<float>(amplitude * std::sin(2 * kPi * hz * i / kRate));
    return v;
}

std::vector<float> RunMono(const Settings& s, const std::vector<float>& in, Form form) {
    CSubOctaveDSP dsp(kRate, 1, 1);
    dsp.UseStepForm(form);
    Apply(dsp, s);
    dsp.Reset();
    std::vector<float> out(in.size());
    dsp.ProcessChannel(in.data(), out.data(), static_cast<long>(in.size()), 0);
    return out;
}

// The pitch the detector finds in the last blocks of the signal.
float DetectedPitch(const std::vector<float>& signal) {
    const long block = 1024;
    CProcData context(block);
    context.SetSampleRate(kRate);
    CPitchDetector detector(&context, 1);
    detector.Update();
    detector.Reset();
    detector.SetLowestFrequency(20.0f);
    std::vector<float> input(block);
    detector.SetInput(0, input.data());
    for (size_t at = 0; at + block <= signal.size(); at += block) {
        std::copy(signal.begin() + at, signal.begin() + at + block, input.begin());
        context.BeginBlock(block, static_cast<long>(at) + 1);
        detector.Process();
    }
    return detector.GetFrequency();
}

// Sign changes per second over the settled second half, halved.
double ZeroCrossingRate(const std::vector<float>& signal) {
    const size_t start = signal.size() / 2;
    size_t first = 0, last = 0, crossings = 0;
    for (size_t i = start + 1; i < signal.size(); ++i) {
        if ((signal[i - 1] < 0) != (signal[i] < 0)) {
            if (crossings++ == 0) first = i;
            last = i;
        }
    }
    if (crossings < 3) return 0;
    return 0.5 * (crossings - 1) * kRate / static_cast<double>(last - first);
}

// Each processing behaviour, for the separate and for the fused form.
class SubOctaveForms : public ::testing::TestWithParam<Form> {};

INSTANTIATE_TEST_SUITE_P(BothForms, SubOctaveForms, ::testing::ValuesIn(kForms),
                         [](const auto& info) { return info.param == Form::kFused ? "Fused" : "Separate"; });

TEST_P(SubOctaveForms, TheGeneratedToneIsTheBandFrequencyDividedByTheRatio) {
    const double band = 160.0;
    const auto input = Sine(band, 0.5, 1 << 16);
    for (float ratio : {1.0f, 2.0f, 3.0f, 4.0f, 8.0f}) {
        Settings s;
        s.dry = 0;
        s.mix = 100;  // the high band only
        s.centerHigh = static_cast<float>(band);
        s.widthHigh = 0.4f;
        s.ratioHigh = ratio;
        const auto out = RunMono(s, input, GetParam());
        EXPECT_NEAR(ZeroCrossingRate(out), band / ratio, 0.01 * band / ratio) << "ratio " << ratio;
        if (ratio <= 2) {
            EXPECT_NEAR(DetectedPitch(out), band / ratio, 0.02 * band / ratio) << "ratio " << ratio;
        }
    }
}

TEST_P(SubOctaveForms, SilenceLeavesOnlyTheDryPath) {
    Settings s;
    s.wet = 500;
    const auto out = RunMono(s, std::vector<float>(44100, 0.0f), GetParam());
    for (float y : out) ASSERT_LT(std::fabs(y), 1e-6f);
}

TEST_P(SubOctaveForms, OppositePhaseStereoGeneratesNoTone) {
    CSubOctaveDSP dsp(kRate, 2, 2);
    dsp.UseStepForm(GetParam());
    Settings s;
    s.centerHigh = s.centerLow = 100;
    s.wet = 500;
    Apply(dsp, s);
    dsp.Reset();
    auto left = Sine(100, 0.7, 1 << 15), right = left;
    for (float& x : right) x = -x;
    std::vector<float> outL(left.size()), outR(left.size());
    dsp.ProcessStereoPair(left.data(), right.data(), outL.data(), outR.data(), static_cast<long>(left.size()));
    for (size_t i = 0; i < left.size(); ++i) {
        ASSERT_NEAR(outL[i], left[i], 1e-5) << i;
        ASSERT_NEAR(outR[i], right[i], 1e-5) << i;
    }
    // The same signal in phase does generate the tone, on both sides alike.
    dsp.Reset();
    dsp.ProcessStereoPair(left.data(), left.data(), outL.data(), outR.data(), static_cast<long>(left.size()));
    double generated = 0;
    for (size_t i = 0; i < left.size(); ++i) {
        ASSERT_FLOAT_EQ(outL[i], outR[i]);
        generated = std::max(generated, std::fabs(double(outL[i]) - left[i]));
    }
    EXPECT_GT(generated, 0.01);
}

TEST_P(SubOctaveForms, WetScalesOnlyTheSelectedBand) {
    const auto input = Sine(90, 0.5, 1 << 14);
    Settings s;
    s.dry = 0;
    s.mix = 100;
    s.centerHigh = 90;
    const auto base = RunMono(s, input, GetParam());
    Settings lowChanged = s;
    lowChanged.centerLow = 400;
    lowChanged.ratioLow = 5;
    const auto withOtherLowBand = RunMono(lowChanged, input, GetParam());  // the low band does not sound
    for (size_t i = 0; i < base.size(); ++i) ASSERT_NEAR(withOtherLowBand[i], base[i], 1e-6) << i;
    Settings five = s;
    five.wet = 500;
    const auto scaled = RunMono(five, input, GetParam());
    double peak = 0;
    for (size_t i = 0; i < base.size(); ++i) {
        ASSERT_NEAR(scaled[i], 5 * base[i], 1e-4 + 1e-4 * std::fabs(base[i])) << i;
        peak = std::max(peak, std::fabs(double(base[i])));
    }
    EXPECT_GT(peak, 0.01);
}

TEST_P(SubOctaveForms, GainChangesGlideWithFiftyMillisecondTimeConstant) {
    // A follower with the shared time constant closes 90 % of a step in
    // the given time: after 50 ms the dry gain has gone from 1 to 0.1.
    CSubOctaveDSP dsp(kRate, 1, 1);
    dsp.UseStepForm(GetParam());
    Settings s;
    s.wet = 0;
    Apply(dsp, s);
    dsp.Reset();
    s.dry = 0;
    Apply(dsp, s);
    const long n = static_cast<long>(0.05 * kRate);
    std::vector<float> dc(n, 1.0f), out(n);
    dsp.ProcessChannel(dc.data(), out.data(), n, 0);
    EXPECT_NEAR(out[n - 1], 0.1, 0.005);
    EXPECT_GT(out[0], 0.99f);
    // Reset makes the current gains jump to their targets.
    dsp.Reset();
    dsp.ProcessChannel(dc.data(), out.data(), 1, 0);
    EXPECT_LT(std::fabs(out[0]), 1e-6f);
}

TEST(SubOctaveDSP, OutOfRangeValuesAreClampedAndReported) {
    CSubOctaveDSP dsp(kRate, 1, 1);
    EXPECT_EQ(Apply(dsp, Settings{}), 0);
    EXPECT_EQ(dsp.GetDivideCount(0), 2);
    Settings fractional;
    fractional.ratioHigh = 2.7f;
    fractional.ratioLow = 7.99f;
    EXPECT_EQ(Apply(dsp, fractional), 0);
    EXPECT_EQ(dsp.GetDivideCount(0), 2);
    EXPECT_EQ(dsp.GetDivideCount(1), 7);

    const float nan = std::nanf("");
    auto with = [](auto change) { Settings s; change(s); return s; };
    const Settings bad[] = {
        with([](Settings& s) { s.dry = 101; }),       with([](Settings& s) { s.mix = -1; }),
        with([](Settings& s) { s.ratioHigh = 9; }),   with([](Settings& s) { s.ratioLow = 0.5f; }),
        with([](Settings& s) { s.centerHigh = 10; }), with([](Settings& s) { s.widthHigh = 0.05f; }),
        with([](Settings& s) { s.centerLow = 3000; }), with([](Settings& s) { s.widthLow = 3; }),
        with([](Settings& s) { s.wet = 2000; }),      with([nan](Settings& s) { s.wet = nan; }),
    };
    for (const Settings& s : bad) EXPECT_EQ(Apply(dsp, s), 1005);
    EXPECT_EQ(Apply(dsp, Settings{}, 5000.0f), 1005);
    EXPECT_EQ(Apply(dsp, with([](Settings& s) { s.ratioHigh = 9; s.ratioLow = 0; })), 1005);
    EXPECT_EQ(dsp.GetDivideCount(0), 8);
    EXPECT_EQ(dsp.GetDivideCount(1), 1);
    EXPECT_EQ(Apply(dsp, with([](Settings& s) { s.wet = 2000; s.mix = 100; })), 1005);
    EXPECT_FLOAT_EQ(dsp.GetTargetGain(0), 10.0f);
    EXPECT_FLOAT_EQ(dsp.GetTargetGain(1), 0.0f);
}

TEST(SubOctaveDSP, RefusesChannelCountsItCannotServeAndReportsAnEndlessTail) {
    for (auto [in, out] : {std::pair{0L, 0L}, {1L, 2L}, {2L, 1L}, {3L, 3L}})
        EXPECT_THROW(CSubOctaveDSP(kRate, in, out), GSysMemoryException) << in << "->" << out;
    EXPECT_EQ(CSubOctaveDSP(kRate, 2, 2).GetTail(), 2147483647);
}

// Each block works on a copy of the generator's state: every part of it
// must carry over to the next block, so any way of cutting the signal into
// blocks gives the same samples, for mono and for stereo, through a change
// of settings whose gains are still gliding (block lengths divide the
// change's position).
TEST_P(SubOctaveForms, CuttingTheSignalIntoBlocksChangesNoSampleOnEitherPath) {
    constexpr size_t kFrames = 6000;
    std::vector<float> left = Sine(83.0, 0.6, kFrames), right = Sine(61.0, 0.4, kFrames);
    for (size_t i = 0; i < kFrames; i += 97) right[i] += 0.3f;
    Settings changed;
    changed.dry = 40;
    changed.mix = 80;
    changed.ratioHigh = 3;
    changed.wet = 250;
    auto run = [&](long channels, long block) {
        CSubOctaveDSP dsp(kRate, channels, channels);
        dsp.UseStepForm(GetParam());
        Apply(dsp, Settings{});
        dsp.Reset();
        std::vector<float> outL(kFrames), outR(kFrames);
        for (size_t at = 0; at < kFrames; at += size_t(block)) {
            if (at == 3000) Apply(dsp, changed);
            const long n = long(std::min(size_t(block), kFrames - at));
            if (channels == 2)
                dsp.ProcessStereoPair(&left[at], &right[at], &outL[at], &outR[at], n);
            else
                dsp.ProcessChannel(&left[at], &outL[at], n, 0);
        }
        outL.insert(outL.end(), outR.begin(), outR.end());
        return outL;
    };
    // The plain path runs the bands one after the other, the vector path
    // side by side: both must give the same samples, bit for bit, in either
    // encoding of the vector path.
    for (long channels : {1L, 2L}) {
        CDotAPI::ForcePlainPath(true);
        const std::vector<float> whole = run(channels, 3000);
        for (int path : {0, 1, 2}) {
            const bool plain = path == 0;
            CDotAPI::ForcePlainPath(plain);
            CSubOctaveDSP::ForceSseEncoding(path == 2);
            for (long block : {1L, 3L, 8L, 125L, 1000L}) {
                const std::vector<float> cut = run(channels, block);
                for (size_t i = 0; i < whole.size(); ++i)
                    ASSERT_EQ(cut[i], whole[i]) << channels << " channels, blocks of " << block
                                                << (plain ? ", plain" : path == 2 ? ", older vector encoding" : ", vector")
                                                << ", sample " << i;
            }
            CSubOctaveDSP::ForceSseEncoding(false);
        }
        CDotAPI::ForcePlainPath(false);
    }
}

// Stereo input that is not finite or very loud, extreme settings, blocks of
// awkward lengths and runs long enough for the gain glides to come to rest
// (after which the vector path leaves their steps out) and then start again:
// the vector path must give the plain path's samples, bit for bit.
TEST_P(SubOctaveForms, VectorStereoPathMatchesThePlainPathAtExtremes) {
    constexpr size_t kFrames = 90000;
    std::vector<float> left = Sine(130.0, 0.9, kFrames), right = Sine(47.0, 0.7, kFrames);
    const float awkward[] = {std::nanf(""), INFINITY, -INFINITY, 3e38f, -3e38f, 1e-40f, -0.0f};
    for (size_t i = 0; i < kFrames; i += 1013) left[i] = awkward[(i / 1013) % 7];
    for (size_t i = 500; i < kFrames; i += 1777) right[i] = awkward[(i / 1777 + 3) % 7];
    // Both channels at the largest float, late in the run: their sum is infinite.
    left[85000] = right[85000] = std::numeric_limits<float>::max();
    std::fill(left.begin() + 20000, left.begin() + 26000, 0.0f);
    std::fill(right.begin() + 20000, right.begin() + 26000, 0.0f);
    Settings lowest{0, 0, 1, 1, 20, 0.1f, 20, 0.1f, 0};
    Settings highest{100, 100, 8, 8, 2000, 2, 2000, 2, 1000};
    Settings uneven{37, 23, 5.5f, 7, 1500, 1.3f, 25, 0.15f, 640};
    struct Case {
        const char* name;
        Settings first, second;
        float rate;
    };
    const Case cases[] = {
        {"defaults then highest", Settings{}, highest, kRate},
        {"lowest then uneven", lowest, uneven, kRate},
        {"highest then lowest at 192 kHz", highest, lowest, 192000.0f},
        {"uneven then defaults at 11 kHz", uneven, Settings{}, 11025.0f},
    };
    for (const Case& c : cases) {
        auto run = [&](bool plain, long block) {
            CDotAPI::ForcePlainPath(plain);
            CSubOctaveDSP dsp(c.rate, 2, 2);
            dsp.UseStepForm(GetParam());
            Apply(dsp, c.first, c.rate);
            dsp.Reset();
            std::vector<float> outL(kFrames), outR(kFrames);
            // Blocks of `block` to `block` + 2 frames, the settings changed at frame 60000.
            for (size_t at = 0, k = 0; at < kFrames; ++k) {
                if (at == 60000) Apply(dsp, c.second, c.rate);
                const size_t end = at < 60000 ? 60000 : kFrames;
                const long n = long(std::min(size_t(block + long(k % 3)), end - at));
                dsp.ProcessStereoPair(&left[at], &right[at], &outL[at], &outR[at], n);
                at += size_t(n);
            }
            CDotAPI::ForcePlainPath(false);
            outL.insert(outL.end(), outR.begin(), outR.end());
            return outL;
        };
        const std::vector<float> plain = run(true, 4096);
        // Both encodings of the vector path, where the processor has the newer.
        for (bool sseOnly : {false, true}) {
            CSubOctaveDSP::ForceSseEncoding(sseOnly);
            for (long block : {1L, 63L, 64L, 65L, 255L, 256L, 257L, 511L, 517L, 4096L}) {
                const std::vector<float> vector = run(false, block);
                for (size_t i = 0; i < plain.size(); ++i) {
                    const bool same = std::memcmp(&vector[i], &plain[i], sizeof(float)) == 0;
                    ASSERT_TRUE(same) << c.name << (sseOnly ? ", older" : ", widest") << " encoding, blocks of "
                                      << block << ", sample " << i << ": " << vector[i] << " against " << plain[i];
                }
            }
            CSubOctaveDSP::ForceSseEncoding(false);
        }
    }
}

// Channels at the largest float add up to infinity in the detectors'
// input, which once left every filter state infinite or not a number, and
// the output with it, until a reset. The input is held far above full
// scale: on every path, stereo and mono, the output stays finite.
TEST_P(SubOctaveForms, TheLoudestInputsLeaveTheOutputFinite) {
    constexpr size_t kFrames = 20000;
    constexpr float kLargest = std::numeric_limits<float>::max();
    std::vector<float> left = Sine(83.0, 0.6, kFrames), right = Sine(59.0, 0.5, kFrames);
    left[5000] = right[5000] = kLargest;
    left[9000] = right[9000] = -kLargest;
    left[9001] = kLargest;
    right[9001] = -kLargest;
    for (int path : {0, 1, 2}) {
        CDotAPI::ForcePlainPath(path == 0);
        CSubOctaveDSP::ForceSseEncoding(path == 2);
        for (long channels : {1L, 2L}) {
            CSubOctaveDSP dsp(kRate, channels, channels);
            dsp.UseStepForm(GetParam());
            Apply(dsp, Settings{100, 50, 2, 2, 83, 0.22f, 59, 0.4f, 1000});
            dsp.Reset();
            std::vector<float> outL(kFrames), outR(kFrames);
            for (size_t at = 0; at < kFrames; at += 512) {
                const long n = long(std::min<size_t>(512, kFrames - at));
                if (channels == 2)
                    dsp.ProcessStereoPair(&left[at], &right[at], &outL[at], &outR[at], n);
                else
                    dsp.ProcessChannel(&left[at], &outL[at], n, 0);
            }
            for (size_t i = 0; i < kFrames; ++i) {
                ASSERT_TRUE(std::isfinite(outL[i])) << channels << " channels, path " << path << ", sample " << i;
                if (channels == 2) {
                    ASSERT_TRUE(std::isfinite(outR[i])) << "right, path " << path << ", sample " << i;
                }
            }
        }
        CSubOctaveDSP::ForceSseEncoding(false);
    }
    CDotAPI::ForcePlainPath(false);
}

// A host may hand the same buffers for input and output. The stereo form
// writes each chunk's outputs a few frames behind its inputs and keeps those
// frames' inputs for the next chunk, so writing in place must change no
// sample: short and long blocks, both encodings, and the first frames of a
// block alone.
TEST_P(SubOctaveForms, StereoInPlaceGivesTheSamplesOfSeparateBuffers) {
    constexpr size_t kFrames = 3000;
    const std::vector<float> left = Sine(83.0, 0.6, kFrames), right = Sine(59.0, 0.5, kFrames);
    for (bool sseOnly : {false, true}) {
        CSubOctaveDSP::ForceSseEncoding(sseOnly);
        for (long block : {1L, 2L, 3L, 4L, 5L, 7L, 8L, 9L, 66L, 77L, 130L, 263L, 1000L}) {
            CSubOctaveDSP separate(kRate, 2, 2), inPlace(kRate, 2, 2);
            for (CSubOctaveDSP* dsp : {&separate, &inPlace}) {
                dsp->UseStepForm(GetParam());
                Apply(*dsp, Settings{});
                dsp->Reset();
            }
            std::vector<float> outL(kFrames), outR(kFrames), bufferL = left, bufferR = right;
            for (size_t at = 0; at < kFrames; at += size_t(block)) {
                const long n = long(std::min(size_t(block), kFrames - at));
                separate.ProcessStereoPair(&left[at], &right[at], &outL[at], &outR[at], n);
                inPlace.ProcessStereoPair(&bufferL[at], &bufferR[at], &bufferL[at], &bufferR[at], n);
            }
            for (size_t i = 0; i < kFrames; ++i) {
                ASSERT_EQ(bufferL[i], outL[i]) << "left, blocks of " << block << ", sample " << i;
                ASSERT_EQ(bufferR[i], outR[i]) << "right, blocks of " << block << ", sample " << i;
            }
        }
        CSubOctaveDSP::ForceSseEncoding(false);
    }
}

// The fused form regroups the same arithmetic, so its tone may differ from
// the separate form's by rounding alone; a wrong regrouping (a lost term, a
// wrong sign or state) leaves differences of the tone's own size. Only the
// generated tone sounds, from bands on the input's tones.
TEST(SubOctaveDSP, FusedFormFollowsTheSeparateOne) {
    // Roundings that differ in the last place, carried through low-passes
    // of a few tens of hertz (poles within 1e-2 of 1, which raise rounding
    // noise a hundredfold and more), and a square's turn moved by a frame
    // leave under 0.2 % of the peak here.
    constexpr double kShare = 5e-3;
    constexpr size_t kFrames = 30000;
    const std::vector<float> left = Sine(83.0, 0.6, kFrames), right = Sine(59.0, 0.5, kFrames);
    struct Case {
        const char* what;
        Settings settings;
    };
    const Case cases[] = {
        {"defaults", {0, 50, 2, 2, 83, 0.22f, 59, 0.4f, 100}},
        {"uneven", {0, 23, 3, 2, 83, 0.8f, 59, 0.5f, 640}},
        {"highest", {0, 50, 8, 8, 2000, 2, 1500, 2, 1000}},
    };
    for (const auto& [what, s] : cases) {
        auto run = [&, &s = s](Form form) {
            CSubOctaveDSP dsp(kRate, 2, 2);
            dsp.UseStepForm(form);
            Apply(dsp, s);
            dsp.Reset();
            std::vector<float> outL(kFrames), outR(kFrames);
            dsp.ProcessStereoPair(left.data(), right.data(), outL.data(), outR.data(), long(kFrames));
            return outL;
        };
        const std::vector<float> separate = run(Form::kSeparate), fused = run(Form::kFused);
        double peak = 0, worst = 0;
        for (size_t i = 0; i < kFrames; ++i) {
            peak = std::max(peak, std::fabs(double(separate[i])));
            worst = std::max(worst, std::fabs(double(separate[i]) - double(fused[i])));
        }
        EXPECT_GT(peak, 0.01) << what;
        EXPECT_LE(worst, kShare * peak) << what << ": peak " << peak;
    }
}

}  // namespace

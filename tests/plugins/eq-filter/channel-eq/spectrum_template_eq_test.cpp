// The spectrum-matching EQ engine: its grids, matching a template to the
// material, staging snapshots (and refusing damaged ones), learning from
// the audio thread and from files in idle steps, and all of that with an
// audio, an editor and an idle thread at once (meant for ThreadSanitizer).

#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "plugins/eq-filter/channel-eq/spectrum_template_eq_dsp.h"

namespace {

namespace fs = std::filesystem;
using Engine = CSpectrumTemplateEQDSP;

std::unique_ptr<Engine> MakeEngine(float rate = 44100.0f, long channels = 2) {
    return std::make_unique<Engine>(rate, channels, nullptr, 512, 12.0f, 20.0f, 100, 0.0f, 0.0f, 0);
}

std::vector<float> Noise(size_t n, unsigned seed, float amplitude = 0.5f) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> uniform(-amplitude, amplitude);
    std::vector<float> v(n);
    for (float& x : v) x = uniform(random);
    return v;
}

// Runs main inputs (and optional side-chain inputs) through the engine in
// host blocks of 256 frames; returns the outputs.
std::vector<std::vector<float>> RunBlocks(Engine& engine, std::vector<std::vector<float>> main,
                                    std::vector<std::vector<float>> side = {}) {
    const size_t channels = main.size(), n = main[0].size();
    std::vector<std::vector<float>> out(channels, std::vector<float>(n));
    for (size_t at = 0; at < n; at += 256) {
        const size_t len = std::min<size_t>(256, n - at);
        std::vector<float*> ins(2 * channels, nullptr), outs(channels);
        for (size_t c = 0; c < channels; ++c) {
            ins[c] = main[c].data() + at;
            if (!side.empty()) ins[channels + c] = side[c].data() + at;
            outs[c] = out[c].data() + at;
        }
        TBufferList list{static_cast<int32_t>(at), static_cast<int32_t>(len), ins.data(), outs.data()};
        engine.ProcessList(list);
    }
    return out;
}

// A sloped curve on the engine's level grid, different per channel.
std::vector<std::vector<float>> Slopes(const Engine& e, long channels, float base) {
    std::vector<std::vector<float>> v(channels, std::vector<float>(e.LevelPoints()));
    for (long c = 0; c < channels; ++c)
        for (long i = 0; i < e.LevelPoints(); ++i) v[c][i] = base - 0.1f * i + 3.0f * c;
    return v;
}

long Stage(Engine& e, long which, const std::vector<std::vector<float>>& levels, const float* freqs = nullptr,
           long points = -1) {
    std::vector<const float*> rows;
    for (const auto& row : levels) rows.push_back(row.data());
    return e.SetSpectrum(which, static_cast<long>(levels.size()), points < 0 ? e.LevelPoints() : points,
                         freqs ? freqs : e.LevelFrequencies(), rows.data());
}

std::unique_ptr<CSpectrumSnapshot> Copy(Engine& e, long which, bool refresh) {
    return std::unique_ptr<CSpectrumSnapshot>(e.CopySpectrum(which, refresh));
}

float MaxAbsFilter(const Engine& e, long channel) {
    float m = 0.0f;
    for (long i = 0; i < e.AudiblePoints(); ++i) m = std::max(m, std::fabs(e.FilterCurve(channel)[i]));
    return m;
}

// ---- Grids ----

TEST(SpectrumTemplateEq, GridsFollowTheResolutionAndPointsPerDecade) {
    struct Row { float rate; long order, points, display; };
    // Values from the grid definitions: 12 Hz resolution, 20 Hz, 100 per decade.
    for (Row row : {Row{44100.0f, 12, 306, 305}, Row{48000.0f, 12, 309, 308}, Row{96000.0f, 13, 340, 339}}) {
        SCOPED_TRACE(row.rate);
        auto e = MakeEngine(row.rate);
        // The same rules computed here independently.
        long k = 0;
        while (row.rate / std::ldexp(1.0, static_cast<int>(k)) > 12.0) ++k;
        const long p = static_cast<long>(100.0 * std::log10(row.rate / 2.0 / 20.0)) + 2;
        EXPECT_EQ(e->FFTOrder(), k);
        EXPECT_EQ(e->FFTOrder(), row.order);
        EXPECT_EQ(e->FFTSize(), 1L << row.order);
        EXPECT_EQ(e->BinCount(), (1L << row.order) / 2 + 1);
        EXPECT_EQ(e->LevelPoints(), p);
        EXPECT_EQ(e->LevelPoints(), row.points);
        EXPECT_EQ(e->DisplayPoints(), row.display);
        EXPECT_EQ(e->AudiblePoints(), 302);
        EXPECT_NEAR(e->PointsPerSemitone(), 100.0 * std::log10(std::pow(2.0, 1.0 / 12.0)), 1e-5);
        EXPECT_EQ(e->LevelFrequencies()[0], 0.0f);
        EXPECT_FLOAT_EQ(e->LevelFrequencies()[1], 20.0f);
        EXPECT_NEAR(e->LevelFrequencies()[301], 20000.0f, 0.01f);
        EXPECT_EQ(*static_cast<const int32_t*>(e->GetData(Engine::kDisplayCount, 0, 0, false)), row.display);
        // The never-set changed flag answers 0.
        EXPECT_EQ(*static_cast<const int32_t*>(e->GetData(Engine::kChangedFlag, 0, 4, false)), 0);
    }
    EXPECT_NEAR(MakeEngine()->LevelFrequencies()[305], 20.0 * std::pow(10.0, 3.04), 0.5);
}

TEST(SpectrumTemplateEq, MoreThanSixteenChannelsAreRefused) {
    EXPECT_ANY_THROW(MakeEngine(44100.0f, 17));
}

// ---- Matching ----

class SpectrumTemplateEqPhase : public ::testing::TestWithParam<bool> {};

TEST_P(SpectrumTemplateEqPhase, TemplateEqualToMaterialGivesTheDelayedInput) {
    auto e = MakeEngine();
    e->SetParameter(Engine::kPhase, GetParam() ? 1.0f : 0.0f);
    const auto curve = Slopes(*e, 2, -30.0f);
    ASSERT_EQ(Stage(*e, Engine::kTemplate, curve), e->LevelPoints());
    ASSERT_EQ(Stage(*e, Engine::kCurrent, curve), e->LevelPoints());
    e->SetParameter(Engine::kMatch, 1.0f);
    for (long c = 0; c < 2; ++c) EXPECT_LT(MaxAbsFilter(*e, c), 1e-5f);

    const long latency = e->GetLatency();
    const size_t n = 44100;
    auto in = std::vector<std::vector<float>>{Noise(n, 1), Noise(n, 2)};
    auto out = RunBlocks(*e, in);
    // Past the bank's crossfades the output is the input, delayed.
    for (long c = 0; c < 2; ++c) {
        double err = 0.0;
        for (size_t i = n / 2; i < n; ++i) err = std::max(err, double(std::fabs(out[c][i] - in[c][i - latency])));
        EXPECT_LT(err, 2e-3) << "channel " << c << " latency " << latency;
    }
}

INSTANTIATE_TEST_SUITE_P(MinimalAndLinear, SpectrumTemplateEqPhase, ::testing::Bool());

TEST(SpectrumTemplateEq, MatchRemovesTheAverageLevelAndScalesByAmountAndLink) {
    auto e = MakeEngine(44100.0f, 2);
    const long p = e->LevelPoints(), a = e->AudiblePoints();
    // Template 6 dB above the material everywhere: flat after removing w.
    std::vector<std::vector<float>> current(2, std::vector<float>(p, -40.0f)), templ = current;
    for (auto& row : templ)
        for (float& v : row) v += 6.0f;
    Stage(*e, Engine::kTemplate, templ);
    Stage(*e, Engine::kCurrent, current);
    e->SetParameter(Engine::kMatch, 1.0f);
    EXPECT_LT(MaxAbsFilter(*e, 0), 1e-4f);

    // A 6 dB step from point 150 up on channel 0 only, link 0: channel 0's
    // filter is the step less its mean over the audible points.
    templ = current;
    for (long i = 150; i < p; ++i) templ[0][i] += 6.0f;
    Stage(*e, Engine::kTemplate, templ);
    e->SetParameter(Engine::kChannelLink, 0.0f);
    e->SetParameter(Engine::kApplyAmount, 100.0f);
    double w = 0.0;  // mean over the audible points of the channel average
    for (long i = 0; i < a; ++i) w += (i >= 150 ? 3.0 : 0.0);
    w /= a;
    for (long i : {10L, 149L, 150L, 300L}) {
        const double step = i >= 150 ? 6.0 : 0.0;
        EXPECT_NEAR(e->FilterCurve(0)[i], step - w, 1e-4) << i;
        EXPECT_NEAR(e->FilterCurve(1)[i], -w, 1e-4) << i;
    }
    // Amount 200 % doubles every deviation; link 1 gives both channels the
    // channel average; amount 0 is flat.
    e->SetParameter(Engine::kApplyAmount, 200.0f);
    EXPECT_NEAR(e->FilterCurve(0)[300], 2.0 * (6.0 - w), 1e-4);
    e->SetParameter(Engine::kChannelLink, 1.0f);
    EXPECT_NEAR(e->FilterCurve(0)[300], 2.0 * (3.0 - w), 1e-4);
    EXPECT_NEAR(e->FilterCurve(1)[300], 2.0 * (3.0 - w), 1e-4);
    e->SetParameter(Engine::kApplyAmount, 0.0f);
    EXPECT_LT(MaxAbsFilter(*e, 0), 1e-6f);
}

TEST(SpectrumTemplateEq, SmoothingAndFadesShapeTheCurves) {
    auto e = MakeEngine(44100.0f, 1);
    const long p = e->LevelPoints();
    std::vector<std::vector<float>> current(1, std::vector<float>(p, 0.0f)), templ = current;
    templ[0][100] = 10.0f;  // one spike
    Stage(*e, Engine::kTemplate, templ);
    Stage(*e, Engine::kCurrent, current);
    e->SetParameter(Engine::kChannelLink, 0.0f);
    e->SetParameter(Engine::kMatch, 1.0f);
    const double w0 = 10.0 / e->AudiblePoints();
    EXPECT_NEAR(e->FilterCurve(0)[100], 10.0 - w0, 1e-4);  // smoothing 0 leaves the curve alone
    EXPECT_NEAR(e->FilterCurve(0)[99], -w0, 1e-4);

    // Smoothing 4 semitones: h = 4 * pps / 4 = pps points each side, twice.
    e->SetParameter(Engine::kSmoothing, 4.0f);
    const double h = e->PointsPerSemitone();
    auto pass = [&](const std::vector<double>& src) {
        std::vector<double> dst(src.size());
        dst[0] = src[0];
        for (long i = 1; i < p; ++i) {
            const double lo = i - h, hi = i + h;
            double sum = 0.0, weight = 0.0;
            for (long k = 0; k < p; ++k) {
                // Full weight inside, fractional weight for the neighbours.
                double part = 0.0;
                if (k >= lo && k <= hi) part = 1.0;
                else if (k == long(std::ceil(lo - 1e-4)) - 1 && k >= 0) part = std::ceil(lo - 1e-4) - lo;
                else if (k == long(std::floor(hi)) + 1 && k < p) part = hi - std::floor(hi);
                sum += part * src[k];
                weight += part;
            }
            dst[i] = sum / weight;
        }
        return dst;
    };
    std::vector<double> spike(p, 0.0);
    spike[100] = 10.0;
    const auto smooth = pass(pass(spike));
    double w = 0.0;
    for (long i = 0; i < e->AudiblePoints(); ++i) w += smooth[i];
    w /= e->AudiblePoints();
    for (long i : {95L, 98L, 100L, 103L})
        EXPECT_NEAR(e->FilterCurve(0)[i], smooth[i] - w, 1e-3) << i;
    EXPECT_LT(e->FilterCurve(0)[100], 5.0f);

    // Fades at points 10 and 290: the curve goes to the average level (0 dB
    // after removing it) at the ends as a quarter sine.
    e->SetParameter(Engine::kSmoothing, 0.0f);
    std::vector<std::vector<float>> tilt(1, std::vector<float>(p));
    for (long i = 0; i < p; ++i) tilt[0][i] = 0.05f * i;
    Stage(*e, Engine::kTemplate, tilt);
    e->SetParameter(Engine::kFadeLow, e->LevelFrequencies()[10]);
    e->SetParameter(Engine::kFadeHigh, e->LevelFrequencies()[290]);
    e->SetParameter(Engine::kFadeExtremes, 1.0f);
    double tw = 0.0;
    for (long i = 0; i < e->AudiblePoints(); ++i) tw += 0.05 * i;
    tw /= e->AudiblePoints();
    auto fadeIn = [&](long i) {
        if (i < 10) return std::sin(i / 10.0 * std::numbers::pi / 2);
        if (i >= 290) return std::sin((1.0 - (i - 290.0) / (p - 1 - 290.0)) * std::numbers::pi / 2);
        return 1.0;
    };
    for (long i : {0L, 5L, 10L, 200L, 290L, 298L, p - 1}) {
        const double expected = (0.05 * i) * fadeIn(i) + (1.0 - fadeIn(i)) * tw - tw;
        EXPECT_NEAR(e->FilterCurve(0)[i], expected, 1e-3) << i;
    }
}

// ---- Learning on the audio thread ----

TEST(SpectrumTemplateEq, LearningTheSameSignalAsTemplateAndMaterialGivesAFlatFilter) {
    auto e = MakeEngine(44100.0f, 1);
    const size_t n = 4 * 44100;
    auto noise = Noise(n, 7);
    // The template comes from the side chain, 6 dB louder: only the average
    // level differs, and that is removed.
    std::vector<float> louder(noise);
    for (float& x : louder) x *= 2.0f;
    e->SetParameter(Engine::kAction, 1.0f);
    RunBlocks(*e, {std::vector<float>(n, 0.0f)}, {louder});
    EXPECT_EQ(e->LearnStateNow(), Engine::kLearningTemplate);
    e->SetParameter(Engine::kAction, 2.0f);  // ends the template, starts the material
    RunBlocks(*e, {noise});
    EXPECT_EQ(e->LearnStateNow(), Engine::kLearningCurrent);
    e->SetParameter(Engine::kAction, 0.0f);
    EXPECT_EQ(e->LearnStateNow(), Engine::kIdle);
    e->SetParameter(Engine::kSmoothing, 3.0f);
    e->SetParameter(Engine::kMatch, 1.0f);

    auto templ = Copy(*e, Engine::kTemplate, false);
    auto current = Copy(*e, Engine::kCurrent, false);
    ASSERT_TRUE(templ && current);
    // White noise: the learned levels above 200 Hz differ by 20 log10 2.
    for (long i = 101; i < e->AudiblePoints(); i += 20)
        EXPECT_NEAR(templ->Levels(0)[i] - current->Levels(0)[i], 20.0 * std::log10(2.0), 1.0) << i;
    for (long i = 101; i < e->AudiblePoints(); ++i) ASSERT_NEAR(e->FilterCurve(0)[i], 0.0f, 1.0f) << i;
    EXPECT_EQ(*static_cast<const int32_t*>(e->GetData(Engine::kNewMatch, 0, 0, false)), 1);
    EXPECT_EQ(*static_cast<const int32_t*>(e->GetData(Engine::kNewMatch, 0, 0, false)), 0);
}

TEST(SpectrumTemplateEq, ALearnThatHeardNaNKeepsThePreviousSpectrum) {
    auto e = MakeEngine(44100.0f, 1);
    const auto before = Slopes(*e, 1, -30.0f);
    Stage(*e, Engine::kCurrent, before);
    e->Update();
    auto noise = Noise(44100, 3);
    noise[20000] = NAN;
    e->SetParameter(Engine::kAction, 2.0f);
    RunBlocks(*e, {noise});
    e->SetParameter(Engine::kAction, 0.0f);
    e->SetParameter(Engine::kMatch, 1.0f);
    auto current = Copy(*e, Engine::kCurrent, true);
    for (long i : {0L, 100L, 300L}) EXPECT_EQ(current->Levels(0)[i], before[0][i]);
    for (long i = 0; i < e->LevelPoints(); ++i) ASSERT_TRUE(std::isfinite(e->FilterCurve(0)[i])) << i;

    // Extreme but accepted curves and a huge amount still filter to finite
    // samples.
    std::vector<std::vector<float>> high(1, std::vector<float>(e->LevelPoints(), -370.0f));
    for (long i = 150; i < e->LevelPoints(); ++i) high[0][i] = 370.0f;
    ASSERT_GT(Stage(*e, Engine::kTemplate, high), 0);
    e->Update();
    e->SetParameter(Engine::kApplyAmount, 1e6f);
    auto out = RunBlocks(*e, {Noise(44100, 4)});
    for (float x : out[0]) ASSERT_TRUE(std::isfinite(x));
}

// ---- Snapshots ----

TEST(SpectrumTemplateEq, SnapshotsMapChannelsAndPoints) {
    auto stereo = MakeEngine(44100.0f, 2);
    const long p = stereo->LevelPoints();
    EXPECT_EQ(Copy(*stereo, Engine::kTemplate, false), nullptr);  // nothing learned yet
    auto zero = Copy(*stereo, Engine::kTemplate, true);
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(zero->Channels(), 2);
    EXPECT_EQ(zero->Levels(1)[7], 0.0f);

    // Mono into stereo fills both channels; 300 points repeat the last.
    std::vector<std::vector<float>> mono(1, std::vector<float>(300));
    for (long i = 0; i < 300; ++i) mono[0][i] = 0.5f * i;
    ASSERT_EQ(Stage(*stereo, Engine::kCurrent, mono, nullptr, 300), p);
    stereo->Update();
    auto got = Copy(*stereo, Engine::kCurrent, true);
    for (long c = 0; c < 2; ++c) {
        EXPECT_EQ(got->Levels(c)[299], 0.5f * 299);
        EXPECT_EQ(got->Levels(c)[p - 1], 0.5f * 299);
    }

    // Stereo into mono and into five channels: the mean everywhere.
    const auto pair = Slopes(*stereo, 2, -20.0f);  // channel 1 is 3 dB above channel 0
    for (long channels : {1L, 5L}) {
        auto e = MakeEngine(44100.0f, channels);
        ASSERT_EQ(Stage(*e, Engine::kTemplate, pair), p);
        e->Update();
        auto t = Copy(*e, Engine::kTemplate, true);
        for (long c = 0; c < channels; ++c) EXPECT_FLOAT_EQ(t->Levels(c)[40], -20.0f - 4.0f + 1.5f) << channels;
    }

    // A grid from a 48 kHz engine ends in a point above 24 kHz, which is
    // dropped; a 0.5 % difference is accepted.
    std::vector<float> freqs(stereo->LevelFrequencies(), stereo->LevelFrequencies() + p);
    freqs.push_back(24500.0f);
    std::vector<std::vector<float>> extended(2, std::vector<float>(p + 1, 1.0f));
    extended[0][p] = 99.0f;
    ASSERT_EQ(Stage(*stereo, Engine::kTemplate, extended, freqs.data(), p + 1), p);
    EXPECT_EQ(Copy(*stereo, Engine::kTemplate, false)->Points(), p);
    stereo->Update();
    EXPECT_EQ(Copy(*stereo, Engine::kTemplate, true)->Levels(0)[p - 1], 1.0f);
    std::vector<float> near(freqs.begin(), freqs.end() - 1);
    for (long i = 1; i < p; ++i) near[i] *= 1.005f;
    EXPECT_EQ(Stage(*stereo, Engine::kTemplate, extended, near.data(), p), p);
}

TEST(SpectrumTemplateEq, DamagedSnapshotsAreRefusedAndLoseNothing) {
    auto e = MakeEngine(44100.0f, 2);
    const long p = e->LevelPoints();
    const auto good = Slopes(*e, 2, -10.0f);
    ASSERT_EQ(Stage(*e, Engine::kTemplate, good), p);
    e->Update();

    std::vector<float> grid(e->LevelFrequencies(), e->LevelFrequencies() + p);
    std::vector<float> off(grid), shifted(grid), nanFreq(grid);
    for (long i = 1; i < p; ++i) off[i] *= 1.02f;
    shifted[0] = 5.0f;
    nanFreq[30] = NAN;
    auto nanLevel = good;
    nanLevel[1][5] = INFINITY;
    const std::vector<std::vector<float>> many(17, std::vector<float>(p, 0.0f));
    std::vector<const float*> rows{good[0].data(), good[1].data()};
    std::vector<const float*> nullRow{good[0].data(), nullptr};

    struct Case { const char* what; long which, channels, points; const float* freqs; const float* const* levels; };
    std::vector<const float*> manyRows;
    for (const auto& r : many) manyRows.push_back(r.data());
    std::vector<const float*> nanRows{nanLevel[0].data(), nanLevel[1].data()};
    const Case cases[] = {
        {"grid 2 % off", 0, 2, p, off.data(), rows.data()},
        {"0 Hz point moved", 0, 2, p, shifted.data(), rows.data()},
        {"NaN frequency", 0, 2, p, nanFreq.data(), rows.data()},
        {"infinite level", 0, 2, p, grid.data(), nanRows.data()},
        {"17 channels", 0, 17, p, grid.data(), manyRows.data()},
        {"no channels", 0, 0, p, grid.data(), rows.data()},
        {"no points", 0, 2, 0, grid.data(), rows.data()},
        {"no frequencies", 0, 2, p, nullptr, rows.data()},
        {"missing channel row", 0, 2, p, grid.data(), nullRow.data()},
        {"unknown kind", 3, 2, p, grid.data(), rows.data()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(e->SetSpectrum(c.which, c.channels, c.points, c.freqs, c.levels), 0);
        e->Update();
        auto held = Copy(*e, Engine::kTemplate, false);
        ASSERT_NE(held, nullptr);
        auto live = Copy(*e, Engine::kTemplate, true);
        for (long ch = 0; ch < 2; ++ch)
            for (long i : {0L, 30L, p - 1}) {
                EXPECT_EQ(held->Levels(ch)[i], good[ch][i]);
                EXPECT_EQ(live->Levels(ch)[i], good[ch][i]);
            }
    }
    EXPECT_EQ(e->CopySpectrum(3, true), nullptr);
    // A curve request smaller than the display is refused.
    std::vector<float> small(10);
    EXPECT_EQ(e->GetCurve(Engine::kTemplateCurve, 0, small.data(), 10), 0);
}

// ---- Learning from files ----

class SpectrumTemplateEqFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("spectrum_template_eq_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Write(const std::string& name, int rate, int channels, const std::vector<float>& interleaved) {
        const std::string path = (dir_ / name).string();
        SF_INFO info{};
        info.samplerate = rate;
        info.channels = channels;
        info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
        SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
        EXPECT_NE(f, nullptr);
        sf_writef_float(f, interleaved.data(), static_cast<sf_count_t>(interleaved.size() / channels));
        sf_close(f);
        return path;
    }

    static float Progress(Engine& e, long type) {
        float v = 0.0f;
        EXPECT_EQ(e.GetCurve(type, 0, &v, 1), 1);
        return v;
    }

    static std::vector<float> Sine(double hz, int rate, size_t n) {
        std::vector<float> v(n);
        for (size_t i = 0; i < n; ++i) v[i] = 0.5f * float(std::sin(2.0 * std::numbers::pi * hz * double(i) / rate));
        return v;
    }

    fs::path dir_;
};

TEST_F(SpectrumTemplateEqFiles, AFileIsLearnedInIdleStepsOfAtMost131072Frames) {
    auto e = MakeEngine(44100.0f, 2);
    const std::string path = Write("noise.wav", 44100, 1, Noise(300000, 11));
    ASSERT_TRUE(e->StartFileAnalysis(Engine::kTemplate, path));
    EXPECT_FALSE(e->StartFileAnalysis(Engine::kCurrent, path));  // one at a time
    EXPECT_FLOAT_EQ(Progress(*e, Engine::kTemplateProgress), 0.0f);
    EXPECT_FLOAT_EQ(Progress(*e, Engine::kCurrentProgress), -1.0f);
    const double expected[] = {131072.0 / 300000, 262144.0 / 300000};
    for (double step : expected) {
        e->Idle();
        EXPECT_TRUE(e->FileAnalysisRunning());
        EXPECT_NEAR(Progress(*e, Engine::kTemplateProgress), step, 1e-6);
        EXPECT_EQ(*static_cast<const int32_t*>(e->GetData(Engine::kFileFinished, 0, 0, false)), 0);
    }
    EXPECT_EQ(Copy(*e, Engine::kTemplate, false), nullptr);
    e->Idle();
    EXPECT_FALSE(e->FileAnalysisRunning());
    EXPECT_EQ(*static_cast<const int32_t*>(e->GetData(Engine::kFileFinished, 0, 0, false)), 1);
    EXPECT_EQ(*static_cast<const int32_t*>(e->GetData(Engine::kFileFinished, 0, 0, false)), 0);

    // The mono file went to both channels; learning the same file as the
    // material gives a flat filter.
    ASSERT_NE(Copy(*e, Engine::kTemplate, false), nullptr);
    auto templ = Copy(*e, Engine::kTemplate, true);
    ASSERT_EQ(templ->Channels(), 2);
    EXPECT_EQ(templ->Levels(0)[150], templ->Levels(1)[150]);
    ASSERT_TRUE(e->StartFileAnalysis(Engine::kCurrent, path));
    for (int i = 0; i < 3; ++i) e->Idle();
    e->SetParameter(Engine::kMatch, 1.0f);
    EXPECT_LT(MaxAbsFilter(*e, 0), 1e-4f);
}

TEST_F(SpectrumTemplateEqFiles, ShortFilesAndOtherRatesLandOnTheEngineGrid) {
    struct Row { const char* what; int rate; size_t frames; };
    for (Row row : {Row{"1000 frames, padded to one FFT", 44100, 1000}, Row{"96 kHz file", 96000, 96000},
                    Row{"22.05 kHz file", 22050, 22050}}) {
        SCOPED_TRACE(row.what);
        auto e = MakeEngine(44100.0f, 1);
        // A 1 kHz sine: the learned spectrum peaks at the grid point nearest
        // 1 kHz whatever the file's rate.
        ASSERT_TRUE(e->StartFileAnalysis(Engine::kCurrent, Write("sine.wav", row.rate, 1, Sine(1000.0, row.rate, row.frames))));
        e->Idle();
        EXPECT_FALSE(e->FileAnalysisRunning());
        auto got = Copy(*e, Engine::kCurrent, false);
        ASSERT_NE(got, nullptr);
        const float* levels = got->Levels(0);
        const long peak = std::max_element(levels + 1, levels + e->AudiblePoints()) - levels;
        EXPECT_NEAR(got->Frequencies()[peak], 1000.0f, 40.0f);
        for (long i = 0; i < e->LevelPoints(); ++i) ASSERT_TRUE(std::isfinite(levels[i])) << i;
    }
}

TEST_F(SpectrumTemplateEqFiles, UnreadableFilesEndTheRequest) {
    auto e = MakeEngine();
    {
        std::ofstream junk(dir_ / "junk.wav", std::ios::binary);
        junk << "RIFF\x10\x00\x00\x00WAVEnot really a sound file";
    }
    EXPECT_FALSE(e->StartFileAnalysis(Engine::kTemplate, (dir_ / "missing.wav").string()));
    EXPECT_FALSE(e->StartFileAnalysis(Engine::kTemplate, (dir_ / "junk.wav").string()));
    EXPECT_FALSE(e->StartFileAnalysis(Engine::kTemplate, dir_.string()));
    EXPECT_FALSE(e->StartFileAnalysis(2, Write("ok.wav", 44100, 1, Noise(100, 1))));
    EXPECT_FALSE(e->FileAnalysisRunning());
    // Samples that are no numbers: the analysis ends and stores nothing.
    auto bad = Noise(5000, 2);
    bad[100] = NAN;
    ASSERT_TRUE(e->StartFileAnalysis(Engine::kTemplate, Write("nan.wav", 44100, 1, bad)));
    e->Idle();
    EXPECT_FALSE(e->FileAnalysisRunning());
    EXPECT_EQ(Copy(*e, Engine::kTemplate, false), nullptr);
    // A good file still works afterwards.
    EXPECT_TRUE(e->StartFileAnalysis(Engine::kTemplate, (dir_ / "ok.wav").string()));
}

// ---- Threads ----

class SpectrumTemplateEqConcurrency : public SpectrumTemplateEqFiles {};

TEST_F(SpectrumTemplateEqConcurrency, EditorIdleAndAudioThreadsShareTheEngineWhileLearning) {
    auto e = MakeEngine(44100.0f, 2);
    const std::string path = Write("noise.wav", 44100, 2, Noise(2 * 150000, 5));
    std::atomic<bool> stop{false}, finite{true};
    std::atomic<long> blocks{0};
    std::thread audio([&] {
        auto a = Noise(256, 1), b = Noise(256, 2);
        std::vector<float> o1(256), o2(256);
        int32_t position = 0;
        while (!stop.load()) {
            float* ins[] = {a.data(), b.data(), b.data(), nullptr};
            float* outs[] = {o1.data(), o2.data()};
            TBufferList list{position, 256, ins, outs};
            e->ProcessList(list);
            for (float x : o1) if (!std::isfinite(x)) finite = false;
            position += 256;
            blocks.fetch_add(1);
        }
    });
    std::thread idle([&] {
        std::mt19937 random(9);
        while (!stop.load()) {
            if (!e->FileAnalysisRunning()) e->StartFileAnalysis(static_cast<long>(random() % 2), path);
            e->Idle();
            e->ReleaseSnapshot(e->CopySpectrum(static_cast<long>(random() % 3), random() % 2 == 0));
        }
    });
    std::mt19937 random(3);
    const long display = e->DisplayPoints();
    for (int round = 0; round < 200; ++round) {
        switch (random() % 6) {
            case 0: e->SetParameter(Engine::kAction, float(random() % 3)); break;
            case 1: e->SetParameter(Engine::kMatch, float(random() % 2)); break;
            case 2: e->SetParameter(Engine::kSmoothing, float(random() % 6)); break;
            case 3: e->SetParameter(Engine::kPhase, float(random() % 2)); break;
            case 4: e->SetParameter(Engine::kAnalyzerPost, float(random() % 2)); break;
            default: e->ClearSpectrum(static_cast<long>(random() % 2)); e->Update(); break;
        }
        for (long type = 0; type < 8; ++type)
            e->GetData(Engine::kCurveData, static_cast<long>(display * 4), type * 256 + (long(random() % 3)), false);
        e->GetData(Engine::kChangedFlag, 0, long(random() % 8), false);
        e->GetData(Engine::kNewMatch, 0, 0, false);
    }
    const long seen = blocks.load();
    while (blocks.load() < seen + 20) std::this_thread::yield();
    stop = true;
    audio.join();
    idle.join();
    EXPECT_TRUE(finite.load());
}

}  // namespace

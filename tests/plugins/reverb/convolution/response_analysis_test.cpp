// What the convolution reverb derives from a built response: the loudness
// normalisation gain and the shared tail's sum-row gain (both recomputed
// here from their definitions), the min/max overviews of the raw, shaped and
// synthesized response and of a sox-made response file, single-channel
// reads of that file, and the build's progress.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "platform/audiotoolbox/rate_conversion.h"
#include "platform/audiotoolbox/stream_converter.h"
#include "platform/quarrix/au_file_io.h"
#include "plugins/reverb/convolution/convolution_reverb_dsp.h"
#include "plugins/reverb/convolution/response_build.h"

namespace {

namespace fs = std::filesystem;
using platform::quarrix::CAuFileIO;
using DSP = CConvolutionReverbDSP;

constexpr float kRate = 44100.0f;

std::vector<float> Noise(size_t n, unsigned seed, float level = 1.0f) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> dist(-level, level);
    std::vector<float> x(n);
    for (auto& v : x) v = dist(rng);
    return x;
}

SOutputLayout Stereo() { return {{0, 1}, {30.0f, -30.0f}}; }

// The response the builder below hands over, with its mode and tail start.
SBuiltResponse g_built;
bool BuiltResponse(const DSP::SBuildRequest&, SBuiltResponse& built) {
    built = g_built;
    return true;
}

void Load(DSP& dsp) {
    dsp.SetIRSource(1);
    dsp.DoPendingTasks();
    dsp.WaitForLoader();
}

// The folds of the level measure: all chunks of 4096 samples of all
// channels summed, once plainly and once with every other chunk (the first
// one included) negated; at 44.1 kHz the gain is 10^(10.1/20) over the
// folds' combined energy's root.
float FoldedGain(const std::vector<std::vector<float>>& channels) {
    constexpr size_t L = 4096;
    std::vector<double> plain(L, 0.0), alternating(L, 0.0);
    for (const auto& x : channels)
        for (size_t i = 0; i < x.size(); ++i) {
            const double sign = (i / L) % 2 == 0 ? -1.0 : 1.0;
            plain[i % L] += x[i];
            alternating[i % L] += sign * x[i];
        }
    double energy = 0.0;
    for (size_t i = 0; i < L; ++i) energy += plain[i] * plain[i] + alternating[i] * alternating[i];
    const double g = energy > 0.0 ? 1.0 / std::sqrt(energy) : 1.0;
    return static_cast<float>(g * std::pow(10.0, 10.1 / 20.0));
}

TEST(ResponseAnalysis, NormalisationGainIsTheFoldedLevelOfAllRecords) {
    // 6000 samples: one whole chunk and a shorter one, in two channels.
    const std::vector<std::vector<float>> channels = {Noise(6000, 1, 0.3f), Noise(6000, 2, 0.1f)};
    g_built = {};
    g_built.records = {{6000, 0, 0, channels[0]}, {6000, 1, 1, channels[1]}};
    DSP dsp(256, kRate, 2, 2, nullptr, Stereo());
    dsp.SetBuilder(&BuiltResponse);
    Load(dsp);
    EXPECT_NEAR(dsp.NormalizationGain(), FoldedGain(channels), 1e-4 * FoldedGain(channels));
    EXPECT_EQ(dsp.SumRowGain(), 1.0f) << "no shared tail";

    // A silent response: no energy, the plain lift of about 3.199.
    g_built.records = {{6000, 0, 0, std::vector<float>(6000, 0.0f)}};
    Load(dsp);
    EXPECT_NEAR(dsp.NormalizationGain(), std::pow(10.0f, 10.1f / 20.0f), 1e-4);
}

// Shared tail, two inputs and two outputs: record (row r, output o) is
// matching when r = o. Over a window of W samples about the tail's start,
// the sum-row gain is the summed RMS of the matching records' sums per
// output over that of all records' sums.
float SumRowGain(const std::vector<SIRChannel>& records, long start, long W) {
    double matching = 0.0, all = 0.0;
    for (int o = 0; o < 2; ++o) {
        double eMatch = 0.0, eAll = 0.0;
        for (long j = 0; j < W; ++j) {
            double a = 0.0, b = 0.0;
            for (const auto& r : records) {
                if (r.output != o) continue;
                b += r.samples[size_t(start + j)];
                if (r.row == o) a += r.samples[size_t(start + j)];
            }
            eMatch += a * a;
            eAll += b * b;
        }
        matching += std::sqrt(eMatch / double(W));
        all += std::sqrt(eAll / double(W));
    }
    return static_cast<float>(matching / all);
}

TEST(ResponseAnalysis, SumRowGainMeasuresTheMatchingTailsAroundTheTailStart) {
    struct Case {
        long length, tailStart;
        long windowStart;  // -1: the window does not fit, the gain stays 1
    };
    // 0.1 s at 44.1 kHz rounds up to a window of 8192 samples, centred on
    // the tail start but kept inside the response.
    for (const Case c : {Case{10000, 6000, 1808}, Case{20000, 6000, 6000 - 4096}, Case{20000, 1000, 0},
                         Case{4000, 1000, -1}}) {
        SCOPED_TRACE(c.length);
        g_built = {};
        g_built.mode = ePM_SharedTail;
        g_built.tailStart = c.tailStart;
        unsigned seed = 10;
        for (int r = 0; r < 2; ++r)
            for (int o = 0; o < 2; ++o)
                g_built.records.push_back({int32_t(c.length), r, o, Noise(size_t(c.length), seed++, r == o ? 0.8f : 0.3f)});
        DSP dsp(256, kRate, 2, 2, nullptr, Stereo());
        dsp.SetBuilder(&BuiltResponse);
        Load(dsp);
        ASSERT_EQ(dsp.ProcessMode(), ePM_SharedTail);
        const float expected = c.windowStart < 0 ? 1.0f : SumRowGain(g_built.records, c.windowStart, 8192);
        EXPECT_NEAR(dsp.SumRowGain(), expected, 1e-5);
        if (c.windowStart >= 0) {
            EXPECT_LT(dsp.SumRowGain(), 0.99f);
        }
    }
}

// The overview bins of a walk: sample i falls in bin offset + i / c (held
// inside the bins); one record shows its own extremes, two the first's
// magnitude up and the second's down.
struct Bins {
    std::vector<float> hi, lo;
    float peak = 0.0f;
};
Bins ExpectedBins(const std::vector<float>& a, const std::vector<float>* b, long B, long c, long offset) {
    Bins out{std::vector<float>(size_t(B), 0.0f), std::vector<float>(size_t(B), 0.0f)};
    for (size_t i = 0; i < a.size(); ++i) {
        const long k = std::clamp(offset + long(i) / c, 0L, B - 1);
        const float up = b ? std::fabs(a[i]) : a[i];
        const float down = b ? -std::fabs((*b)[i]) : a[i];
        out.hi[size_t(k)] = std::max(out.hi[size_t(k)], up);
        out.lo[size_t(k)] = std::min(out.lo[size_t(k)], down);
        out.peak = std::max({out.peak, up, -down});
    }
    return out;
}

TEST(ResponseAnalysis, OverviewsCondenseTheResponseIntoBins) {
    constexpr long B = 10;
    struct Case {
        const char* name;
        long N;
        bool twoRecords;
        float decay;  // the share of the response in use
        bool reverse;
        long pass;
        long c, offset;
    };
    const Case cases[] = {
        {"one record, raw", 50, false, 1.0f, false, 1, 5, 0},
        {"two records, shaped", 50, true, 1.0f, false, 2, 5, 0},
        {"half in use: twice the samples per bin", 50, false, 0.5f, false, 1, 10, 0},
        {"reversed and shaped: shifted right", 50, true, 0.5f, true, 2, 10, 3},
        {"reversed but raw: not shifted", 50, true, 0.5f, true, 1, 10, 0},
        {"shorter than the bins: one sample each", 7, false, 1.0f, false, 1, 1, 0},
        {"a remainder joins the last bin", 23, true, 1.0f, false, 1, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DSP dsp(256, kRate, 2, 2, nullptr, Stereo());
        dsp.AllocOverviews(B, 8);
        dsp.SetIRFile("/nonexistent/response.wav", true);  // sampled
        dsp.SetParameter(16, c.decay);
        dsp.SetParameter(58, c.reverse ? 1.0f : 0.0f);
        const std::vector<float> a = Noise(size_t(c.N), 3), b = Noise(size_t(c.N), 4, 0.5f);
        std::vector<SIRChannel> records = {{int32_t(c.N), 0, 0, a}};
        if (c.twoRecords) records.push_back({int32_t(c.N), 1, 1, b});
        dsp.ComputeOverview(records, c.pass);
        const Bins expected = ExpectedBins(a, c.twoRecords ? &b : nullptr, B, c.c, c.offset);
        std::vector<float> block;
        ASSERT_TRUE(dsp.GetOverview(block));
        ASSERT_EQ(block.size(), size_t(4 * B));
        const size_t at = c.pass == 2 ? 2 * B : 0, other = c.pass == 2 ? 0 : 2 * B;
        for (long k = 0; k < B; ++k) {
            EXPECT_FLOAT_EQ(block[at + k], expected.hi[size_t(k)]) << k;
            EXPECT_FLOAT_EQ(block[at + B + k], expected.lo[size_t(k)]) << k;
            EXPECT_EQ(block[other + k], 0.0f);
        }
        // Pass 1 starts the peak from 0; pass 2 keeps the construction's 1.0 as a floor.
        EXPECT_FLOAT_EQ(dsp.GetOverviewPeak(), c.pass == 1 ? expected.peak : std::max(1.0f, expected.peak));
    }
}

TEST(ResponseAnalysis, SynthesizedResponseHasItsOwnOverviewAndPassOneOnlyClears) {
    constexpr long B = 10, E = 8;
    DSP dsp(256, kRate, 2, 2, nullptr, Stereo());
    std::vector<float> none;
    EXPECT_FALSE(dsp.GetOverview(none)) << "nothing before AllocOverviews";
    dsp.AllocOverviews(B, E);
    dsp.AllocOverviews(400, 80);  // an existing allocation stays
    EXPECT_EQ(dsp.OverviewBins(), B);
    EXPECT_EQ(dsp.EnvelopeBins(), E);
    ASSERT_EQ(dsp.GetIRSource(), 1);
    const std::vector<float> a = Noise(35, 5, 2.0f);
    const std::vector<SIRChannel> records = {{35, 0, 0, a}};
    dsp.ComputeOverview(records, 2);
    // One record stands for both sides: its magnitude up and down, in
    // bins of 35 / 8 = 4 samples, the remainder in the last.
    const Bins expected = ExpectedBins(a, &a, E, 4, 0);
    std::vector<float> envelope;
    ASSERT_TRUE(dsp.GetEnvelopeOverview(envelope));
    ASSERT_EQ(envelope.size(), size_t(2 * E));
    for (long k = 0; k < E; ++k) {
        EXPECT_FLOAT_EQ(envelope[size_t(k)], expected.hi[size_t(k)]);
        EXPECT_FLOAT_EQ(envelope[size_t(E + k)], expected.lo[size_t(k)]);
    }
    EXPECT_GT(dsp.GetOverviewPeak(), 1.0f);

    // Pass 1 of a synthesized response clears the block and the peak and writes nothing.
    dsp.ComputeOverview(records, 1);
    std::vector<float> block;
    ASSERT_TRUE(dsp.GetOverview(block));
    EXPECT_TRUE(std::all_of(block.begin(), block.end(), [](float v) { return v == 0.0f; }));
    EXPECT_EQ(dsp.GetOverviewPeak(), 0.0f);
}

// Response files made by sox in a scratch folder, with the raw floats that
// sox reads back from them as the reference.
class ResponseFile : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("command -v sox >/dev/null 2>&1") != 0) GTEST_SKIP() << "sox is not installed";
        dir_ = fs::temp_directory_path() / ("cavelle-analysis-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ignored;
        if (!dir_.empty()) fs::remove_all(dir_, ignored);
    }
    // A file synthesized by sox: the output's format options, the file, the effects.
    fs::path Sox(const std::string& name, const std::string& format, const std::string& effects) {
        const fs::path path = dir_ / name;
        const std::string command = "sox -n " + format + " '" + path.string() + "' " + effects + " 2>/dev/null";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return path;
    }
    // The file's samples as sox reads them: interleaved 32-bit floats.
    std::vector<float> Samples(const fs::path& file) {
        const fs::path raw = dir_ / (file.stem().string() + ".f32");
        const std::string command = "sox '" + file.string() + "' -t f32 -e floating-point '" + raw.string() + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
        std::ifstream in(raw, std::ios::binary);
        std::vector<float> out(fs::file_size(raw) / sizeof(float));
        in.read(reinterpret_cast<char*>(out.data()), std::streamsize(out.size() * sizeof(float)));
        return out;
    }
    fs::path dir_;
};

// Bins of h frames over every channel, scaled so that the largest
// magnitude reads 0.5; fewer frames than bins give one bin per frame.
Bins FileBins(const std::vector<float>& interleaved, long channels, long E) {
    const long F = long(interleaved.size()) / channels;
    long h = F / E;
    if (h == 0) h = 1;
    Bins out{std::vector<float>(size_t(E), 0.0f), std::vector<float>(size_t(E), 0.0f)};
    float largest = 0.0f;
    for (long f = 0; f < F; ++f)
        for (long ch = 0; ch < channels; ++ch) {
            const float x = interleaved[size_t(f * channels + ch)];
            largest = std::max(largest, std::fabs(x));
            const long k = f / h;
            if (k >= E) continue;
            out.hi[size_t(k)] = std::max(out.hi[size_t(k)], x);
            out.lo[size_t(k)] = std::min(out.lo[size_t(k)], x);
        }
    const float scale = largest > 0.0f ? 0.5f / largest : 0.0f;
    for (long k = 0; k < E; ++k) out.hi[size_t(k)] *= scale, out.lo[size_t(k)] *= scale;
    return out;
}

TEST_F(ResponseFile, FileOverviewAndChannelReadsFollowTheFile) {
    constexpr long E = 80;
    struct Case {
        const char* name;
        const char* format;
        const char* effects;
    };
    const Case cases[] = {
        // 4005 frames: 50 per bin, the last 5 frames in no bin.
        {"stereo.wav", "-r 8000 -c 2 -b 16 -e signed-integer", "synth 4005s sine 300 sine 700 fade 0 4005s 3000s"},
        {"short.aiff", "-r 8000 -c 1 -b 24", "synth 30s sine 1000"},
        {"silent.wav", "-r 8000 -c 2 -b 32 -e floating-point", "synth 1000s sine 440 vol 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = Sox(c.name, c.format, c.effects);
        const std::vector<float> samples = Samples(path);
        CAuFileIO file;
        ASSERT_EQ(file.Open(path.string()), 0);
        const long channels = file.NumChannels();
        const long frames = long(samples.size()) / channels;
        ASSERT_EQ(file.NumFrames(), frames);

        DSP dsp(256, kRate, 2, 2, nullptr, Stereo());
        dsp.AllocOverviews(10, E);
        dsp.SetIRFile(path.string(), true);
        EXPECT_TRUE(dsp.FileOverviewStale());
        dsp.ComputeFileOverview(&file, 2);
        EXPECT_FALSE(dsp.FileOverviewStale());
        const Bins expected = FileBins(samples, channels, E);
        std::vector<float> overview;
        ASSERT_TRUE(dsp.GetEnvelopeOverview(overview));
        for (long k = 0; k < E; ++k) {
            EXPECT_NEAR(overview[size_t(k)], expected.hi[size_t(k)], 1e-6) << k;
            EXPECT_NEAR(overview[size_t(E + k)], expected.lo[size_t(k)], 1e-6) << k;
        }

        // Every channel from an odd start, as sox reads it.
        const long start = std::min(3L, frames - 1), n = frames - start;
        for (long ch = 0; ch < channels; ++ch) {
            std::vector<float> one(size_t(n), 9.0f);
            ASSERT_TRUE(DSP::ReadChannel(&file, start, n, static_cast<unsigned short>(ch), one.data()));
            for (long j = 0; j < n; ++j) ASSERT_NEAR(one[size_t(j)], samples[size_t((start + j) * channels + ch)], 1e-6);
        }
    }
}

TEST_F(ResponseFile, BadFilesAndReadsAreRefusedWithoutHarm) {
    const fs::path good = Sox("good.wav", "-r 8000 -c 2 -b 16", "synth 100s sine 500");
    const fs::path damaged = dir_ / "damaged.wav";
    {
        // The header of a good file cut short in its data.
        std::ifstream in(good, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream(damaged, std::ios::binary) << bytes.substr(0, 30);
    }
    const fs::path text = dir_ / "notes.wav";
    std::ofstream(text) << "not a sound file at all, only words";
    for (const fs::path& bad : {damaged, text, dir_ / "missing.wav"}) {
        CAuFileIO file;
        EXPECT_NE(file.Open(bad.string()), 0) << bad;
        // A file that did not open reads nothing, and the overview is untouched.
        std::vector<float> dst(4, 9.0f);
        EXPECT_FALSE(DSP::ReadChannel(&file, 0, 4, 0, dst.data()));
        EXPECT_EQ(dst, std::vector<float>(4, 0.0f));
    }
    CAuFileIO file;
    ASSERT_EQ(file.Open(good.string()), 0);
    std::vector<float> dst(8, 9.0f);
    EXPECT_FALSE(DSP::ReadChannel(&file, 0, 8, 2, dst.data())) << "no third channel";
    EXPECT_FALSE(DSP::ReadChannel(&file, 96, 8, 0, dst.data())) << "past the end";
    EXPECT_FALSE(DSP::ReadChannel(nullptr, 0, 8, 0, dst.data()));
    EXPECT_TRUE(DSP::ReadChannel(&file, 0, 8, 0, nullptr)) << "nothing asked, nothing done";

    DSP dsp(256, kRate, 2, 2, nullptr, Stereo());
    dsp.AllocOverviews(10, 8);
    dsp.SetIRFile(good.string(), true);
    dsp.ComputeFileOverview(nullptr, 2);
    EXPECT_TRUE(dsp.FileOverviewStale());

    // A build from the damaged file fails; the previous response stays.
    dsp.SetBuilder(&BuildConvolutionResponse);
    dsp.SetIRFile(damaged.string(), true);
    dsp.DoPendingTasks();
    dsp.WaitForLoader();
    EXPECT_EQ(dsp.FailedLoads(), 1);
    EXPECT_EQ(dsp.LoadCount(), 0);
    EXPECT_EQ(dsp.GetProgress(), 0.0f);
}

// The progress a build reports, seen from inside the builder: 0.1 while the
// response is made, 0.6 once its raw overview is written; 0 once it ended,
// also when it failed.
std::atomic<DSP*> g_watched{nullptr};
std::vector<float> g_seen;
bool g_fail = false;
bool WatchingBuilder(const DSP::SBuildRequest& request, SBuiltResponse& built) {
    g_seen.push_back(g_watched.load()->GetProgress());
    if (g_fail) return false;
    built.records = {{64, 0, 0, Noise(64, 7)}, {64, 1, 1, Noise(64, 8)}};
    request.listener->RawResponseBuilt(request, built.records);
    g_seen.push_back(g_watched.load()->GetProgress());
    return true;
}

TEST(ResponseAnalysis, ProgressRisesThroughABuildAndEndsAtZero) {
    DSP dsp(256, kRate, 2, 2, nullptr, Stereo());
    dsp.AllocOverviews(400, 80);
    dsp.SetBuilder(&WatchingBuilder);
    g_watched = &dsp;
    g_seen.clear();
    g_fail = false;
    const long before = dsp.OverviewUpdates();
    Load(dsp);
    EXPECT_EQ(g_seen, (std::vector<float>{0.1f, 0.6f}));
    EXPECT_EQ(dsp.GetProgress(), 0.0f);
    EXPECT_EQ(dsp.LoadCount(), 1);
    EXPECT_GT(dsp.OverviewUpdates(), before) << "the editor learns of the new overviews";

    g_seen.clear();
    g_fail = true;
    Load(dsp);
    EXPECT_EQ(g_seen, (std::vector<float>{0.1f}));
    EXPECT_EQ(dsp.GetProgress(), 0.0f);
    g_watched = nullptr;
}

// A real build of a sampled file, watched from another thread: the
// progress read never falls until the build ends at 0, and the build
// wrote the file overview and both outlines.
TEST_F(ResponseFile, SampledBuildReportsMonotonicProgressAndWritesEveryOverview) {
    const fs::path path = Sox("room.wav", "-r 44100 -c 2 -b 16", "synth 2 pinknoise fade 0 2 1.9");
    // On a loaded machine the watcher may not run at all while a build
    // lasts: a build it did not see is made again, so that the order of
    // what it saw is checked on a build it watched.
    std::unique_ptr<DSP> watched;
    std::vector<float> seen;
    for (int attempt = 0; attempt < 20; ++attempt) {
        auto dsp = std::make_unique<DSP>(256, kRate, 2, 2, nullptr, Stereo());
        dsp->AllocOverviews(400, 80);
        dsp->SetBuilder(&BuildConvolutionResponse);
        dsp->SetIRFile(path.string(), true);
        dsp->SetParameter(3, -10.0f);  // start 10 % into the file
        dsp->SetParameter(61, 50.0f);  // half of the rest
        seen.clear();
        std::atomic<bool> stop{false};
        std::atomic<bool> watching{false};
        std::thread watcher([&] {
            while (!stop.load()) {
                const float p = dsp->GetProgress();
                if (seen.empty() || seen.back() != p) seen.push_back(p);
                watching = true;
            }
        });
        while (!watching.load()) std::this_thread::yield();
        dsp->DoPendingTasks();
        dsp->WaitForLoader();
        stop = true;
        watcher.join();
        watched = std::move(dsp);
        if (std::any_of(seen.begin(), seen.end(), [](float p) { return p > 0.0f; })) break;
    }
    DSP& dsp = *watched;
    ASSERT_EQ(dsp.LoadCount(), 1);
    EXPECT_EQ(dsp.GetProgress(), 0.0f);
    const auto firstRise = std::find_if(seen.begin(), seen.end(), [](float p) { return p > 0.0f; });
    ASSERT_NE(firstRise, seen.end()) << "the watcher saw the build";
    const auto end = std::find(firstRise, seen.end(), 0.0f);
    EXPECT_TRUE(std::is_sorted(firstRise, end));
    for (auto p = firstRise; p != end; ++p) EXPECT_LE(*p, 1.0f);

    EXPECT_FALSE(dsp.FileOverviewStale());
    std::vector<float> block, envelope;
    ASSERT_TRUE(dsp.GetOverview(block));
    ASSERT_TRUE(dsp.GetEnvelopeOverview(envelope));
    const auto positive = [](const std::vector<float>& v, size_t from, size_t to) {
        return std::any_of(v.begin() + long(from), v.begin() + long(to), [](float x) { return x > 0.0f; });
    };
    EXPECT_TRUE(positive(block, 0, 400)) << "raw outline";
    EXPECT_TRUE(positive(block, 800, 1200)) << "shaped outline";
    EXPECT_TRUE(positive(envelope, 0, 80)) << "file overview";
    EXPECT_GT(dsp.GetOverviewPeak(), 0.0f);
    // The part of the file in use: from 0.1 over half of the remaining 0.9.
    float from = 0, to = 0;
    dsp.GetDisplayRange(from, to);
    EXPECT_FLOAT_EQ(from, 0.1f);
    EXPECT_FLOAT_EQ(to, 0.1f + 0.9f * 0.5f);
}

// The converter's input procedure hands out one frame per call from chunks
// of 2048: the channel from the read position to the file's end, then
// silence, also over what the last short read left of a chunk that held
// something else before.
TEST_F(ResponseFile, ConverterInputHandsOutTheChannelThenSilence) {
    const fs::path path = Sox("odd.wav", "-r 48000 -c 2 -b 32 -e floating-point", "synth 5000s whitenoise");
    const std::vector<float> samples = Samples(path);
    CAuFileIO file;
    ASSERT_EQ(file.Open(path.string()), 0);
    const long F = long(file.NumFrames());
    ASSERT_EQ(F, 5000);
    SConverterInput input;
    input.file = &file;
    input.totalFrames = F;
    input.channel = 1;
    input.readPosition = 1000;
    std::fill(input.chunk.begin(), input.chunk.end(), 7.0f);
    platform::audiotoolbox::TAudioBufferList list;
    // 4000 frames of the file, the 96 zeros that end its second chunk, and two chunks of silence.
    const long calls = (F - 1000) + 96 + 2 * 2048;
    for (long j = 0; j < calls; ++j) {
        uint32_t packets = 4096;
        ASSERT_EQ(DSP::ConverterInput(packets, list, &input), 0);
        ASSERT_EQ(packets, 1u);
        ASSERT_EQ(list.buffers[0].dataByteSize, 4u);
        const float expected = 1000 + j < F ? samples[size_t((1000 + j) * 2 + 1)] : 0.0f;
        ASSERT_EQ(*static_cast<const float*>(list.buffers[0].data), expected) << j;
    }
    EXPECT_EQ(input.readPosition, F);
    EXPECT_FALSE(input.readFailed);
}

// Captures the records of a build before they are shaped.
struct RawRecords : DSP::IListener {
    std::vector<SIRChannel> records;
    void ResponseFileOpened(CAuFileIO&, long) override {}
    void RawResponseBuilt(const DSP::SBuildRequest&, const std::vector<SIRChannel>& built) override { records = built; }
};

// A file at 48 kHz for a build at 44.1 kHz, 5000 frames long (no multiple of 2048),
// built from 20 % in: converted in chunks, each channel equals the whole
// rest of the file converted at once, the part after the selection
// included (so the filter sees what follows the cut) and silence after
// the file's end.
TEST_F(ResponseFile, SampledBuildConvertsInChunksAsTheWholeFileAtOnce) {
    const fs::path path = Sox("fast.wav", "-r 48000 -c 2 -b 32 -e floating-point", "synth 5000s whitenoise");
    const std::vector<float> samples = Samples(path);
    constexpr long F = 5000, S = 1000;
    for (float share : {100.0f, 50.0f}) {
        SCOPED_TRACE(share);
        DSP dsp(64, kRate, 2, 2, nullptr, Stereo());
        DSP::SBuildRequest request;
        for (long i = 0; i < DSP::kParameterCount; ++i) request.values[i] = dsp.Parameter(i);
        request.values[3] = -20.0f;  // start position: S = 0.2 F
        request.values[61] = share;  // of the rest
        request.buildRate = kRate;
        request.inputs = request.outputs = 2;
        request.layout = Stereo();
        request.source = 0;
        request.file = path.string();
        RawRecords raw;
        request.listener = &raw;
        SBuiltResponse built;
        ASSERT_TRUE(BuildSampledResponse(request, built));
        const long L = long(share * 0.01f * float(F - S)), N = long(kRate / 48000.0f * float(L) + 0.5f);
        ASSERT_EQ(raw.records.size(), 2u);
        for (long ch = 0; ch < 2; ++ch) {
            std::vector<float> rest, converted;
            for (long f = S; f < F; ++f) rest.push_back(samples[size_t(f * 2 + ch)]);
            ASSERT_TRUE(platform::audiotoolbox::ConvertSampleRate(rest.data(), long(rest.size()), 1, 48000.0, kRate,
                                                                  converted));
            const SIRChannel& record = raw.records[size_t(ch)];
            ASSERT_EQ(record.length, N);
            double worst = 0.0;
            for (long n = 0; n < N; ++n)
                worst = std::max(worst, double(std::fabs(record.samples[size_t(n)] - converted[size_t(n)])));
            EXPECT_LT(worst, 1e-6) << "channel " << ch;
        }
    }
}

}  // namespace

namespace {

bool NoiseBuilder(const DSP::SBuildRequest& request, SBuiltResponse& built) {
    built.records = {{3000, 0, 0, Noise(3000, request.variation)}, {3000, 1, 1, Noise(3000, request.variation + 1)}};
    request.listener->RawResponseBuilt(request, built.records);
    return true;
}

// The editor reads overviews, peak and progress while the loader writes
// them and the audio thread plays on (run under ThreadSanitizer to check
// that they meet only under the status lock, which the audio thread never
// takes).
TEST(ResponseAnalysis, ConcurrencyOfEditorReadsWithLoaderAndAudio) {
    DSP dsp(128, kRate, 2, 2, nullptr, Stereo());
    dsp.AllocOverviews(400, 80);
    dsp.SetBuilder(&NoiseBuilder);
    Load(dsp);
    std::atomic<bool> stop{false};
    std::thread audio([&] {
        std::vector<float> left = Noise(128, 9), right = Noise(128, 10), outLeft(128), outRight(128);
        float* ins[2] = {left.data(), right.data()};
        float* outs[2] = {outLeft.data(), outRight.data()};
        for (int32_t position = 0; !stop.load(); position += 128) {
            TBufferList list{position, 128, ins, outs};
            dsp.ProcessBlock(list);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    std::vector<float> block, envelope;
    float readings = 0.0f;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int i = 0; dsp.LoadCount() < 4 && std::chrono::steady_clock::now() < deadline; ++i) {
        if (i % 10 == 0) dsp.SetParameter(60, 1.0f);  // a new variation: another build
        dsp.DoPendingTasks();
        dsp.GetOverview(block);
        dsp.GetEnvelopeOverview(envelope);
        readings += dsp.GetProgress() + dsp.GetOverviewPeak();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    stop = true;
    audio.join();
    dsp.WaitForLoader();
    EXPECT_GE(dsp.LoadCount(), 2);
    EXPECT_EQ(block.size(), 1600u);
    EXPECT_TRUE(std::isfinite(readings));
}

}  // namespace

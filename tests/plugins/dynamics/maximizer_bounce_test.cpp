// Kendrova in a playlist's mix chain, bounced offline: its peak stays under
// the ceiling as sox measures it, and samples below the threshold leave as
// the gain times the sox-made source. The engine takes out the latency the
// plug-in reports (its lookahead), so each bounced sample lines up with its
// source sample.

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/catalogue.h"
#include "plugins/dynamics/dynamics_family.h"
#include "plugins/dynamics/maximizer_shell.h"
#include "tests/engine/playback/demo_playlist.h"
#include "tests/engine/plugins/builtin_fixture.h"
#include "tests/support/sound_file.h"

namespace {

// The output of a shell command.
std::string Capture(const std::string& command) {
    std::string text;
    if (FILE* pipe = popen((command + " 2>&1").c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe)) text += buffer;
        pclose(pipe);
    }
    return text;
}

// sox's "Pk lev dB" of the whole file (all channels).
double SoxPeakDb(const std::filesystem::path& file) {
    const std::string stats = Capture("sox '" + file.string() + "' -n stats");
    const size_t at = stats.find("Pk lev dB");
    if (at == std::string::npos) return 1e9;
    return std::stod(stats.substr(at + 9));
}

class MaximizerBounce : public builtin_test::TestTable {
protected:
    void SetUp() override {
        dir_ = playback_test::MakeTempDir();
        ASSERT_TRUE(playback_test::MakeSourceFiles(dir_));
        UseRows({{nullptr, 154, 0}, {nullptr, 193, 0}, {nullptr, 194, 0}, {nullptr, 199, 0}, {nullptr, 254, 0},
                 {nullptr, 180, 0}, {nullptr, 179, 0}, {nullptr, 157, 0}, {nullptr, 156, 0}, {nullptr, 176, 0},
                 {nullptr, 160, 0}});
        ASSERT_TRUE(RegisterDynamicsPlugIns(&CPlugTab::RegisterFactory));
    }
    void TearDown() override {
        EndCatalogue();
        builtin_test::TestTable::TearDown();
    }

    std::filesystem::path dir_;
};

TEST_F(MaximizerBounce, PeakLatencyAndGainMatchSox) {
    ASSERT_EQ(StartCatalogue(), 11);  // every row of the table above
    playback_test::EngineWithPlaylist setup;
    setup.only = 1;
    ASSERT_TRUE(setup.Build(dir_, 1));
    SKestinDescriptor* entry = nullptr;
    for (int32_t i = 0; i < KestinGetCatalogueCount(setup.engine); ++i) {
        SKestinDescriptor* d = KestinGetCatalogueEntry(setup.engine, i);
        if (KestinGetDescriptorName(d).find("Kendrova") != std::string::npos) entry = d;
    }
    ASSERT_NE(entry, nullptr);
    SKestinPlugin* maximizer = KestinCreatePlugin(entry);
    ASSERT_TRUE(KestinPreparePlugin(maximizer, 0));
    // Gain 9 dB (step 90 of 0..12 dB), ceiling -1 dB (step 10 of -2..0 dB),
    // OptFit (step 0), no DC filter (step 0): below the threshold the signal
    // is then the gain alone.
    ASSERT_TRUE(KestinSetParameterValue(KestinGetPluginParameter(maximizer, CMaximizerShell::kGain), 90));
    ASSERT_TRUE(KestinSetParameterValue(KestinGetPluginParameter(maximizer, CMaximizerShell::kCeiling), 10));
    ASSERT_TRUE(KestinSetParameterValue(KestinGetPluginParameter(maximizer, CMaximizerShell::kMode), 0));
    ASSERT_TRUE(KestinSetParameterValue(KestinGetPluginParameter(maximizer, CMaximizerShell::kRemoveDC), 0));
    KestinPluginChainAppend(setup.mixChain, maximizer);
    ASSERT_TRUE(KestinSetPlaylist(setup.engine, setup.playlist, setup.mixChain, 0.0f, false, 1));

    const playback_test::RegionPlan& plan = playback_test::Plan()[0];
    const std::filesystem::path out = dir_ / "bounce.wav";
    const char* specs[2] = {out.c_str(), nullptr};
    KestinSetDitherMode(setup.engine, 0);
    ASSERT_TRUE(KestinOpenBounce(setup.engine, 2, 1, 3, specs, 0));
    for (int64_t at = 0; at < plan.length; at += 16384)
        ASSERT_TRUE(KestinBounceBlock(setup.engine, at, std::min<int64_t>(16384, plan.length - at)));
    ASSERT_TRUE(KestinFinishBounce(setup.engine));
    KestinReleasePlugin(maximizer);

    // The source region as sox cuts it, in float.
    const std::string d = "cd '" + dir_.string() + "' && ";
    ASSERT_EQ(playback_test::Run(d + "sox plain.wav -e floating-point -b 32 source.wav trim " +
                                 std::to_string(plan.trim) + "s " + std::to_string(plan.length) + "s"),
              0);
    SF_INFO sourceInfo{}, bouncedInfo{};
    const std::vector<float> source = sound_file::ReadInterleaved(dir_ / "source.wav", sourceInfo);
    const std::vector<float> bounced = sound_file::ReadInterleaved(out, bouncedInfo);
    ASSERT_EQ(bouncedInfo.frames, plan.length);
    ASSERT_EQ(bouncedInfo.channels, 2);
    ASSERT_EQ(sourceInfo.frames, plan.length);

    // Ceiling -1 dB: sox sees the bounced peak at or below it, and the loud
    // source (peaks at 9 - 4 = +5 dB after the gain) raised close to it.
    const double peakDb = SoxPeakDb(out);
    EXPECT_LE(peakDb, -1.0 + 0.01);
    EXPECT_GT(peakDb, -1.5);

    // Below the threshold 1/gain the output is the source times the gain and
    // the ceiling factor, which above 6 dB is lowered by the height of the
    // loudest cubic's hump: 1 + 4 B^3 / (27 A^2) for the peak e.
    const double e = std::pow(10.0, 9.0 / 20.0), t = 1.0 / e;
    const double A = (2 - t - e) / std::pow(t - e, 3), B = (2 * t + e - 3) / std::pow(t - e, 2);
    const double c = std::pow(10.0, -1.0 / 20.0) / (1 + 4 * B * B * B / (27 * A * A));
    size_t checked = 0;
    double worst = 0.0;
    // Past the smoothers' first glide.
    for (size_t n = 4410; n < static_cast<size_t>(plan.length); ++n) {
        for (size_t ch = 0; ch < 2; ++ch) {
            const double x = source[2 * n + ch];
            if (std::fabs(e * x) > t * 0.999) continue;
            // In 16-bit steps of the source, less what float arithmetic may
            // lose on a sample of this size (a few parts in ten million).
            const double diff = std::fabs(bounced[2 * n + ch] - c * e * x) / (c * e) * 32768.0;
            worst = std::max(worst, diff - 1e-5 * std::fabs(x) * 32768.0);
            ++checked;
        }
    }
    EXPECT_GT(checked, 5000u);
    // The bounce is written in 24 bits: one of its steps, in 16-bit steps of
    // the source. A sample taken from a neighbour of its source sample (the
    // latency taken out wrongly) would miss by hundreds of steps; sox's
    // dither, which differs from sample to sample, by one or two.
    const double outputStep = 32768.0 / (8388608.0 * c * e);
    EXPECT_LE(worst, outputStep) << "largest difference, in 16-bit steps of the source";
}

}  // namespace

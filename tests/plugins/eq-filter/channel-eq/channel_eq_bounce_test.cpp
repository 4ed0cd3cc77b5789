// Trennik in a playlist's mix chain, bounced offline: with one peak raised
// the bounce is the sox-made source through that peak's filter, computed
// here from its design, sample for sample and without delay. And Kopira in
// the same chain, matching a brighter template: sox measures the level its
// filter gives the source's tones.

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/catalogue.h"
#include "plugins/eq-filter/channel-eq/channel_eq_family.h"
#include "plugins/eq-filter/channel-eq/multiband_eq_shells.h"
#include "plugins/eq-filter/channel-eq/spectrum_template_eq_dsp.h"
#include "plugins/eq-filter/channel-eq/spectrum_template_eq_shell.h"
#include "plugins/dynamics/compressor_shell.h"
#include "plugins/dynamics/dynamics_family.h"
#include "tests/plugin-framework/gain_test_plugin.h"
#include "tests/engine/playback/demo_playlist.h"
#include "tests/engine/plugins/builtin_fixture.h"
#include "tests/plugin-framework/test_host.h"
#include "tests/support/sound_file.h"

namespace {

// The peak section as a difference equation: H(s) = 1 + g (s/Q')/(s² + s/Q' + 1)
// through s = S (1 - z⁻¹)/(1 + z⁻¹), S = cot θ, θ = π f0 / fs, Q' = Q θ / tan θ.
struct Peak {
    double b0, b1, b2, a1, a2;
    Peak(double f0, double gainDb, double q, double rate) {
        const double theta = std::numbers::pi * f0 / rate;
        const double g = std::pow(10.0, gainDb / 20.0) - 1.0;
        const double S = 1.0 / std::tan(theta), m = S / (q * theta / std::tan(theta));
        const double n = S * S + m + 1.0;
        a1 = 2.0 * (1.0 - S * S) / n;
        a2 = (S * S - m + 1.0) / n;
        b0 = 1.0 + g * m / n;
        b1 = a1;
        b2 = a2 - g * m / n;
    }
    std::vector<double> Run(const std::vector<float>& interleaved, size_t channel) const {
        std::vector<double> y(interleaved.size() / 2);
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (size_t i = 0; i < y.size(); ++i) {
            const double x = interleaved[2 * i + channel];
            y[i] = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1, x1 = x, y2 = y1, y1 = y[i];
        }
        return y;
    }
};

class ChannelEqBounce : public builtin_test::TestTable {
protected:
    void SetUp() override {
        dir_ = playback_test::MakeTempDir();
        ASSERT_TRUE(playback_test::MakeSourceFiles(dir_));
        UseRows({{nullptr, CMultiBandEQShell::kPlugInId, 0},
                 {nullptr, CLinearPhaseMultiBandEQShell::kPlugInId, 0},
                 {nullptr, 246, 0}});
        ASSERT_TRUE(RegisterChannelEqPlugIns(&CPlugTab::RegisterFactory));
    }
    void TearDown() override {
        EndCatalogue();
        builtin_test::TestTable::TearDown();
    }

    std::filesystem::path dir_;
};

TEST_F(ChannelEqBounce, PeakInTheMixChainMatchesItsDesign) {
    // The eight-band, linear-phase and spectrum-matching EQs.
    ASSERT_EQ(StartCatalogue(), 3);
    playback_test::EngineWithPlaylist setup;
    setup.only = 1;
    ASSERT_TRUE(setup.Build(dir_, 1));
    SKestinDescriptor* entry = nullptr;
    for (int32_t i = 0; i < KestinGetCatalogueCount(setup.engine); ++i) {
        SKestinDescriptor* d = KestinGetCatalogueEntry(setup.engine, i);
        if (KestinGetDescriptorName(d).find("Trennik") != std::string::npos) entry = d;
    }
    ASSERT_NE(entry, nullptr);
    SKestinPlugin* eq = KestinCreatePlugin(entry);
    ASSERT_TRUE(KestinPreparePlugin(eq, 0));
    // Peak 2 at step 271 of its frequency, +6 dB (step 60 of 0.5 dB from
    // -24), Q step 55.
    const std::pair<long, uint32_t> steps[] = {{14, 271}, {15, 60}, {16, 55}};
    for (auto [index, step] : steps)
        ASSERT_TRUE(KestinSetParameterValue(KestinGetPluginParameter(eq, static_cast<int32_t>(index)), step));
    KestinPluginChainAppend(setup.mixChain, eq);
    ASSERT_TRUE(KestinSetPlaylist(setup.engine, setup.playlist, setup.mixChain, 0.0f, false, 1));

    const playback_test::RegionPlan& plan = playback_test::Plan()[0];
    const std::filesystem::path out = dir_ / "bounce.wav";
    const char* specs[2] = {out.c_str(), nullptr};
    KestinSetDitherMode(setup.engine, 0);
    ASSERT_TRUE(KestinOpenBounce(setup.engine, 2, 1, 3, specs, 0));
    for (int64_t at = 0; at < plan.length; at += 16384)
        ASSERT_TRUE(KestinBounceBlock(setup.engine, at, std::min<int64_t>(16384, plan.length - at)));
    ASSERT_TRUE(KestinFinishBounce(setup.engine));
    KestinReleasePlugin(eq);

    // What those steps mean, as the controllers define them.
    CTestHost host;
    CMultiBandEQShell reference(0);
    reference.SetSampleRate(44100.0f);
    reference.SetHost(&host);
    ASSERT_TRUE(reference.SelectConfiguration(reference.FindConfiguration(2, 2)));
    ASSERT_EQ(reference.Init(), 0);
    for (auto [index, step] : steps) reference.SetParameterStep(index, static_cast<long>(step), 3);
    float f0 = 0, gain = 0, q = 0;
    reference.GetParameter(14, &f0);
    reference.GetParameter(15, &gain);
    reference.GetParameter(47, &q);
    ASSERT_EQ(gain, 6.0f);

    const std::string d = "cd '" + dir_.string() + "' && ";
    ASSERT_EQ(playback_test::Run(d + "sox plain.wav -e floating-point -b 32 source.wav trim " +
                                 std::to_string(plan.trim) + "s " + std::to_string(plan.length) + "s"),
              0);
    SF_INFO sourceInfo{}, bouncedInfo{};
    const std::vector<float> source = sound_file::ReadInterleaved(dir_ / "source.wav", sourceInfo);
    const std::vector<float> bounced = sound_file::ReadInterleaved(out, bouncedInfo);
    ASSERT_EQ(bouncedInfo.frames, plan.length) << "no latency, no tail";
    ASSERT_EQ(sourceInfo.frames, plan.length);

    const Peak peak(f0, gain, q, 44100.0);
    double worst = 0.0;
    for (size_t ch = 0; ch < 2; ++ch) {
        const std::vector<double> expected = peak.Run(source, ch);
        for (size_t n = 4410; n < expected.size(); ++n)
            worst = std::max(worst, std::fabs(bounced[2 * n + ch] - expected[n]));
    }
    // The engine plays the 16-bit source exactly as sox reads it; what is
    // left is the filter's float arithmetic against the reference's double.
    EXPECT_LE(worst * 32768.0, 0.25) << "largest difference, in 16-bit steps";
}

// A stereo gain at 0 dB that, when asked, breaks its output: one NaN in the
// left channel at kLoneNaN and a burst of 64 in the right from kBurst.
std::atomic<bool> g_breakOutput{false};
constexpr int32_t kLoneNaN = 10007, kBurst = 20000, kBurstLength = 64;

class CBrokenOutputShell : public CGainTestShell {
public:
    long ProcessBuffers(TBufferList& list) override {
        const long n = CGainTestShell::ProcessBuffers(list);
        const auto put = [&](int channel, int32_t frame, float value) {
            const int32_t at = frame - list.blockPosition;
            if (at >= 0 && at < list.frameCount && list.outputs[channel]) list.outputs[channel][at] = value;
        };
        const float hole = g_breakOutput.load() ? std::nanf("") : 0.0f;
        put(0, kLoneNaN, hole);
        for (int32_t i = 0; i < kBurstLength; ++i) put(1, kBurst + i, hole);
        return n;
    }
};

CPlugInShell* MakeBrokenOutput(int32_t) { return new CBrokenOutputShell; }

// A plug-in that breaks its output ahead of Trennik (a peak raised) and
// Dunkaro in the mix chain: what reaches the EQ is silence in place of each
// bad sample, so the bounce is the one of the same chain whose first
// plug-in wrote zeros there; the samples are counted as the first plug-in's
// and as nobody else's.
TEST_F(ChannelEqBounce, BadSamplesOfAPlugInAheadOfTheEqAreSilencedAndCountedAsItsOwn) {
    UseRows({{MakeBrokenOutput, 183, 0},
             {nullptr, CMultiBandEQShell::kPlugInId, 0},
             {nullptr, CCompressorShell::kPlugInId, 0}});
    RegisterChannelEqPlugIns(&CPlugTab::RegisterFactory);
    RegisterDynamicsPlugIns(&CPlugTab::RegisterFactory);
    ASSERT_EQ(StartCatalogue(), 3);
    std::vector<float> bounces[2];
    for (const bool broken : {false, true}) {
        playback_test::EngineWithPlaylist setup;
        setup.only = 1;
        ASSERT_TRUE(setup.Build(dir_, 1));
        std::vector<SKestinPlugin*> chain;
        for (const int32_t id : {183, static_cast<int32_t>(CMultiBandEQShell::kPlugInId),
                                 static_cast<int32_t>(CCompressorShell::kPlugInId)}) {
            SKestinDescriptor* entry = nullptr;
            for (int32_t i = 0; i < KestinGetCatalogueCount(setup.engine); ++i) {
                SKestinDescriptor* d = KestinGetCatalogueEntry(setup.engine, i);
                if (KestinGetDescriptorUniqueID(d) == id) entry = d;
            }
            ASSERT_NE(entry, nullptr) << id;
            SKestinPlugin* plugin = KestinCreatePlugin(entry);
            ASSERT_TRUE(KestinPreparePlugin(plugin, 0)) << id;
            KestinPluginChainAppend(setup.mixChain, plugin);
            chain.push_back(plugin);
        }
        // Peak 1 on at +12 dB: its filter would keep any NaN it took for good.
        ASSERT_TRUE(KestinSetParameterValue(KestinGetPluginParameter(chain[1], 9), 1));
        ASSERT_TRUE(KestinSetParameterValue(KestinGetPluginParameter(chain[1], 11), 72));
        ASSERT_TRUE(KestinSetPlaylist(setup.engine, setup.playlist, setup.mixChain, 0.0f, false, 1));
        g_breakOutput = broken;
        const std::filesystem::path out = dir_ / (broken ? "broken.wav" : "whole.wav");
        const char* specs[2] = {out.c_str(), nullptr};
        KestinSetDitherMode(setup.engine, 0);
        const int32_t length = playback_test::Plan()[0].length;
        ASSERT_TRUE(KestinOpenBounce(setup.engine, 2, 1, 3, specs, 0));
        for (int64_t at = 0; at < length; at += 16384)
            ASSERT_TRUE(KestinBounceBlock(setup.engine, at, std::min<int64_t>(16384, length - at)));
        ASSERT_TRUE(KestinFinishBounce(setup.engine));
        EXPECT_EQ(KestinTakePluginNonFiniteSamples(chain[0]), broken ? 1 + kBurstLength : 0);
        EXPECT_EQ(KestinTakePluginNonFiniteSamples(chain[1]), 0) << "the EQ made none";
        EXPECT_EQ(KestinTakePluginNonFiniteSamples(chain[2]), 0) << "the compressor made none";
        EXPECT_EQ(KestinTakePluginNonFiniteSamples(chain[0]), 0) << "a count is taken once";
        for (SKestinPlugin* plugin : chain) KestinReleasePlugin(plugin);
        SF_INFO info{};
        bounces[broken ? 1 : 0] = sound_file::ReadInterleaved(out, info);
        ASSERT_EQ(info.frames, length);
    }
    g_breakOutput = false;
    ASSERT_EQ(bounces[0].size(), bounces[1].size());
    double energy = 0.0;
    for (float x : bounces[0]) energy += double(x) * x;
    EXPECT_GT(energy, 10.0) << "the chain carries sound";
    for (size_t i = 0; i < bounces[0].size(); ++i)
        ASSERT_EQ(bounces[1][i], bounces[0][i]) << "frame " << i / 2 << ", channel " << i % 2;
}

// The RMS amplitude sox reads in a file after its first half second.
double SoxRms(const std::filesystem::path& file) {
    const std::string command = "sox '" + file.string() + "' -n trim 0.5 stat 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return -1.0;
    std::string text;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe.get())) text += buffer;
    const auto at = text.find("RMS     amplitude:");
    return at == std::string::npos ? -1.0 : std::stod(text.substr(at + 18));
}

// Kopira matching a template 12 dB brighter above 1 kHz than the material:
// the filter is the difference less its average over the audible points,
// so the source's tones at 440 and 660 Hz come out lower by that average.
TEST_F(ChannelEqBounce, KopiraInTheMixChainLowersToneBelowTheBrighterBand) {
    // The setting, made by a shell of its own: both spectra, Match on,
    // minimal phase.
    CTestHost host;
    CSpectrumTemplateEQShell reference;
    reference.SetSampleRate(44100.0f);
    reference.SetHost(&host);
    ASSERT_TRUE(reference.SelectConfiguration(reference.FindConfiguration(2, 2)));
    ASSERT_EQ(reference.Init(), 0);
    CSpectrumTemplateEQDSP& engine = *reference.GetEngine();
    const long points = engine.LevelPoints();
    std::vector<float> material(points, -40.0f), brighter(points);
    for (long i = 0; i < points; ++i) brighter[i] = engine.LevelFrequencies()[i] > 1000.0f ? -28.0f : -40.0f;
    const float* m[1] = {material.data()};
    const float* t[1] = {brighter.data()};
    ASSERT_GT(engine.SetSpectrum(CSpectrumTemplateEQDSP::kCurrent, 1, points, engine.LevelFrequencies(), m), 0);
    ASSERT_GT(engine.SetSpectrum(CSpectrumTemplateEQDSP::kTemplate, 1, points, engine.LevelFrequencies(), t), 0);
    engine.Update();
    reference.SetParameter(CSpectrumTemplateEQShell::kPhase, 1.0f);
    reference.SetParameter(CSpectrumTemplateEQShell::kMatch, 1.0f);
    reference.SetParameter(CSpectrumTemplateEQShell::kApplyAmount, 100.0f);
    std::vector<unsigned char> setting(static_cast<size_t>(reference.ExportSetting(nullptr)));
    reference.ExportSetting(setting.data());

    // The average the match removes, from the grid's definition: 20 Hz
    // times 10^((j - 1)/100) at point j >= 1 (point 0 is 0 Hz), over the
    // points up to 20 kHz.
    long audible = 0, bright = 0;
    for (long j = 0;; ++j) {
        const double hz = j == 0 ? 0.0 : 20.0 * std::pow(10.0, (j - 1) / 100.0);
        if (hz > 20000.0 * (1.0 + 1e-9)) break;
        ++audible;
        if (hz > 1000.0) ++bright;
    }
    const double expectedDb = -12.0 * static_cast<double>(bright) / static_cast<double>(audible);

    ASSERT_EQ(StartCatalogue(), 3);
    playback_test::EngineWithPlaylist setup;
    setup.only = 1;
    ASSERT_TRUE(setup.Build(dir_, 1));
    SKestinDescriptor* entry = nullptr;
    for (int32_t i = 0; i < KestinGetCatalogueCount(setup.engine); ++i) {
        SKestinDescriptor* d = KestinGetCatalogueEntry(setup.engine, i);
        if (KestinGetDescriptorName(d).find("Kopira") != std::string::npos) entry = d;
    }
    ASSERT_NE(entry, nullptr);
    SKestinPlugin* eq = KestinCreatePlugin(entry);
    ASSERT_TRUE(KestinPreparePlugin(eq, 0));
    ASSERT_TRUE(KestinSetPluginSettingData(eq, setting.data(), static_cast<int32_t>(setting.size())));
    KestinPluginChainAppend(setup.mixChain, eq);
    ASSERT_TRUE(KestinSetPlaylist(setup.engine, setup.playlist, setup.mixChain, 0.0f, false, 1));

    const playback_test::RegionPlan& plan = playback_test::Plan()[0];
    const std::filesystem::path out = dir_ / "kopira.wav";
    const char* specs[2] = {out.c_str(), nullptr};
    KestinSetDitherMode(setup.engine, 0);
    ASSERT_TRUE(KestinOpenBounce(setup.engine, 2, 1, 3, specs, 0));
    for (int64_t at = 0; at < plan.length; at += 16384)
        ASSERT_TRUE(KestinBounceBlock(setup.engine, at, std::min<int64_t>(16384, plan.length - at)));
    ASSERT_TRUE(KestinFinishBounce(setup.engine));
    KestinReleasePlugin(eq);

    const std::string d = "cd '" + dir_.string() + "' && ";
    ASSERT_EQ(playback_test::Run(d + "sox plain.wav -e floating-point -b 32 source.wav trim " +
                                 std::to_string(plan.trim) + "s " + std::to_string(plan.length) + "s"),
              0);
    const double source = SoxRms(dir_ / "source.wav"), bounced = SoxRms(out);
    ASSERT_GT(source, 0.0);
    ASSERT_GT(bounced, 0.0);
    EXPECT_NEAR(20.0 * std::log10(bounced / source), expectedDb, 0.5)
        << "expected " << expectedDb << " dB from " << bright << " of " << audible << " points";
}

}  // namespace

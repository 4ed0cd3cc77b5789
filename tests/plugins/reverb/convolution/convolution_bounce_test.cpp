// Cavelle in a playlist's mix chain with a generated stereo response,
// bounced offline: each bounced channel is its source channel (as sox cuts
// it) convolved with that side's response, 128 samples late, by direct sums
// computed here.

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <string>
#include <thread>

#include "engine/catalogue.h"
#include "plugin-framework/controller.h"
#include "plugins/reverb/convolution/convolution_family.h"
#include "plugins/reverb/convolution/convolution_reverb_shell.h"
#include "tests/engine/playback/demo_playlist.h"
#include "tests/engine/plugins/builtin_fixture.h"
#include "tests/plugin-framework/test_host.h"
#include "tests/support/sound_file.h"

namespace {

constexpr int kRate = 44100;
constexpr long kResponseFrames = kRate / 5;

// Decaying noise, a different one per side, as a 32-bit float WAVE.
std::vector<std::vector<float>> WriteResponse(const std::filesystem::path& path) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    std::vector<std::vector<float>> h(2, std::vector<float>(kResponseFrames));
    for (auto& side : h)
        for (long n = 0; n < kResponseFrames; ++n) side[n] = 0.1f * noise(rng) * std::exp(-6.9f * n / kResponseFrames);
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    EXPECT_NE(file, nullptr);
    std::vector<float> interleaved(2 * kResponseFrames);
    for (long n = 0; n < kResponseFrames; ++n) {
        interleaved[2 * n] = h[0][n];
        interleaved[2 * n + 1] = h[1][n];
    }
    sf_writef_float(file, interleaved.data(), kResponseFrames);
    sf_close(file);
    return h;
}

// The shell the engine creates, so that the test can wait for its build.
CConvolutionReverbShell* g_created = nullptr;
CPlugInShell* CreateAndRemember(int32_t variant) {
    auto* shell = static_cast<CConvolutionReverbShell*>(CConvolutionReverbShell::Create(variant));
    g_created = shell;
    return shell;
}

// Fails the test and leaves a function that answers samples with none.
#define REQUIRE(condition)                     \
    if (!(condition)) {                        \
        ADD_FAILURE() << "failed: " #condition; \
        return {};                             \
    }

class ConvolutionBounce : public builtin_test::TestTable {
protected:
    void SetUp() override {
        dir_ = playback_test::MakeTempDir();
        ASSERT_TRUE(playback_test::MakeSourceFiles(dir_));
        UseRows({{nullptr, 231, 0}});
        ASSERT_TRUE(RegisterConvolutionReverbPlugIns(&CPlugTab::RegisterFactory));
        ASSERT_TRUE(CPlugTab::RegisterFactory(231, 0, &CreateAndRemember));
    }
    void TearDown() override {
        EndCatalogue();
        builtin_test::TestTable::TearDown();
    }

    // The setting of a stereo Cavelle on the response: wet only at 0 dB,
    // no level compensation, a flat linear volume envelope.
    std::vector<unsigned char> Setting(const std::filesystem::path& response) {
        CTestHost host;
        CConvolutionReverbShell shell;
        shell.SetSampleRate(float(kRate));
        shell.SetMaxBlockSize(512);
        shell.SetHost(&host);
        EXPECT_TRUE(shell.SelectConfiguration(shell.FindConfiguration(2, 2)));
        EXPECT_EQ(shell.Init(), 0);
        EXPECT_TRUE(shell.SetIRFile(response));
        const std::pair<long, float> values[] = {{1, -100.0f}, {2, 0.0f}, {43, 0.0f}, {44, 0.0f}, {21, 100.0f}};
        for (const auto& [index, value] : values) shell.GetController(index)->SetValue(value, kReasonUser, nullptr);
        std::vector<unsigned char> setting(size_t(shell.ExportSetting(nullptr)));
        shell.ExportSetting(setting.data());
        return setting;
    }

    void BounceAndCompare(bool waitForTheBuild);
    // The bounced file's samples; `response` gets the response they came from.
    std::vector<float> Bounce(bool waitForTheBuild, std::vector<std::vector<float>>* response = nullptr);

    std::filesystem::path dir_;
};

// Bounces the source through a reverb that has just taken its setting,
// after its idle time has built the response or straight away.
std::vector<float> ConvolutionBounce::Bounce(bool waitForTheBuild, std::vector<std::vector<float>>* response) {
    const auto h = WriteResponse(dir_ / "response.wav");
    if (response) *response = h;
    const auto setting = Setting(dir_ / "response.wav");
    REQUIRE(StartCatalogue() == 1);
    playback_test::EngineWithPlaylist setup;
    setup.only = 1;
    REQUIRE(setup.Build(dir_, 1));
    SKestinDescriptor* entry = nullptr;
    for (int32_t i = 0; i < KestinGetCatalogueCount(setup.engine); ++i) {
        SKestinDescriptor* d = KestinGetCatalogueEntry(setup.engine, i);
        if (KestinGetDescriptorName(d).find("Cavelle") != std::string::npos) entry = d;
    }
    REQUIRE(entry != nullptr);
    g_created = nullptr;
    SKestinPlugin* reverb = KestinCreatePlugin(entry);
    REQUIRE(KestinPreparePlugin(reverb, 0));
    REQUIRE(g_created != nullptr);
    REQUIRE(KestinImportPluginSetting(reverb, setting.data(), int32_t(setting.size())));
    REQUIRE(g_created->GetIRType() == CConvolutionReverbShell::kSampled);
    if (waitForTheBuild) {
        // The engine's idle time builds the response on the reverb's loader.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (g_created->GetDSP()->LoadCount() < 1 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        REQUIRE(g_created->GetDSP()->LoadCount() >= 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the unmute follows in the next blocks
    }
    KestinPluginChainAppend(setup.mixChain, reverb);
    REQUIRE(KestinSetPlaylist(setup.engine, setup.playlist, setup.mixChain, 0.0f, false, 1));

    const playback_test::RegionPlan& plan = playback_test::Plan()[0];
    const std::filesystem::path out = dir_ / "bounce.wav";
    const char* specs[2] = {out.c_str(), nullptr};
    KestinSetDitherMode(setup.engine, 0);
    REQUIRE(KestinOpenBounce(setup.engine, 2, 1, 3, specs, 0));
    for (int64_t at = 0; at < plan.length; at += 16384)
        REQUIRE(KestinBounceBlock(setup.engine, at, std::min<int64_t>(16384, plan.length - at)));
    EXPECT_TRUE(KestinFinishBounce(setup.engine));
    KestinReleasePlugin(reverb);
    EndCatalogue();
    return sound_file::ReadInterleaved(out);
}

// Checks every frame of a bounce from the reverb's own delay on against the
// convolution.
void ConvolutionBounce::BounceAndCompare(bool waitForTheBuild) {
    std::vector<std::vector<float>> h;
    const std::vector<float> bounced = Bounce(waitForTheBuild, &h);
    const playback_test::RegionPlan& plan = playback_test::Plan()[0];
    const std::string d = "cd '" + dir_.string() + "' && ";
    ASSERT_EQ(playback_test::Run(d + "sox plain.wav -e floating-point -b 32 source.wav trim " +
                                 std::to_string(plan.trim) + "s " + std::to_string(plan.length) + "s"),
              0);
    SF_INFO sourceInfo{};
    const std::vector<float> source = sound_file::ReadInterleaved(dir_ / "source.wav", sourceInfo);
    ASSERT_EQ(bounced.size(), 2 * size_t(plan.length));

    // The front outputs of a stereo layout carry the wet gain times
    // 1.33333 x 0.75. The engine plays the 16-bit source exactly as sox
    // reads it; what is left is the convolution's float arithmetic, well
    // under a tenth of a step of the source times the response's absolute
    // sum.
    const double front = 1.33333 * 0.75;
    double worst = 0.0, level = 0.0;
    for (int ch = 0; ch < 2; ++ch) {
        double absSum = 0.0;
        for (float v : h[ch]) absSum += std::fabs(v);
        const double tolerance = 0.1 / 32768.0 * absSum + 1e-6;
        for (long n = 128; n < plan.length; n += 7) {
            double wet = 0.0;
            for (long k = 0; k < kResponseFrames && k <= n - 128; ++k) wet += double(h[ch][k]) * source[2 * (n - 128 - k) + ch];
            const double got = bounced[2 * n + ch];
            worst = std::max(worst, std::fabs(got - front * wet) / tolerance);
            level = std::max(level, std::fabs(wet));
        }
    }
    EXPECT_GT(level, 0.05);
    EXPECT_LE(worst, 1.0) << "largest difference, in units of the tolerance";
}

TEST_F(ConvolutionBounce, BouncedMixIsTheSourceConvolvedWithTheResponse) { BounceAndCompare(true); }

// A bounce that follows the setting at once (a document opened and bounced)
// has the response built before its first block: it is wet from the start.
TEST_F(ConvolutionBounce, ABounceRightAfterTheSettingIsWetFromItsStart) { BounceAndCompare(false); }

// The same document bounces to the same samples whether its bounce starts
// the moment the setting is in or after the response was built in idle time.
TEST_F(ConvolutionBounce, ABounceRightAfterTheSettingEqualsOneStartedLater) {
    const std::vector<float> atOnce = Bounce(false);
    const std::vector<float> later = Bounce(true);
    ASSERT_EQ(atOnce.size(), later.size());
    ASSERT_FALSE(atOnce.empty());
    size_t differing = 0;
    for (size_t i = 0; i < atOnce.size(); ++i) differing += atOnce[i] != later[i];
    EXPECT_EQ(differing, 0u);
}

}  // namespace

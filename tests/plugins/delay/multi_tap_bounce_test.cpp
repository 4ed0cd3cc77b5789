// Tappolin on a region's chain in an offline bounce of a disc that goes on
// past the region (a silent region follows later): the engine keeps the
// region's delay running for the tail it reports, so the last echo of a
// click at the region's very end is in the bounce, and so are the feedback's
// echoes down to the floor.

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/catalogue.h"
#include "engine/plugins/builtin_node.h"
#include "engine/plugins/builtin_table.h"
#include "plugin-framework/multi_tap_dependencies.h"
#include "plugins/delay/multitap/multi_tap_delay_shell.h"
#include "tests/engine/playback/demo_playlist.h"
#include "tests/plugins/delay/delay_test_support.h"
#include "tests/support/sound_file.h"

namespace {

constexpr int32_t kRegionFrames = 22050;
constexpr int32_t kClick = kRegionFrames - 10;
// Where the silent region that keeps the disc going starts.
constexpr int32_t kLaterRegion = 3 * 44100;

// A 16-bit stereo file of silence with one click of 0.5 at kClick.
bool WriteClick(const std::filesystem::path& path) {
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) return false;
    std::vector<float> frames(2 * kRegionFrames, 0.0f);
    frames[2 * kClick] = frames[2 * kClick + 1] = 0.5f;
    const bool ok = sf_writef_float(file, frames.data(), kRegionFrames) == kRegionFrames;
    sf_close(file);
    return ok;
}

class MultiTapBounce : public ::testing::Test {
protected:
    void SetUp() override {
        delay_test::RegisterFamily();
        dir_ = playback_test::MakeTempDir();
        ASSERT_TRUE(WriteClick(dir_ / "click.wav"));
    }
    void TearDown() override {
        EndCatalogue();
        CPlugTab::ReplaceRows({});
        std::filesystem::remove_all(dir_);
    }

    // Bounces `frames` frames of a disc whose first region holds the click and
    // runs through the delay set up by `configure`, faded out over its last
    // `fadeOut` frames; answers the left channel.
    // With `tailSeconds` above 0 the click's region is the disc's last and
    // the document's silence at the end follows it instead of the later one.
    template <typename Configure>
    std::vector<float> Bounce(int64_t frames, Configure configure, int32_t fadeOut = 0, float tailSeconds = 0.0f) {
        UsePlaybackNetsAndDevices();
        platform::coreaudio::setSystemDevicesHidden(true);
        SKestinEngine* engine = KestinNewEngine();
        int32_t driver = -1;
        for (int32_t i = 0; i < KestinGetDriverCount(engine); ++i)
            if (KestinGetDriverName(engine, i) == "null") driver = i;
        EXPECT_TRUE(driver >= 0 && KestinSelectDriver(engine, driver));
        SKestinDescriptor* entry = nullptr;
        for (int32_t i = 0; i < KestinGetCatalogueCount(engine); ++i)
            if (KestinGetDescriptorUniqueID(KestinGetCatalogueEntry(engine, i)) == CMultiTapDelayShell::kPlugInId)
                entry = KestinGetCatalogueEntry(engine, i);
        EXPECT_NE(entry, nullptr);
        SKestinPlugin* delay = entry ? KestinCreatePlugin(entry) : nullptr;
        EXPECT_TRUE(delay && KestinPreparePlugin(delay, 0));
        auto* node = delay ? dynamic_cast<CZEPTDSPLibProcessor*>(reinterpret_cast<CZEPTPlugInProcessor*>(delay)) : nullptr;
        EXPECT_NE(node, nullptr);
        if (node) configure(*node->Instance()->Shell());

        SDiskFile* file = KestinNewDiskFile(dir_ / "click.wav");
        EXPECT_TRUE(KestinDiskFileIsValid(file) && KestinOpenDiskFile(file, true));
        SRegion* region = KestinNewRegion();
        KestinRegionSetPosition(region, 0, 0, kRegionFrames, 1.0f);
        KestinRegionSetFile(region, file);
        KestinRegionSetGains(region, 1.0f, 1.0f);
        if (fadeOut > 0) KestinRegionSetFadeOut(region, fadeOut, 0.5f, 0.5f, 0.5f, 0.5f);
        SKestinPluginChain* chain = KestinNewPluginChain();
        if (delay) KestinPluginChainAppend(chain, delay);
        KestinRegionSetChain(region, chain);
        SRegion* later = KestinNewRegion();
        KestinRegionSetPosition(later, kLaterRegion, 0, kRegionFrames, 1.0f);
        KestinRegionSetFile(later, file);
        KestinRegionSetGains(later, 0.0f, 0.0f);
        SKestinPlaylist* playlist = KestinNewPlaylist();
        KestinPlaylistAppend(playlist, region);
        if (tailSeconds <= 0.0f) KestinPlaylistAppend(playlist, later);
        SKestinPluginChain* mix = KestinNewPluginChain();
        EXPECT_TRUE(KestinSetPlaylist(engine, playlist, mix, tailSeconds, false, 1));

        const std::filesystem::path out = dir_ / "bounce.wav";
        const char* specs[2] = {out.c_str(), nullptr};
        KestinSetDitherMode(engine, 0);
        EXPECT_TRUE(KestinOpenBounce(engine, 2, 1, 3, specs, 0));
        for (int64_t at = 0; at < frames; at += 16384)
            EXPECT_TRUE(KestinBounceBlock(engine, at, std::min<int64_t>(16384, frames - at)));
        EXPECT_TRUE(KestinFinishBounce(engine));

        KestinDeleteEngine(engine);
        KestinDeletePlaylist(playlist);
        KestinDeletePluginChain(mix);
        KestinDeleteRegion(region);
        KestinDeleteRegion(later);
        KestinDeletePluginChain(chain);
        if (delay) KestinReleasePlugin(delay);
        KestinCloseDiskFile(file);
        KestinDeleteDiskFile(file);
        platform::coreaudio::setSystemDevicesHidden(false);
        CKestinEngine::SetDefaultFactories(nullptr, nullptr);

        SF_INFO info{};
        const std::vector<float> samples = sound_file::ReadInterleaved(out, info);
        std::vector<float> left(samples.size() / 2);
        for (size_t i = 0; i < left.size(); ++i) left[i] = samples[2 * i];
        return left;
    }

    // The largest level within a few frames of `frame`.
    static float LevelNear(const std::vector<float>& samples, int64_t frame) {
        float level = 0.0f;
        for (int64_t i = frame - 8; i <= frame + 8; ++i)
            if (i >= 0 && i < static_cast<int64_t>(samples.size())) level = std::max(level, std::fabs(samples[i]));
        return level;
    }

    std::filesystem::path dir_;
};

using Shell = CMultiTapDelayShell;

TEST_F(MultiTapBounce, TheLastEchoOfAClickAtTheRegionsEndIsInTheBounce) {
    // Tap A at 300 ms, tap B at 800 ms, the dry signal muted.
    const std::vector<float> out = Bounce(kLaterRegion, [](CPlugInShell& shell) {
        shell.SetParameter(Shell::TapIndex(0, 1), 300.0f);
        shell.SetParameter(Shell::TapIndex(1, 0), 1.0f);
        shell.SetParameter(Shell::TapIndex(1, 1), 800.0f);
        shell.SetParameter(Shell::kDrySignal, -100.0f);
    });
    ASSERT_EQ(out.size(), static_cast<size_t>(kLaterRegion));
    EXPECT_LT(LevelNear(out, kClick), 1e-3f) << "the dry click is muted";
    EXPECT_NEAR(LevelNear(out, kClick + 13232), 0.5f, 0.01f) << "tap A";
    EXPECT_NEAR(LevelNear(out, kClick + 35280), 0.5f, 0.01f) << "tap B, the last echo";
    // After the last echo the gap stays silent.
    for (size_t i = kClick + 35280 + 16; i < out.size(); ++i) ASSERT_EQ(out[i], 0.0f) << "frame " << i;
}

// A disc whose last region ends right after the click: the bounce runs to
// the end of the document's silence after it (here two seconds, the tail
// the engine is handed), the delay rings on through that silence, and the
// last echo is in the bounce.
TEST_F(MultiTapBounce, TheLastEchoIsInTheSilenceAtTheEndOfTheDisc) {
    const int64_t length = kRegionFrames + 2 * 44100;
    const std::vector<float> out = Bounce(length, [](CPlugInShell& shell) {
        shell.SetParameter(Shell::TapIndex(0, 1), 300.0f);
        shell.SetParameter(Shell::TapIndex(1, 0), 1.0f);
        shell.SetParameter(Shell::TapIndex(1, 1), 800.0f);
        shell.SetParameter(Shell::kDrySignal, -100.0f);
    }, 0, 2.0f);
    ASSERT_EQ(out.size(), static_cast<size_t>(length));
    EXPECT_NEAR(LevelNear(out, kClick + 13232), 0.5f, 0.01f) << "tap A";
    EXPECT_NEAR(LevelNear(out, kClick + 35280), 0.5f, 0.01f) << "tap B, the last echo";
    for (size_t i = kClick + 35280 + 16; i < out.size(); ++i) ASSERT_EQ(out[i], 0.0f) << "frame " << i;
}

// The region's fades come after its plug-ins: a region faded out to silence
// takes its echoes with it.
TEST_F(MultiTapBounce, AFadeOutSilencesTheTailToo) {
    const std::vector<float> out = Bounce(kLaterRegion, [](CPlugInShell& shell) {
        shell.SetParameter(Shell::TapIndex(0, 1), 300.0f);
        shell.SetParameter(Shell::kDrySignal, -100.0f);
    }, 4410);
    ASSERT_EQ(out.size(), static_cast<size_t>(kLaterRegion));
    EXPECT_LT(LevelNear(out, kClick + 13232), 0.5f * 0.01f) << "the echo after a faded end";
}

TEST_F(MultiTapBounce, FeedbackEchoesAfterTheRegionAreTheDelaysOwn) {
    // Tap A at 100 ms feeding back at -12 dB; the dry signal muted. After
    // the region the bounce is what the delay makes of the click on its own,
    // until its echoes have fallen to the floor of 96 dB down.
    const auto configure = [](CPlugInShell& shell) {
        shell.SetParameter(Shell::TapIndex(0, 1), 100.0f);
        shell.SetParameter(Shell::kDrySignal, -100.0f);
        shell.SetParameter(multitap::kFeedbackTapMenu, 0.0f);
        shell.SetParameter(Shell::kFeedbackAmount, -12.0f);
        shell.SetParameter(multitap::kFeedbackSwitch, 1.0f);
    };
    const std::vector<float> out = Bounce(kLaterRegion, configure);
    ASSERT_EQ(out.size(), static_cast<size_t>(kLaterRegion));
    CTestHost host;
    auto offline = delay_test::Start<Shell>(host, 2, 2);
    ASSERT_NE(offline, nullptr);
    configure(*offline);
    std::vector<float> click(kLaterRegion, 0.0f);
    click[kClick] = 0.5f;
    const std::vector<float> expected = delay_test::RunShell(*offline, {click, click}, 2)[0];
    EXPECT_NEAR(LevelNear(expected, kClick + 4410), 0.5f, 0.01f) << "the first echo";
    double energy = 0.0;
    for (size_t i = kRegionFrames; i < out.size(); ++i) energy += double(expected[i]) * expected[i];
    EXPECT_GT(energy, 0.25) << "most of the echoes come after the region";
    // Each trip takes the tap's delay, 4412 frames (a multiple of four), and
    // loses 12 dB: the ninth echo is 96 dB down, on the floor. Up to it the
    // bounce is the offline run, within a step of the 24-bit output.
    const size_t floorEcho = kClick + 9 * 4412;
    EXPECT_NEAR(expected[floorEcho], 0.5 * std::pow(10.0, -96.0 / 20.0), 1e-7) << "the echo on the floor";
    for (size_t i = 0; i <= floorEcho + 8; ++i) ASSERT_NEAR(out[i], expected[i], 2.0 / 8388608.0) << "frame " << i;
}

}  // namespace

// A playlist whose region chain holds the built-in test gain and whose mix
// chain holds a third-party LV2 plug-in from the system (MDA Overdrive), listed
// through the unit cache after the real validation tool passed it, bounced
// offline and checked against sox and lv2apply doing the same processing.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "au-cache/plugin_info.h"
#include "engine/catalogue.h"
#include "engine/plugins/unit_loader.h"
#include "platform/audiounit/component.h"
#include "tests/engine/playback/demo_playlist.h"
#include "tests/engine/plugins/builtin_fixture.h"
#include "tests/support/sound_file.h"

namespace {

constexpr const char* kSystemPlugIns = "/usr/lib/lv2";
constexpr const char* kOverdriveUri = "http://drobilla.net/plugins/mda/Overdrive";

// A plug-in folder holding the system's LV2 vocabularies and one bundle
// that lists only MDA Overdrive, so that the cache validates one plug-in.
bool HoldsCode(const std::filesystem::path& bundle) {
  std::error_code error;
  for (const auto& file : std::filesystem::directory_iterator(bundle, error))
    if (file.path().extension() == ".so") return true;
  return false;
}

bool MakePlugInFolder(const std::filesystem::path& folder) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(kSystemPlugIns, error)) {
    // Only the vocabulary bundles, which hold no code: every other bundle on
    // the machine holds plug-ins. Bundles name their binaries in the manifest
    // or in a file it points to, so the code itself tells them apart.
    if (!std::filesystem::exists(entry.path() / "manifest.ttl") || HoldsCode(entry.path())) continue;
    const std::string name = entry.path().filename();
    std::filesystem::create_directory_symlink(entry.path(), folder / name, error);
    if (error) return false;
  }
  const std::filesystem::path bundle = folder / "overdrive-only.lv2";
  std::filesystem::create_directory(bundle, error);
  std::ofstream manifest(bundle / "manifest.ttl");
  manifest << "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
              "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
              "<" << kOverdriveUri << "> a lv2:Plugin ;\n"
              "  rdfs:seeAlso <file://" << kSystemPlugIns << "/mda.lv2/Overdrive.ttl> ;\n"
              "  lv2:binary <file://" << kSystemPlugIns << "/mda.lv2/Overdrive.so> .\n";
  return static_cast<bool>(manifest);
}

class PlugInChainsEndToEnd : public builtin_test::TestTable {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(std::string(kSystemPlugIns) + "/mda.lv2/Overdrive.so"))
      GTEST_SKIP() << "mda-lv2 is not installed";
    dir_ = playback_test::MakeTempDir();
    ASSERT_TRUE(playback_test::MakeSourceFiles(dir_));
    const char* previous = getenv("LV2_PATH");
    if (previous) previousPath_ = previous;
    hadPath_ = previous != nullptr;
    std::filesystem::create_directory(dir_ / "lv2");
    ASSERT_TRUE(MakePlugInFolder(dir_ / "lv2"));
    setenv("LV2_PATH", (dir_ / "lv2").c_str(), 1);
    platform::audiounit::reloadComponents();
    PLVCacheOptions options;
    options.storeFolder = dir_;
    options.processorCount = 1;
    SetUnitCacheOptions(options);
    SetCatalogueSources(kBuiltInPlugIns | kThirdPartyUnits);
    UseRows({{builtin_test::MakeGain, 183, 0}});
  }
  void TearDown() override {
    SetCatalogueSources(kBuiltInPlugIns);
    SetUnitCacheOptions({});
    PLVCache::releaseSharedAUCache();
    if (hadPath_)
      setenv("LV2_PATH", previousPath_.c_str(), 1);
    else
      unsetenv("LV2_PATH");
    platform::audiounit::reloadComponents();
    builtin_test::TestTable::TearDown();
  }

  std::filesystem::path dir_;
  std::string previousPath_;
  bool hadPath_ = false;
};

SKestinDescriptor* EntryNamed(SKestinEngine* engine, const std::string& suffix) {
  for (int32_t i = 0; i < KestinGetCatalogueCount(engine); ++i) {
    SKestinDescriptor* d = KestinGetCatalogueEntry(engine, i);
    const std::string& name = KestinGetDescriptorName(d);
    if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) return d;
  }
  return nullptr;
}

TEST_F(PlugInChainsEndToEnd, BouncesTheTestGainThenTheSystemPlugInLikeSoxAndLv2apply) {
  // A start lists the built-in gain only and makes no unit cache; the units
  // join when asked for, once, after the gain, whose index stays. The splash
  // shows the cache's texts and the unit it found, then clears.
  static std::vector<std::string> splash;
  splash.clear();
  KestinSetSplashCallback([](const char* text) { splash.emplace_back(text); });
  ASSERT_EQ(StartCatalogue(), 1);
  EXPECT_FALSE(ThirdPartyUnitsStarted());
  EXPECT_EQ(PLVCache::sharedAUCache(), nullptr);
  EXPECT_TRUE(splash.empty());
  CKestinDescriptor* builtInGain = CatalogueDescriptor(0);
  ASSERT_TRUE(StartThirdPartyUnits());
  EXPECT_FALSE(StartThirdPartyUnits());
  KestinSetSplashCallback(nullptr);
  ASSERT_EQ(CatalogueEntryCount(), 2);
  EXPECT_EQ(CatalogueDescriptor(0), builtInGain);
  RescanCatalogue();  // a rescan lists the units again
  EXPECT_TRUE(ThirdPartyUnitsStarted());
  ASSERT_EQ(CatalogueEntryCount(), 2);
  const std::string searching = "Searching for LV2 plug-ins...";
  ASSERT_NE(PLVCache::sharedAUCache(), nullptr);
  ASSERT_EQ(PLVCache::sharedAUCache()->audioUnits().size(), 1u);
  const PLVPlugInInfo* unit = PLVCache::sharedAUCache()->audioUnits().front();
  EXPECT_EQ(unit->name(), "MDA Overdrive");
  EXPECT_EQ(splash, (std::vector<std::string>{searching, searching + "\n" + unit->manufacturer() + ": MDA Overdrive",
                                              "Updating information about LV2 plug-ins...", ""}));
  {
    playback_test::EngineWithPlaylist setup;
    setup.only = 1;
    ASSERT_TRUE(setup.Build(dir_, 1));
    SKestinDescriptor* gainEntry = KestinGetCatalogueEntry(setup.engine, 0);
    EXPECT_EQ(KestinGetDescriptorName(gainEntry), "Senvola:Utility:Stereo Gain");
    SKestinDescriptor* overdriveEntry = EntryNamed(setup.engine, ":MDA Overdrive");
    ASSERT_NE(overdriveEntry, nullptr);
    EXPECT_EQ(KestinGetDescriptorName(overdriveEntry).rfind("Audio Units:", 0), 0u);

    SKestinPlugin* gain = KestinCreatePlugin(gainEntry);
    SKestinPlugin* overdrive = KestinCreatePlugin(overdriveEntry);
    ASSERT_TRUE(KestinPreparePlugin(gain, 0));
    ASSERT_TRUE(KestinPreparePlugin(overdrive, 0));
    // Both sides to -6 dB: step 18 on the -24..24 dB scale.
    ASSERT_TRUE(KestinSetParameterValue(KestinGetPluginParameter(gain, 1), 18));
    ASSERT_TRUE(KestinSetParameterValue(KestinGetPluginParameter(gain, 2), 18));
    // Drive at half its range: 500 of the fader's 1000 steps over 0..1.
    SKestinParameter* drive = KestinGetPluginParameter(overdrive, 1);
    ASSERT_EQ(KestinGetParameterCFName(drive), "Drive");
    ASSERT_TRUE(KestinSetParameterValue(drive, 500));
    SKestinPluginChain* regionChain = KestinNewPluginChain();
    KestinPluginChainAppend(regionChain, gain);
    KestinRegionSetChain(setup.regions[0], regionChain);
    KestinPluginChainAppend(setup.mixChain, overdrive);
    ASSERT_TRUE(KestinSetPlaylist(setup.engine, setup.playlist, setup.mixChain, 0.0f, false, 1));

    const playback_test::RegionPlan& plan = playback_test::Plan()[0];
    const std::string out = (dir_ / "bounce.wav").string();
    const char* specs[2] = {out.c_str(), nullptr};
    ASSERT_TRUE(KestinOpenBounce(setup.engine, 2, 1, 2, specs, 0));
    for (int64_t at = 0; at < plan.length; at += 16384)
      ASSERT_TRUE(KestinBounceBlock(setup.engine, at, std::min<int64_t>(16384, plan.length - at)));
    ASSERT_TRUE(KestinFinishBounce(setup.engine));
    KestinReleasePlugin(gain);
    KestinReleasePlugin(overdrive);

    // The same processing by the independent tools, in 32-bit float.
    const std::string d = "cd '" + dir_.string() + "' && ";
    ASSERT_EQ(playback_test::Run(d + "sox plain.wav -e floating-point -b 32 gained.wav trim " +
                                 std::to_string(plan.trim) + "s " + std::to_string(plan.length) + "s vol -6dB"),
              0);
    ASSERT_EQ(playback_test::Run(d + "LV2_PATH=" + kSystemPlugIns + " lv2apply -c drive 0.5 -i gained.wav -o reference.wav " +
                                 kOverdriveUri + " >/dev/null"),
              0);
    SF_INFO gainedInfo{}, referenceInfo{}, bouncedInfo{};
    const std::vector<float> gained = sound_file::ReadInterleaved(dir_ / "gained.wav", gainedInfo);
    const std::vector<float> reference = sound_file::ReadInterleaved(dir_ / "reference.wav", referenceInfo);
    const std::vector<float> bounced = sound_file::ReadInterleaved(out, bouncedInfo);
    ASSERT_EQ(referenceInfo.frames, plan.length);
    ASSERT_EQ(bouncedInfo.frames, plan.length);
    ASSERT_EQ(bouncedInfo.channels, 2);
    double worst = 0.0, effect = 0.0;
    for (size_t i = 0; i < reference.size(); ++i) {
      worst = std::max(worst, std::fabs(static_cast<double>(bounced[i]) - reference[i]));
      effect = std::max(effect, std::fabs(static_cast<double>(reference[i]) - gained[i]));
    }
    EXPECT_GT(effect, 0.01) << "the plug-in must change the sound for the comparison to mean anything";
    EXPECT_LE(worst * 32768.0, 1.0) << "largest difference from sox and lv2apply, in 16-bit steps";
    KestinRegionSetChain(setup.regions[0], nullptr);
    KestinDeletePluginChain(regionChain);
  }
  EndCatalogue();
}

}  // namespace

// The gate and the de-esser in a region chain, the stereo width stage and
// the expander in the mix chain: each made through the program's
// registration and the real built-in loader, restored from the dictionary a
// document stores for its chains, bounced by the batch runner, and checked
// with sox against levels computed here.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/document/region.h"
#include "app/playback/batch/batch_list.h"
#include "app/playback/engine_glue.h"
#include "app/playback/plugin_chain_owner.h"
#include "app/playback/plugin_chains.h"
#include "app/playback/plugin_files.h"
#include "app/playback/plugin_instance.h"
#include "engine/catalogue.h"
#include "engine/plugins/builtin_library.h"
#include "engine/plugins/builtin_table.h"
#include "plugins/dynamics/dynamics_family.h"
#include "tests/app/playback/batch/builtin_family_fixture.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kKlosmer = 179;
constexpr int32_t kSibrant = 160;
constexpr int32_t kSarvik = 254;
constexpr int32_t kWidmaro = 156;

using Steps = std::vector<std::pair<int32_t, uint32_t>>;

class DynamicsChainsEndToEnd : public batch_test::BuiltInFamilyTest {
 protected:
  DynamicsChainsEndToEnd() : BuiltInFamilyTest([] { return RegisterDynamicsPlugIns(&CPlugTab::RegisterFactory); }) {}

  // Made with the given steps, then restored from its document dictionary
  // and added to the chain: what plays is what a reopened document holds.
  static void AddRestored(SvPluginChainOwner& chain, int32_t plugInId, const Steps& steps) {
    const SvPiID id{static_cast<uint32_t>(plugInId), CDSPLibDescriptor::kMakerCode, 2, 2};
    auto made = SvPluginInstance::piWithID(&id, &chain);
    ASSERT_NE(made, nullptr) << plugInId;
    for (auto [index, step] : steps)
      ASSERT_TRUE(KestinSetParameterValue(KestinGetPluginParameter(made->kestinPlugin(), index), step));
    auto restored = SvPluginInstance::piWithDocDict(platform::foundation::PropertyList(made->docDict()), &chain);
    ASSERT_NE(restored, nullptr) << plugInId;
    for (auto [index, step] : steps)
      ASSERT_EQ(KestinGetParameterValue(KestinGetPluginParameter(restored->kestinPlugin(), index)), step);
    ASSERT_TRUE(chain.addPluginAtEnd(std::move(restored)));
  }

  // sox's statistics of a stretch of one channel (1 or 2) of a file,
  // optionally after more effects.
  static double Stat(const std::string& inputs, const std::string& effects, const char* field) {
    const std::string stat = batch_test::runAndRead("sox " + inputs + " -n " + effects + " stat 2>&1");
    const auto at = stat.find(field);
    return at == std::string::npos ? -1.0 : std::stod(stat.substr(at + 18));
  }
  static double Rms(const fs::path& file, int channel, double start, double length) {
    char effects[96];
    std::snprintf(effects, sizeof effects, "remix %d trim %.4f %.4f", channel, start, length);
    return Stat("'" + file.string() + "'", effects, "RMS     amplitude:");
  }

  fs::path Sox(const std::string& name, const std::string& inputs, const std::string& effects = "") {
    const fs::path path = dir_ / name;
    const std::string command = "sox " + inputs + " '" + path.string() + "' " + effects + " 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return path;
  }
};

// Klosmer at its defaults (threshold -20 dB, reduction -100 dB, no
// look-ahead), then Sibrant cutting 12 dB at its 6 kHz default with
// sensitivity 50. A loud 6 kHz tone is sibilance: the gate is open and the
// de-esser takes exactly its depth off, the band pass having unity gain at
// its centre. A loud 500 Hz tone passes both. A tone at -60 dB is closed
// off by the gate.
TEST_F(DynamicsChainsEndToEnd, RegionChainGatesAndDeEssesAsComputed) {
  const std::string tone = "-r 44100 -n -b 16 -c 2";
  const fs::path a = Sox("a.wav", tone, "synth 1 sine 6000 vol 0.4");
  const fs::path b = Sox("b.wav", tone, "synth 1 sine 500 vol 0.4");
  const fs::path c = Sox("c.wav", tone, "synth 1 sine 500 vol 0.001");
  const fs::path source = Sox("source.wav", "'" + a.string() + "' '" + b.string() + "' '" + c.string() + "'");

  SvDocData doc;
  std::vector<std::unique_ptr<SvRegion>> regions;
  regions.push_back(SvRegion::fileRegionWithPathArray({source.string()}, &doc, 0));
  ASSERT_NE(regions.back(), nullptr);
  doc.setRgnArray(std::move(regions));
  doc.updateMakingCddaCompliantNO();
  SvRegion* region = doc.rgnArray()[0].get();
  SvPluginChainOwner& chain = SvPluginChainRegistry::shared().regionChain(*region);
  AddRestored(chain, kKlosmer, {});
  // "Supression" step 24 of 0.5 dB down from 0: -12 dB.
  AddRestored(chain, kSibrant, {{1, 24}});

  const fs::path out = outDir / "gate-de-esser.wav";
  {
    SvBatchList list(nullptr);
    auto destination = SvNavAudioDescr::withFormat(2, 1, 2, false);
    destination->setFilePath_forDiscImage(out.string());
    list.addElement(SvBatchElem::fromRgn(region, kSvBatchBounceRegion, std::move(destination)));
    list.runAllCalculations();
    ASSERT_EQ(list.batchElems()[0]->result(), kSvBatchOk);
  }
  const batch_test::SoxFacts in = batch_test::soxFacts(source), bounced = batch_test::soxFacts(out);
  EXPECT_EQ(bounced.channels, 2);
  EXPECT_EQ(bounced.frames, in.frames) << "no look-ahead, no latency";

  for (int channel : {1, 2}) {
    const double cut = Rms(out, channel, 0.3, 0.5) / Rms(source, channel, 0.3, 0.5);
    EXPECT_NEAR(20 * std::log10(cut), -12.0, 0.05) << "the sibilant tone, channel " << channel;
    const double low = Rms(out, channel, 1.3, 0.5) / Rms(source, channel, 1.3, 0.5);
    EXPECT_NEAR(20 * std::log10(low), 0.0, 0.02) << "the low tone, channel " << channel;
    EXPECT_LT(Rms(out, channel, 2.3, 0.5) * 32768.0, 1.0) << "the quiet tone behind the closed gate";
    EXPECT_GT(Rms(source, channel, 2.3, 0.5) * 32768.0, 10.0);
  }
}

// Sarvik at width 0 (the mid of both channels), balance -50 (the right at
// half) and gain 0 dB; then Widmaro at ratio 0.5, peak detection, attack 0,
// the longest release, no knee, clip off and auto gain on: above its
// threshold a level x is raised to x^(1 - ratio) of full scale, and its
// linked channels follow the louder left one.
TEST_F(DynamicsChainsEndToEnd, MixChainWidensAndExpandsAsComputed) {
  const std::string tone = "-r 44100 -n -b 16 -c 1";
  const fs::path left = Sox("left.wav", tone, "synth 2 sine 440 vol 0.6");
  const fs::path right = Sox("right.wav", tone, "synth 2 sine 440 vol 0.2");
  const fs::path source = Sox("stereo.wav", "-M '" + left.string() + "' '" + right.string() + "'");

  SvDocData doc;
  std::vector<std::unique_ptr<SvRegion>> regions;
  regions.push_back(SvRegion::fileRegionWithPathArray({source.string()}, &doc, 0));
  ASSERT_NE(regions.back(), nullptr);
  doc.setRgnArray(std::move(regions));
  doc.updateMakingCddaCompliantNO();
  SvPluginChainOwner& chain = SvPluginChainRegistry::shared().mixChain(doc);
  // Width step 50 of 2 % from -100: 0; gain step 96 of 1 dB from -96: 0 dB;
  // balance step 25: -50.
  AddRestored(chain, kSarvik, {{1, 50}, {2, 96}, {3, 25}});
  // Ratio step 0: 0.5; attack step 0; release step 119: 2000 ms; soft knee
  // step 0; peak (step 0); auto gain on (step 1); output clip off (step 0).
  AddRestored(chain, kWidmaro, {{2, 0}, {3, 0}, {4, 119}, {6, 0}, {7, 0}, {8, 1}, {9, 0}});

  const fs::path out = outDir / "width-expander.wav";
  {
    SvBatchList list(nullptr);
    auto destination = SvNavAudioDescr::withFormat(2, 1, 2, false);
    destination->setFilePath_forDiscImage(out.string());
    list.addElement(SvBatchElem::fromMix(&doc, kSvBatchBounceMix, std::move(destination)));
    list.runAllCalculations();
    ASSERT_EQ(list.batchElems()[0]->result(), kSvBatchOk);
  }
  const batch_test::SoxFacts in = batch_test::soxFacts(source), bounced = batch_test::soxFacts(out);
  EXPECT_EQ(bounced.frames, in.frames) << "no latency, no tail";

  // The mid, by sox: its peak drives the expander, its level is what the
  // width stage puts on both sides.
  const std::string quoted = "'" + source.string() + "'";
  const double midPeak = Stat(quoted, "remix 1v0.5,2v0.5", "Maximum amplitude:");
  const double midRms = Stat(quoted, "remix 1v0.5,2v0.5 trim 1 0.5", "RMS     amplitude:");
  ASSERT_GT(midPeak, 0.39);
  const double gain = std::pow(midPeak, 1.0 - 0.5);
  EXPECT_NEAR(Rms(out, 1, 1.0, 0.5) / (midRms * gain), 1.0, 0.003) << "left at the full mid";
  EXPECT_NEAR(Rms(out, 2, 1.0, 0.5) / (0.5 * midRms * gain), 1.0, 0.003) << "right at half the mid";
}

// Sibrant's state through a setting file and through a document's
// dictionary; a cut-short file is refused and changes nothing.
TEST_F(DynamicsChainsEndToEnd, DeEsserSettingsRoundTripThroughSettingFilesAndDocuments) {
  SvDocData doc;
  fill(doc, {{4410, 0}});
  SvPluginChainOwner& chain = SvPluginChainRegistry::shared().regionChain(*doc.rgnArray()[0]);
  const SvPiID id{kSibrant, CDSPLibDescriptor::kMakerCode, 2, 2};
  auto make = [&] { return SvPluginInstance::piWithID(&id, &chain); };
  auto value = [](SvPluginInstance& pi, int32_t index) {
    return KestinGetParameterValue(KestinGetPluginParameter(pi.kestinPlugin(), index));
  };
  auto original = make();
  ASSERT_NE(original, nullptr);
  // Suppression, sensitivity, both frequencies, smoothing, monitor "Sup.".
  // (Values are kept to two significant digits: the frequency steps chosen
  // are ones that no neighbour shares.)
  const Steps steps = {{1, 30}, {2, 150}, {3, 70}, {4, 80}, {5, 7}, {6, 2}};
  for (auto [index, step] : steps)
    ASSERT_TRUE(KestinSetParameterValue(KestinGetPluginParameter(original->kestinPlugin(), index), step));

  const std::string file = (outDir / "Sibrant setting.pst").string();
  ASSERT_TRUE(SvPiSettingFile_Save(file, original.get()));
  auto loaded = make();
  ASSERT_TRUE(SvPiSettingFile_Load(file, loaded.get()));
  for (auto [index, step] : steps) EXPECT_EQ(value(*loaded, index), step) << index;

  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 8u);
  const std::string cut = (outDir / "cut.pst").string();
  std::ofstream(cut, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size() - 8));
  auto fresh = make();
  const uint32_t before = value(*fresh, 1);
  EXPECT_FALSE(SvPiSettingFile_Load(cut, fresh.get()));
  EXPECT_EQ(value(*fresh, 1), before);

  auto restored = SvPluginInstance::piWithDocDict(platform::foundation::PropertyList(original->docDict()), &chain);
  ASSERT_NE(restored, nullptr);
  for (auto [index, step] : steps) EXPECT_EQ(value(*restored, index), step) << index;
}

}  // namespace

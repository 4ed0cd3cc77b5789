// A document whose mix chain holds the built-in Dunkaro compressor, made
// through the program's registration and the real built-in loader, bounced
// by the batch runner; sox checks the bounce against the compressor's
// static curve computed here.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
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

constexpr int32_t kDunkaro = 154;

class DynamicsMixChainEndToEnd : public batch_test::BuiltInFamilyTest {
 protected:
  // The program names the dynamics family to the engine glue, which
  // registers it when the engine starts; the catalogue is the real built-in
  // loader over the program's table.
  DynamicsMixChainEndToEnd() : BuiltInFamilyTest([] { return RegisterDynamicsPlugIns(&CPlugTab::RegisterFactory); }) {}
  static double maxAmplitude(const std::string& inputs, const std::string& effects) {
    const std::string stat = batch_test::runAndRead("sox " + inputs + " -n " + effects + " stat 2>&1");
    const auto at = stat.find("Maximum amplitude:");
    return at == std::string::npos ? -1.0 : std::stod(stat.substr(at + 18));
  }
};

TEST_F(DynamicsMixChainEndToEnd, BouncedCompressorFollowsItsCurveWithoutDelay) {
  bool listed = false;
  for (int32_t i = 0; i < SvEngine_GetCatalogueCount(); ++i)
    listed = listed || KestinGetDescriptorUniqueID(SvEngine_GetCatalogueEntry(i)) == kDunkaro;
  ASSERT_TRUE(listed) << "the catalogue lists the compressor";

  SvDocData doc;
  fill(doc, {{2 * 44100, 88200}});  // a full-scale 440 Hz sine
  SvPluginChainOwner& chain = SvPluginChainRegistry::shared().mixChain(doc);
  const SvPiID id{kDunkaro, CDSPLibDescriptor::kMakerCode, 2, 2};
  auto compressor = SvPluginInstance::piWithID(&id, &chain);
  ASSERT_NE(compressor, nullptr);
  // Steps: threshold -20 dB (step 60 of 0.5 dB from -50), ratio step 34 of
  // 85 over 1..30, knee 0, auto gain off; attack 0 and peak detection as
  // by default.
  const std::pair<int32_t, uint32_t> steps[] = {{1, 60}, {2, 34}, {6, 0}, {8, 0}};
  for (auto [index, step] : steps)
    ASSERT_TRUE(KestinSetParameterValue(KestinGetPluginParameter(compressor->kestinPlugin(), index), step));
  ASSERT_TRUE(chain.addPluginAtEnd(std::move(compressor)));

  const std::string source = doc.rgnArray()[0]->audioFilePath();
  const fs::path out = outDir / "dunkaro.wav";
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
  EXPECT_EQ(bounced.channels, 2);

  // Above the threshold the gain is (peak / threshold)^(1/ratio - 1); the
  // peak detector holds the sine's peak, and attack 0 takes the gain there.
  const double ratio = std::pow(30.0, 34.0 / 85.0);
  const double gain = std::pow(in.maxAmplitude / std::pow(10.0, -20.0 / 20.0), 1.0 / ratio - 1.0);
  EXPECT_NEAR(bounced.maxAmplitude, in.maxAmplitude * gain, 3.0 / 32768.0);

  // After the first cycle the bounce is the source times that gain, sample
  // for sample: any delay would leave a residue near the full difference.
  char scaled[32];
  std::snprintf(scaled, sizeof scaled, "%.6f", -gain);
  const double residue =
      maxAmplitude("-m -v 1 '" + out.string() + "' -v " + scaled + " '" + source + "'", "trim 0.01");
  EXPECT_GE(residue, 0.0);
  EXPECT_LE(residue * 32768.0, 4.0) << "largest difference, in 16-bit steps";
}

// The stereo width stage in the mix chain: gain step 90 of 1 dB from -96 is
// -6 dB; width -100 swaps the channels, which leaves the two equal source
// channels as they are; no latency and no tail.
TEST_F(DynamicsMixChainEndToEnd, BouncedWidthStageAppliesItsGainWithoutDelay) {
  constexpr int32_t kSarvik = 254;
  SvDocData doc;
  fill(doc, {{2 * 44100, 88200}});
  SvPluginChainOwner& chain = SvPluginChainRegistry::shared().mixChain(doc);
  const SvPiID id{kSarvik, CDSPLibDescriptor::kMakerCode, 2, 2};
  auto stage = SvPluginInstance::piWithID(&id, &chain);
  ASSERT_NE(stage, nullptr);
  const std::pair<int32_t, uint32_t> steps[] = {{1, 0}, {2, 90}};
  for (auto [index, step] : steps)
    ASSERT_TRUE(KestinSetParameterValue(KestinGetPluginParameter(stage->kestinPlugin(), index), step));
  ASSERT_TRUE(chain.addPluginAtEnd(std::move(stage)));

  const std::string source = doc.rgnArray()[0]->audioFilePath();
  const fs::path out = outDir / "sarvik.wav";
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
  const double gain = std::pow(10.0, -6.0 / 20.0);
  char scaled[32];
  std::snprintf(scaled, sizeof scaled, "%.6f", -gain);
  const double residue = maxAmplitude("-m -v 1 '" + out.string() + "' -v " + scaled + " '" + source + "'", "");
  EXPECT_GE(residue, 0.0);
  EXPECT_LE(residue * 32768.0, 2.0) << "largest difference from the source at -6 dB, in 16-bit steps";
}

// The compressor's state through a setting file and through the
// dictionary a document stores for its chains; a cut-short file is refused
// and changes nothing.
TEST_F(DynamicsMixChainEndToEnd, SettingsRoundTripThroughSettingFilesAndDocuments) {
  SvDocData doc;
  fill(doc, {{4410, 0}});
  SvPluginChainOwner& chain = SvPluginChainRegistry::shared().mixChain(doc);
  const SvPiID id{kDunkaro, CDSPLibDescriptor::kMakerCode, 2, 2};
  auto make = [&] { return SvPluginInstance::piWithID(&id, &chain); };
  auto value = [](SvPluginInstance& pi, int32_t index) {
    return KestinGetParameterValue(KestinGetPluginParameter(pi.kestinPlugin(), index));
  };
  auto original = make();
  ASSERT_NE(original, nullptr);
  // Threshold, ratio, release and circuit type (step 4: "FET").
  const std::pair<int32_t, uint32_t> steps[] = {{1, 30}, {2, 50}, {4, 100}, {10, 4}};
  for (auto [index, step] : steps)
    ASSERT_TRUE(KestinSetParameterValue(KestinGetPluginParameter(original->kestinPlugin(), index), step));

  const std::string file = (outDir / "Dunkaro setting.pst").string();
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

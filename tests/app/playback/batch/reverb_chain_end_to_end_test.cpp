// The algorithmic reverbs in a document: Lumco in a region chain, Halvoran
// and Kolvan in the mix chain, made through the program's registration and
// the real built-in loader, bounced by the batch runner and checked with
// sox; and a reverb's state through a setting file and a document.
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
#include "plugins/reverb/reverb_family.h"
#include "tests/app/playback/batch/builtin_family_fixture.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kLumco = 192;
constexpr uint32_t kKolvan = 166;
constexpr uint32_t kHalvoran = 178;

class ReverbChainEndToEnd : public batch_test::BuiltInFamilyTest {
 protected:
  ReverbChainEndToEnd() : BuiltInFamilyTest([] { return RegisterReverbPlugIns(&CPlugTab::RegisterFactory); }) {}

  // A document of one region: two seconds, a 10 ms burst at the start.
  SvRegion& burstDocument(SvDocData& doc) {
    std::vector<std::unique_ptr<SvRegion>> regions;
    regions.push_back(makePulseRegion(doc, 2 * 44100, 0, 16000, 0, 441));
    doc.setRgnArray(std::move(regions));
    doc.updateMakingCddaCompliantNO();
    return *doc.rgnArray()[0];
  }

  static std::unique_ptr<SvPluginInstance> make(uint32_t id, SvPluginChainOwner& chain,
                                                const std::vector<std::pair<int32_t, uint32_t>>& steps) {
    const SvPiID piId{id, CDSPLibDescriptor::kMakerCode, 2, 2};
    auto instance = SvPluginInstance::piWithID(&piId, &chain);
    if (!instance) return instance;
    for (auto [index, step] : steps)
      EXPECT_TRUE(KestinSetParameterValue(KestinGetPluginParameter(instance->kestinPlugin(), index), step));
    return instance;
  }

  fs::path bounce(SvDocData& doc, const std::string& name) {
    const fs::path out = outDir / name;
    SvBatchList list(nullptr);
    auto destination = SvNavAudioDescr::withFormat(2, 1, 2, false);
    destination->setFilePath_forDiscImage(out.string());
    list.addElement(SvBatchElem::fromMix(&doc, kSvBatchBounceMix, std::move(destination)));
    list.runAllCalculations();
    EXPECT_EQ(list.batchElems()[0]->result(), kSvBatchOk);
    return out;
  }

  // sox's RMS amplitude of `seconds` from `start` on.
  static double rms(const fs::path& file, double start, double seconds) {
    const std::string stat = batch_test::runAndRead("sox '" + file.string() + "' -n trim " + std::to_string(start) +
                                                    " " + std::to_string(seconds) + " stat 2>&1");
    const auto at = stat.find("RMS     amplitude:");
    return at == std::string::npos ? -1.0 : std::stod(stat.substr(at + 18));
  }
};

TEST_F(ReverbChainEndToEnd, CatalogueListsEveryReverb) {
  for (int32_t id : {150, 151, 166, 178, 192}) {
    bool listed = false;
    for (int32_t i = 0; i < SvEngine_GetCatalogueCount(); ++i)
      listed = listed || KestinGetDescriptorUniqueID(SvEngine_GetCatalogueEntry(i)) == id;
    EXPECT_TRUE(listed) << id;
  }
}

TEST_F(ReverbChainEndToEnd, LumcoInARegionChainRingsOnAfterTheBurst) {
  SvDocData doc;
  SvRegion& region = burstDocument(doc);
  SvPluginChainOwner& chain = SvPluginChainRegistry::shared().regionChain(region);
  // Mix 100 % (step 100): only the reverb.
  auto lumco = make(kLumco, chain, {{1, 100}});
  ASSERT_NE(lumco, nullptr);
  ASSERT_TRUE(chain.addPluginAtEnd(std::move(lumco)));
  const fs::path out = bounce(doc, "lumco.wav");
  const batch_test::SoxFacts facts = batch_test::soxFacts(out);
  EXPECT_GE(facts.frames, 2 * 44100);
  EXPECT_EQ(facts.channels, 2);
  // The burst is gone after 10 ms; what follows is the reverb.
  EXPECT_GT(rms(out, 0.05, 0.4), 1e-3);
  EXPECT_LT(facts.maxAmplitude, 1.0) << "no overload";
}

TEST_F(ReverbChainEndToEnd, HalvoranInTheMixChainDecaysAtItsReverbTime) {
  SvDocData doc;
  burstDocument(doc);
  SvPluginChainOwner& chain = SvPluginChainRegistry::shared().mixChain(doc);
  // Mix 100 %, balance 100 % (tail only), reverb time 2 s by default.
  auto halvoran = make(kHalvoran, chain, {{1, 100}, {6, 100}});
  ASSERT_NE(halvoran, nullptr);
  ASSERT_TRUE(chain.addPluginAtEnd(std::move(halvoran)));
  const fs::path out = bounce(doc, "halvoran.wav");
  // 60 dB in 2 s: one second later the level is 30 dB lower.
  const double early = rms(out, 0.3, 0.2), late = rms(out, 1.3, 0.2);
  ASSERT_GT(early, 0.0);
  ASSERT_GT(late, 0.0);
  EXPECT_NEAR(20.0 * std::log10(late / early), -30.0, 6.0);
}

TEST_F(ReverbChainEndToEnd, KolvanInTheMixChainFollowsItsEnvelopeAndEnds) {
  SvDocData doc;
  burstDocument(doc);
  SvPluginChainOwner& chain = SvPluginChainRegistry::shared().mixChain(doc);
  auto kolvan = make(kKolvan, chain, {{1, 100}});
  ASSERT_NE(kolvan, nullptr);
  ASSERT_TRUE(chain.addPluginAtEnd(std::move(kolvan)));
  const fs::path out = bounce(doc, "kolvan.wav");
  // The default envelope spans 60 ms after the burst; the diffusion rings
  // a little longer, and half a second on the reverb is over.
  EXPECT_GT(rms(out, 0.02, 0.06), 1e-3);
  EXPECT_LT(rms(out, 0.6, 0.5), 1e-4);
}

TEST_F(ReverbChainEndToEnd, SettingsRoundTripThroughSettingFilesAndDocuments) {
  SvDocData doc;
  fill(doc, {{4410, 0}});
  SvPluginChainOwner& chain = SvPluginChainRegistry::shared().mixChain(doc);
  auto value = [](SvPluginInstance& pi, int32_t index) {
    return KestinGetParameterValue(KestinGetPluginParameter(pi.kestinPlugin(), index));
  };
  // Mix, room size, room shape and reverb time.
  const std::vector<std::pair<int32_t, uint32_t>> steps = {{1, 35}, {3, 50}, {4, 3}, {9, 100}};
  auto original = make(kHalvoran, chain, steps);
  ASSERT_NE(original, nullptr);

  const std::string file = (outDir / "Halvoran setting.pst").string();
  ASSERT_TRUE(SvPiSettingFile_Save(file, original.get()));
  auto loaded = make(kHalvoran, chain, {});
  ASSERT_TRUE(SvPiSettingFile_Load(file, loaded.get()));
  for (auto [index, step] : steps) EXPECT_EQ(value(*loaded, index), step) << index;

  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 8u);
  const std::string cut = (outDir / "cut.pst").string();
  std::ofstream(cut, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size() - 8));
  auto fresh = make(kHalvoran, chain, {});
  const uint32_t before = value(*fresh, 1);
  EXPECT_FALSE(SvPiSettingFile_Load(cut, fresh.get()));
  EXPECT_EQ(value(*fresh, 1), before);

  auto restored = SvPluginInstance::piWithDocDict(platform::foundation::PropertyList(original->docDict()), &chain);
  ASSERT_NE(restored, nullptr);
  for (auto [index, step] : steps) EXPECT_EQ(value(*restored, index), step) << index;
}

}  // namespace

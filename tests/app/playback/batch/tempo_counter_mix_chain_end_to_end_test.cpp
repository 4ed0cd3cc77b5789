// A document whose mix chain holds the built-in Taktoren tempo counter,
// made through the program's registration and the real built-in loader,
// bounced by the batch runner: the bounce equals its source, and the
// counter, having heard the bounce, shows the click train's tempo.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/document/region.h"
#include "app/playback/batch/batch_list.h"
#include "app/playback/plugin_chain_owner.h"
#include "app/playback/plugin_chains.h"
#include "app/playback/plugin_instance.h"
#include "engine/catalogue.h"
#include "engine/plugins/builtin_library.h"
#include "engine/plugins/builtin_node.h"
#include "engine/plugins/builtin_table.h"
#include "plugins/metering-utility/metering_family.h"
#include "plugins/metering-utility/tempo_detect_shell.h"
#include "tests/app/playback/batch/builtin_family_fixture.h"

namespace fs = std::filesystem;

namespace {

class TempoCounterMixChainEndToEnd : public batch_test::BuiltInFamilyTest {
 protected:
  TempoCounterMixChainEndToEnd() : BuiltInFamilyTest([] { return RegisterMeteringPlugIns(&CPlugTab::RegisterFactory); }) {}
};

TEST_F(TempoCounterMixChainEndToEnd, BounceEqualsItsSourceAndTheCounterShowsTheTempo) {
  // Twenty-four clicks of 2 ms, one every half second: 120 beats per minute.
  const fs::path clicks = outDir / "clicks.wav";
  const std::string make = "sox -n -r 44100 -c 2 -b 16 '" + clicks.string() +
                           "' synth 0.002 square 1000 gain -6 pad 0 0.498 repeat 23 2>/dev/null";
  ASSERT_EQ(std::system(make.c_str()), 0) << "sox makes the click train";
  SvDocData doc;
  std::vector<std::unique_ptr<SvRegion>> regions;
  regions.push_back(SvRegion::fileRegionWithPathArray({clicks.string()}, &doc, 0));
  ASSERT_NE(regions.back(), nullptr);
  doc.setRgnArray(std::move(regions));
  doc.updateMakingCddaCompliantNO();

  SvPluginChainOwner& chain = SvPluginChainRegistry::shared().mixChain(doc);
  const SvPiID id{CTempoDetectShell::kPlugInId, CDSPLibDescriptor::kMakerCode, 2, 2};
  auto counter = SvPluginInstance::piWithID(&id, &chain);
  ASSERT_NE(counter, nullptr) << "the tempo counter is in the catalogue";
  SvPluginInstance* instance = counter.get();
  ASSERT_TRUE(chain.addPluginAtEnd(std::move(counter)));
  auto* node = dynamic_cast<CZEPTDSPLibProcessor*>(reinterpret_cast<CZEPTPlugInProcessor*>(instance->kestinPlugin()));
  ASSERT_NE(node, nullptr);
  auto* shell = dynamic_cast<CTempoDetectShell*>(node->Instance()->Shell());
  ASSERT_NE(shell, nullptr);

  const fs::path out = outDir / "taktoren.wav";
  {
    SvBatchList list(nullptr);
    auto destination = SvNavAudioDescr::withFormat(2, 1, 2, false);
    destination->setFilePath_forDiscImage(out.string());
    list.addElement(SvBatchElem::fromMix(&doc, kSvBatchBounceMix, std::move(destination)));
    list.runAllCalculations();
    ASSERT_EQ(list.batchElems()[0]->result(), kSvBatchOk);
  }
  const batch_test::SoxFacts in = batch_test::soxFacts(clicks), bounced = batch_test::soxFacts(out);
  EXPECT_EQ(bounced.frames, in.frames);
  EXPECT_NEAR(bounced.maxAmplitude, in.maxAmplitude, 1.0 / 32768.0);
  // The bounce and its source differ nowhere: sox mixes one with the other inverted.
  const std::string difference = batch_test::runAndRead("sox -m -v 1 '" + clicks.string() + "' -v -1 '" +
                                                        out.string() + "' -n stat 2>&1 | grep 'Maximum amplitude'");
  EXPECT_NE(difference.find("0.000000"), std::string::npos) << difference;

  shell->RefreshDisplay();
  float bpm = 0.0f;
  shell->GetParameter(CTempoDetectShell::kMeasuredBpm, &bpm);
  EXPECT_NEAR(bpm, 120.0f, 1.5f);
}

}  // namespace

#pragma once
// Batch documents whose catalogue holds the program's built-in plug-ins of
// one family, registered the way the program registers it, with the
// program's whole plug-in table (a family registers all its rows at once).

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/playback/batch/batch_list.h"
#include "app/playback/engine_glue.h"
#include "app/playback/plugin_chain_owner.h"
#include "app/playback/plugin_chains.h"
#include "app/playback/plugin_instance.h"
#include "engine/plugins/builtin_library.h"
#include "engine/catalogue.h"
#include "engine/plugins/builtin_table.h"
#include "tests/app/playback/batch/batch_doc_fixture.h"
#include "tests/support/sound_file.h"

namespace batch_test {

// Host parameter steps by the parameters' names.
using TNamedSteps = std::vector<std::pair<std::string, uint32_t>>;

class BuiltInFamilyTest : public BatchDocTest {
 protected:
  explicit BuiltInFamilyTest(SvBuiltInFamily registerFamily) : registerFamily_(std::move(registerFamily)) {}

  void SetUp() override {
    CPlugTab::ReplaceRows({});
    SvEngine_SetBuiltInFamilies({registerFamily_});
    BatchDocTest::SetUp();
    SetCatalogueBuilder(nullptr);
    SetCatalogueSources(kBuiltInPlugIns);
    RescanCatalogue();
  }
  void TearDown() override {
    SvEngine_SetBuiltInFamilies({});
    SetCatalogueBuilder([] { return playback_test::fakeCatalogue(); });
    RescanCatalogue();
    BatchDocTest::TearDown();
  }

  // Bounces the document's mix, whose chain then holds the built-in plug-in
  // `plugInId` (stereo) with the host's parameters at `steps`, to the 24-bit
  // file `name` in the output folder, and answers its samples.
  std::vector<float> BounceMixThrough(SvDocData& doc, uint32_t plugInId, const TNamedSteps& steps, const char* name) {
    SvPluginChainOwner& chain = SvPluginChainRegistry::shared().mixChain(doc);
    const SvPiID piId{plugInId, CDSPLibDescriptor::kMakerCode, 2, 2};
    auto plugin = SvPluginInstance::piWithID(&piId, &chain);
    EXPECT_NE(plugin, nullptr);
    if (!plugin) return {};
    for (const auto& [parameterName, step] : steps) {
      SKestinParameter* found = nullptr;
      for (int32_t i = 0; i < KestinGetParameterCount(plugin->kestinPlugin()); ++i)
        if (KestinGetParameterCFName(KestinGetPluginParameter(plugin->kestinPlugin(), i)) == parameterName)
          found = KestinGetPluginParameter(plugin->kestinPlugin(), i);
      EXPECT_NE(found, nullptr) << parameterName;
      if (found) {
        EXPECT_TRUE(KestinSetParameterValue(found, step)) << parameterName;
      }
    }
    EXPECT_TRUE(chain.addPluginAtEnd(std::move(plugin)));
    const std::filesystem::path out = outDir / name;
    SvBatchList list(nullptr);
    auto destination = SvNavAudioDescr::withFormat(2, 1, 3, false);
    destination->setFilePath_forDiscImage(out.string());
    list.addElement(SvBatchElem::fromMix(&doc, kSvBatchBounceMix, std::move(destination)));
    list.runAllCalculations();
    EXPECT_EQ(list.batchElems()[0]->result(), kSvBatchOk);
    return sound_file::ReadInterleaved(out);
  }

 private:
  SvBuiltInFamily registerFamily_;
};

}  // namespace batch_test

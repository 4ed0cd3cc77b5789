// Bounces over the real plug-in loaders, with the test LV2 bundle installed:
// a document whose chains hold only built-in plug-ins never lists the
// third-party ones (no unit cache is made), while a document whose chain
// names an LV2 plug-in lists them when the chain is read and bounces
// through it.
#include <filesystem>

#include "app/document/region.h"
#include "app/playback/batch/batch_list.h"
#include "app/playback/plugin_chain_owner.h"
#include "app/playback/plugin_chains.h"
#include "app/playback/plugin_instance.h"
#include "au-cache/cache.h"
#include "engine/catalogue.h"
#include "engine/plugins/builtin_library.h"
#include "engine/plugins/builtin_table.h"
#include "engine/plugins/unit_loader.h"
#include "platform/audiounit/component.h"
#include "tests/app/playback/batch/batch_doc_fixture.h"
#include "tests/plugin-framework/gain_test_plugin.h"

namespace fs = std::filesystem;
namespace au = platform::audiounit;
using platform::foundation::PlistDictionary;

namespace {

CPlugInShell* makeGain(int32_t) { return new CGainTestShell; }

// The test bundle's stereo gain as the platform lists it, read without the
// unit cache.
std::optional<SvPiID> installedTestGain() {
  const std::string wanted = "Stereo Gain";
  for (au::Component c = au::findNextComponent(nullptr, {}); c; c = au::findNextComponent(c, {})) {
    std::string name;
    au::ComponentDescription d;
    if (au::getComponentInfo(c, &d, &name) == au::kNoError && name.size() >= wanted.size() &&
        name.compare(name.size() - wanted.size(), std::string::npos, wanted) == 0)
      return SvPiID{d.subtype, static_cast<int32_t>(d.manufacturer), 2, 2};
  }
  return std::nullopt;
}

class ThirdPartyPluginsOnDemand : public batch_test::BatchDocTest {
 protected:
  void SetUp() override {
    BatchDocTest::SetUp();
    const fs::path plugins = outDir / "lv2";
    fs::copy(fs::path(SENVOLA_BINARY_DIR) / "test-lv2", plugins, fs::copy_options::recursive);
    const char* previous = getenv("LV2_PATH");
    if (previous) previousPath_ = previous;
    hadPath_ = previous != nullptr;
    setenv("LV2_PATH", plugins.c_str(), 1);
    au::reloadComponents();
    PLVCacheOptions options;
    options.storeFolder = outDir / "store";
    options.processorCount = 1;
    SetUnitCacheOptions(options);
    // The real loaders: the built-in table holds the test gain only.
    CPlugTab::ReplaceRows({{nullptr, CGainTestShell::kPlugInId, 0}});
    ASSERT_TRUE(CPlugTab::RegisterFactory(CGainTestShell::kPlugInId, 0, makeGain));
    SetCatalogueBuilder(nullptr);
    SetCatalogueSources(kBuiltInPlugIns | kThirdPartyUnits);
    RescanCatalogue();
  }
  void TearDown() override {
    SetCatalogueBuilder([] { return playback_test::fakeCatalogue(); });
    RescanCatalogue();
    CPlugTab::ReplaceRows({});
    SetUnitCacheOptions({});
    PLVCache::releaseSharedAUCache();
    if (hadPath_)
      setenv("LV2_PATH", previousPath_.c_str(), 1);
    else
      unsetenv("LV2_PATH");
    au::reloadComponents();
    BatchDocTest::TearDown();
  }

  // Bounces the document's mix to a 16-bit WAVE file; the batch's result.
  int bounce(SvDocData& doc, const std::string& name) {
    SvBatchList list(nullptr);
    auto destination = SvNavAudioDescr::withFormat(2, 1, 2, false);
    destination->setFilePath_forDiscImage((outDir / name).string());
    list.addElement(SvBatchElem::fromMix(&doc, kSvBatchBounceMix, std::move(destination)));
    list.runAllCalculations();
    return list.batchElems()[0]->result();
  }

  std::string previousPath_;
  bool hadPath_ = false;
};

TEST_F(ThirdPartyPluginsOnDemand, OnlyAChainNamingAThirdPartyPlugInListsThem) {
  const std::optional<SvPiID> lv2Gain = installedTestGain();
  ASSERT_TRUE(lv2Gain.has_value()) << "the test bundle is not installed";

  // Built-in plug-ins only: the engine lists the gain alone, before and
  // after a bounce through it.
  {
    SvDocData doc;
    fill(doc, {{44100, 88200}});
    SvPluginChainOwner& chain = SvPluginChainRegistry::shared().mixChain(doc);
    const SvPiID builtInGain{CGainTestShell::kPlugInId, CDSPLibDescriptor::kMakerCode, 2, 2};
    ASSERT_TRUE(chain.addPluginAtEnd(SvPluginInstance::piWithID(&builtInGain, &chain)));
    EXPECT_EQ(bounce(doc, "built-in.wav"), kSvBatchOk);
    EXPECT_EQ(batch_test::soxFacts(outDir / "built-in.wav").frames, 44100);
    EXPECT_FALSE(ThirdPartyUnitsStarted());
    EXPECT_EQ(PLVCache::sharedAUCache(), nullptr);
    EXPECT_EQ(SvEngine_GetCatalogueCount(), 1);
  }

  // A chain read from a document that names the LV2 gain lists the
  // third-party plug-ins after the built-in one and bounces through it.
  {
    SvDocData doc;
    fill(doc, {{44100, 88200}});
    SvPluginChainOwner& chain = SvPluginChainRegistry::shared().mixChain(doc);
    const PlistDictionary stored{{kSvPiMainID, int64_t{static_cast<int32_t>(lv2Gain->m_uniqueID)}},
                                 {kSvPiSubID, int64_t{lv2Gain->m_manufacturerID}},
                                 {kSvPiNumIns, int64_t{2}},
                                 {kSvPiNumOuts, int64_t{2}}};
    auto instance = SvPluginInstance::piWithDocDict(stored, &chain);
    ASSERT_NE(instance, nullptr);
    EXPECT_TRUE(instance->isAudioUnit());
    ASSERT_TRUE(chain.addPluginAtEnd(std::move(instance)));
    EXPECT_TRUE(ThirdPartyUnitsStarted());
    EXPECT_NE(PLVCache::sharedAUCache(), nullptr);
    EXPECT_GT(SvEngine_GetCatalogueCount(), 1);
    EXPECT_EQ(KestinGetDescriptorUniqueID(SvEngine_GetCatalogueEntry(0)), CGainTestShell::kPlugInId);
    EXPECT_EQ(bounce(doc, "lv2.wav"), kSvBatchOk);
    EXPECT_EQ(batch_test::soxFacts(outDir / "lv2.wav").frames, 44100);
  }
}

}  // namespace

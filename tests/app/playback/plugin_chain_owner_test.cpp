#include <gtest/gtest.h>

#include "app/document/plist_forms.h"
#include "app/playback/plugin_chain_owner.h"
#include "app/playback/plugin_chains.h"
#include "engine/region_entry.h"
#include "tests/app/playback/pi_fixture.h"

namespace {

using namespace playback_test;
using platform::foundation::PlistArray;
using platform::foundation::PlistDictionary;
using platform::foundation::PropertyList;

PropertyList piDict(const SvPiID& id, const std::string& comment = {}) {
  PlistDictionary dict{{kSvPiMainID, int64_t{id.m_uniqueID}},
                       {kSvPiSubID, int64_t{id.m_manufacturerID}},
                       {kSvPiNumIns, int64_t{id.m_numIns}},
                       {kSvPiNumOuts, int64_t{id.m_numOuts}}};
  if (!comment.empty()) dict[kSvPiComm] = comment;
  return PropertyList(std::move(dict));
}
const SvPiID kMissingID{999, 0, 2, 2};

PropertyList chainDict(PlistArray entries) {
  return PropertyList(PlistDictionary{{kSvPiPathArray, PropertyList(std::move(entries))}});
}

std::vector<std::string> comments(const SvPluginChainOwner& owner) {
  std::vector<std::string> list;
  for (const auto& pi : owner.piSpecs()) list.push_back(pi->comment());
  return list;
}

class ChainOwnerTest : public PiTest {
 protected:
  void SetUp() override {
    PiTest::SetUp();
    doc_.setDocument(&document_);
    fill(doc_, {{44100, 0}, {44100, 0}});
  }
  SvRegion& region(size_t i) { return *doc_.rgnArray()[i]; }
  SvPluginChainOwner& regionChain(size_t i) { return SvPluginChainRegistry::shared().regionChain(region(i)); }
  // A chain of plug-ins named by their comments.
  void setChain(SvPluginChainOwner& owner, const std::vector<std::pair<SvPiID, std::string>>& plugins) {
    PlistArray entries;
    for (const auto& [id, comment] : plugins) entries.push_back(piDict(id, comment));
    bool problem = true;
    ASSERT_TRUE(owner.setupWithDocDict(chainDict(entries), &problem));
    ASSERT_FALSE(problem);
  }

  RecordingDocument document_;
  SvDocData doc_;
};

TEST_F(ChainOwnerTest, ChainDictionariesBuildChainsAndReportPluginsThatCannotBeMade) {
  SvPluginChainOwner& owner = regionChain(0);
  EXPECT_EQ(owner.piPathDocDict(), (PlistDictionary{{kSvPiPathArray, PlistArray{}}}));

  bool problem = false;
  ASSERT_TRUE(owner.setupWithDocDict(
      chainDict({piDict(kParamID, "A"), piDict(kMissingID, "lost"), piDict(kPlainID, "C")}), &problem));
  EXPECT_TRUE(problem);
  EXPECT_EQ(comments(owner), (std::vector<std::string>{"A", "C"}));
  for (const auto& pi : owner.piSpecs()) {
    EXPECT_EQ(pi->pluginOwner(), &owner);
    EXPECT_EQ(pi->pluginOwnerName(), region(0).name());
    EXPECT_EQ(pi->docData(), &doc_);
  }

  // A dictionary without the array empties the chain without a problem.
  ASSERT_TRUE(owner.setupWithDocDict(PropertyList(PlistDictionary{}), &problem));
  EXPECT_FALSE(problem);
  EXPECT_TRUE(owner.piSpecs().empty());

  // Nowhere to report to: nothing is built and the chain stays.
  setChain(owner, {{kPlainID, "kept"}});
  EXPECT_FALSE(SvPiPath_InstancesFromDocDict(chainDict({piDict(kPlainID)}), &owner, nullptr).has_value());

  SvMixChainOwner& mix = static_cast<SvMixChainOwner&>(SvPluginChainRegistry::shared().mixChain(doc_));
  EXPECT_EQ(mix.piPathOwnerName(), "Mix");
  EXPECT_EQ(mix.piPathDocData(), &doc_);
}

TEST_F(ChainOwnerTest, DictionaryRoundTripAndTheDocumentSeesTheLiveChain) {
  SvPluginChainOwner& owner = regionChain(1);
  setChain(owner, {{kParamID, "first"}, {kPlainID, "second"}});
  owner.piSpecs()[0]->setActive(false);
  owner.piSpecs()[0]->updateBypassEffect();
  KestinSetParameterValue(KestinGetPluginParameter(owner.piSpecs()[0]->kestinPlugin(), 2), 77);

  const PlistDictionary stored = owner.piPathDocDict();
  SvMixChainOwner copy(doc_);
  bool problem = true;
  ASSERT_TRUE(copy.setupWithDocDict(PropertyList(stored), &problem));
  EXPECT_FALSE(problem);
  EXPECT_EQ(copy.piPathDocDict(), stored);
  EXPECT_EQ(KestinGetParameterValue(KestinGetPluginParameter(copy.piSpecs()[0]->kestinPlugin(), 2)), 77u);

  // The region keeps the chain's make-up, and what the document writes is
  // the chain as it stands now, changes made since included.
  EXPECT_EQ(region(1).piSpecs().size(), 2u);
  owner.piSpecs()[1]->setComment("edited");
  const auto regionDict = region(1).docDict_forUndo(false);
  ASSERT_TRUE(regionDict);
  const PropertyList* written = sv::getDict(*regionDict, "sv_RegionPiPath");
  ASSERT_NE(written, nullptr);
  EXPECT_EQ(*written, PropertyList(owner.piPathDocDict()));

  // A region made from that dictionary (an undo, a copy) gets the same chain.
  auto clone = SvRegion::fileRegionCloningRgn(&region(1), &doc_, false, nullptr);
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(comments(SvPluginChainRegistry::shared().regionChain(*clone)),
            (std::vector<std::string>{"first", "edited"}));

  // A region going away takes its live chain with it.
  const void* cloneAddress = clone.get();
  clone.reset();
  EXPECT_EQ(SvPluginChainRegistry::shared().existingChain(cloneAddress), nullptr);
}

TEST_F(ChainOwnerTest, AddingDeletingAndMovingPlugins) {
  SvPluginChainOwner& owner = regionChain(0);
  setChain(owner, {{kPlainID, "A"}, {kPlainID, "B"}});

  // Dropped dictionaries go in one after another; one that cannot be made
  // is skipped without losing its place.
  PlistDictionary openX = *piDict(kScopeID, "X").asDictionary();
  openX[kSvPiEditorIsOpen] = true;
  const PlistArray dropped{PropertyList(openX), piDict(kMissingID, "lost"), piDict(kPlainID, "Y")};
  owner.addPluginsAtIndex(1, &dropped);
  EXPECT_EQ(comments(owner), (std::vector<std::string>{"A", "X", "Y", "B"}));
  EXPECT_FALSE(owner.piSpecs()[0]->isInDrag);
  EXPECT_TRUE(owner.piSpecs()[1]->isInDrag);
  EXPECT_TRUE(owner.piSpecs()[2]->isInDrag);
  EXPECT_TRUE(owner.piSpecs()[1]->piEditorIsOpen());  // stored open: opened at once
  EXPECT_EQ(region(0).piSpecs().size(), 4u);
  owner.addPluginsAtIndex(0, nullptr);
  // A drop beyond the end lands at the end.
  const PlistArray last{piDict(kPlainID, "Z")};
  owner.addPluginsAtIndex(99, &last);
  EXPECT_EQ(comments(owner).back(), "Z");

  // Single inserts take 0 .. count.
  EXPECT_FALSE(owner.addOnePlugin(nullptr, 0));
  EXPECT_FALSE(owner.addOnePlugin(SvPluginInstance::piWithID(&kPlainID, &owner), 7));
  auto front = SvPluginInstance::piWithID(&kPlainID, &owner);
  front->setComment("F");
  EXPECT_TRUE(owner.addOnePlugin(std::move(front), 0));
  auto end = SvPluginInstance::piWithID(&kPlainID, &owner);
  end->setComment("E");
  EXPECT_TRUE(owner.addPluginAtEnd(std::move(end)));
  EXPECT_EQ(comments(owner), (std::vector<std::string>{"F", "A", "X", "Y", "B", "Z", "E"}));

  // Moving B to the front the way a drag does: its copy in, the original out.
  SvPluginInstance* b = owner.piSpecs()[4].get();
  const PlistArray moved{PropertyList(b->docDict())};
  owner.addPluginsAtIndex(0, &moved);
  owner.deletePlugins({b});
  EXPECT_EQ(comments(owner), (std::vector<std::string>{"B", "F", "A", "X", "Y", "Z", "E"}));

  // Deleting: none or a stranger is refused.
  auto stranger = SvPluginInstance::piWithID(&kPlainID, &owner);
  EXPECT_FALSE(owner.deleteOnePlugin(nullptr));
  EXPECT_FALSE(owner.deleteOnePlugin(stranger.get()));
  SvPluginInstance* x = owner.piSpecs()[3].get();
  EXPECT_TRUE(owner.deleteOnePlugin(x));
  EXPECT_TRUE(editors_.open.empty());  // its editor went with it
  EXPECT_FALSE(owner.deleteOnePlugin(x));
  owner.deleteAllPlugins();
  EXPECT_TRUE(owner.piSpecs().empty());
  EXPECT_TRUE(region(0).piSpecs().empty());
}

TEST_F(ChainOwnerTest, EditorsFollowTheSelectedOwner) {
  SvPluginChainOwner& owner = regionChain(0);
  setChain(owner, {{kScopeID, "1"}, {kScopeID, "2"}, {kScopeID, "3"}});
  SvPluginInstance& first = *owner.piSpecs()[0];
  SvPluginInstance& second = *owner.piSpecs()[1];
  SvPluginInstance& third = *owner.piSpecs()[2];
  first.doOpenEditor();
  third.doOpenEditor();

  owner.resignSelectedPluginOwner();
  EXPECT_TRUE(editors_.open.empty());
  second.doOpenEditor();  // opened by hand meanwhile
  second.closeEditorWithoutClick();
  owner.becomeSelectedPluginOwner();
  EXPECT_EQ(editors_.open.size(), 2u);
  EXPECT_TRUE(first.piEditorIsOpen());
  EXPECT_FALSE(second.piEditorIsOpen());
  EXPECT_TRUE(third.piEditorIsOpen());

  // A remembered plug-in deleted meanwhile is not brought back, nor is one
  // made later in its place.
  owner.resignSelectedPluginOwner();
  owner.deleteOnePlugin(&third);
  const PlistArray again{piDict(kScopeID, "new")};
  owner.addPluginsAtIndex(2, &again);
  owner.becomeSelectedPluginOwner();
  EXPECT_EQ(editors_.open.size(), 1u);
  EXPECT_TRUE(first.piEditorIsOpen());

  // All at once, and the document's own calls.
  owner.openAllEditors();
  EXPECT_EQ(editors_.open.size(), 3u);
  doc_.closeAllEditors();
  EXPECT_TRUE(editors_.open.empty());
}

TEST_F(ChainOwnerTest, OwnerNamesReachEditorTitlesAndChangesReachThePlaylist) {
  SvPluginChainOwner& owner = regionChain(1);
  setChain(owner, {{kScopeID, "1"}, {kScopeID, "2"}});
  owner.openAllEditors();
  region(1).setName("Renamed");
  EXPECT_EQ(editors_.titleResets, 2);
  EXPECT_EQ(owner.piSpecs()[0]->pluginOwnerName(), "Renamed");
  region(0).setName("Other");  // another owner's editors are not told
  EXPECT_EQ(editors_.titleResets, 2);

  const int refreshes = document_.playlistRefreshes;
  owner.doPlayUpdate();
  SvPluginChainRegistry::shared().mixChain(doc_).doPlayUpdate();
  EXPECT_EQ(document_.playlistRefreshes, refreshes + 2);
}

TEST_F(ChainOwnerTest, StoredChainsPlayAndStoredOpenEditorsOpenWithTheWindow) {
  PlistDictionary open = *piDict(kScopeID, "stored").asDictionary();
  open[kSvPiEditorIsOpen] = true;
  region(1).setPiSpecs({piDict(kParamID), PropertyList(open)});
  doc_.setPiSpecs({piDict(kPlainID)});

  ASSERT_GT(SvEngine_SetDocPlaylist(&doc_, 0), 0);
  const SvKestinPlaylist* playlist = SvEngine_CurrentPlaylist();
  ASSERT_EQ(playlist->entries().size(), 2u);
  EXPECT_TRUE(playlist->entries()[0]->chain->empty());
  const SvPluginChainOwner* chain = SvPluginChainRegistry::shared().existingChain(&region(1));
  ASSERT_NE(chain, nullptr);
  ASSERT_EQ(playlist->entries()[1]->chain->size(), 2u);
  EXPECT_EQ(reinterpret_cast<SKestinPlugin*>((*playlist->entries()[1]->chain)[1]), chain->piSpecs()[1]->kestinPlugin());
  ASSERT_FALSE(playlist->mixPlugins().empty());
  EXPECT_EQ(playlist->mixPlugins()[0], SvPluginChainRegistry::shared().mixChain(doc_).piSpecs()[0]->kestinPlugin());

  EXPECT_TRUE(editors_.open.empty());
  doc_.openPendingEditors();
  EXPECT_EQ(editors_.open.size(), 1u);
  EXPECT_TRUE(chain->piSpecs()[1]->piEditorIsOpen());
}

}  // namespace

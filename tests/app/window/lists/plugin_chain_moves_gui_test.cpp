// Plug-in drags between chain lists: within a window they move, into
// another window's list they copy, the copy modifier copies; a drop onto a
// parameter row lands before its plug-in; a double click opens an editor
// only from the first column; showing the same owner again only refreshes.
#include "app/playback/plugin_chain_owner.h"
#include "app/playback/plugin_chains.h"
#include "app/window/lists/plugin_chain_list.h"
#include "tests/app/playback/pi_fixture.h"
#include "tests/app/window/lists/list_fixture.h"

namespace {

using namespace liststest;
using platform::foundation::PlistArray;
using platform::foundation::PlistDictionary;
using platform::foundation::PropertyList;

PropertyList piDict(const SvPiID& id, const std::string& comment) {
  return PropertyList(PlistDictionary{{kSvPiMainID, int64_t{id.m_uniqueID}},
                                      {kSvPiSubID, int64_t{id.m_manufacturerID}},
                                      {kSvPiNumIns, int64_t{id.m_numIns}},
                                      {kSvPiNumOuts, int64_t{id.m_numOuts}},
                                      {kSvPiComm, comment}});
}

class ChainMovesGui : public playback_test::PiTest {
 protected:
  void SetUp() override {
    guitest::application();
    PiTest::SetUp();
    SvOutlineSetup_SetResourceFolder(kResources);
    for (SvDocData* doc : {&doc_, &other_}) {
      doc->setDocument(&document_);
      fill(*doc, {{44100, 88200}});
    }
    auto& registry = SvPluginChainRegistry::shared();
    regionChain_ = &registry.regionChain(*doc_.rgnArray()[0]);
    mix_ = &registry.mixChain(doc_);
    otherMix_ = &registry.mixChain(other_);
    setChain(*regionChain_, {{playback_test::kPlainID, "A"}, {playback_test::kParamID, "B"},
                             {playback_test::kPlainID, "C"}});
    setChain(*mix_, {{playback_test::kPlainID, "M"}});
    show(regionList_, regionWindow_, regionChain_);
    show(mixList_, mixWindow_, mix_);
    show(otherList_, otherWindow_, otherMix_);
  }
  void TearDown() override {
    for (SvPiPathOutlineHandler* list : {&regionList_, &mixList_, &otherList_}) list->updateWithPiPathOwner(nullptr);
    SvOutlineSetup_SetResourceFolder({});
    PiTest::TearDown();
  }
  void show(SvPiPathOutlineHandler& list, ListWindow& window, SvPluginChainOwner* owner) {
    window.show(list);
    list.updateWithPiPathOwner(owner);
  }
  void setChain(SvPluginChainOwner& owner, const std::vector<std::pair<SvPiID, std::string>>& plugins) {
    PlistArray entries;
    for (const auto& [id, comment] : plugins) entries.push_back(piDict(id, comment));
    bool problem = false;
    ASSERT_TRUE(owner.setupWithDocDict(PropertyList(PlistDictionary{{kSvPiPathArray, PropertyList(entries)}}),
                                       &problem));
  }
  static std::vector<std::string> comments(const SvPluginChainOwner& owner) {
    std::vector<std::string> list;
    for (const auto& pi : owner.piSpecs()) list.push_back(pi->comment());
    return list;
  }

  playback_test::RecordingDocument document_;
  SvDocData doc_, other_;
  SvPluginChainOwner *regionChain_ = nullptr, *mix_ = nullptr, *otherMix_ = nullptr;
  SvPiPathOutlineHandler regionList_, mixList_, otherList_;
  ListWindow regionWindow_{"Region chain", {500, 200}}, mixWindow_{"Mix chain", {500, 200}},
      otherWindow_{"Other mix chain", {500, 200}};
};

TEST_F(ChainMovesGui, DragsMoveWithinAWindowAndCopyElsewhere) {
  // The second of three dropped before the first: 2, 1, 3; only it selected.
  ASSERT_TRUE(dragRows(regionWindow_.tree(), {1}, regionWindow_.tree(), 0));
  EXPECT_EQ(comments(*regionChain_), (std::vector<std::string>{"B", "A", "C"}));
  EXPECT_EQ(regionList_.outlineView()->selectedRows(), (std::set<int>{0}));
  EXPECT_FALSE(regionList_.isDraggingOutlineData());

  // To the mix chain of the same window: moved.
  ASSERT_TRUE(dragRows(regionWindow_.tree(), {1}, mixWindow_.tree(), -1));
  EXPECT_EQ(comments(*regionChain_), (std::vector<std::string>{"B", "C"}));
  EXPECT_EQ(comments(*mix_), (std::vector<std::string>{"M", "A"}));
  EXPECT_EQ(regionList_.outlineView()->numberOfRows(), 2);

  // With the copy modifier: copied.
  ASSERT_TRUE(dragRows(regionWindow_.tree(), {1}, mixWindow_.tree(), 0, Qt::AltModifier));
  EXPECT_EQ(comments(*regionChain_), (std::vector<std::string>{"B", "C"}));
  EXPECT_EQ(comments(*mix_), (std::vector<std::string>{"C", "M", "A"}));

  // Into another document's window: copied.
  ASSERT_TRUE(dragRows(mixWindow_.tree(), {2}, otherWindow_.tree(), -1));
  EXPECT_EQ(comments(*mix_), (std::vector<std::string>{"C", "M", "A"}));
  EXPECT_EQ(comments(*otherMix_), (std::vector<std::string>{"A"}));
}

TEST_F(ChainMovesGui, DropsOnParameterRowsLandBeforeTheirPlugin) {
  // B has parameters; expanded, a drop onto its first parameter goes before B.
  regionList_.outlineView()->expandItem(regionList_.outlineData().mainRowFromIndex(1));
  QApplication::processEvents();
  ASSERT_GT(regionList_.outlineView()->numberOfRows(), 3);
  const int lastRow = regionList_.outlineView()->numberOfRows() - 1;  // C
  QTreeView* tree = regionWindow_.tree();
  const QRect parameter = tree->visualRect(indexAt(tree, 2, 0));
  EXPECT_TRUE(dragRowsTo(tree, {lastRow}, tree, parameter.center()));
  EXPECT_EQ(comments(*regionChain_), (std::vector<std::string>{"A", "C", "B"}));

  // Parameter rows are not dragged.
  regionList_.outlineView()->expandItem(regionList_.outlineData().mainRowFromIndex(2));
  EXPECT_EQ(tree->model()->mimeData({indexAt(tree, 3, 0)}), nullptr);
}

TEST_F(ChainMovesGui, DoubleClicksAndShowingTheSameOwnerAgain) {
  QTreeView* tree = regionWindow_.tree();
  auto doubleClick = [tree](int row, int column) {
    const QPoint at = tree->visualRect(indexAt(tree, row, column)).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  };
  doubleClick(1, 3);  // the comment column
  EXPECT_EQ(editors_.opened, 0);
  doubleClick(1, 0);
  EXPECT_EQ(editors_.opened, 1);
  EXPECT_EQ(editors_.open.size(), 1u);

  // The same owner again refreshes the rows; its editor stays open.
  regionList_.updateWithPiPathOwner(regionChain_);
  EXPECT_EQ(editors_.open.size(), 1u);
  EXPECT_EQ(editors_.opened, 1);
  // Another owner closes it, remembered; coming back reopens it.
  regionList_.updateWithPiPathOwner(mix_);
  EXPECT_TRUE(editors_.open.empty());
  regionList_.updateWithPiPathOwner(regionChain_);
  EXPECT_EQ(editors_.open.size(), 1u);
}

TEST_F(ChainMovesGui, AListLetsGoOfAnOwnerThatGoesAway) {
  regionList_.makeButtons(regionWindow_.window().contentView(), {{0, 170}, {100, 24}}, {{110, 170}, {100, 24}});
  regionList_.updateWithPiPathOwner(regionChain_);
  EXPECT_TRUE(regionList_.addPluginButton()->isEnabled());
  doc_.deleteRgns_noUpdate({doc_.rgnArray()[0].get()});
  EXPECT_EQ(regionList_.piPathOwner(), nullptr);
  EXPECT_EQ(regionList_.outlineView()->numberOfRows(), 0);
  EXPECT_FALSE(regionList_.addPluginButton()->isEnabled());
  // The mix list of the same document is untouched.
  EXPECT_EQ(mixList_.piPathOwner(), mix_);
}

}  // namespace

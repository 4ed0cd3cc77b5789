// The region list in a window: the rows, a click's selection, reordering
// and copying regions by dragging, deleting with the delete key, and the
// outline column's icons.
#include <map>
#include <set>

#include "app/document/region.h"
#include "app/document/region_marker.h"
#include "app/window/lists/pasteboard_paths.h"
#include "app/window/lists/region_list.h"
#include "app/window/lists/row_icons.h"
#include "platform/appkit/view_impl.h"
#include "tests/app/document/test_support.h"
#include "tests/app/window/lists/list_fixture.h"

namespace {

using namespace liststest;

class RegionListGui : public doctest::DocumentTest {
 protected:
  void SetUp() override {
    guitest::application();
    DocumentTest::SetUp();
    SvOutlineSetup_SetResourceFolder(kResources);
    doc_->setDocument(&docHost_);
    fillDocument(*doc_, {{441000, 88200}, {220500, 0}, {132300, 0}});
    host_.doc = doc_.get();
    handler_.setHost(&host_);
    window_.show(handler_);
    handler_.updateFromDocument();
    tree_ = window_.tree();
    ASSERT_NE(tree_, nullptr);
  }
  void TearDown() override {
    handler_.updateOutline({});
    doc_.reset();
    SvOutlineSetup_SetResourceFolder({});
    DocumentTest::TearDown();
  }
  // The regions by the number in their file's name, in disc order.
  std::vector<int> order() const {
    std::vector<int> files;
    for (const auto& region : doc_->rgnArray()) {
      const std::string name = std::filesystem::path(region->audioFilePath()).stem().string();
      files.push_back(std::stoi(name.substr(1)));
    }
    return files;
  }

  doctest::RecordingHost docHost_;
  std::unique_ptr<SvDocData> doc_ = std::make_unique<SvDocData>();
  RecordingListHost host_;
  SvRgnsOutlineHandler handler_;
  ListWindow window_{"Region list", {900, 200}};
  QTreeView* tree_ = nullptr;
};

TEST_F(RegionListGui, RowsShowRegionsInDiscOrderWithTheirTimes) {
  ASSERT_EQ(handler_.outlineView()->numberOfRows(), 3);
  const int start = columnNamed(handler_, "ls_RgnStart");
  const int length = columnNamed(handler_, "ls_RgnLength");
  auto text = [this](int row, int column) { return tree_->model()->data(indexAt(tree_, row, column)).toString(); };
  EXPECT_EQ(text(0, 0), "[1]");
  EXPECT_EQ(text(2, 0), "[3]");
  // Minutes, seconds and CD frames: 441000 frames are 10 s, the first start 2 s.
  EXPECT_EQ(text(0, length), QString::fromStdString(SvFormatter::stringForAudioFrames_Msf75(441000)));
  EXPECT_EQ(text(0, start), QString::fromStdString(SvFormatter::stringForAudioFrames_Msf75(88200)));
  EXPECT_EQ(text(1, start), QString::fromStdString(SvFormatter::stringForAudioFrames_Msf75(88200 + 441000)));
  EXPECT_TRUE(window_.screenshot("region_list"));
}

TEST_F(RegionListGui, ClicksSelectRegionsAndTellTheWindow) {
  QTest::mouseClick(tree_->viewport(), Qt::LeftButton, Qt::NoModifier, centerOf(tree_, 1, 1));
  EXPECT_EQ(host_.type, 1);
  EXPECT_EQ(host_.told.back(), "regions");
  EXPECT_TRUE(doc_->rgnArray()[1]->isSelected());
  QTest::mouseClick(tree_->viewport(), Qt::LeftButton, Qt::ShiftModifier, centerOf(tree_, 2, 1));
  EXPECT_TRUE(doc_->rgnArray()[2]->isSelected());
  QTest::mouseClick(tree_->viewport(), Qt::LeftButton, Qt::ControlModifier, centerOf(tree_, 1, 1));
  EXPECT_FALSE(doc_->rgnArray()[1]->isSelected());
  EXPECT_TRUE(doc_->rgnArray()[2]->isSelected());

  // The delete key deletes the selected regions.
  QTest::keyClick(tree_, Qt::Key_Backspace);
  EXPECT_EQ(order(), (std::vector<int>{1, 2}));
}

TEST_F(RegionListGui, DraggingRowsMovesRegionsAndOptionCopiesThem) {
  // The third region dropped onto the top of the first goes before it.
  handler_.selectOutlineRowIndexes({2});
  ASSERT_TRUE(dragRows(tree_, {2}, tree_, 0));
  EXPECT_EQ(order(), (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(handler_.outlineView()->selectedRows(), (std::set<int>{0}));
  EXPECT_FALSE(handler_.isDraggingOutlineData());

  // With Option held it is copied to the end.
  ASSERT_TRUE(dragRows(tree_, {0}, tree_, -1, Qt::AltModifier));
  EXPECT_EQ(order(), (std::vector<int>{3, 1, 2, 3}));
  EXPECT_EQ(handler_.outlineView()->selectedRows(), (std::set<int>{3}));
}

TEST_F(RegionListGui, SettingsMenuAndSavedColumns) {
  auto menu = handler_.settingsMenu1();
  ASSERT_EQ(menu->itemCount(), 2u);
  platform::appkit::Menu* formats = menu->itemAt(0)->submenu();
  ASSERT_NE(formats, nullptr);
  EXPECT_EQ(formats->itemWithTag(55)->state(), platform::appkit::MenuItem::kStateOn);
  EXPECT_EQ(menu->itemAt(1)->state(), platform::appkit::MenuItem::kStateOn);

  // Samples: the first region starts at frame 88200.
  formats->itemWithTag(51)->perform();
  EXPECT_EQ(handler_.timeFormat(), 1);
  EXPECT_EQ(formats->itemWithTag(55)->state(), platform::appkit::MenuItem::kStateOff);
  SvFormatter samples;
  samples.setTimeFormat(1);
  EXPECT_EQ(tree_->model()->data(indexAt(tree_, 0, columnNamed(handler_, "ls_RgnStart"))).toString().toStdString(),
            *samples.stringForAudioFrames(88200));
  menu->itemAt(1)->perform();
  EXPECT_FALSE(handler_.relativeTimes());
  EXPECT_EQ(menu->itemAt(1)->state(), platform::appkit::MenuItem::kStateOff);

  // A saved set-up restores its columns and widths; the outline column stays first.
  const SvColumnSetup saved = {{"ls_RgnComm", 222}, {"unknown", 50}, {"ls_RgnTitle", 0}};
  handler_.setupOutlineColumns(&saved);
  EXPECT_EQ(handler_.outlineView()->column(0).identifier, "rgnCol_id");
  EXPECT_EQ(handler_.outlineColumnsState(), (SvColumnSetup{{"ls_RgnComm", 222}, {"ls_RgnTitle", 150}}));
  handler_.setupOutlineColumns(nullptr);
  EXPECT_EQ(handler_.outlineColumnsState().size(), SvOutlineSetup_DefaultSetup(SvListKind::regions).size());
}

TEST_F(RegionListGui, FileDropsArePathsAndOtherMachinesAreRefused) {
  EXPECT_EQ(SvPasteboard_FilePaths("file:///tmp/a%20b.wav\r\n# comment\nfile://localhost/x.aif\n"
                                   "file://far/away.wav\n/plain/path.wav\nhttp://x/y\nfile:///cut%00short.wav\n"),
            (std::vector<std::string>{"/tmp/a b.wav", "/x.aif", "/plain/path.wav"}));
}

// The wave view's region for a marker: the region whose gap or audio holds the time.
class LaneWaveHandler : public SvWaveHandler {
 public:
  SvDocData* doc = nullptr;
  bool makeRedBookCompliant() const override { return false; }
  SvRegion* responsabilityRgn_atPos(int64_t discTime, bool atBottom) override {
    for (const auto& region : doc->rgnArray()) {
      if (region->isAtBottom() != atBottom) continue;
      const int64_t from = region->startAbsTime() - std::max<int64_t>(0, region->offsetToPrevRgn());
      if (discTime >= from && discTime < region->stopAbsTime()) return region.get();
    }
    return nullptr;
  }
  float locPixelsFromAudioFrames(int64_t discTime) const override { return discTime / 100.0f; }
};

TEST_F(RegionListGui, MarkerRowsSelectMarkersAndShowRelativeOrAbsoluteTimes) {
  LaneWaveHandler wave;
  wave.doc = doc_.get();
  doc_->setWaveHandler(&wave);
  SvRegionMarker* index = doc_->rgnArray()[0]->addNewMarkerAtAbsPos(88200 + 44100, false);
  ASSERT_NE(index, nullptr);
  doc_->dataChange_structure();
  handler_.updateFromDocument();
  SvOutlineListRow* first = handler_.outlineData().mainRowFromIndex(0);
  handler_.outlineView()->expandItem(first);
  const int markerRow = handler_.outlineView()->rowForItem(first->getChildCell(first->numberOfChilds() - 1));
  ASSERT_GT(markerRow, 0);

  const int start = columnNamed(handler_, "ls_RgnStart");
  auto startText = [&] { return tree_->model()->data(indexAt(tree_, markerRow, start)).toString().toStdString(); };
  EXPECT_EQ(startText(), SvFormatter::stringForAudioFrames_Msf75(44100));  // from the region's start
  handler_.setRelativeTimes(false);
  handler_.reloadData1();
  EXPECT_EQ(startText(), SvFormatter::stringForAudioFrames_Msf75(88200 + 44100));
  // The region's own start is absolute either way.
  EXPECT_EQ(tree_->model()->data(indexAt(tree_, 0, start)).toString().toStdString(),
            SvFormatter::stringForAudioFrames_Msf75(88200));

  // A click on the marker row selects markers, not its region.
  QTest::mouseClick(tree_->viewport(), Qt::LeftButton, Qt::NoModifier, centerOf(tree_, markerRow, 1));
  EXPECT_EQ(host_.type, 2);
  EXPECT_EQ(host_.told.back(), "markers in regions");
  EXPECT_EQ(host_.markers, (std::vector<SvRegionMarker*>{index}));
  EXPECT_FALSE(doc_->rgnArray()[0]->isSelected());
  EXPECT_TRUE(window_.screenshot("region_list_markers"));
  handler_.updateOutline({});
  doc_->setWaveHandler(nullptr);
}

TEST_F(RegionListGui, RegionsShowTheAudioFileIconAndMarkersTheirFlags) {
  LaneWaveHandler wave;
  wave.doc = doc_.get();
  doc_->setWaveHandler(&wave);
  SvRegion& region = *doc_->rgnArray()[0];
  SvRegionMarker* index = region.addNewMarkerAtAbsPos(88200 + 44100, false);
  SvRegionMarker* track = region.addNewMarkerAtAbsPos(88200 + 3 * 44100, true);
  ASSERT_TRUE(index && track);
  ASSERT_TRUE(index->isIndexPoint());
  ASSERT_TRUE(track->isTrackStart());
  doc_->dataChange_structure();
  handler_.updateFromDocument();
  SvOutlineListRow* first = handler_.outlineData().mainRowFromIndex(0);
  handler_.outlineView()->expandItem(first);
  QApplication::processEvents();

  // Every region shows the one audio-file picture, 16 by 16, and only in the outline column.
  const QImage audioFile = SvOutlineRow_AudioFileIcon()->impl().image.convertToFormat(QImage::Format_ARGB32);
  EXPECT_EQ(audioFile.size(), QSize(16, 16));
  EXPECT_EQ(iconAt(tree_, 0), audioFile);
  EXPECT_EQ(iconAt(tree_, handler_.outlineView()->rowForItem(handler_.outlineData().mainRowFromIndex(2))), audioFile);
  EXPECT_FALSE(tree_->model()->data(indexAt(tree_, 0, 1), Qt::DecorationRole).isValid());

  // Each marker row shows the flag the wave view draws for it.
  const std::map<const SvRegionMarker*, int> flagOf{{index, kSvMarkerIndex}, {track, kSvMarkerTrack}};
  std::set<const SvRegionMarker*> seen;
  for (int i = 0; i < first->numberOfChilds(); ++i) {
    const SvOutlineListRow* child = first->getChildCell(i);
    const auto* marker = static_cast<const SvRegionMarker*>(child->dataSource().identity());
    if (!flagOf.contains(marker)) continue;
    seen.insert(marker);
    EXPECT_TRUE(showsFlags(iconAt(tree_, handler_.outlineView()->rowForItem(child)), {flagOf.at(marker)}));
  }
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_TRUE(window_.screenshot("region_list_icons"));
  handler_.updateOutline({});
  doc_->setWaveHandler(nullptr);
}

}  // namespace

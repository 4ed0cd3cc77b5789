#include "app/window/controller/docw_selection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/document/doc_data.h"
#include "app/document/region.h"
#include "app/document/region_marker.h"
#include "tests/app/document/test_support.h"

namespace {

// The window around the selection rules, over a real document.
struct FakeWindow : SvDocwSelectionTarget {
  SvDocData* doc = nullptr;
  bool playing = false;
  int64_t cursor = -1;
  int rgnsListType = -1, trksListType = -1;
  std::string chainTab;
  SvRegion* chainRegion = nullptr;
  bool chainMultiple = false;
  int waveSelectionUpdates = 0;
  // A list that reacts to a change of its selection type by reporting
  // "nothing selected", as the real lists do.
  SvDocwSelection* echo = nullptr;

  void unselectAllMarkers() override { doc->unselectAllMarkers(); }
  void selectMarkers(const std::vector<SvRegionMarker*>& markers) override { doc->selectMarkers(markers); }
  std::vector<SvRegion*> selectedRegions() const override { return doc->selectedRegions(); }
  void selectMixPiPath() override { chainTab = "mix"; }
  void selectRgnPiPath() override { chainTab = "region"; }
  void updateRgnPiPath(SvRegion* region, bool multiple) override {
    chainRegion = region;
    chainMultiple = multiple;
  }
  void rgnSelectionChangedOnWave() override { ++waveSelectionUpdates; }
  void setRgnsListSelectionType(int type) override {
    rgnsListType = type;
    if (echo) echo->selectionDidChange_nothing_inRgnsList();
  }
  void setTrksListSelectionType(int type) override {
    trksListType = type;
    if (echo) echo->selectionDidChange_nothing_inTrksList();
  }
  void showPositionIfNotPlaying(int64_t frame) override {
    if (!playing) cursor = frame;
  }
};

class DocwSelectionTest : public doctest::DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    fillDocument(doc, {{441000, 88200}, {441000, 44100}, {220500, 44100}});
    window.doc = &doc;
  }
  void TearDown() override {
    doc.takeRgnArray();
    DocumentTest::TearDown();
  }
  SvRegion* region(size_t i) { return doc.rgnArray()[i].get(); }

  SvDocData doc;
  FakeWindow window;
  SvDocwSelection selection{window};
};

TEST_F(DocwSelectionTest, RegionSelectionsPickTheChainTheTabShows) {
  struct Case {
    std::vector<size_t> selected;
    bool oneRegion;
    bool multiple;
  };
  const Case cases[] = {{{}, false, false}, {{1}, true, false}, {{0, 2}, false, true}};
  for (const Case& c : cases) {
    for (size_t i = 0; i < doc.rgnArray().size(); ++i) region(i)->setSelected(false);
    for (size_t i : c.selected) region(i)->setSelected(true);
    selection.receive_rgnSelectedOnList();
    EXPECT_EQ(selection.selectedRegion(), c.oneRegion ? region(c.selected.front()) : nullptr);
    EXPECT_EQ(window.chainRegion, selection.selectedRegion());
    EXPECT_EQ(window.chainMultiple, c.multiple);
    selection.receive_rgnSelectedOnWave();
    EXPECT_EQ(selection.selectedRegion(), c.oneRegion ? region(c.selected.front()) : nullptr);
  }
  EXPECT_EQ(window.waveSelectionUpdates, 3);
}

TEST_F(DocwSelectionTest, RegionsChosenInTheListMoveTheCursorOnlyWhenAskedAndStopped) {
  region(1)->setSelected(true);
  region(2)->setSelected(true);
  selection.selectionDidChange_regions_inRgnsList(false);
  EXPECT_EQ(window.cursor, -1);
  EXPECT_EQ(window.chainTab, "region");
  EXPECT_EQ(window.trksListType, kSvSelectRegions);

  window.playing = true;
  selection.selectionDidChange_regions_inRgnsList(true);
  EXPECT_EQ(window.cursor, -1);

  window.playing = false;
  selection.selectionDidChange_regions_inRgnsList(true);
  EXPECT_EQ(window.cursor, region(1)->startAbsTime());
}

TEST_F(DocwSelectionTest, MarkersChosenInTheTrackListSelectThemAndTellTheRegionList) {
  ASSERT_GE(doc.sortedMarkers().size(), 2u);
  SvRegionMarker* second = doc.sortedMarkers()[1];
  window.playing = true;
  selection.selectionDidChange_markers_inTrksList({second});
  EXPECT_TRUE(second->markerIsSelected());
  EXPECT_EQ(window.rgnsListType, kSvSelectMarkers);
  EXPECT_EQ(window.cursor, -1);  // playing: the cursor stays

  window.playing = false;
  selection.selectionDidChange_markers_inRgnsList({second});
  EXPECT_EQ(window.trksListType, kSvSelectMarkers);
  EXPECT_EQ(window.cursor, second->absTime());
  EXPECT_EQ(SvDocw_SelectedMarkers(doc.sortedMarkers(), true, false), std::vector<SvRegionMarker*>{second});

  selection.selectionDidChange_nothing_inTrksList();
  EXPECT_FALSE(second->markerIsSelected());
  EXPECT_EQ(window.chainTab, "mix");
  EXPECT_EQ(window.rgnsListType, kSvSelectNothing);
}

TEST_F(DocwSelectionTest, ListCallbacksCausedByTheWindowItselfAreIgnored) {
  // The region list answers a change of its type with "nothing selected";
  // that must not undo the marker selection just made.
  window.echo = &selection;
  SvRegionMarker* first = doc.sortedMarkers().front();
  selection.selectionDidChange_markers_inTrksList({first});
  EXPECT_TRUE(first->markerIsSelected());
  EXPECT_EQ(window.chainTab, "");
  selection.selectionDidChange_markers_inWaveView();
  EXPECT_EQ(window.rgnsListType, kSvSelectMarkers);
  EXPECT_EQ(window.trksListType, kSvSelectMarkers);
  EXPECT_TRUE(first->markerIsSelected());
  EXPECT_FALSE(SvDocwSelection::isChangingListSelection());
}

TEST_F(DocwSelectionTest, SelectedMarkersNeedTracksAndComeOnceInTimeOrder) {
  const std::vector<SvRegionMarker*>& markers = doc.sortedMarkers();
  ASSERT_GE(markers.size(), 2u);
  doc.selectMarkers({markers[1], markers[0]});
  EXPECT_EQ(SvDocw_SelectedMarkers(markers, true, false), (std::vector<SvRegionMarker*>{markers[0], markers[1]}));
  EXPECT_TRUE(SvDocw_SelectedMarkers(markers, false, false).empty());
  EXPECT_TRUE(SvDocw_SelectedMarkers(markers, true, true).empty());  // track starts only
  std::vector<SvTrackMarker*> tracks;
  for (const auto& track : doc.tracksArray()) tracks.push_back(track.get());
  const std::vector<SvTrackMarker*> selected = SvDocw_SelectedTracks(tracks);
  ASSERT_EQ(selected.size(), 2u);
  EXPECT_EQ(selected[0]->marker(), markers[0]);
  EXPECT_EQ(selected[1]->marker(), markers[1]);
}

}  // namespace

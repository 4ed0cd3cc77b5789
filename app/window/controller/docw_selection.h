#pragma once
// Keeps the window's three views of regions and markers in step: the
// region list, the track list and the wave view. The document data holds
// the selection flags; this tells the other list what kind of selection
// the window now has, picks the plug-in chain the chain tab shows, moves
// the cursor to what was selected while nothing plays, and answers the
// selection questions of the document's commands.

#include <cstdint>
#include <vector>

class SvRegion;
class SvRegionMarker;
class SvTrackMarker;

// Selection kinds of the window.
enum SvDocwSelectionType : int { kSvSelectNothing = 0, kSvSelectRegions = 1, kSvSelectMarkers = 2 };

// What the selection rules reach around the window.
class SvDocwSelectionTarget {
 public:
  virtual ~SvDocwSelectionTarget() = default;
  // The document data.
  virtual void unselectAllMarkers() = 0;
  virtual void selectMarkers(const std::vector<SvRegionMarker*>& markers) = 0;
  virtual std::vector<SvRegion*> selectedRegions() const = 0;
  // The chain tab.
  virtual void selectMixPiPath() = 0;
  virtual void selectRgnPiPath() = 0;
  virtual void updateRgnPiPath(SvRegion* region, bool multipleSelection) = 0;
  virtual void rgnSelectionChangedOnWave() = 0;
  // The lists' own idea of the window's selection kind.
  virtual void setRgnsListSelectionType(int type) = 0;
  virtual void setTrksListSelectionType(int type) = 0;
  // Moves the cursor there, only while nothing plays.
  virtual void showPositionIfNotPlaying(int64_t frame) = 0;
};

class SvDocwSelection {
 public:
  explicit SvDocwSelection(SvDocwSelectionTarget& target) : m_target(target) {}

  int selectionType() const { return m_selectionType; }
  void setSelectionType(int type) { m_selectionType = type; }
  SvRegion* selectedRegion() const { return m_selectedRegion; }
  void forgetSelectedRegion() { m_selectedRegion = nullptr; }

  // Reports of the lists and the wave view.
  void selectionDidChange_nothing_inTrksList();
  void selectionDidChange_markers_inTrksList(const std::vector<SvRegionMarker*>& markers);
  void selectionDidChange_nothing_inRgnsList();
  void selectionDidChange_regions_inRgnsList(bool showPosition);
  void selectionDidChange_markers_inRgnsList(const std::vector<SvRegionMarker*>& markers);
  void selectionDidChange_markers_inWaveView();

  // The region selection changed in the region list or in the wave view.
  void receive_rgnSelectedOnList();
  void receive_rgnSelectedOnWave();

  // True while the window itself changes a list's selection kind: the
  // list's callbacks caused by that are not the user's.
  static bool isChangingListSelection();

 private:
  void markersSelectedInList(const std::vector<SvRegionMarker*>& markers, bool inTrksList);
  template <typename Change>
  void guarded(Change change);

  SvDocwSelectionTarget& m_target;
  int m_selectionType = kSvSelectNothing;
  SvRegion* m_selectedRegion = nullptr;
};

// The selected tracks of a document in track order, and its selected
// markers (all, or only the index points) in time order; empty without
// tracks.
std::vector<SvTrackMarker*> SvDocw_SelectedTracks(const std::vector<SvTrackMarker*>& tracks);
std::vector<SvRegionMarker*> SvDocw_SelectedMarkers(const std::vector<SvRegionMarker*>& sortedMarkers,
                                                    bool hasTracks, bool indexPointsOnly);

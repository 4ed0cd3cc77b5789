#include "app/window/controller/docw_selection.h"

#include <algorithm>

#include "app/document/region.h"
#include "app/document/region_marker.h"

namespace {
bool changingListSelection = false;
}  // namespace

bool SvDocwSelection::isChangingListSelection() { return changingListSelection; }

template <typename Change>
void SvDocwSelection::guarded(Change change) {
  const bool before = changingListSelection;
  changingListSelection = true;
  change();
  changingListSelection = before;
}

void SvDocwSelection::selectionDidChange_nothing_inTrksList() {
  if (changingListSelection) return;
  m_target.unselectAllMarkers();
  m_target.selectMixPiPath();
  guarded([this] { m_target.setRgnsListSelectionType(kSvSelectNothing); });
}

void SvDocwSelection::selectionDidChange_markers_inTrksList(const std::vector<SvRegionMarker*>& markers) {
  markersSelectedInList(markers, true);
}

void SvDocwSelection::selectionDidChange_nothing_inRgnsList() {
  if (changingListSelection) return;
  m_target.unselectAllMarkers();
  m_target.selectMixPiPath();
  guarded([this] { m_target.setTrksListSelectionType(kSvSelectNothing); });
}

void SvDocwSelection::selectionDidChange_regions_inRgnsList(bool showPosition) {
  if (changingListSelection) return;
  m_target.unselectAllMarkers();
  m_target.selectRgnPiPath();
  guarded([this] { m_target.setTrksListSelectionType(kSvSelectRegions); });
  if (!showPosition) return;
  const std::vector<SvRegion*> regions = m_target.selectedRegions();
  if (!regions.empty()) m_target.showPositionIfNotPlaying(regions.front()->startAbsTime());
}

void SvDocwSelection::selectionDidChange_markers_inRgnsList(const std::vector<SvRegionMarker*>& markers) {
  markersSelectedInList(markers, false);
}

void SvDocwSelection::selectionDidChange_markers_inWaveView() {
  guarded([this] {
    m_target.setRgnsListSelectionType(kSvSelectMarkers);
    m_target.setTrksListSelectionType(kSvSelectMarkers);
  });
}

void SvDocwSelection::markersSelectedInList(const std::vector<SvRegionMarker*>& markers, bool inTrksList) {
  if (changingListSelection) return;
  m_target.selectMarkers(markers);
  guarded([this, inTrksList] {
    if (inTrksList) m_target.setRgnsListSelectionType(kSvSelectMarkers);
    else m_target.setTrksListSelectionType(kSvSelectMarkers);
  });
  if (!markers.empty() && markers.front()) m_target.showPositionIfNotPlaying(markers.front()->absTime());
}

void SvDocwSelection::receive_rgnSelectedOnList() {
  const std::vector<SvRegion*> regions = m_target.selectedRegions();
  m_selectedRegion = regions.size() == 1 ? regions.front() : nullptr;
  m_target.updateRgnPiPath(m_selectedRegion, regions.size() > 1);
}

void SvDocwSelection::receive_rgnSelectedOnWave() {
  const std::vector<SvRegion*> regions = m_target.selectedRegions();
  m_selectedRegion = regions.size() == 1 ? regions.front() : nullptr;
  m_target.rgnSelectionChangedOnWave();
  m_target.updateRgnPiPath(m_selectedRegion, regions.size() > 1);
}

std::vector<SvTrackMarker*> SvDocw_SelectedTracks(const std::vector<SvTrackMarker*>& tracks) {
  std::vector<SvTrackMarker*> selected;
  for (SvTrackMarker* track : tracks)
    if (track && track->marker() && track->marker()->markerIsSelected() &&
        std::find(selected.begin(), selected.end(), track) == selected.end())
      selected.push_back(track);
  return selected;
}

std::vector<SvRegionMarker*> SvDocw_SelectedMarkers(const std::vector<SvRegionMarker*>& sortedMarkers,
                                                    bool hasTracks, bool indexPointsOnly) {
  std::vector<SvRegionMarker*> selected;
  if (!hasTracks) return selected;
  for (SvRegionMarker* marker : sortedMarkers)
    if (marker && marker->markerIsSelected() && (!indexPointsOnly || marker->isIndexPoint()) &&
        std::find(selected.begin(), selected.end(), marker) == selected.end())
      selected.push_back(marker);
  return selected;
}

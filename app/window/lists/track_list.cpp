#include "app/window/lists/track_list.h"

#include <algorithm>

#include "app/document/doc_data.h"
#include "app/document/region_marker.h"
#include "app/window/lists/time_settings_menu.h"
#include "app/window/widgets/time_format_menu.h"
#include "platform/appkit/menu.h"

using platform::appkit::Menu;
using platform::appkit::MenuItem;

namespace {

// Shared by every track list.
bool expandingFlag = false;
bool selectionUpdateFlag = false;

SvTrackMarker* trackOf(const SvOutlineRowData& data) {
  return data.docRow() ? data.docRow()->trackRow() : nullptr;
}
SvRegionMarker* indexPointOf(const SvOutlineRowData& data) {
  return data.docRow() ? data.docRow()->marker() : nullptr;
}

}  // namespace

// The outline column holds the row's 16-point icon before the numbers.
SvTrksOutlineHandler::SvTrksOutlineHandler() : SvOutlineHandler(SvListKind::tracks, "trkCol_id", 72) {
  setTimeFormat(5);
}

void SvTrksOutlineHandler::updateFromDocument() {
  std::vector<std::unique_ptr<SvOutlineRowData>> rows;
  if (SvDocData* doc = docData())
    for (const auto& track : doc->tracksArray()) rows.push_back(SvOutlineRowData_ForDocRow(SvOutlineRow(track.get())));
  updateOutline(std::move(rows));
}

std::vector<SvRegionMarker*> SvTrksOutlineHandler::selectedMarkers() const {
  std::vector<SvRegionMarker*> markers;
  for (SvOutlineRowData* data : selectedMainRows(false)) {
    SvRegionMarker* marker = nullptr;
    if (SvTrackMarker* track = trackOf(*data); track && track->isRealTrackMarker()) marker = track->marker();
    if (SvRegionMarker* point = indexPointOf(*data)) marker = point;
    if (marker && std::find(markers.begin(), markers.end(), marker) == markers.end()) markers.push_back(marker);
  }
  return markers;
}

// --- settings ---

std::unique_ptr<Menu> SvTrksOutlineHandler::settingsMenu1() {
  return SvListTimeSettingsMenu(
      timeFormat(), m_useRelTimes, [this](MenuItem& sender) { timeFormatSelected(sender); },
      [this](MenuItem& sender) { useRelTimesSelected(sender); });
}

void SvTrksOutlineHandler::takeTimeFormat(int32_t format) {
  setTimeFormat(format);
  reloadData1();
  if (host()) host()->updateDiscDuration();
}

void SvTrksOutlineHandler::timeFormatSelected(MenuItem& item) {
  if (Menu* menu = item.menu())
    if (MenuItem* current = menu->itemWithTag(timeFormat() + 50)) current->setState(MenuItem::kStateOff);
  const int32_t format = SvTimeFormatMenu::getSelectedTimeFormat(item.tag());
  const bool changed = format != timeFormat();
  if (host() ? host()->timeFormatShouldBeSetLocal(format, changed) : changed) takeTimeFormat(format);
}

void SvTrksOutlineHandler::timeFormatWasChangedGlobally(int32_t format) {
  if (format != timeFormat()) takeTimeFormat(format);
}

void SvTrksOutlineHandler::useRelTimesSelected(MenuItem& item) {
  m_useRelTimes = !m_useRelTimes;
  item.setState(m_useRelTimes ? MenuItem::kStateOn : MenuItem::kStateOff);
  reloadData1();
}

// --- clicks and selection ---

void SvTrksOutlineHandler::outlineView_mouseDownOnItem(SvOutlineListRow* row) {
  SvClearLastTrackListEdit();
  expandingFlag = false;
  m_optionAtMouseDown = eventModifiers().option;
  if (!host()) return;
  if (row) {
    host()->setSelectionType(2);
  } else {
    host()->setSelectionType(0);
    host()->selectionDidChange_nothing_inTrksList();
  }
}

void SvTrksOutlineHandler::outlineView_mouseUp() {
  const SvTrackListLastEdit last = SvLastTrackListEdit();
  if (m_optionAtMouseDown) {
    const bool scms = last.column == SvTrackListLastEdit::kCopyProtection && last.value >= 0 && last.value <= 2;
    const bool emphasis = last.column == SvTrackListLastEdit::kPreEmphasis && (last.value == 0 || last.value == 1);
    if (scms || emphasis) {
      for (int i = 0; i < m_outlineData.numberOfMainRows(); ++i) {
        SvTrackMarker* track = trackOf(m_outlineData.mainRowFromIndex(i)->dataSource());
        if (!track || !track->isRealTrackMarker()) continue;
        if (scms)
          track->marker()->setScmsValue(last.value);
        else
          track->marker()->setPreEmphasis(last.value == 1);
      }
      reloadData1();
    }
  }
  m_optionAtMouseDown = false;
  SvClearLastTrackListEdit();
}

void SvTrksOutlineHandler::itemWillExpand(bool) { expandingFlag = true; }

void SvTrksOutlineHandler::selectionDidChange() {
  if (selectionUpdateFlag || expandingFlag || !host()) return;
  const std::vector<SvRegionMarker*> markers = selectedMarkers();
  switch (host()->selectionType()) {
    case 2: host()->selectionDidChange_markers_inTrksList(markers); break;
    case 0:
      if (markers.empty()) {
        host()->selectionDidChange_nothing_inTrksList();
      } else {
        for (SvRegionMarker* marker : markers) marker->markerSetSelected(true);
        host()->selectionDidChange_markers_inTrksList(markers);
      }
      break;
    default: break;
  }
}

void SvTrksOutlineHandler::outlineView_selectionTypeChange(int type) {
  selectionUpdateFlag = true;
  if (type == 2) {
    std::set<int> rows;
    for (int r = 0; r < rowCount(); ++r) {
      const SvOutlineRowData& data = rowAt(r)->dataSource();
      const SvTrackMarker* track = trackOf(data);
      const SvRegionMarker* point = indexPointOf(data);
      if ((track && track->isRealTrackMarker() && track->marker()->markerIsSelected()) ||
          (point && point->markerIsSelected()))
        rows.insert(r);
    }
    if (outlineView()) outlineView()->selectRows(rows);
  } else {
    removeOutlineSelection();
  }
  selectionUpdateFlag = false;
}

// --- actions ---

void SvTrksOutlineHandler::outlineDoubleAction(SvOutlineListRow* row) {
  if (!row || !host()) return;
  if (SvTrackMarker* track = trackOf(row->dataSource()))
    host()->showTrackInfo(track->marker());
  else if (SvRegionMarker* point = indexPointOf(row->dataSource()))
    host()->showIndexInfo(point);
  else
    return;
  host()->bringWindowToFront();
}

void SvTrksOutlineHandler::deleteKeyWasPressed() {
  if (SvDocData* doc = docData()) doc->deleteSelectedMarkers_updateData();
  // The rows must not outlive what they show.
  updateFromDocument();
  removeOutlineSelection();
}

bool SvTrksOutlineHandler::shouldEditColumn(const SvOutlineListRow& row, const std::string& column) const {
  if (column == "trkCol_id" || column == "ls_TrackLength") return false;
  if (const SvTrackMarker* track = trackOf(row.dataSource())) {
    if (!track->isRealTrackMarker()) return false;
    return column != "ls_TrackCP" && column != "ls_TrackPE";
  }
  return column != "ls_TrackCP" && column != "ls_TrackPE" && column != "ls_TrackISRC" && column != "ls_PauseLength";
}

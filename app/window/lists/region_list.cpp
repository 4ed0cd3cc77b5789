#include "app/window/lists/region_list.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "app/document/doc_data.h"
#include "app/document/region.h"
#include "app/document/region_marker.h"
#include "app/window/lists/time_settings_menu.h"
#include "app/window/widgets/time_format_menu.h"
#include "app/window/lists/pasteboard_paths.h"
#include "platform/appkit/menu.h"
#include "platform/foundation/string_tables.h"

using platform::appkit::Menu;
using platform::appkit::MenuItem;
using platform::appkit::OutlineDrop;
using platform::appkit::OutlineItem;
using platform::appkit::OutlinePasteboard;
using platform::foundation::PlistArray;

namespace {

// Shared by every region list.
bool expandingFlag = false;
bool selectionUpdateFlag = false;

struct RegionDrag {
  platform::appkit::OutlineView* source = nullptr;
  std::vector<SvRegion*> regions;
  PlistArray dictionaries;
};
std::optional<RegionDrag> regionDrag;

SvRegion* regionOf(const SvOutlineRowData& data) { return data.docRow() ? data.docRow()->region() : nullptr; }
SvRegionMarker* markerOf(const SvOutlineRowData& data) {
  return data.docRow() ? data.docRow()->marker() : nullptr;
}

}  // namespace

// The outline column holds the row's 16-point icon before the numbers.
SvRgnsOutlineHandler::SvRgnsOutlineHandler() : SvOutlineHandler(SvListKind::regions, "rgnCol_id", 84) {
  setTimeFormat(5);
}

platform::appkit::OutlineView* SvRgnsOutlineHandler::makeView(platform::appkit::View& parent,
                                                              const platform::appkit::Rect& frame) {
  platform::appkit::OutlineView* view = SvOutlineHandler::makeView(parent, frame);
  view->setDragTypes({kSvRgnsPboardType, kSvFileNamesPboardType});
  return view;
}

void SvRgnsOutlineHandler::updateFromDocument() {
  std::vector<std::unique_ptr<SvOutlineRowData>> rows;
  if (SvDocData* doc = docData())
    for (const auto& region : doc->rgnArray()) rows.push_back(SvOutlineRowData_ForDocRow(SvOutlineRow(region.get())));
  updateOutline(std::move(rows));
}

bool SvRgnsOutlineHandler::isDraggingOutlineData() const { return regionDrag && regionDrag->source == outlineView(); }

std::vector<SvRegion*> SvRgnsOutlineHandler::regionsOfRows() const {
  std::vector<SvRegion*> regions;
  for (int i = 0; i < m_outlineData.numberOfMainRows(); ++i)
    if (SvRegion* region = regionOf(m_outlineData.mainRowFromIndex(i)->dataSource())) regions.push_back(region);
  return regions;
}

std::vector<SvRegionMarker*> SvRgnsOutlineHandler::selectedMarkers() const {
  std::vector<SvRegionMarker*> markers;
  for (SvOutlineRowData* data : selectedMainRows(false))
    if (SvRegionMarker* marker = markerOf(*data)) markers.push_back(marker);
  return markers;
}

// --- settings ---

std::unique_ptr<Menu> SvRgnsOutlineHandler::settingsMenu1() {
  return SvListTimeSettingsMenu(
      timeFormat(), m_useRelTimes, [this](MenuItem& sender) { timeFormatSelected(sender); },
      [this](MenuItem& sender) { useRelTimesSelected(sender); });
}

void SvRgnsOutlineHandler::timeFormatSelected(MenuItem& item) {
  if (Menu* menu = item.menu())
    if (MenuItem* current = menu->itemWithTag(timeFormat() + 50)) current->setState(MenuItem::kStateOff);
  const int32_t format = SvTimeFormatMenu::getSelectedTimeFormat(item.tag());
  const bool changed = format != timeFormat();
  if (host() && !host()->timeFormatShouldBeSetLocal(format, changed)) return;
  if (!host() && !changed) return;
  setTimeFormat(format);
  reloadData1();
}

void SvRgnsOutlineHandler::timeFormatWasChangedGlobally(int32_t format) {
  if (format == timeFormat()) return;
  if (setTimeFormat(format)) reloadData1();
}

void SvRgnsOutlineHandler::useRelTimesSelected(MenuItem& item) {
  m_useRelTimes = !m_useRelTimes;
  item.setState(m_useRelTimes ? MenuItem::kStateOn : MenuItem::kStateOff);
  reloadData1();
}

// --- selection ---

void SvRgnsOutlineHandler::outlineView_mouseDownOnItem(SvOutlineListRow* row) {
  expandingFlag = false;
  if (!host()) return;
  if (!row) {
    host()->setSelectionType(0);
    host()->selectionDidChange_nothing_inRgnsList();
    return;
  }
  host()->setSelectionType(regionOf(row->dataSource()) ? 1 : 2);
}

void SvRgnsOutlineHandler::itemWillExpand(bool) { expandingFlag = true; }

void SvRgnsOutlineHandler::selectionDidChange() {
  if (selectionUpdateFlag || expandingFlag || m_avoidSelectionNotificationsFromWave) return;
  const std::vector<SvOutlineRowData*> selected = selectedMainRows(false);
  for (SvRegion* region : regionsOfRows()) {
    const bool chosen =
        std::any_of(selected.begin(), selected.end(), [region](SvOutlineRowData* d) { return d->identity() == region; });
    region->setSelected(chosen);
  }
  if (!host()) return;
  host()->rgnSelectedOnList();
  switch (host()->selectionType()) {
    case 0: host()->selectionDidChange_nothing_inRgnsList(); break;
    case 1: host()->selectionDidChange_regions_inRgnsList(true); break;
    case 2: host()->selectionDidChange_markers_inRgnsList(selectedMarkers()); break;
    default: break;
  }
}

void SvRgnsOutlineHandler::rgnSelectionChangedOnWave() {
  std::vector<const void*> chosen;
  for (SvRegion* region : regionsOfRows())
    if (region->isSelected()) chosen.push_back(region);
  m_avoidSelectionNotificationsFromWave = true;
  selectOutlineRowIndexes(indexesForIdentities(chosen));
  m_avoidSelectionNotificationsFromWave = false;
  if (!host()) return;
  if (chosen.empty())
    host()->selectionDidChange_nothing_inRgnsList();
  else
    host()->selectionDidChange_regions_inRgnsList(false);
}

void SvRgnsOutlineHandler::outlineView_selectionTypeChange(int type) {
  for (SvRegion* region : regionsOfRows()) region->setSelected(false);
  if (host()) host()->rgnSelectedOnList();
  if (type == 2) {
    updateSelectionAfterExpanding();
    return;
  }
  m_avoidSelectionNotificationsFromWave = true;
  selectionUpdateFlag = true;
  removeOutlineSelection();
  selectionUpdateFlag = false;
  m_avoidSelectionNotificationsFromWave = false;
}

void SvRgnsOutlineHandler::updateSelectionAfterExpanding() {
  std::vector<const void*> chosen;
  for (int r = 0; r < rowCount(); ++r) {
    SvOutlineRowData& data = rowAt(r)->dataSource();
    if (SvRegion* region = regionOf(data); region && region->isSelected()) chosen.push_back(region);
    if (SvRegionMarker* marker = markerOf(data); marker && marker->markerIsSelected()) chosen.push_back(marker);
  }
  selectionUpdateFlag = true;
  if (outlineView()) outlineView()->selectRows(indexesForIdentities(chosen));
  selectionUpdateFlag = false;
}

// --- actions ---

void SvRgnsOutlineHandler::outlineDoubleAction(SvOutlineListRow* row) {
  if (!row || !host()) return;
  if (SvRegion* region = regionOf(row->dataSource())) {
    host()->showRegionInfo(region);
  } else if (SvRegionMarker* marker = markerOf(row->dataSource())) {
    if (marker->isTrackStart())
      host()->showTrackInfo(marker);
    else
      host()->showIndexInfo(marker);
  } else {
    return;
  }
  host()->bringWindowToFront();
}

void SvRgnsOutlineHandler::deleteKeyWasPressed() {
  if (SvDocData* doc = docData()) {
    doc->deleteSelectedRgns_updateData();
    doc->deleteSelectedMarkers_updateData();
  }
  // The rows must not outlive what they show.
  updateFromDocument();
  removeOutlineSelection();
}

bool SvRgnsOutlineHandler::shouldEditColumn(const SvOutlineListRow&, const std::string& column) const {
  return column != "rgnCol_id" && column != "ls_RgnLength";
}

// --- drag and drop ---

std::optional<OutlinePasteboard> SvRgnsOutlineHandler::writeItems(const std::vector<OutlineItem>& items) {
  RegionDrag drag;
  drag.source = outlineView();
  std::string text;
  for (OutlineItem item : items) {
    const auto* row = static_cast<const SvOutlineListRow*>(item);
    if (!row || !row->isMainRow()) continue;
    SvRegion* region = regionOf(row->dataSource());
    auto dict = row->dataSource().pboardData();
    if (!region || !dict) continue;
    drag.regions.push_back(region);
    drag.dictionaries.push_back(*dict);
    text += region->audioFilePath() + "\n";
  }
  if (drag.regions.empty()) return std::nullopt;
  regionDrag = std::move(drag);
  return OutlinePasteboard{{kSvRgnsPboardType, ""}, {kSvTextPboardType, text}};
}

std::optional<int> SvRgnsOutlineHandler::validateDrop(const OutlineDrop&, OutlineItem parent, int childIndex) {
  if (!SvDocData::audioImportAllowed()) return std::nullopt;
  if (parent) return m_outlineData.mainIndexFromRow(static_cast<const SvOutlineListRow*>(parent));
  if (childIndex < 0) return m_outlineData.numberOfMainRows();
  return std::min(childIndex, m_outlineData.numberOfMainRows());
}

bool SvRgnsOutlineHandler::acceptDrop(const OutlineDrop& drop, int index) {
  if (!SvDocData::audioImportAllowed()) return false;
  SvDocData* doc = docData();
  if (!doc) return false;
  index = std::clamp(index, 0, static_cast<int>(doc->rgnArray().size()));
  if (drop.pasteboard.contains(kSvRgnsPboardType) && regionDrag) {
    std::vector<const SvRegion*> before;
    for (const auto& region : doc->rgnArray()) before.push_back(region.get());
    bool problem = false;
    doc->addRgnsAtIndex_noUpdate(static_cast<size_t>(index), regionDrag->dictionaries, &problem);
    if (!drop.copyOnly) {
      std::vector<SvRegion*> ours;
      for (SvRegion* region : regionDrag->regions)
        if (std::find(before.begin(), before.end(), region) != before.end()) ours.push_back(region);
      doc->deleteRgns_noUpdate(ours);
    }
    doc->dataChange_structure();
    regionDrag.reset();
    updateFromDocument();
    std::vector<const void*> added;
    for (const auto& region : doc->rgnArray())
      if (std::find(before.begin(), before.end(), region.get()) == before.end()) added.push_back(region.get());
    selectOutlineRowIndexes(indexesForIdentities(added));
    return true;
  }
  if (auto files = drop.pasteboard.find(kSvFileNamesPboardType); files != drop.pasteboard.end()) {
    doc->waveView_acceptArrayOfPaths(SvPasteboard_FilePaths(files->second), index);
    return true;
  }
  return false;
}

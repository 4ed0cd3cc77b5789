#pragma once
// What the lists ask of the document window around them: its controller's
// selection type and selection messages, the info dialogs, the time format
// and the tabs handler's focus tracking.

#include <cstdint>
#include <vector>

class SvDocData;
class SvRegion;
class SvRegionMarker;

class SvListHost {
 public:
  virtual ~SvListHost() = default;
  virtual SvDocData* docData() = 0;

  // Selection types: 0 nothing, 1 regions, 2 markers.
  virtual int selectionType() const = 0;
  virtual void setSelectionType(int type) = 0;
  virtual void selectionDidChange_nothing_inRgnsList() {}
  virtual void selectionDidChange_regions_inRgnsList(bool /*movePlayPosition*/) {}
  virtual void selectionDidChange_markers_inRgnsList(const std::vector<SvRegionMarker*>&) {}
  virtual void selectionDidChange_nothing_inTrksList() {}
  virtual void selectionDidChange_markers_inTrksList(const std::vector<SvRegionMarker*>&) {}
  // The region list's selection changed (the region chain tab follows it).
  virtual void rgnSelectedOnList() {}

  // Answers whether the list takes a format the user chose in it.
  virtual bool timeFormatShouldBeSetLocal(int32_t /*format*/, bool changed) { return changed; }
  virtual void updateDiscDuration() {}

  // Info dialogs; the window comes to the front afterwards.
  virtual void showRegionInfo(SvRegion*) {}
  virtual void showTrackInfo(SvRegionMarker*) {}
  virtual void showIndexInfo(SvRegionMarker*) {}
  virtual void bringWindowToFront() {}

  // A list gained or lost the keyboard focus.
  virtual void firstResponderStateChanged1() {}
};

#pragma once
// The region list: every region of the document in disc order, its markers
// as child rows. Cells rename, comment and move regions and markers; rows
// are reordered and copied by dragging; dropped audio files are imported;
// the selection is kept in step with the wave view through the window.

#include <memory>
#include <vector>

#include "app/window/lists/outline_handler.h"

class SvRegion;

inline constexpr const char* kSvRgnsPboardType = "rgnsOutline_PboardType";
inline constexpr const char* kSvTextPboardType = "text/plain";
inline constexpr const char* kSvFileNamesPboardType = "text/uri-list";

class SvRgnsOutlineHandler : public SvOutlineHandler {
 public:
  SvRgnsOutlineHandler();

  platform::appkit::OutlineView* makeView(platform::appkit::View& parent, const platform::appkit::Rect& frame);
  // Rebuilds the rows from the document's regions.
  void updateFromDocument();

  bool relativeTimes() const override { return m_useRelTimes; }
  void setRelativeTimes(bool flag) { m_useRelTimes = flag; }
  int selectionTypeOfMainRows() const override { return 1; }
  bool isDraggingOutlineData() const override;

  std::unique_ptr<platform::appkit::Menu> settingsMenu1() override;
  void timeFormatSelected(platform::appkit::MenuItem& item);
  void timeFormatWasChangedGlobally(int32_t format);
  void useRelTimesSelected(platform::appkit::MenuItem& item);

  void rgnSelectionChangedOnWave();
  void outlineView_selectionTypeChange(int type);
  void updateSelectionAfterExpanding() override;

  void outlineDoubleAction(SvOutlineListRow* row) override;
  void deleteKeyWasPressed() override;
  void outlineView_mouseDownOnItem(SvOutlineListRow* row) override;
  void itemWillExpand(bool expand) override;
  bool shouldEditColumn(const SvOutlineListRow& row, const std::string& column) const override;
  void selectionDidChange() override;

  std::optional<platform::appkit::OutlinePasteboard> writeItems(
      const std::vector<platform::appkit::OutlineItem>& items) override;
  std::optional<int> validateDrop(const platform::appkit::OutlineDrop& drop, platform::appkit::OutlineItem parent,
                                  int childIndex) override;
  bool acceptDrop(const platform::appkit::OutlineDrop& drop, int index) override;

 private:
  std::vector<SvRegion*> regionsOfRows() const;
  std::vector<SvRegionMarker*> selectedMarkers() const;

  bool m_useRelTimes = true;
  bool m_avoidSelectionNotificationsFromWave = false;
};


#pragma once
// The track list: the disc as the burner writes it, one main row per
// track with its pause, its track start and its index points as child
// rows. Cells edit titles, comments, ISRC codes, pauses, starts, copy
// protection and pre-emphasis; holding Option while changing copy
// protection or pre-emphasis of one track applies the value to every track.

#include <memory>
#include <vector>

#include "app/window/lists/outline_handler.h"

class SvTrksOutlineHandler : public SvOutlineHandler {
 public:
  SvTrksOutlineHandler();

  // Rebuilds the rows from the document's track rows.
  void updateFromDocument();

  bool relativeTimes() const override { return m_useRelTimes; }
  void setRelativeTimes(bool flag) { m_useRelTimes = flag; }
  int selectionTypeOfMainRows() const override { return 2; }

  std::unique_ptr<platform::appkit::Menu> settingsMenu1() override;
  void timeFormatSelected(platform::appkit::MenuItem& item);
  void timeFormatWasChangedGlobally(int32_t format);
  void useRelTimesSelected(platform::appkit::MenuItem& item);

  void outlineView_selectionTypeChange(int type);
  void outlineDoubleAction(SvOutlineListRow* row) override;
  void deleteKeyWasPressed() override;
  void outlineView_mouseDownOnItem(SvOutlineListRow* row) override;
  void outlineView_mouseUp() override;
  void itemWillExpand(bool expand) override;
  bool shouldEditColumn(const SvOutlineListRow& row, const std::string& column) const override;
  void selectionDidChange() override;

 private:
  void takeTimeFormat(int32_t format);
  std::vector<SvRegionMarker*> selectedMarkers() const;

  bool m_useRelTimes = true;
  bool m_optionAtMouseDown = false;
};

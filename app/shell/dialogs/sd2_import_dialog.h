#pragma once
// The Sound Designer II import dialog: the file's regions in a list, from
// which the user chooses those to import (all, or some), or the whole file
// as one region; whether its markers come along, as index points or as
// track starts. Cancel imports nothing. The rules of what it opens with and
// what its answer means belong to the import (sd2_import.h).

#include "app/document/sd2_import.h"
#include "app/shell/dialogs/dialog_window.h"
#include "platform/appkit/check_table_view.h"

class SvSd2ImportDialog : public SvDialogWindow {
 public:
  SvSd2ImportDialog(const SvSd2ResReader& reader, const SvSd2DialogState& state);

  // Runs the dialog; on Import the answer is filled and true comes back.
  bool run(SvSd2DialogAnswer& answer);

  platform::appkit::RadioButton* importRegions = nullptr;
  platform::appkit::RadioButton* importAsFile = nullptr;
  platform::appkit::CheckTableView* regions = nullptr;
  platform::appkit::Button* selectAll = nullptr;
  platform::appkit::CheckBox* importMarkers = nullptr;
  platform::appkit::CheckBox* markersAsTracks = nullptr;

 protected:
  void doOk() override;

 private:
  void chooseMode(bool asFile);
  void chooseEveryRegion();
  void updateControls();
  bool m_asFile = true;
  SvSd2DialogAnswer m_answer;
};

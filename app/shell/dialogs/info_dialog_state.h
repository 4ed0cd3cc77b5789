#pragma once
// What the region, track and index point info dialogs share: the time
// field being edited, whether any item was written, the navigation buttons
// and the tab remembered for the rest of the run.

#include <string>

struct SvInfoDialogState {
  std::string title;
  int tab = 0;
  bool nextEnabled = false;
  bool prevEnabled = false;
  // Some item was written during this run of the dialog.
  bool setDirty = false;
};

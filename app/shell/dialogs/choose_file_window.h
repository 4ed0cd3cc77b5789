#pragma once
// The chooser shown when a document's audio file is missing and the search
// found several files of its name: the candidates in a list, one of which
// the user chooses, or Cancel. What it shows and what its buttons answer
// belong to SvDlogChooseFile.

#include "app/document/files/choose_file_dialog.h"
#include "app/shell/dialogs/dialog_window.h"
#include "platform/appkit/check_table_view.h"

class SvChooseFileWindow : public SvDialogWindow {
 public:
  explicit SvChooseFileWindow(SvDlogChooseFile& chooser);

  // Runs the window; the chooser then holds the answer (Cancel also for
  // the close box).
  void run();

  platform::appkit::CheckTableView* candidates = nullptr;

 protected:
  void doOk() override;
  void doCancel() override;

 private:
  void updateChooseButton();
  SvDlogChooseFile& m_chooser;
};

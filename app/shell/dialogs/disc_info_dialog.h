#pragma once
// The disc options and CD-Text dialog of one document, on two tabs.

#include "app/shell/dialogs/dialog_window.h"
#include "app/shell/dialogs/disc_info_form.h"

class SvDocData;

class SvDlogDiscInfo : public SvDialogWindow {
 public:
  SvDlogDiscInfo(SvDocData& docData, bool forCdText);

  platform::appkit::GuardedTabView* tabView = nullptr;
  platform::appkit::TextField *firstStart = nullptr, *otherStarts = nullptr, *stopPoints = nullptr,
                              *indexes = nullptr;
  platform::appkit::TextField *pauseLength = nullptr, *silenceAtEnd = nullptr, *upcCode = nullptr;
  platform::appkit::TextField *albumName = nullptr, *performer = nullptr, *songwriter = nullptr,
                              *composer = nullptr, *arranger = nullptr, *message = nullptr;

 protected:
  void doOk() override;

 private:
  void show(const SvDiscInfoForm& form);
  SvDiscInfoForm collect() const;
  SvDocData& m_docData;
  SvDiscInfoForm m_form;
};

// Runs the dialog modally; on OK the document is written and rebuilt.
// False for Cancel or no document.
bool SvDlog_RunDiscInfo(SvDocData* docData, bool forCdText);

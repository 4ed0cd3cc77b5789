#pragma once
// The preferences dialog: the older preference group on five tabs, the
// audio driver and its output pair, and a reset to the defaults.

#include <map>
#include <string>

#include "app/shell/dialogs/dialog_window.h"
#include "app/shell/dialogs/prefs_form.h"

class SvPrefsSv2;

class SvDlogPrefs : public SvDialogWindow {
 public:
  explicit SvDlogPrefs(SvPrefsSv2& prefs);
  ~SvDlogPrefs() override;

  platform::appkit::GuardedTabView* tabView = nullptr;
  platform::appkit::PopUpButton *actionAtStart = nullptr, *ditheringPopup = nullptr, *sd2MarkerPopup = nullptr;
  platform::appkit::PopUpButton *audioDriver = nullptr, *audioOutput = nullptr;
  platform::appkit::TextField *defPauseLength = nullptr, *previewPreRoll = nullptr, *previewPostRoll = nullptr;
  platform::appkit::Button* resetButton = nullptr;
  // The check boxes by the key each one edits.
  std::map<std::string, platform::appkit::CheckBox*> checkBoxes;

 protected:
  void doOk() override;

 private:
  void show();
  void showDrivers();
  void collect();
  void storePrefs();
  SvPrefsSv2& m_prefs;
  SvPrefsForm m_form;
};

// Stops playback and runs the dialog modally; true for OK. Closing the
// window with its close box stores the preferences as OK does; Cancel
// stores nothing.
bool SvDlog_RunPreferences();

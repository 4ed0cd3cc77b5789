#pragma once
// The preferences dialog as values: which control edits which key of the
// older preference group, the pop-up choices, and the audio driver and
// output pair lists the engine offers.

#include <array>
#include <map>
#include <string>
#include <vector>

class SvPrefsSv2;

struct SvPrefsForm {
  // The check boxes and the key each one edits, in the order they are stored.
  static const std::vector<const char*>& checkBoxKeys();
  static const std::vector<std::string>& startActionItems();
  static const std::vector<std::string>& ditheringItems();
  static const std::vector<std::string>& sd2MarkerItems();

  int tab = 0;
  int startAction = 0;
  int dithering = 0;
  int sd2Marker = 0;
  std::map<std::string, bool> checks;
  std::string defPauseLength;
  std::string previewPreRoll, previewPostRoll;
  // Which dependent controls are enabled.
  bool sd2MarkerPopupEnabled = true;
  bool sd2UsePausesEnabled = true;

  std::vector<std::string> driverNames;
  int driver = -1;  // -1: none chosen
  std::vector<std::string> outputNames;
  int output = -1;

  bool check(const std::string& key) const {
    const auto found = checks.find(key);
    return found != checks.end() && found->second;
  }
  // The SD2 boxes enable the controls that depend on them.
  void sd2MarkersChanged() { sd2MarkerPopupEnabled = check("sv_Sd2ImportMarkers"); }
  void sd2RegionsChanged() { sd2UsePausesEnabled = check("sv_Sd2ImportRegions"); }

  // Fills the form from the group; with `reset` the group goes back to its
  // defaults first (in memory only). The driver lists come from the engine.
  void setupPrefs(SvPrefsSv2& prefs, bool reset);
  // Stores the engine's driver settings, every control's key and
  // "sv_BurnComplAction" 1, then writes the group to the user defaults.
  void getPrefs(SvPrefsSv2& prefs) const;

  // The engine takes a chosen driver or pair at once; a driver that opened
  // refills the output list.
  void chooseDriver(int index);
  void chooseOutput(int index);
  void fillDriverLists();
};

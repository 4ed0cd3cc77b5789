#pragma once
// The track info dialog as values and rules: name, comment, position and
// pause of a track start, its ISRC, pre-emphasis, SCMS state and CD-Text,
// with the check of a typed position or pause and the stepping through the
// tracks that writes each track left.

#include <string>

#include "app/shell/dialogs/info_dialog_state.h"

class SvRegionMarker;

struct SvTrackInfoFields {
  std::string trackNum0, trackNum1;
  std::string name, comm;
  std::string time, pauseDur, cdtLength;
  std::string isrc;
  bool preEmphasis = false;
  int scms = 0;
  std::string cdtTitle, cdtPerformer, cdtSongwriter, cdtComposer, cdtArranger, cdtMessage;
};

class SvTrackInfo {
 public:
  enum class TimeField { none, time, pauseDur };

  static int rememberedTab();
  static void rememberTab(int tab);
  static const char* const kScmsItems[3];

  // The marker must be a track start (see canPresent).
  explicit SvTrackInfo(SvRegionMarker* marker);
  static bool canPresent(const SvRegionMarker* marker);

  SvTrackInfoFields fields;
  SvInfoDialogState state;
  SvRegionMarker* currentMarker() const { return m_marker; }

  void setFromMarker(SvRegionMarker* marker);
  void readFromObject();
  void beginEditing(TimeField field) { m_editedField = field; }
  TimeField editedField() const { return m_editedField; }
  bool endEditing() { return timeFieldIsValid(); }
  bool timeFieldIsValid();

  // False when the ISRC (in upper case) is neither empty nor 12 letters
  // and digits (with the alert) or the typed time is refused; nothing is
  // written then.
  bool writeToObject();
  bool ok() { return writeToObject(); }
  bool next();
  bool previous();

 private:
  void writeToObjectSelf();
  bool step(SvRegionMarker* neighbour);

  SvRegionMarker* m_marker = nullptr;
  TimeField m_editedField = TimeField::none;
};

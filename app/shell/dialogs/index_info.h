#pragma once
// The index point info dialog as values and rules: name, comment and
// position of an index point, typed as a disc time or as a time from its
// track's start, with the check of a typed position and the stepping
// through the index points.

#include <string>

#include "app/shell/dialogs/info_dialog_state.h"

class SvRegionMarker;

struct SvIndexInfoFields {
  std::string trackNum, indexNum;
  std::string name, comm;
  std::string time, trkTime;
};

class SvIndexInfo {
 public:
  enum class TimeField { none, time, trkTime };

  explicit SvIndexInfo(SvRegionMarker* marker);
  static bool canPresent(const SvRegionMarker* marker);

  SvIndexInfoFields fields;
  SvInfoDialogState state;
  SvRegionMarker* currentMarker() const { return m_marker; }

  void setFromMarker(SvRegionMarker* marker);
  void readFromObject();
  void beginEditing(TimeField field) { m_editedField = field; }
  TimeField editedField() const { return m_editedField; }
  bool endEditing() { return timeFieldIsValid(); }
  bool timeFieldIsValid();

  bool writeToObject();
  bool ok() { return writeToObject(); }
  // A typed track time is checked even when there is no neighbour.
  bool next();
  bool previous();

 private:
  bool refuse();
  bool step(bool forward);

  SvRegionMarker* m_marker = nullptr;
  TimeField m_editedField = TimeField::none;
};

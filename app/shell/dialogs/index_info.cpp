#include "app/shell/dialogs/index_info.h"

#include "app/document/doc_data.h"
#include "app/shell/dialogs/field_values.h"

bool SvIndexInfo::canPresent(const SvRegionMarker* marker) { return marker != nullptr && marker->isIndexPoint(); }

SvIndexInfo::SvIndexInfo(SvRegionMarker* marker) { setFromMarker(marker); }

void SvIndexInfo::setFromMarker(SvRegionMarker* marker) {
  m_marker = marker;
  if (marker == nullptr) return;
  readFromObject();
  state.nextEnabled = marker->nextIndex() != nullptr;
  state.prevEnabled = marker->prevIndex() != nullptr;
}

void SvIndexInfo::readFromObject() {
  SvRegionMarker& marker = *m_marker;
  if (SvDocData* doc = marker.docData()) {
    doc->doDeselectAllMarkers1();
    doc->doSelectMarker1(&marker);
  }
  state.title = SvMessageWithNumbers("Index Point %d.%d Info", {marker.trkNumber(), marker.idxNumber()});
  fields.trackNum = std::to_string(marker.trkNumber());
  fields.indexNum = std::to_string(marker.idxNumber());
  if (!marker.comm().empty()) fields.comm = marker.comm();
  if (!marker.name().empty()) fields.name = marker.name();
  fields.time = SvTextFromFrames(marker.absTime());
  fields.trkTime = SvTextFromFrames(marker.trkRelTime());
}

bool SvIndexInfo::refuse() {
  SvDialogBeep();
  readFromObject();
  return false;
}

bool SvIndexInfo::timeFieldIsValid() {
  if (m_editedField == TimeField::none) return true;
  if (m_marker == nullptr || m_marker->rgn() == nullptr) return false;
  SvRegionMarker& marker = *m_marker;
  const TimeField field = m_editedField;
  m_editedField = TimeField::none;
  int64_t discTime = 0;
  if (field == TimeField::trkTime) {
    const SvRegionMarker* track = marker.prevTrack();
    if (track == nullptr) return false;
    const auto trackTime = SvFramesFromText(fields.trkTime, true);
    if (!trackTime || *trackTime < 0 || *trackTime > track->trackLength()) return refuse();
    discTime = track->absTime() + *trackTime;
  } else {
    const auto typed = SvFramesFromText(fields.time, true);
    if (!typed) return refuse();
    discTime = *typed;
  }
  int64_t trackTime = 0;
  int trackNumber = 0, indexNumber = 0;
  if (marker.indexChangeError_wouldBeValid(discTime, &trackTime, &trackNumber, &indexNumber) !=
      SvRegionMarker::kMarkerChangeValid)
    return refuse();
  fields.time = SvTextFromFrames(discTime);
  fields.trkTime = SvTextFromFrames(trackTime);
  fields.trackNum = std::to_string(trackNumber);
  fields.indexNum = std::to_string(indexNumber);
  return true;
}

bool SvIndexInfo::writeToObject() {
  if (m_marker == nullptr || !timeFieldIsValid()) return false;
  SvRegionMarker& marker = *m_marker;
  SvDocData* doc = marker.docData();
  const auto time = SvFramesFromText(fields.time, true);
  if (time && *time != marker.absTime()) {
    const auto records = doc ? doc->undoMgr_oneMarkerWillChange(&marker) : std::vector<SvMarkerChangeRecord>{};
    marker.indexChange_doChangeData_forDiscTime(*time);
    if (doc) {
      doc->dataChange_marker();
      doc->undoMgr_markersPositionDidMove(records);
    }
  }
  marker.setComm(fields.comm);
  marker.setName(fields.name);
  state.setDirty = true;
  if (doc) doc->dataChange_marker();
  return true;
}

bool SvIndexInfo::step(bool forward) {
  if (m_marker == nullptr) return false;
  // The track time typed last is checked before looking for a neighbour.
  if (m_editedField == TimeField::trkTime && !timeFieldIsValid()) return false;
  SvRegionMarker* neighbour = forward ? m_marker->nextIndex() : m_marker->prevIndex();
  if (neighbour == nullptr || !writeToObject()) return false;
  setFromMarker(neighbour);
  return true;
}

bool SvIndexInfo::next() { return step(true); }
bool SvIndexInfo::previous() { return step(false); }

#include "app/shell/dialogs/track_info.h"

#include "app/document/code_alerts.h"
#include "app/document/doc_data.h"
#include "app/document/time_format.h"
#include "app/shell/dialogs/field_values.h"
#include "platform/discrecording/disc_codes.h"

namespace {

int g_rememberedTab = 0;

}  // namespace

const char* const SvTrackInfo::kScmsItems[3] = {"Copy Permitted", "Original", "Copy Prohibited"};

int SvTrackInfo::rememberedTab() { return g_rememberedTab; }
void SvTrackInfo::rememberTab(int tab) { g_rememberedTab = tab; }

bool SvTrackInfo::canPresent(const SvRegionMarker* marker) { return marker != nullptr && marker->isTrackStart(); }

SvTrackInfo::SvTrackInfo(SvRegionMarker* marker) {
  state.tab = g_rememberedTab;
  setFromMarker(marker);
}

void SvTrackInfo::setFromMarker(SvRegionMarker* marker) {
  m_marker = marker;
  if (marker == nullptr) return;
  readFromObject();
  state.nextEnabled = marker->nextTrack() != nullptr;
  state.prevEnabled = marker->prevTrack() != nullptr;
}

void SvTrackInfo::readFromObject() {
  SvRegionMarker& marker = *m_marker;
  if (SvDocData* doc = marker.docData()) {
    doc->doDeselectAllMarkers1();
    doc->doSelectMarker1(&marker);
  }
  state.title = SvMessageWithNumbers("CD Track %d Info", {marker.trkNumber()});
  fields.trackNum0 = fields.trackNum1 = std::to_string(marker.trkNumber());
  fields.comm = marker.comm();
  fields.name = marker.name();
  fields.isrc = marker.isrcCode().value_or(std::string());
  fields.pauseDur = SvTextFromFrames(marker.pauseLength());
  fields.time = SvTextFromFrames(marker.absTime());
  fields.cdtLength = SvStringFromAudioFrames(marker.trackLength());
  fields.preEmphasis = marker.preEmphasis();
  fields.scms = marker.scmsValue();
  if (const SvTrackData* data = marker.trackData()) {
    const SvCdTextInfo& text = data->cdTextInfo();
    fields.cdtArranger = text.arranger;
    fields.cdtComposer = text.composer;
    fields.cdtMessage = text.specialMessage;
    fields.cdtSongwriter = text.songwriter;
    fields.cdtPerformer = text.performer;
    fields.cdtTitle = text.title;
  }
}

bool SvTrackInfo::timeFieldIsValid() {
  if (m_editedField == TimeField::none) return true;
  if (m_marker == nullptr || m_marker->rgn() == nullptr) return false;
  m_editedField = TimeField::none;
  SvRegionMarker& marker = *m_marker;
  const auto time = SvFramesFromText(fields.time, false);
  const auto pause = SvFramesFromText(fields.pauseDur, false);
  int64_t length = 0;
  int number = 0;
  const bool valid = time && pause &&
                     marker.trackChangeError_wouldBeValid(*time, *pause, &length, &number) ==
                         SvRegionMarker::kMarkerChangeValid;
  if (!valid) {
    fields.pauseDur = SvTextFromFrames(marker.pauseLength());
    fields.time = SvTextFromFrames(marker.absTime());
    return false;
  }
  fields.cdtLength = SvStringFromAudioFrames(length);
  fields.trackNum0 = fields.trackNum1 = std::to_string(number);
  return true;
}

void SvTrackInfo::writeToObjectSelf() {
  SvRegionMarker& marker = *m_marker;
  SvDocData* doc = marker.docData();
  const int64_t time = SvFramesFromText(fields.time, false).value_or(marker.absTime());
  const int64_t pause = SvFramesFromText(fields.pauseDur, false).value_or(marker.pauseLength());
  if (time != marker.absTime() || pause != marker.pauseLength()) {
    const auto records = doc ? doc->undoMgr_oneMarkerWillChange(&marker) : std::vector<SvMarkerChangeRecord>{};
    const bool moved = time != marker.absTime();
    marker.trackChange_doChangeData_forDiscTime(time, pause);
    if (doc) {
      doc->dataChange_marker();
      if (moved)
        doc->undoMgr_markersPositionDidMove(records);
      else
        doc->undoMgr_markersPauseLenDidChange(records);
    }
  }
  marker.setComm(fields.comm);
  marker.setName(fields.name);
  marker.setIsrcCode(fields.isrc);
  marker.setPreEmphasis(fields.preEmphasis);
  marker.setScmsValue(fields.scms);
  if (SvTrackData* data = marker.trackData()) {
    SvCdTextInfo& text = data->cdTextInfo();
    text.arranger = fields.cdtArranger;
    text.composer = fields.cdtComposer;
    text.specialMessage = fields.cdtMessage;
    text.songwriter = fields.cdtSongwriter;
    text.performer = fields.cdtPerformer;
    text.title = fields.cdtTitle;
  }
  state.setDirty = true;
}

bool SvTrackInfo::writeToObject() {
  if (m_marker == nullptr) return false;
  fields.isrc = SvCodeAsTyped(fields.isrc);
  if (!fields.isrc.empty() && !SvIsValidIsrc(fields.isrc)) {
    SvShowBadIsrcAlert();
    return false;
  }
  if (!timeFieldIsValid()) return false;
  writeToObjectSelf();
  if (SvDocData* doc = m_marker->docData()) doc->dataChange_marker();
  return true;
}

bool SvTrackInfo::step(SvRegionMarker* neighbour) {
  if (neighbour == nullptr || !writeToObject()) return false;
  setFromMarker(neighbour);
  return true;
}

bool SvTrackInfo::next() { return step(m_marker ? m_marker->nextTrack() : nullptr); }
bool SvTrackInfo::previous() { return step(m_marker ? m_marker->prevTrack() : nullptr); }

// Whether a track start or an index point may move to a proposed disc time,
// what track and index numbers it would get there, and the move itself.

#include "app/document/doc_data.h"
#include "app/document/region.h"
#include "app/document/region_marker.h"

SvRegion* SvRegionMarker::responsibleRegionAt(int64_t discTime) const {
    const SvDocData* doc = m_rgn != nullptr ? m_rgn->docData() : nullptr;
    SvWaveHandler* handler = doc != nullptr ? doc->waveHandler() : nullptr;
    return handler != nullptr ? handler->responsabilityRgn_atPos(discTime, isAtBottom()) : nullptr;
}

int SvRegionMarker::trackChangeError_wouldBeValid(int64_t discTime, int64_t pauseLength, int64_t* trkLengthResult,
                                                  int* trkNumberResult) const {
    if (m_rgn == nullptr) return kMarkerChangeInvalid;
    if (discTime < kFirstTrackStartTime) return kMarkerChangeBeforeFirstTrack;
    if (pauseLength < 0) return kMarkerChangeInvalid;
    if (discTime - pauseLength < 0) return kMarkerChangePauseBeforeDiscStart;
    const SvDocData* doc = m_rgn->docData();
    if (doc == nullptr || doc->waveHandler() == nullptr) return kMarkerChangeInvalid;
    if (responsibleRegionAt(discTime) == nullptr) return kMarkerChangeNoRegion;
    if (trkLengthResult != nullptr) {
        // The marker itself does not end its own track where it stood before.
        const SvRegionMarker* following = nullptr;
        for (SvRegionMarker* m : doc->sortedMarkers()) {
            if (m != this && m->isTrackStart() && m->absTime() > discTime) {
                following = m;
                break;
            }
        }
        *trkLengthResult = (following != nullptr ? following->firstAbsTime() : doc->audioLength()) - discTime;
    }
    if (trkNumberResult != nullptr) *trkNumberResult = doc->trackNumber_ifChangingMarker(this, discTime);
    return kMarkerChangeValid;
}

void SvRegionMarker::changeRegionIfNeeded(SvRegion* responsible, int64_t discTime) {
    if (responsible == m_rgn) return;
    std::unique_ptr<SvRegionMarker> self = m_rgn->removeMarker(this);
    // From here on this object belongs to the other region.
    if (self) responsible->addOldMarker(std::move(self), discTime);
}

bool SvRegionMarker::trackChange_doChangeData_forDiscTime_local(int64_t discTime, int64_t pauseLength) {
    if (m_rgn == nullptr || discTime < kFirstTrackStartTime || pauseLength < 0 || discTime - pauseLength < 0)
        return false;
    SvRegion* responsible = responsibleRegionAt(discTime);
    if (responsible == nullptr) return false;
    setAbsTime(discTime);
    m_pauseLength = pauseLength;
    changeRegionIfNeeded(responsible, discTime);
    return true;
}

int SvRegionMarker::indexChangeError_wouldBeValid(int64_t discTime, int64_t* trackTimeResult, int* trackNumberResult,
                                                  int* indexNumberResult) const {
    if (m_rgn == nullptr) return kMarkerChangeInvalid;
    if (discTime < kFirstTrackStartTime) return kMarkerChangeBeforeFirstTrack;
    const SvDocData* doc = m_rgn->docData();
    if (doc == nullptr || doc->waveHandler() == nullptr) return kMarkerChangeInvalid;
    if (responsibleRegionAt(discTime) == nullptr) return kMarkerChangeNoRegion;
    const SvRegionMarker* trackStart = doc->trackMarkerWithStartBeforeAbsTime(discTime);
    if (trackStart == nullptr) return kMarkerChangeInvalid;
    const int64_t trackTime = discTime - trackStart->absTime();
    if (trackTimeResult != nullptr) *trackTimeResult = trackTime;
    if (trackNumberResult != nullptr) *trackNumberResult = trackStart->trkNumber();
    if (indexNumberResult != nullptr) *indexNumberResult = doc->indexNumber_ifChangingMarker(this, trackStart, trackTime);
    return kMarkerChangeValid;
}

bool SvRegionMarker::indexChange_doChangeData_forDiscTime_local(int64_t discTime) {
    if (m_rgn == nullptr || discTime < kFirstTrackStartTime || m_rgn->docData() == nullptr) return false;
    SvRegion* responsible = responsibleRegionAt(discTime);
    if (responsible == nullptr) return false;
    movePositionByFrames(discTime - absTime());
    changeRegionIfNeeded(responsible, discTime);
    return true;
}

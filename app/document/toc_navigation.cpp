// Where tracks, indexes and regions lie around a disc time, for the player's
// transport and the window's navigation.

#include <algorithm>

#include "app/document/doc_data.h"

namespace {

// The first position after the time, walking from 0; the project end when the
// time lies before it; else 0.
int64_t nextPosition(const std::vector<int64_t>& positions, int64_t time, int64_t projectLength) {
    if (time < 0) time = 0;
    int64_t previous = 0;
    for (int64_t position : positions) {
        if (previous <= time && time < position) return position;
        previous = position;
    }
    return previous <= time && time < projectLength ? projectLength : 0;
}

// The last position before the time; the project end for a time at or
// before 0 or beyond the project end.
int64_t prevPosition(const std::vector<int64_t>& positions, int64_t time, int64_t projectLength) {
    if (time <= 0) return projectLength;
    int64_t previous = 0;
    for (int64_t position : positions) {
        if (previous < time && time <= position) return previous;
        previous = position;
    }
    return previous < time && time <= projectLength ? previous : projectLength;
}

}  // namespace

bool SvDocData::getTrackStart(int64_t* trackStart, int64_t frame) const {
    int64_t found = kFirstTrackStart;
    for (const auto& track : m_tracks)
        if (track->absTime() - track->pauseLength() <= frame) found = track->absTime();
    if (trackStart != nullptr) *trackStart = found;
    return true;
}

bool SvDocData::getCurrTocPoint(SvTocRange* range, int64_t frame) const {
    for (const auto& track : m_tracks) {
        const int64_t trackStop = track->absTime() + track->trackLength();
        if (frame < track->absTime() - track->pauseLength() || frame >= trackStop) continue;
        for (int row = 0; row < track->numChildRows(); ++row) {
            int64_t start = 0;
            int64_t length = 0;
            int16_t trackNumber = 0;
            int16_t indexNumber = 0;
            if (const SvTrackMarker* dummy = track->dummyChildRow(row)) {
                start = dummy->trkIndexStart();
                length = dummy->trkIndexLength();
                trackNumber = dummy->trackNumber();
                indexNumber = dummy->idxNumber();
            } else if (const SvRegionMarker* point = track->indexPointChildRow(row)) {
                start = point->absTime();
                length = point->trkIndexLength();
                trackNumber = static_cast<int16_t>(point->trkNumber());
                indexNumber = static_cast<int16_t>(point->idxNumber());
            }
            if (frame < start || frame >= start + length) continue;
            if (range != nullptr) {
                range->m_indexStart = start;
                range->m_indexStop = start + length;
                range->m_index1_pos = track->absTime();
                range->m_trackStop = trackStop;
                range->m_trackNum = trackNumber;
                range->m_indexNum = indexNumber;
            }
            return true;
        }
    }
    return false;
}

int64_t SvDocData::next_index1_pos(int64_t time) const {
    std::vector<int64_t> positions;
    for (const auto& track : m_tracks) positions.push_back(track->absTime());
    return nextPosition(positions, time, m_projectLength);
}

int64_t SvDocData::prev_index1_pos(int64_t time) const {
    std::vector<int64_t> positions;
    for (const auto& track : m_tracks) positions.push_back(track->absTime());
    return prevPosition(positions, time, m_projectLength);
}

namespace {
std::vector<int64_t> indexPositions(const std::vector<SvRegionMarker*>& sortedMarkers) {
    std::vector<int64_t> positions;
    for (const SvRegionMarker* marker : sortedMarkers) {
        if (marker->isTrackStart() && marker->pauseLength() > 0)
            positions.push_back(marker->absTime() - marker->pauseLength());
        positions.push_back(marker->absTime());
    }
    return positions;
}
}  // namespace

int64_t SvDocData::next_indexN_pos(int64_t time) const {
    return nextPosition(indexPositions(m_sortedMarkers), time, m_projectLength);
}

int64_t SvDocData::prev_indexN_pos(int64_t time) const {
    return prevPosition(indexPositions(m_sortedMarkers), time, m_projectLength);
}

int64_t SvDocData::next_region_pos(int64_t time) const {
    if (m_rgnArray.empty()) return 0;
    for (const auto& region : m_rgnArray)
        if (region->startAbsTime() > time) return region->startAbsTime();
    return m_rgnArray.back()->stopAbsTime();
}

int64_t SvDocData::prev_region_pos(int64_t time) const {
    if (m_rgnArray.empty()) return 0;
    for (auto it = m_rgnArray.rbegin(); it != m_rgnArray.rend(); ++it)
        if ((*it)->startAbsTime() < time) return (*it)->startAbsTime();
    return m_rgnArray.front()->startAbsTime();
}

int64_t SvDocData::discTimeToTrackTime(int64_t time) const {
    int64_t trackStart = 0;
    getTrackStart(&trackStart, time);
    return time - trackStart;
}

void SvDocData::setAllPausesTo(int64_t pause, bool doIgnoreGaps, bool doShiftRgns) {
    if (m_document == nullptr) return;
    std::vector<SvRegionMarker*> collected;
    for (SvTrackMarker* row : m_document->selectedTracks()) {
        if (row == nullptr || row->trackNumber() == 1) continue;
        SvRegionMarker* marker = row->marker();
        if (marker == nullptr) continue;
        if (doIgnoreGaps && marker->pauseLength() <= 0) continue;
        if (doShiftRgns && marker->isBetweenRgns() && marker->rgn() != nullptr) {
            const auto record = undoMgr_rgnWillChange(marker->rgn(), 1);
            marker->rgn()->setOffsetToPrevRgn(pause);
            undoMgr_rgnDidChange(record);
        }
        collected.push_back(marker);
    }
    if (collected.empty()) return;
    const auto records = undoMgr_markersWillChange(collected);
    for (SvRegionMarker* marker : collected) marker->setPauseLength(pause);
    dataChange_marker();
    undoMgr_markersPauseLenDidChange(records);
}

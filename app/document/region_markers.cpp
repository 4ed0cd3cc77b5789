// Marker management inside a region: finding, adding, re-homing and cleaning
// up markers in the region's two marker arrays.

#include <algorithm>

#include "app/document/doc_data.h"
#include "app/document/region.h"

using platform::foundation::PropertyList;

namespace {

using MarkerArray = std::vector<std::unique_ptr<SvRegionMarker>>;

MarkerArray::iterator findIn(MarkerArray& array, const SvRegionMarker* marker) {
    return std::find_if(array.begin(), array.end(), [marker](const auto& m) { return m.get() == marker; });
}

}  // namespace

void SvRegion::disableFirstTrackStates() {
    for (const auto& marker : m_regionMarkers) marker->disableFirstTrackState();
    for (const auto& marker : m_audioMarkers) marker->disableFirstTrackState();
}

SvRegionMarker* SvRegion::getFileMarkerAtTime(int64_t regionRelativePosition) const {
    if (SvRegionMarker* marker = markerAtPosition(regionRelativePosition + m_trimAtBegin, false)) return marker;
    return markerAtPosition(regionRelativePosition, true);
}

SvRegionMarker* SvRegion::markerAtPosition(int64_t storedPosition, bool relativeToRgnStart) const {
    const MarkerArray& array = relativeToRgnStart ? m_regionMarkers : m_audioMarkers;
    for (const auto& marker : array)
        if (marker->indexPosition() == storedPosition) return marker.get();
    return nullptr;
}

SvRegionMarker* SvRegion::markerFromUniqueID(int64_t id) const {
    for (const MarkerArray* array : {&m_audioMarkers, &m_regionMarkers})
        for (const auto& marker : *array)
            if (marker->uniqueID_marker() == id) return marker.get();
    return nullptr;
}

int64_t SvRegion::nextAbsMarkerTime(const SvRegionMarker* marker) const {
    const auto found = std::find(m_sortedRgnMarkers.begin(), m_sortedRgnMarkers.end(), marker);
    if (found == m_sortedRgnMarkers.end()) return 0;
    if (found + 1 == m_sortedRgnMarkers.end()) return m_docData != nullptr ? m_docData->audioLength() : 0;
    return (*(found + 1))->firstAbsTime();
}

std::unique_ptr<SvRegionMarker> SvRegion::removeMarker(SvRegionMarker* marker) {
    for (MarkerArray* array : {&m_audioMarkers, &m_regionMarkers}) {
        const auto found = findIn(*array, marker);
        if (found == array->end()) continue;
        std::unique_ptr<SvRegionMarker> taken = std::move(*found);
        array->erase(found);
        m_sortedRgnMarkers.erase(std::remove(m_sortedRgnMarkers.begin(), m_sortedRgnMarkers.end(), marker),
                                 m_sortedRgnMarkers.end());
        return taken;
    }
    return nullptr;
}

SvRegionMarker* SvRegion::addNewMarkerFromDocDict(const PropertyList& dict, bool relativeToRgnStart) {
    auto marker = SvRegionMarker::fileMarkerOnFileRegion(this, dict, relativeToRgnStart);
    if (!marker) return nullptr;
    arrayFor(relativeToRgnStart).push_back(std::move(marker));
    return arrayFor(relativeToRgnStart).back().get();
}

SvRegionMarker* SvRegion::addNewMarkerAtAbsPos(int64_t discTime, bool asTrackStart) {
    const bool relative = discTime <= startAbsTime();
    const int64_t position = relative ? discTime - startAbsTime() : discTime - startAbsTime() + m_trimAtBegin;
    auto marker = asTrackStart ? SvRegionMarker::trackStartOnFileRegion(this, position, relative)
                               : SvRegionMarker::indexPointOnFileRegion(this, position, relative);
    if (!marker) return nullptr;
    if (asTrackStart) marker->updateCdTextName();
    arrayFor(relative).push_back(std::move(marker));
    return arrayFor(relative).back().get();
}

void SvRegion::addOldMarker_noUpdate1(std::unique_ptr<SvRegionMarker> marker, int64_t storedPosition,
                                      bool relToRgnStart) {
    if (!marker) return;
    marker->setupMarker_inRgn(this, storedPosition, relToRgnStart);
    arrayFor(relToRgnStart).push_back(std::move(marker));
}

void SvRegion::addOldMarker_noUpdate(std::unique_ptr<SvRegionMarker> marker, int64_t discTime) {
    if (!marker) return;
    const bool relative = discTime <= startAbsTime();
    const int64_t position = relative ? discTime - startAbsTime() : discTime - startAbsTime() + m_trimAtBegin;
    addOldMarker_noUpdate1(std::move(marker), position, relative);
}

void SvRegion::addOldMarker(std::unique_ptr<SvRegionMarker> marker, int64_t discTime) {
    addOldMarker_noUpdate(std::move(marker), discTime);
    if (m_docData != nullptr) m_docData->dataChange_marker();
}

void SvRegion::moveToRegionMarkers(SvRegionMarker* marker) {
    const auto found = findIn(m_audioMarkers, marker);
    if (found == m_audioMarkers.end()) return;
    m_regionMarkers.push_back(std::move(*found));
    m_audioMarkers.erase(found);
}

void SvRegion::moveToAudioMarkers(SvRegionMarker* marker) {
    const auto found = findIn(m_regionMarkers, marker);
    if (found == m_regionMarkers.end()) return;
    m_audioMarkers.push_back(std::move(*found));
    m_regionMarkers.erase(found);
}

void SvRegion::deleteAllMarkersAfterEnd(int64_t discTime) {
    m_sortedRgnMarkers.clear();
    for (MarkerArray* array : {&m_audioMarkers, &m_regionMarkers})
        std::erase_if(*array, [discTime](const auto& m) { return m->absTime() >= discTime; });
}

void SvRegion::deleteAllMarkersBeforeBegin(int64_t discTime) {
    m_sortedRgnMarkers.clear();
    for (MarkerArray* array : {&m_audioMarkers, &m_regionMarkers})
        std::erase_if(*array, [discTime](const auto& m) { return m->absTime() < discTime; });
}

void SvRegion::setMarkersForBounceReplacementFromRgn(const SvRegion& replaced) {
    m_sortedRgnMarkers.clear();
    m_audioMarkers.clear();
    m_regionMarkers.clear();
    for (const auto& marker : replaced.m_regionMarkers) {
        if (auto copy = SvRegionMarker::fileMarkerOnFileRegion(this, marker->docDict_forUndo(true), true))
            m_regionMarkers.push_back(std::move(copy));
    }
    const int64_t usedLength = replaced.audioLength();
    for (const auto& marker : replaced.m_audioMarkers) {
        const int64_t relTime = marker->rgnRelTime();
        if (relTime < 0 || relTime >= usedLength) continue;
        if (auto copy = SvRegionMarker::fileMarkerOnFileRegion(this, marker->docDict_forUndo(true), false)) {
            copy->setIndexPosition(copy->indexPosition() - replaced.m_trimAtBegin);
            m_audioMarkers.push_back(std::move(copy));
        }
    }
}

bool SvRegion::inAutoTrackStartArea(float currXPos, bool isIndexOne, int64_t& indexOnePos,
                                    int64_t& pauseLength) const {
    const SvWaveHandler* handler = m_docData != nullptr ? m_docData->waveHandler() : nullptr;
    if (handler == nullptr) return false;
    auto near = [&](int64_t discTime) {
        const float p = handler->locPixelsFromAudioFrames(discTime);
        return currXPos >= p - 3.0f && currXPos < p + 3.0f;
    };
    const int64_t start = startAbsTime();
    const int64_t offset = offsetToPrevRgn();
    if (offset < 0) {
        const int64_t target = start + (-offset) / 2;
        if (!near(target)) return false;
        indexOnePos = target;
        pauseLength = 0;
        return true;
    }
    const int64_t dragged = isIndexOne ? start : start - offset;
    const int64_t other = isIndexOne ? start - offset : start;
    if (!near(dragged)) {
        if (pauseLength != 0 || !near(other)) return false;
    }
    indexOnePos = start;
    pauseLength = offset;
    return true;
}

SvRegionMarker* SvRegion::addNewMarkerAtAbsPos(int64_t discTime, bool asTrackStart, bool withUndo) {
    SvRegionMarker* marker = addNewMarkerAtAbsPos(discTime, asTrackStart);
    if (marker != nullptr && withUndo && m_docData != nullptr) {
        if (asTrackStart) {
            // Numbered first: the name follows the number.
            m_docData->dataChange_markerDisplay();
            m_docData->nameNewTrackStartByNumber(marker);
        }
        m_docData->dataChange_marker();
        m_docData->undoMgr_markerWasAdded(marker);
    }
    return marker;
}

void SvRegion::filterMarkers(const std::vector<SvRegionMarker*>& keep) {
    std::erase_if(m_sortedRgnMarkers,
                  [&keep](const SvRegionMarker* m) { return std::find(keep.begin(), keep.end(), m) == keep.end(); });
}

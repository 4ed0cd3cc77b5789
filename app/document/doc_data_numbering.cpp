// Track and index numbers a marker would get at a proposed time, counted
// over the sorted markers of the last rebuild.

#include <algorithm>

#include "app/document/doc_data.h"

SvRegionMarker* SvDocData::trackMarkerWithStartBeforeAbsTime(int64_t discTime) const {
    SvRegionMarker* found = nullptr;
    for (SvRegionMarker* marker : m_sortedMarkers) {
        if (marker->absTime() > discTime) break;
        if (marker->isTrackStart()) found = marker;
    }
    return found;
}

SvRegionMarker* SvDocData::trackMarkerWithStartAfterAbsTime(int64_t discTime) const {
    for (SvRegionMarker* marker : m_sortedMarkers)
        if (marker->isTrackStart() && marker->absTime() > discTime) return marker;
    return nullptr;
}

int SvDocData::trackNumber_ifChangingMarker(const SvRegionMarker* marker, int64_t discTime) const {
    int number = 1;
    for (const SvRegionMarker* m : m_sortedMarkers) {
        if (!m->isTrackStart() || m == marker) continue;
        if (m->absTime() > discTime) break;
        ++number;
    }
    return number;
}

int SvDocData::indexNumber_ifChangingMarker(const SvRegionMarker* marker, const SvRegionMarker* trackStart,
                                            int64_t trackTime) const {
    const auto found = std::find(m_sortedMarkers.begin(), m_sortedMarkers.end(), trackStart);
    if (found == m_sortedMarkers.end()) return 2;
    int number = 2;
    const int64_t start = trackStart->absTime();
    for (auto it = found + 1; it != m_sortedMarkers.end() && !(*it)->isTrackStart(); ++it) {
        if (*it == marker) continue;
        if ((*it)->absTime() - start > trackTime) break;
        ++number;
    }
    return number;
}

void SvDocData::nameNewTrackStartByNumber(SvRegionMarker* marker) {
    if (marker == nullptr || !marker->isTrackStart()) return;
    const bool onDisc = std::find(m_sortedMarkers.begin(), m_sortedMarkers.end(), marker) != m_sortedMarkers.end();
    marker->setDefaultTrackName(onDisc ? marker->trkNumber() : trackNumber_ifChangingMarker(marker, marker->absTime()));
}

// Track rows of the track list and their dummy rows.

#include <algorithm>

#include "app/document/region_marker.h"
#include "platform/discrecording/disc_layout.h"

SvTrackMarker::SvTrackMarker(SvRegionMarker* trackStart) : SvTrackMarker(trackStart, kTrackRow) {
    // The dummy rows are made once; the pause decides which of them show.
    m_indexOneRow.reset(new SvTrackMarker(trackStart, kIndexOneRow));
    m_pauseRow.reset(new SvTrackMarker(trackStart, kPauseRow));
    m_indexOneAfterPauseRow.reset(new SvTrackMarker(trackStart, kIndexOneAfterPauseRow));
}

SvTrackMarker::SvTrackMarker(SvRegionMarker* trackStart, int32_t rowType)
    : m_marker(trackStart), m_dummyRowType(rowType) {}

SvTrackMarker::~SvTrackMarker() = default;

std::unique_ptr<SvTrackMarker> SvTrackMarker::trackMarkerWithFileMarker(SvRegionMarker* marker) {
    if (marker == nullptr || !marker->isTrackStart()) return nullptr;
    return std::make_unique<SvTrackMarker>(marker);
}

std::unique_ptr<SvTrackMarker> SvTrackMarker::dummyRowWithFileMarker(SvRegionMarker* marker, int32_t rowType) {
    if (marker == nullptr || !marker->isTrackStart() || rowType < kIndexOneRow || rowType > kIndexOneAfterPauseRow)
        return nullptr;
    return std::unique_ptr<SvTrackMarker>(new SvTrackMarker(marker, rowType));
}

SvDocData* SvTrackMarker::docData() const { return m_marker->docData(); }

void SvTrackMarker::addFileMarker(SvRegionMarker* marker) {
    if (marker == nullptr || marker->isTrackStart() || !isRealTrackMarker()) return;
    m_fileMarkers.push_back(marker);
}

int SvTrackMarker::numDummyRows() const {
    if (!isRealTrackMarker()) return 0;
    return m_marker->pauseLength() != 0 ? 2 : 1;
}

int SvTrackMarker::numChildRows() const {
    if (!isRealTrackMarker()) return 0;
    return numDummyRows() + static_cast<int>(m_fileMarkers.size());
}

SvTrackMarker* SvTrackMarker::dummyChildRow(int index) const {
    const int dummies = numDummyRows();
    if (index < 0 || index >= dummies) return nullptr;
    if (dummies == 1) return m_indexOneRow.get();
    return index == 0 ? m_pauseRow.get() : m_indexOneAfterPauseRow.get();
}

SvRegionMarker* SvTrackMarker::indexPointChildRow(int index) const {
    const int at = index - numDummyRows();
    if (!isRealTrackMarker() || at < 0 || at >= static_cast<int>(m_fileMarkers.size())) return nullptr;
    return m_fileMarkers[static_cast<size_t>(at)];
}

int64_t SvTrackMarker::absTime() const { return m_marker->absTime(); }
int64_t SvTrackMarker::pauseLength() const { return m_marker->pauseLength(); }

int64_t SvTrackMarker::firstAbsTime() const {
    if (m_dummyRowType == kTrackRow || m_dummyRowType == kPauseRow) return absTime() - pauseLength();
    return absTime();
}

int64_t SvTrackMarker::trkIndexStart() const {
    return m_dummyRowType == kPauseRow ? absTime() - pauseLength() : absTime();
}

int64_t SvTrackMarker::trkIndexLength() const {
    return m_dummyRowType == kPauseRow ? pauseLength() : m_marker->trkIndexLength();
}

int SvTrackMarker::getTheOtherPauseBound() const {
    if (m_dummyRowType == kPauseRow) return 1;
    if (m_dummyRowType == kIndexOneAfterPauseRow) return -1;
    return 0;
}

std::optional<std::vector<uint32_t>> SvTrackMarker::indexPoints() const {
    std::vector<uint32_t> points;
    for (int row = 0; row < numChildRows(); ++row) {
        const SvRegionMarker* point = indexPointChildRow(row);
        if (point == nullptr) continue;
        const int64_t cdFrames = std::clamp<int64_t>(platform::discrecording::BlockOfDiscTime(point->trkRelTime()), 0, 4294967295LL);
        points.push_back(static_cast<uint32_t>(cdFrames));
    }
    if (points.empty()) return std::nullopt;
    return points;
}

std::string SvTrackMarker::description() const {
    return "SvTrackMarker " + m_marker->name() + " (" + std::to_string(m_dummyRowType) + ")";
}

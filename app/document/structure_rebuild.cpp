// The structure rebuild that ends every edit: region layout, the sorted
// marker list, the track rows, the TOC numbers, the project length, and the
// Red Book pass that leaves rule-breaking markers out of the TOC.

#include <algorithm>

#include "app/document/doc_data.h"

namespace {

int64_t roundDownToCdFrame(int64_t frames) { return frames / SvDocData::kCdFrame * SvDocData::kCdFrame; }

}  // namespace

void SvDocData::dataChange_structureInit() {
    updateData(true, false, makingCompliantOption());
    if (m_document != nullptr) m_document->dataChange_structureInit();
}

void SvDocData::dataChange_structure() {
    updateData(true, false, makingCompliantOption());
    if (m_document != nullptr) m_document->dataChange_structure();
}

void SvDocData::dataChange_marker() {
    updateData(true, false, makingCompliantOption());
    if (m_document != nullptr) m_document->dataChange_marker();
}

void SvDocData::dataChange_markerDisplay() { updateData(true, false, makingCompliantOption()); }

std::vector<SvRegionMarker*> SvDocData::updateMakingCddaCompliantYES() {
    return updateData(true, false, true).value_or(std::vector<SvRegionMarker*>{});
}

void SvDocData::updateMakingCddaCompliantNO() { updateData(true, false, false); }
void SvDocData::updateMakingCddaCompliantCurrent() { updateData(true, false, makingCompliantOption()); }

void SvDocData::dataChange_rgnGraph(bool flag) {
    if (m_document != nullptr) m_document->dataChange_rgnGraph(flag);
}

void SvDocData::dataChange_text() {
    if (m_document != nullptr) m_document->dataChange_text();
}
void SvDocData::provChange_fromAbsPosition() { updateData(true, true, false); }
void SvDocData::provChange_fromOffsetToPrev() { updateData(false, true, false); }

std::optional<std::vector<SvRegionMarker*>> SvDocData::updateData(bool fromOffsets, bool provisional,
                                                                  bool makingCompliant) {
    std::vector<SvRegionMarker*> collected;
    collected.reserve(m_sortedMarkers.empty() ? 100 : m_sortedMarkers.size());
    m_sortedMarkers.clear();
    m_tracks.clear();

    // The track start that was first at the last numbering is not
    // necessarily first now (a region may have been put in front of it):
    // every marker is sorted by its own position and numbered afresh.
    for (const auto& region : m_rgnArray) region->disableFirstTrackStates();

    SvLayoutPass pass;
    for (size_t i = 0; i < m_rgnArray.size(); ++i) {
        SvRegion& region = *m_rgnArray[i];
        SvRegion* prev = i > 0 ? m_rgnArray[i - 1].get() : nullptr;
        std::vector<SvRegionMarker*> markers;
        if (fromOffsets)
            markers = i == 0 ? region.updateAbsTimeRgn_first(pass) : region.updateAbsTimeRgn_prevRgn(pass, prev);
        else
            markers = i == 0 ? region.updateOffsetToPrevRgn_first(pass) : region.updateOffsetToPrevRgn_prevRgn(pass, prev);
        collected.insert(collected.end(), markers.begin(), markers.end());
    }
    m_projectLength = m_rgnArray.empty() ? 0 : pass.lastStop;
    if (m_projectLength > 0) m_projectLength += m_silenceAtEnd;

    std::stable_sort(collected.begin(), collected.end(),
                     [](const SvRegionMarker* a, const SvRegionMarker* b) { return a->absTime() < b->absTime(); });

    std::optional<std::vector<SvRegionMarker*>> rejected;
    if (makingCompliant) {
        rejected.emplace();
        rejected->reserve(std::max<size_t>(1, collected.size()));
        m_sortedMarkers = makeCddaCompliant(collected, *rejected);
    } else {
        m_sortedMarkers = std::move(collected);
    }

    m_currentTrack = nullptr;
    m_trackCounter = 0;
    m_indexCounter = 0;
    m_currentTrackStart = 0;
    m_toc = SvTocRecord{};
    for (size_t i = 0; i < m_sortedMarkers.size(); ++i) {
        const int64_t until = i + 1 < m_sortedMarkers.size() ? m_sortedMarkers[i + 1]->firstAbsTime() : m_projectLength;
        setupOneTocMarker(m_sortedMarkers[i], until);
    }
    if (m_currentTrack != nullptr) m_currentTrack->setTrackLength(m_projectLength - m_currentTrackStart);

    if (!provisional && m_document != nullptr) m_document->refreshPlaylistIfPlaying();
    return rejected;
}

void SvDocData::setupOneTocMarker(SvRegionMarker* marker, int64_t until) {
    const int64_t pause = marker->storedPauseLength();
    if (pause < -1) {
        m_toc.trackNumber = -1;
        m_toc.indexNumber = static_cast<int16_t>(-2 - pause);
    } else if (pause == -1) {
        m_toc.trackNumber = m_trackCounter;
        m_toc.indexNumber = m_indexCounter;
        ++m_indexCounter;
    } else {
        ++m_trackCounter;
        m_toc.trackStart = marker->absTime();
        m_toc.trackNumber = m_trackCounter;
        m_toc.indexNumber = 1;
        m_indexCounter = 2;
    }
    m_toc.until = until;
    if (pause >= 0) {
        if (m_currentTrack != nullptr) m_currentTrack->setTrackLength(marker->firstAbsTime() - m_currentTrackStart);
        m_tracks.push_back(std::make_unique<SvTrackMarker>(marker));
        m_currentTrack = m_tracks.back().get();
        m_currentTrackStart = marker->absTime();
    } else if (m_currentTrack != nullptr) {
        m_currentTrack->addFileMarker(marker);
    }
    marker->setupTocMarker(m_toc);
    // The first track start reads 88200 once numbered; the track start and
    // the row length follow from that.
    if (pause >= 0 && marker->isFirstTrackStart()) {
        m_currentTrackStart = marker->absTime();
        m_toc.trackStart = m_currentTrackStart;
        marker->setupTocMarker(m_toc);
    }
}

std::vector<SvRegionMarker*> SvDocData::makeCddaCompliant(const std::vector<SvRegionMarker*>& sorted,
                                                          std::vector<SvRegionMarker*>& rejected) {
    std::vector<SvRegionMarker*> accepted;
    accepted.reserve(sorted.size());
    int64_t trackLimit = kSecondTrackLimit;
    int64_t indexLimit = kFirstIndexLimit;
    bool firstTrackStartPending = true;
    int acceptedTracks = 0;
    int acceptedIndexes = 0;
    for (SvRegionMarker* marker : sorted) {
        if (marker->isTrackStart()) {
            if (firstTrackStartPending) {
                marker->setPauseLength(kFirstTrackStart);
                marker->setAbsTime(kFirstTrackStart);
                marker->updateRgnOwnership_noUpdate();
                accepted.push_back(marker);
                firstTrackStartPending = false;
                acceptedTracks = 1;
                acceptedIndexes = 0;
            } else if (marker->firstAbsTime() >= trackLimit && acceptedTracks < kMaxTracks) {
                const int64_t start = roundDownToCdFrame(marker->absTime());
                trackLimit = start + kMinTrackDistance;
                indexLimit = start + kMinIndexDistance;
                ++acceptedTracks;
                acceptedIndexes = 0;
                accepted.push_back(marker);
            } else {
                rejected.push_back(marker);
            }
            continue;
        }
        if (!firstTrackStartPending && marker->absTime() >= indexLimit && acceptedIndexes < kMaxIndexesPerTrack) {
            indexLimit = roundDownToCdFrame(marker->absTime()) + kMinIndexDistance;
            ++acceptedIndexes;
            accepted.push_back(marker);
        } else {
            rejected.push_back(marker);
        }
    }
    return accepted;
}

// The structural edits of a document: inserting, deleting and cutting
// regions, replacing a region by its bounce, adding audio files (also by a
// drop on the wave view) and deleting markers. Every insertion and deletion
// registers its own undo step; the composite edits name the undo action and
// end with one structure rebuild.

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <set>
#include <system_error>

#include "app/document/doc_data.h"
#include "app/document/file_name_order.h"
#include "platform/foundation/run_loop.h"
#include "platform/foundation/string_tables.h"

using platform::foundation::PlistArray;

namespace {

// Shared by all documents: a second drop waits until the first import ends.
bool g_importAllowed = true;
int g_dropIndex = -1;

constexpr std::chrono::milliseconds kDropImportDelay{400};

}  // namespace

// Region list primitives.

void SvDocData::insertOneRgn_noUpdate(std::unique_ptr<SvRegion> region, size_t index) {
    if (!region || index > m_rgnArray.size()) return;
    SvRegion* inserted = region.get();
    inserted->setDocData(this);
    m_rgnArray.insert(m_rgnArray.begin() + static_cast<std::ptrdiff_t>(index), std::move(region));
    undoMgr_insertRgn(inserted, static_cast<int>(index));
}

void SvDocData::deleteOneRgn_noUpdate(const SvRegion* region) {
    const int index = indexOfRegion(region);
    if (index >= 0) deleteOneRgnAtIndex_noUpdate(static_cast<size_t>(index));
}

void SvDocData::deleteOneRgnAtIndex_noUpdate(size_t index) {
    if (index >= m_rgnArray.size()) return;
    undoMgr_deleteRgn(m_rgnArray[index].get(), static_cast<int>(index));
    // The derived lists point at the region's markers: drop them until the
    // caller's rebuild makes them afresh.
    m_tracks.clear();
    m_sortedMarkers.clear();
    m_rgnArray.erase(m_rgnArray.begin() + static_cast<std::ptrdiff_t>(index));
}

void SvDocData::deleteRgns_noUpdate(const std::vector<SvRegion*>& regions) {
    for (const SvRegion* region : regions) deleteOneRgn_noUpdate(region);
}

size_t SvDocData::addRgnsAtIndex_noUpdate(size_t index, const PlistArray& docDicts, bool* someProblemOccured) {
    if (index > m_rgnArray.size()) return 0;
    size_t inserted = 0;
    for (const auto& dict : docDicts) {
        auto region = SvRegion::fileRegionWithDocDict(dict, this, false, someProblemOccured);
        if (!region) continue;
        insertOneRgn_noUpdate(std::move(region), index + inserted);
        ++inserted;
    }
    return inserted;
}

// Composite edits.

void SvDocData::deleteSelectedRgns_updateData() {
    const std::vector<SvRegion*> selected = selectedRegions();
    if (selected.empty()) return;
    deleteRgns_noUpdate(selected);
    undoMgr_deleteRgn_setActionName(selected.size() == 1);
    dataChange_structure();
}

void SvDocData::deleteMarkers_noUpdate(const std::vector<SvRegionMarker*>& markers) {
    for (SvRegionMarker* marker : markers) {
        if (marker == nullptr || marker->isFirstTrackStart()) continue;
        // The derived lists must not keep a pointer to a deleted marker.
        std::erase(m_sortedMarkers, marker);
        m_tracks.clear();
        marker->doDelete();
    }
}

void SvDocData::deleteSelectedMarkers_updateData() {
    const std::vector<SvRegionMarker*> selected = selectedMarkers();
    if (selected.empty()) return;
    if (selected.size() == 1 && selected.front()->isFirstTrackStart()) return;
    undoMgr_markersWillBeDeleted(selected);
    deleteMarkers_noUpdate(selected);
    dataChange_structure();
}

bool SvDocData::cutIsPossibleForRegion(const SvRegion* region, int64_t discTime) const {
    if (region == nullptr) return false;
    return discTime - region->startAbsTime() >= kMinCutDistance && region->stopAbsTime() - discTime >= kMinCutDistance;
}

bool SvDocData::cutRegion(const SvRegion* region, int64_t discTime, bool doCreateTrack) {
    const int index = indexOfRegion(region);
    if (index < 0 || !cutIsPossibleForRegion(region, discTime)) return false;
    auto left = SvRegion::fileRegionCloningRgn(region, this, false, nullptr);
    auto right = SvRegion::fileRegionCloningRgn(region, this, true, nullptr);
    if (!left || !right) return false;
    const int64_t start = region->startAbsTime();
    const int64_t stop = region->stopAbsTime();

    if (left->fadeInLength() >= discTime - start) left->setFadeLength(0, true);
    if (right->fadeOutLength() >= stop - discTime) right->setFadeLength(0, false);
    left->setFadeLength(0, false);
    right->setFadeLength(0, true);

    left->setAbsTimeTo(start);
    left->deleteAllMarkersAfterEnd(discTime);

    right->setOffsetToPrevRgn_afterCut(0);
    right->setAbsTimeTo(start);
    right->deleteAllMarkersBeforeBegin(discTime);
    SvRegionMarker* newTrack = doCreateTrack ? right->addNewMarkerAtAbsPos(start, true, false) : nullptr;

    left->setTrimLength(left->trimAtEnd() + (stop - discTime), false);
    // Moves the right half's start, and its new track start, to the cut.
    right->setTrimLength(right->trimAtBegin() + (discTime - start), true);

    deleteOneRgnAtIndex_noUpdate(static_cast<size_t>(index));
    insertOneRgn_noUpdate(std::move(left), static_cast<size_t>(index));
    insertOneRgn_noUpdate(std::move(right), static_cast<size_t>(index) + 1);
    if (newTrack != nullptr) {
        // Numbered first: the name follows the number.
        dataChange_markerDisplay();
        nameNewTrackStartByNumber(newTrack);
    }
    undoMgr_cutRegion_setActionName();
    dataChange_structure();
    return true;
}

bool SvDocData::replaceRgnWithBounce(const SvRegion* region, const std::vector<std::string>& bouncePaths) {
    const int index = indexOfRegion(region);
    if (index < 0) return false;
    auto bounced = SvRegion::fileRegionWithPathArray(bouncePaths, this, region->offsetToPrevRgn());
    const bool replaced = bounced != nullptr;
    if (replaced) {
        bounced->setMarkersForBounceReplacementFromRgn(*region);
        bounced->setAutoFadeIn(false);
        bounced->setAutoFadeOut(false);
        deleteOneRgnAtIndex_noUpdate(static_cast<size_t>(index));
        insertOneRgn_noUpdate(std::move(bounced), static_cast<size_t>(index));
        // Named only when there is a step: a name alone would rename the
        // step before it.
        undoMgr_replaceRgnWithBounce_setActionName(true);
    }
    dataChange_structure();
    return replaced;
}

std::optional<std::string> SvDocData::makeRgnNameUnique(const std::optional<std::string>& name) const {
    if (!name) return std::nullopt;
    std::set<std::string, std::less<>> taken;
    for (const auto& region : m_rgnArray) taken.insert(region->name());
    if (!taken.contains(*name)) return name;
    for (int number = 1;; ++number) {
        std::string candidate = *name + "." + std::to_string(number);
        if (!taken.contains(candidate)) return candidate;
    }
}

void SvDocData::setAutoFadeIfNotIntersecting() {
    for (size_t i = 0; i < m_rgnArray.size(); ++i) {
        SvRegion& region = *m_rgnArray[i];
        if (region.fadeInLength() == 0 && region.offsetToPrevRgn() >= 0) region.setAutoFadeIn(true);
        const bool nextOverlaps = i + 1 < m_rgnArray.size() && m_rgnArray[i + 1]->offsetToPrevRgn() < 0;
        if (region.fadeOutLength() == 0 && i + 1 < m_rgnArray.size() && !nextOverlaps) region.setAutoFadeOut(true);
    }
}

// Adding audio files.

size_t SvDocData::addRgnsAtEnd_withSinglePaths(const std::vector<std::string>& paths) {
    return addRgnsAtIndex_withSinglePaths(m_rgnArray.size(), paths);
}

size_t SvDocData::addOneRgnAtEnd_withSinglePath(const std::string& path) {
    return addRgnsAtEnd_withSinglePaths({path});
}

size_t SvDocData::addRgnsAtIndex_withSinglePaths(size_t index, std::vector<std::string> paths) {
    if (paths.empty()) return 0;
    if (paths.size() > kMaxFilesPerImport) {
        using platform::foundation::kStrMessages;
        using platform::foundation::localizedString;
        const bool ok = SvCurrentAlerts().askImportOnlyFirst(
            localizedString("Only the first 200 audio files will be imported", kStrMessages, ""),
            localizedString("Repeat the process to import additional audio files", kStrMessages, ""));
        if (!ok) return 0;
        paths.resize(kMaxFilesPerImport);
    }
    SvSortStringArray(paths);

    std::vector<std::vector<std::string>> entries;
    if (m_document != nullptr) {
        entries = m_document->importAudioFiles(paths);
    } else {
        for (const auto& path : paths) entries.push_back({path});
    }
    if (entries.empty()) return 0;

    // A drop index left over from an older layout adds at the end.
    index = std::min(index, m_rgnArray.size());
    SvRegionMarker* firstMarker = m_sortedMarkers.empty() ? nullptr : m_sortedMarkers.front();
    size_t inserted = 0;
    for (const auto& entry : entries) {
        for (auto& region : SvRegion::rgnArrayWithPathArray(entry, this)) {
            insertOneRgn_noUpdate(std::move(region), index + inserted);
            ++inserted;
        }
    }
    if (inserted == 0) return 0;
    // The rebuild numbers the track starts afresh.
    if (firstMarker != nullptr) firstMarker->disableFirstTrackState();
    undoMgr_addRegions_setActionName(inserted == 1);
    dataChange_structure();
    return inserted;
}

bool SvDocData::audioImportAllowed() { return g_importAllowed; }

void SvDocData::waveView_acceptArrayOfPaths(const std::vector<std::string>& paths, int index) {
    g_dropIndex = index;
    auto& loop = platform::foundation::mainRunLoop();
    if (m_dropTimer != platform::foundation::kNoTimer) loop.cancelTimer(m_dropTimer);
    m_dropTimer = loop.scheduleOnce(kDropImportDelay, [this, paths] {
        m_dropTimer = platform::foundation::kNoTimer;
        waveView_acceptArrayOfPaths_local(paths);
    });
}

namespace {

// Existing files among the dropped paths, folders walked; stops once the
// collection holds more than `limit` paths.
std::vector<std::string> collectDroppedFiles(const std::vector<std::string>& dropped, size_t limit) {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    const auto full = [&] { return files.size() > limit; };
    for (const auto& path : dropped) {
        if (full()) break;
        std::error_code ec;
        const fs::file_status status = fs::status(path, ec);
        if (ec || !fs::exists(status)) continue;
        if (!fs::is_directory(status)) {
            files.push_back(path);
            continue;
        }
        for (fs::recursive_directory_iterator it(path, fs::directory_options::skip_permission_denied, ec), end;
             !ec && it != end && !full(); it.increment(ec)) {
            std::error_code entryError;
            if (it->exists(entryError) && !it->is_directory(entryError)) files.push_back(it->path().string());
        }
    }
    return files;
}

}  // namespace

size_t SvDocData::waveView_acceptArrayOfPaths_local(const std::vector<std::string>& paths) {
    if (!g_importAllowed) return 0;
    g_importAllowed = false;
    const std::vector<std::string> files = collectDroppedFiles(paths, kMaxDroppedPaths);
    size_t added = 0;
    if (!files.empty()) {
        const size_t index = g_dropIndex < 0 ? m_rgnArray.size() : static_cast<size_t>(g_dropIndex);
        added = addRgnsAtIndex_withSinglePaths(index, files);
    }
    g_dropIndex = -1;
    g_importAllowed = true;
    return added;
}

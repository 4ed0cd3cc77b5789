#include "app/document/doc_data.h"

#include <algorithm>
#include <utility>

#include "app/document/plist_forms.h"
#include "platform/discrecording/disc_codes.h"
#include "platform/foundation/run_loop.h"
#include "platform/foundation/string_tables.h"

SvDocData::SvDocData(int64_t defaultPause) { setDefaultPause(defaultPause); }

SvDocData::~SvDocData() {
    // A manager or a timer that outlives this object must not call back into it.
    cleanupUndo();
    if (m_dropTimer != 0) platform::foundation::mainRunLoop().cancelTimer(m_dropTimer);
    send_invalidatePiPathRef();
    set_WaveHandlerRef_toNil();
    send_invalidateDocDataRef();
    // Derived lists point into the regions: drop them before the regions go.
    m_tracks.clear();
    m_sortedMarkers.clear();
    m_rgnArray.clear();
}

void SvDocData::setDocument(SvDocumentHost* document) {
    if (m_document != nullptr && document != nullptr) return;
    if (document == nullptr) {
        cleanupUndo();
        if (m_document != nullptr) m_document->setUndoManager(nullptr);
        m_document = nullptr;
        return;
    }
    m_document = document;
    m_ownedUndoManager = std::make_unique<SvUndoManager>();
    m_document->setUndoManager(m_ownedUndoManager.get());
    setupUndo(m_ownedUndoManager.get());
}

std::string SvDocData::docName() const {
    std::string name = m_document != nullptr ? m_document->displayName() : std::string();
    name = sv::displayFileName(name);
    return name.empty() ? "Untitled" : name;
}

void SvDocData::setDocumentName(const std::string& path) {
    if (path.empty() || !m_cdTextInfo.title.empty()) return;
    m_cdTextInfo.title = sv::displayFileName(path);
    setDocumentDirty(true);
}

void SvDocData::setRgnArray(std::vector<std::unique_ptr<SvRegion>> regions) {
    m_tracks.clear();
    m_sortedMarkers.clear();
    m_rgnArray = std::move(regions);
    for (auto& region : m_rgnArray) region->setDocData(this);
}

std::vector<std::unique_ptr<SvRegion>> SvDocData::takeRgnArray() {
    m_tracks.clear();
    m_sortedMarkers.clear();
    m_projectLength = 0;
    auto regions = std::exchange(m_rgnArray, {});
    for (auto& region : regions) region->setDocData(nullptr);
    return regions;
}

int SvDocData::indexOfRegion(const SvRegion* region) const {
    for (size_t i = 0; i < m_rgnArray.size(); ++i)
        if (m_rgnArray[i].get() == region) return static_cast<int>(i);
    return -1;
}

bool SvDocData::setUpcEanCode(const std::optional<std::string>& code) {
    if (!code || code->empty()) {
        m_upcEanCode.reset();
        return true;
    }
    if (!SvIsValidMcn(*code)) return false;
    m_upcEanCode = code;
    return true;
}

std::string SvDocData::piPathOwnerName() const {
    return platform::foundation::localizedString("SvString_PluginWindowMixName", platform::foundation::kStrLocalized,
                                                 "Mix");
}

void SvDocData::setDiscFileWithPath(const std::string& oldPath, const std::string& newPath) {
    for (const auto& region : m_rgnArray) region->setDiscFileWithPath(oldPath, newPath);
}

std::vector<std::string> SvDocData::audioFilePaths() const {
    std::vector<std::string> paths;
    for (const auto& region : m_rgnArray) paths.push_back(region->audioFilePath());
    return paths;
}

bool SvDocData::isDiscImage(bool singleRegionRequired) const {
    if (m_rgnArray.empty()) return false;
    if (singleRegionRequired && m_rgnArray.size() != 1) return false;
    if (!m_piSpecs.empty()) return false;
    for (size_t i = 0; i < m_rgnArray.size(); ++i) {
        const SvRegion& region = *m_rgnArray[i];
        if (!region.isDiscImageFormat()) return false;
        if (i == 0 ? region.storedOffsetToPrevRgn() != kFirstTrackStart : region.offsetToPrevRgn() < 0) return false;
        if (region.fadeInLength() != 0 || region.fadeOutLength() != 0) return false;
        if (region.gainForChannel(0) != 1.0 || region.gainForChannel(1) != 1.0) return false;
        if (!region.piSpecs().empty()) return false;
    }
    return true;
}

bool SvDocData::isInternalDiscImage() const {
    return isDiscImage(true) && m_document != nullptr &&
           m_rgnArray.front()->audioFilePath() == m_document->internalBouncedAudioFilePath();
}

SvRegionMarker* SvDocData::markerFromUniqueID(int64_t id) const {
    for (SvRegionMarker* marker : m_sortedMarkers)
        if (marker->uniqueID_marker() == id) return marker;
    for (const auto& region : m_rgnArray)
        if (SvRegionMarker* marker = region->markerFromUniqueID(id)) return marker;
    return nullptr;
}

void SvDocData::selectMarkers(const std::vector<SvRegionMarker*>& markers) {
    for (SvRegionMarker* marker : m_sortedMarkers)
        marker->markerSetSelected(std::find(markers.begin(), markers.end(), marker) != markers.end());
    if (m_waveHandler != nullptr) m_waveHandler->invalidateMarkerBars();
}

void SvDocData::unselectAllMarkers() { selectMarkers({}); }

void SvDocData::doDeselectAllMarkers1() {
    for (const auto& region : m_rgnArray) {
        for (const auto& marker : region->regionMarkers()) marker->markerSetSelected(false);
        for (const auto& marker : region->audioMarkers()) marker->markerSetSelected(false);
    }
    if (m_waveHandler != nullptr) m_waveHandler->selectionDidChange_markers();
}

std::vector<SvRegion*> SvDocData::selectedRegions() const {
    std::vector<SvRegion*> selected;
    for (const auto& region : m_rgnArray)
        if (region->isSelected()) selected.push_back(region.get());
    return selected;
}

std::vector<SvRegionMarker*> SvDocData::selectedMarkers() const {
    std::vector<SvRegionMarker*> selected;
    for (SvRegionMarker* marker : m_sortedMarkers)
        if (marker->markerIsSelected()) selected.push_back(marker);
    return selected;
}

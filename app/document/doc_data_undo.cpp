// Undo and redo of document edits. Each edit records what reverses it and
// registers that with the document's undo manager; each reversal in turn
// registers the way back, which the manager files as the redo.

#include <utility>

#include "app/document/doc_data.h"
#include "app/document/plist_forms.h"
#include "platform/foundation/string_tables.h"

using platform::foundation::PlistDictionary;
using platform::foundation::PropertyList;
using platform::foundation::UndoManager;

namespace {

// Shared by all documents: undo and redo never run in two at once.
bool g_undoOrRedoRunning = false;
bool g_structureRebuildPending = false;

const char* const kRgnChangeActionNames[] = {
    "",
    "Shift Region",
    "Trim Start",
    "Trim End",
    "Trim Start",
    "Trim End",
    "Change Fade-in Length",
    "Change Fade-out Length",
    "Change Fade-in Curve",
    "Change Fade-out Curve",
    "Change Region Gain",
    "Trim Start",
};

bool isRgnChangeType(int type) { return type >= kSvRgnChange_offsetToPrev && type <= kSvRgnChange_trimAtBeginAndOffset; }

bool holdsFrameCount(int type) { return type <= kSvRgnChange_fadeOutLength; }

bool changesStructure(int type) {
    return type <= kSvRgnChange_trimAtEndNoShift || type == kSvRgnChange_trimAtBeginAndOffset;
}

constexpr std::string_view kTrimAtBeginKey = "trimAtBegin";
constexpr std::string_view kOffsetToPrevKey = "offsetToPrevRgn";

// The value of one change type as the record keeps it.
void currentValue(const SvRegion& region, int type, SvRgnChangeRecord& record) {
    switch (type) {
        case kSvRgnChange_offsetToPrev: record.changeValue = region.offsetToPrevRgn(); break;
        case kSvRgnChange_trimAtBegin:
        case kSvRgnChange_trimAtBeginNoShift: record.changeValue = region.trimAtBegin(); break;
        case kSvRgnChange_trimAtEnd:
        case kSvRgnChange_trimAtEndNoShift: record.changeValue = region.trimAtEnd(); break;
        case kSvRgnChange_fadeInLength:
            record.changeValue = region.fadeInLength();
            record.autoFade = region.autoFadeIn();
            break;
        case kSvRgnChange_fadeOutLength:
            record.changeValue = region.fadeOutLength();
            record.autoFade = region.autoFadeOut();
            break;
        case kSvRgnChange_fadeInCurve: record.changeDict = region.fadeInCurve().docDict(); break;
        case kSvRgnChange_fadeOutCurve: record.changeDict = region.fadeOutCurve().docDict(); break;
        case kSvRgnChange_gain: record.changeDict = region.gainDocDict(); break;
        case kSvRgnChange_trimAtBeginAndOffset: {
            PlistDictionary dict;
            sv::setLongLong(dict, kTrimAtBeginKey, region.trimAtBegin());
            sv::setLongLong(dict, kOffsetToPrevKey, region.offsetToPrevRgn());
            record.changeDict = PropertyList(std::move(dict));
            break;
        }
        default: break;
    }
}

void restoreValue(SvRegion& region, const SvRgnChangeRecord& record) {
    const int64_t value = record.changeValue.value_or(0);
    const PropertyList* dict = record.changeDict ? &*record.changeDict : nullptr;
    switch (record.changeType) {
        case kSvRgnChange_offsetToPrev: region.setOffsetToPrevRgn(value); break;
        case kSvRgnChange_trimAtBegin: region.setTrimLength(value, true); break;
        case kSvRgnChange_trimAtEnd: region.setTrimLength(value, false); break;
        case kSvRgnChange_trimAtBeginNoShift: region.setTrimLength_noShift(value, true); break;
        case kSvRgnChange_trimAtEndNoShift: region.setTrimLength_noShift(value, false); break;
        case kSvRgnChange_fadeInLength:
            region.setFadeLength(value, true);
            if (record.autoFade) region.setAutoFadeIn(*record.autoFade);
            break;
        case kSvRgnChange_fadeOutLength:
            region.setFadeLength(value, false);
            if (record.autoFade) region.setAutoFadeOut(*record.autoFade);
            break;
        case kSvRgnChange_fadeInCurve: region.fadeInCurve().setDocDict(dict); break;
        case kSvRgnChange_fadeOutCurve: region.fadeOutCurve().setDocDict(dict); break;
        case kSvRgnChange_gain: region.setGainDocDict(dict); break;
        case kSvRgnChange_trimAtBeginAndOffset:
            region.setTrimLength(sv::getLongLong(*dict, kTrimAtBeginKey), true);
            region.setOffsetToPrevRgn(sv::getLongLong(*dict, kOffsetToPrevKey));
            break;
        default: break;
    }
}

}  // namespace

bool SvDocData::atUndoOrRedo() { return g_undoOrRedoRunning; }

void SvDocData::setupUndo(SvUndoManager* manager) {
    if (manager == nullptr) return;
    cleanupUndo();
    m_undoManager = manager;
    auto& center = manager->notificationCenter();
    const auto willChange = [this](const platform::foundation::Notification&) {
        g_undoOrRedoRunning = true;
        if (m_waveHandler != nullptr) m_waveHandler->willUndoChanges();
    };
    const auto didChange = [this](const platform::foundation::Notification&) {
        g_undoOrRedoRunning = false;
        if (g_structureRebuildPending) {
            g_structureRebuildPending = false;
            dataChange_structure();
        }
        if (m_waveHandler != nullptr) {
            m_waveHandler->didUndoChanges();
            m_waveHandler->displayWaveView();
            m_waveHandler->displayWaveOverview();
        }
    };
    center.addObserver(this, UndoManager::kWillUndoChangeNotification, manager, willChange);
    center.addObserver(this, UndoManager::kWillRedoChangeNotification, manager, willChange);
    center.addObserver(this, UndoManager::kDidUndoChangeNotification, manager, didChange);
    center.addObserver(this, UndoManager::kDidRedoChangeNotification, manager, didChange);
}

void SvDocData::cleanupUndo() {
    if (m_undoManager == nullptr) return;
    auto& center = m_undoManager->notificationCenter();
    for (auto name : {UndoManager::kWillUndoChangeNotification, UndoManager::kWillRedoChangeNotification,
                      UndoManager::kDidUndoChangeNotification, UndoManager::kDidRedoChangeNotification})
        center.removeObserver(this, name, m_undoManager);
    // The recorded steps call back into this object.
    m_undoManager->removeAllActionsWithTarget(this);
    m_undoManager = nullptr;
}

void SvDocData::undoMgr_documentWasSaved() {
    if (m_undoManager != nullptr) m_undoManager->removeAllActions();
}

void SvDocData::registerUndo(std::function<void()> action) {
    if (m_undoManager != nullptr) m_undoManager->registerUndo(this, std::move(action));
}

void SvDocData::setActionName(const char* key) {
    // Undo and redo keep the name of the step they replay: the reversals of
    // a composite edit would otherwise rename it after whichever part ran
    // last (a pause change shifting regions would come back as a shift).
    if (m_undoManager != nullptr && !atUndoOrRedo())
        m_undoManager->setActionName(
            platform::foundation::localizedString(key, platform::foundation::kStrLocalized, ""));
}

void SvDocData::refreshRegionGraph() {
    dataChange_rgnGraph(false);
}

// Region insertion and deletion.

void SvDocData::undoMgr_deleteRgn(const SvRegion* region, int index) {
    if (region == nullptr || index < 0) return;
    auto dict = region->docDict_forUndo(true);
    if (!dict) return;
    SvRgnUndoRecord record{std::move(*dict), index};
    registerUndo([this, record] { undoMgr_undoDeletedRgn(record); });
}

void SvDocData::undoMgr_insertRgn(const SvRegion* region, int index) {
    if (region == nullptr || index < 0) return;
    auto dict = region->docDict_forUndo(true);
    if (!dict) return;
    SvRgnUndoRecord record{std::move(*dict), index};
    registerUndo([this, record] { undoMgr_undoInsertedRgn(record); });
}

void SvDocData::undoMgr_deleteRgn_setActionName(bool single) {
    setActionName(single ? "Delete Region" : "Delete Regions");
}

void SvDocData::undoMgr_replaceRgnWithBounce_setActionName(bool single) {
    setActionName(single ? "Replace Region with Bounce" : "Replace Regions with Bounce");
}

void SvDocData::undoMgr_addRegions_setActionName(bool single) { setActionName(single ? "Add Region" : "Add Regions"); }

void SvDocData::undoMgr_cutRegion_setActionName() { setActionName("Cut Region"); }

void SvDocData::undoMgr_undoDeletedRgn(const SvRgnUndoRecord& record) {
    addRgnsAtIndex_noUpdate(static_cast<size_t>(record.rgnIndex), {record.docDict}, nullptr);
    dataChange_structure();
}

void SvDocData::undoMgr_undoInsertedRgn(const SvRgnUndoRecord& record) {
    deleteOneRgnAtIndex_noUpdate(static_cast<size_t>(record.rgnIndex));
    // Undoing several insertions rebuilds once, when the undo group ends.
    if (atUndoOrRedo())
        g_structureRebuildPending = true;
    else
        dataChange_structure();
}

// Region moves.

void SvDocData::undoMgr_rgnsWillMove() {
    for (const auto& region : m_rgnArray) region->cacheOffsetToPrevRgn();
}

void SvDocData::undoMgr_rgnsDidMove() {
    std::vector<SvRgnMoveRecord> records;
    for (size_t i = 0; i < m_rgnArray.size(); ++i) {
        int64_t remembered = 0;
        if (m_rgnArray[i]->changedOffsetToPrevRgn(remembered)) records.push_back({remembered, static_cast<int>(i)});
    }
    if (records.empty()) return;
    const bool single = records.size() == 1;
    registerUndo([this, records] { undoMgr_rgnsMove_undo(records); });
    setActionName(single ? "Move Region" : "Move Regions");
}

void SvDocData::undoMgr_rgnsMove_undo(const std::vector<SvRgnMoveRecord>& records) {
    undoMgr_rgnsWillMove();
    for (const auto& record : records)
        if (record.rgnIndex >= 0 && static_cast<size_t>(record.rgnIndex) < m_rgnArray.size())
            m_rgnArray[record.rgnIndex]->setOffsetToPrevRgn(record.offsetToPrev);
    dataChange_structure();
    undoMgr_rgnsDidMove();
}

// Region value changes.

std::optional<SvRgnChangeRecord> SvDocData::undoMgr_rgnWillChange(const SvRegion* region, int changeType) {
    const int index = indexOfRegion(region);
    if (region == nullptr || index < 0 || !isRgnChangeType(changeType)) return std::nullopt;
    SvRgnChangeRecord record;
    record.changeType = changeType;
    record.rgnIndex = index;
    currentValue(*region, changeType, record);
    return record;
}

namespace {

bool recordIsUsable(const SvRgnChangeRecord& record, size_t regionCount) {
    if (!isRgnChangeType(record.changeType)) return false;
    if (record.rgnIndex < 0 || static_cast<size_t>(record.rgnIndex) >= regionCount) return false;
    return holdsFrameCount(record.changeType) ? record.changeValue.has_value() : record.changeDict.has_value();
}

}  // namespace

void SvDocData::undoMgr_rgnDidChange(const std::optional<SvRgnChangeRecord>& record) {
    if (!record || !recordIsUsable(*record, m_rgnArray.size())) return;
    SvRgnChangeRecord now;
    currentValue(*m_rgnArray[record->rgnIndex], record->changeType, now);
    const bool unchanged = holdsFrameCount(record->changeType) ? now.changeValue == record->changeValue
                                                              : now.changeDict == record->changeDict;
    if (unchanged) return;
    SvRgnChangeRecord kept = *record;
    registerUndo([this, kept] { undoMgr_rgnChange_undo(kept); });
    setActionName(kRgnChangeActionNames[record->changeType]);
}

void SvDocData::undoMgr_rgnChange_undo(const SvRgnChangeRecord& record) {
    if (!recordIsUsable(record, m_rgnArray.size())) return;
    SvRegion& region = *m_rgnArray[record.rgnIndex];
    const auto wayBack = undoMgr_rgnWillChange(&region, record.changeType);
    restoreValue(region, record);
    if (changesStructure(record.changeType))
        dataChange_structure();
    else
        refreshRegionGraph();
    undoMgr_rgnDidChange(wayBack);
}

// Markers.

std::vector<SvMarkerChangeRecord> SvDocData::undoMgr_markersWillChange(const std::vector<SvRegionMarker*>& markers) {
    std::vector<SvMarkerChangeRecord> records;
    for (SvRegionMarker* marker : markers) {
        if (marker == nullptr) continue;
        const int index = indexOfRegion(marker->rgn());
        if (index < 0) continue;
        records.push_back({marker->uniqueID_marker(), marker->indexPosition(), marker->storedPauseLength(),
                           marker->relativeToRgnStart(), index});
    }
    return records;
}

std::vector<SvMarkerChangeRecord> SvDocData::undoMgr_oneMarkerWillChange(SvRegionMarker* marker) {
    return undoMgr_markersWillChange({marker});
}

void SvDocData::undoMgr_markersPositionDidMove(const std::vector<SvMarkerChangeRecord>& records) {
    undoMgr_markersDidChange(records, 1);
}

void SvDocData::undoMgr_markersPauseLenDidChange(const std::vector<SvMarkerChangeRecord>& records) {
    undoMgr_markersDidChange(records, 2);
}

void SvDocData::undoMgr_markersDidChange(const std::vector<SvMarkerChangeRecord>& records, int kind) {
    if (records.empty()) return;
    registerUndo([this, records] { undoMgr_markersDidChange_undo(records); });
    if (kind == 1) setActionName(records.size() == 1 ? "Move Marker" : "Move Markers");
    if (kind == 2) setActionName("Change Pause Length");
}

void SvDocData::undoMgr_markersDidChange_undo(const std::vector<SvMarkerChangeRecord>& records) {
    std::vector<SvRegionMarker*> markers;
    for (const auto& record : records) markers.push_back(markerFromUniqueID(record.uniqueID));
    const auto wayBack = undoMgr_markersWillChange(markers);
    for (size_t i = 0; i < records.size(); ++i) {
        const auto& record = records[i];
        if (markers[i] == nullptr || record.rgnIndex < 0 || static_cast<size_t>(record.rgnIndex) >= m_rgnArray.size())
            continue;
        markers[i]->updateRgnOwnership_noUpdate_toRgn(m_rgnArray[record.rgnIndex].get(), record.oldIndexPos,
                                                      record.relToRgn);
        markers[i]->setPauseLength(record.oldPauseLen);
    }
    dataChange_marker();
    undoMgr_markersDidChange(wayBack, 0);
}

std::vector<int64_t> SvDocData::undoMgr_uniqueIDsFromMarkers(const std::vector<SvRegionMarker*>& markers) {
    std::vector<int64_t> ids;
    for (const SvRegionMarker* marker : markers)
        if (marker != nullptr) ids.push_back(marker->uniqueID_marker());
    return ids;
}

void SvDocData::undoMgr_markerWasAdded(SvRegionMarker* marker) { undoMgr_markersWereAdded({marker}); }

void SvDocData::undoMgr_markersWereAdded(const std::vector<SvRegionMarker*>& markers) {
    undoMgr_markersWereAdded1(undoMgr_uniqueIDsFromMarkers(markers), true);
}

void SvDocData::undoMgr_markersWereAdded1(const std::vector<int64_t>& uniqueIDs, bool doSetActionName) {
    if (uniqueIDs.empty()) return;
    registerUndo([this, uniqueIDs] { undoMgr_markersWereAdded_undo(uniqueIDs); });
    if (doSetActionName) setActionName(uniqueIDs.size() == 1 ? "Add Marker" : "Add Markers");
}

void SvDocData::undoMgr_markersWereAdded_undo(const std::vector<int64_t>& uniqueIDs) {
    if (m_rgnArray.empty() || uniqueIDs.empty()) return;
    std::vector<SvRegionMarker*> markers;
    for (int64_t id : uniqueIDs)
        if (SvRegionMarker* marker = markerFromUniqueID(id)) markers.push_back(marker);
    undoMgr_markersWillBeDeleted1(undoMgr_markerUndoInfoArray(markers), false);
    deleteMarkers_noUpdate(markers);
    dataChange_marker();
}

std::vector<SvMarkerUndoInfo> SvDocData::undoMgr_markerUndoInfoArray(const std::vector<SvRegionMarker*>& markers) {
    std::vector<SvMarkerUndoInfo> records;
    for (const SvRegionMarker* marker : markers) {
        if (marker == nullptr || marker->isFirstTrackStart()) continue;
        const int index = indexOfRegion(marker->rgn());
        if (index < 0) continue;
        records.push_back({marker->docDict_forUndo(true), marker->uniqueID_marker(), index});
    }
    return records;
}

void SvDocData::undoMgr_markersWillBeDeleted(const std::vector<SvRegionMarker*>& markers) {
    undoMgr_markersWillBeDeleted1(undoMgr_markerUndoInfoArray(markers), true);
}

void SvDocData::undoMgr_markersWillBeDeleted1(const std::vector<SvMarkerUndoInfo>& records, bool doSetActionName) {
    if (records.empty()) return;
    registerUndo([this, records] { undoMgr_markersWillBeDeleted_undo(records); });
    if (doSetActionName) setActionName(records.size() == 1 ? "Delete Marker" : "Delete Markers");
}

void SvDocData::undoMgr_markersWillBeDeleted_undo(const std::vector<SvMarkerUndoInfo>& records) {
    if (m_rgnArray.empty() || records.empty()) return;
    std::vector<int64_t> recreated;
    for (const auto& record : records) {
        if (record.rgnIndex < 0 || static_cast<size_t>(record.rgnIndex) >= m_rgnArray.size()) continue;
        bool found = false;
        const bool relToRgnStart = sv::getBoolean(record.docDict, "sv_RelToRgnStart", &found);
        if (!found) continue;
        SvRegionMarker* marker = m_rgnArray[record.rgnIndex]->addNewMarkerFromDocDict(record.docDict, relToRgnStart);
        if (marker == nullptr) continue;
        marker->setUniqueID_marker(record.uniqueID);
        recreated.push_back(record.uniqueID);
    }
    dataChange_marker();
    undoMgr_markersWereAdded1(recreated, false);
}

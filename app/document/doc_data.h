#pragma once
// The in-memory model of one project, that is of one audio CD: regions in
// disc order, all markers sorted by disc time, the track rows, the mix chain,
// the disc settings and CD-Text. Every edit ends in one structure rebuild of
// the derived data, optionally with the Red Book pass.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/discrecording/cd_text_block.h"
#include "app/document/cd_text_info.h"
#include "app/document/document_services.h"
#include "app/document/fade_curve.h"
#include "app/document/region.h"
#include "app/document/region_marker.h"
#include "app/document/toc_range.h"
#include "app/document/undo_records.h"
#include "platform/foundation/property_list.h"

class SvDocData {
public:
    // Red Book constants, in frames at 44100 Hz.
    static constexpr int64_t kFirstTrackStart = 88200;
    static constexpr int64_t kCdFrame = 588;
    static constexpr int64_t kMinTrackDistance = 176400;
    static constexpr int64_t kMinIndexDistance = 44100;
    static constexpr int64_t kSecondTrackLimit = 264600;
    static constexpr int64_t kFirstIndexLimit = 132300;
    static constexpr int kMaxTracks = 99;
    static constexpr int kMaxIndexesPerTrack = 98;

    // `defaultPause` is the preference for the pause of a new track start.
    explicit SvDocData(int64_t defaultPause = 88200);
    ~SvDocData();
    SvDocData(const SvDocData&) = delete;
    SvDocData& operator=(const SvDocData&) = delete;

    // The owning document; taken only once, null detaches.
    void setDocument(SvDocumentHost* document);
    SvDocumentHost* getDocument() const { return m_document; }
    // Null drops the handler; otherwise the handler's invalidate
    // notification drops it when the window goes away.
    void setWaveHandler(SvWaveHandler* handler);
    void set_WaveHandlerRef_toNil();
    // Weak holders of this object: `observer` is told, through `handler`,
    // when this object goes away.
    void addReceiver_invalidateDocDataRef(const void* observer, std::function<void()> handler) const;
    void send_invalidateDocDataRef() const;
    void send_invalidatePiPathRef() const;
    // The plug-in editors of every region, then of the mix chain.
    void closeAllEditors();
    void openPendingEditors();
    // Selection, drawn by the main wave view.
    void doSelectRegion1(SvRegion* region);
    void doDeselectRegion1(SvRegion* region);
    void doDeselectAllRegions1();
    void doSelectMarker1(SvRegionMarker* marker);
    void doDeselectMarker1(SvRegionMarker* marker);
    void resetMainViewCache();
    SvWaveHandler* waveHandler() const { return m_waveHandler; }
    std::string docName() const;
    void setDocumentName(const std::string& path);
    void setDocumentDirty(bool dirty) {
        if (m_document != nullptr) m_document->setDocumentDirty(dirty);
    }

    // Regions in disc order. Replacing the array is the only way to change it.
    const std::vector<std::unique_ptr<SvRegion>>& rgnArray() const { return m_rgnArray; }
    void setRgnArray(std::vector<std::unique_ptr<SvRegion>> regions);
    std::vector<std::unique_ptr<SvRegion>> takeRgnArray();
    int indexOfRegion(const SvRegion* region) const;

    const std::vector<SvRegionMarker*>& sortedMarkers() const { return m_sortedMarkers; }
    const std::vector<std::unique_ptr<SvTrackMarker>>& tracksArray() const { return m_tracks; }
    size_t numTracks() const { return m_tracks.size(); }
    int64_t audioLength() const { return m_projectLength; }
    int64_t audioLengthBytes() const { return m_projectLength * 4; }
    bool discHasNoAudio() const { return m_projectLength <= 0; }

    int64_t silenceAtEnd() const { return m_silenceAtEnd; }
    void setSilenceAtEnd(int64_t frames) { m_silenceAtEnd = frames < 0 ? 0 : frames; }
    int64_t defaultPause() const { return m_defaultPause; }
    void setDefaultPause(int64_t frames) { m_defaultPause = frames < 0 ? 0 : frames; }
    uint16_t offsetStart1() const { return static_cast<uint16_t>(m_offsetStart1); }
    uint16_t offsetStarts() const { return static_cast<uint16_t>(m_offsetStarts); }
    uint16_t offsetStops() const { return static_cast<uint16_t>(m_offsetStops); }
    uint16_t offsetIndexes() const { return static_cast<uint16_t>(m_offsetIndexes); }
    void set_offsetStart1(int16_t value) { m_offsetStart1 = value < 0 ? 0 : value; }
    void set_offsetStarts(int16_t value) { m_offsetStarts = value < 0 ? 0 : value; }
    void set_offsetStops(int16_t value) { m_offsetStops = value < 0 ? 0 : value; }
    void set_offsetIndexes(int16_t value) { m_offsetIndexes = value < 0 ? 0 : value; }
    const std::optional<std::string>& upcEanCode() const { return m_upcEanCode; }
    // None or an empty code clears it; a code that is not 12 or 13 digits
    // is refused (false) and the stored one stays.
    bool setUpcEanCode(const std::optional<std::string>& code);
    SvCdTextInfo& cdTextInfo() { return m_cdTextInfo; }
    const SvCdTextInfo& cdTextInfo() const { return m_cdTextInfo; }
    SvFadeCurve& defaultFadeCurve() { return m_defaultFadeCurve; }
    const SvFadeCurve& defaultFadeCurve() const { return m_defaultFadeCurve; }
    // The mix chain, kept as the chain's stored dictionaries.
    const platform::foundation::PlistArray& piSpecs() const { return m_piSpecs; }
    void setPiSpecs(platform::foundation::PlistArray specs) { m_piSpecs = std::move(specs); }

    int32_t nameIndex_trk() { return m_nameIndex_trk++; }
    int32_t nameIndex_idx() { return m_nameIndex_idx++; }
    std::vector<std::string> audioFilePaths() const;
    // The mix chain's display name: "Mix" unless the string table says otherwise.
    std::string piPathOwnerName() const;
    // Every region, in disc order, moves from the old audio file to the new one.
    void setDiscFileWithPath(const std::string& oldPath, const std::string& newPath);

    bool isDiscImage(bool singleRegionRequired) const;
    bool isInternalDiscImage() const;
    bool hasToBeCachedBeforeBurning() const { return !isDiscImage(false); }

    // CD-Text for the burner: the disc's record at track index 0 and each
    // track row's record at its track number, in track order. Nothing for a
    // language index that is not below numLanguages().
    int numLanguages() const { return m_cdTextInfo.numLanguages(); }
    std::optional<SvCdTextBlock> createCdTextBlock(int languageIndex) const;
    static void addCdTextInfo(const SvCdTextInfo& info, SvCdTextBlock& block, int trackIndex) {
        info.addToCDTextBlock(block, trackIndex);
    }
    // What the burn calls: the disc's own record into the block.
    void addToCDTextBlock3(SvCdTextBlock& block) const { m_cdTextInfo.addToCDTextBlock(block, 0); }

    SvRegionMarker* markerFromUniqueID(int64_t id) const;
    std::vector<SvRegionMarker*> selectedMarkers() const;
    // Exactly the given sorted markers become selected; none for an empty list.
    void selectMarkers(const std::vector<SvRegionMarker*>& markers);
    void unselectAllMarkers();
    // Deselects every marker of every region, those left out of the TOC too.
    void doDeselectAllMarkers1();
    std::vector<SvRegion*> selectedRegions() const;
    bool anyRegionIsSelected() const { return !selectedRegions().empty(); }

    // The data-change family: each rebuilds the derived data (see the
    // structure rebuild) and tells the document what changed.
    void dataChange_structureInit();
    void dataChange_structure();
    void dataChange_marker();
    void dataChange_markerDisplay();
    std::vector<SvRegionMarker*> updateMakingCddaCompliantYES();
    void updateMakingCddaCompliantNO();
    // A rebuild with the Red Book pass as the wave handler's option has it,
    // and no word to the document.
    void updateMakingCddaCompliantCurrent();
    // No rebuild: only the document hears of a change to a region's drawing
    // or to the CD-Text.
    void dataChange_rgnGraph(bool flag);
    void dataChange_text();
    void provChange_fromAbsPosition();
    void provChange_fromOffsetToPrev();
    // The rebuild; answers the rejected markers when the Red Book pass ran.
    std::optional<std::vector<SvRegionMarker*>> updateData(bool fromOffsets, bool provisional, bool makingCompliant);
    // The Red Book pass over sorted markers: the accepted ones, in order.
    std::vector<SvRegionMarker*> makeCddaCompliant(const std::vector<SvRegionMarker*>& sorted,
                                                   std::vector<SvRegionMarker*>& rejected);

    // The document dictionary (documentData) and its reading.
    std::optional<platform::foundation::PropertyList> docDataSaverDict(bool forDiscImage);
    bool setDataWithDocDict(const platform::foundation::PropertyList* dict, bool* someProblemOccured);
    bool initRgns_withDocDicts(const platform::foundation::PlistArray& regionDicts, bool* someProblemOccured);

    // Position questions about the table of contents, answered from the last
    // rebuild. "After" and "before" are strict.
    bool getTrackStart(int64_t* trackStart, int64_t frame) const;
    bool getCurrTocPoint(SvTocRange* range, int64_t frame) const;
    int64_t next_index1_pos(int64_t time) const;
    int64_t prev_index1_pos(int64_t time) const;
    int64_t next_indexN_pos(int64_t time) const;
    int64_t prev_indexN_pos(int64_t time) const;
    int64_t next_region_pos(int64_t time) const;
    int64_t prev_region_pos(int64_t time) const;
    int64_t discTimeToTrackTime(int64_t time) const;
    // Sets the pause of the tracks selected in the window, except track 1,
    // as one undoable step; optionally only tracks that have a pause, and
    // optionally moving a region that starts at the track by the same gap.
    void setAllPausesTo(int64_t pause, bool doIgnoreGaps, bool doShiftRgns);

    // Undo. Every edit registers its reversal with the undo manager; the
    // reversal registers the way back.
    void setupUndo(SvUndoManager* manager);
    void cleanupUndo();
    SvUndoManager* undoManager() const { return m_undoManager; }
    void undoMgr_documentWasSaved();
    // Whether an undo or redo of any document runs now.
    static bool atUndoOrRedo();
    int indexOfRgn(const SvRegion* region) const { return indexOfRegion(region); }

    void undoMgr_deleteRgn(const SvRegion* region, int index);
    void undoMgr_insertRgn(const SvRegion* region, int index);
    void undoMgr_deleteRgn_setActionName(bool single);
    void undoMgr_replaceRgnWithBounce_setActionName(bool single);
    void undoMgr_addRegions_setActionName(bool single);
    void undoMgr_cutRegion_setActionName();
    void undoMgr_rgnsWillMove();
    void undoMgr_rgnsDidMove();
    // The value a region change is about to replace; nothing for a region
    // that is not in the document or a type other than 1 to 11.
    std::optional<SvRgnChangeRecord> undoMgr_rgnWillChange(const SvRegion* region, int changeType);
    // Registers the undo when the value really changed.
    void undoMgr_rgnDidChange(const std::optional<SvRgnChangeRecord>& record);
    std::vector<SvMarkerChangeRecord> undoMgr_markersWillChange(const std::vector<SvRegionMarker*>& markers);
    std::vector<SvMarkerChangeRecord> undoMgr_oneMarkerWillChange(SvRegionMarker* marker);
    void undoMgr_markersPositionDidMove(const std::vector<SvMarkerChangeRecord>& records);
    void undoMgr_markersPauseLenDidChange(const std::vector<SvMarkerChangeRecord>& records);
    // Kind 1 names the action for a move, 2 for a pause change, others not.
    void undoMgr_markersDidChange(const std::vector<SvMarkerChangeRecord>& records, int kind);
    static std::vector<int64_t> undoMgr_uniqueIDsFromMarkers(const std::vector<SvRegionMarker*>& markers);
    void undoMgr_markerWasAdded(SvRegionMarker* marker);
    void undoMgr_markersWereAdded(const std::vector<SvRegionMarker*>& markers);
    void undoMgr_markersWereAdded1(const std::vector<int64_t>& uniqueIDs, bool doSetActionName);
    std::vector<SvMarkerUndoInfo> undoMgr_markerUndoInfoArray(const std::vector<SvRegionMarker*>& markers);
    void undoMgr_markersWillBeDeleted(const std::vector<SvRegionMarker*>& markers);
    void undoMgr_markersWillBeDeleted1(const std::vector<SvMarkerUndoInfo>& records, bool doSetActionName);

    // The reversals the undo manager runs.
    void undoMgr_undoDeletedRgn(const SvRgnUndoRecord& record);
    void undoMgr_undoInsertedRgn(const SvRgnUndoRecord& record);
    void undoMgr_rgnsMove_undo(const std::vector<SvRgnMoveRecord>& records);
    void undoMgr_rgnChange_undo(const SvRgnChangeRecord& record);
    void undoMgr_markersDidChange_undo(const std::vector<SvMarkerChangeRecord>& records);
    void undoMgr_markersWereAdded_undo(const std::vector<int64_t>& uniqueIDs);
    void undoMgr_markersWillBeDeleted_undo(const std::vector<SvMarkerUndoInfo>& records);

    // Numbering over the sorted markers, for a marker at a proposed time.
    SvRegionMarker* trackMarkerWithStartBeforeAbsTime(int64_t discTime) const;
    SvRegionMarker* trackMarkerWithStartAfterAbsTime(int64_t discTime) const;
    int trackNumber_ifChangingMarker(const SvRegionMarker* marker, int64_t discTime) const;
    // Names a track start the user just made after its number on the disc
    // as the last rebuild counted it (by its position when that rebuild left
    // it out of the disc), so the name, and the CD-Text title with it, never
    // carries a number the disc does not show.
    void nameNewTrackStartByNumber(SvRegionMarker* marker);
    int indexNumber_ifChangingMarker(const SvRegionMarker* marker, const SvRegionMarker* trackStart,
                                     int64_t trackTime) const;

    // Region and marker editing. The _noUpdate primitives register their
    // undo step but leave the rebuild to the caller.
    static constexpr int64_t kMinCutDistance = 4411;
    static constexpr size_t kMaxFilesPerImport = 200;
    static constexpr size_t kMaxDroppedPaths = 1000;
    void insertOneRgn_noUpdate(std::unique_ptr<SvRegion> region, size_t index);
    void deleteOneRgn_noUpdate(const SvRegion* region);
    void deleteOneRgnAtIndex_noUpdate(size_t index);
    void deleteRgns_noUpdate(const std::vector<SvRegion*>& regions);
    // Answers how many regions were inserted.
    size_t addRgnsAtIndex_noUpdate(size_t index, const platform::foundation::PlistArray& docDicts,
                                   bool* someProblemOccured);
    void deleteSelectedRgns_updateData();
    void deleteMarkers_noUpdate(const std::vector<SvRegionMarker*>& markers);
    void deleteSelectedMarkers_updateData();
    bool cutIsPossibleForRegion(const SvRegion* region, int64_t discTime) const;
    bool cutRegion(const SvRegion* region, int64_t discTime, bool doCreateTrack);
    bool replaceRgnWithBounce(const SvRegion* region, const std::vector<std::string>& bouncePaths);
    std::optional<std::string> makeRgnNameUnique(const std::optional<std::string>& name) const;
    void setAutoFadeIfNotIntersecting();
    // Answers how many regions were added.
    size_t addRgnsAtEnd_withSinglePaths(const std::vector<std::string>& paths);
    size_t addOneRgnAtEnd_withSinglePath(const std::string& path);
    size_t addRgnsAtIndex_withSinglePaths(size_t index, std::vector<std::string> paths);
    static bool audioImportAllowed();
    // A drop on the wave view: the import runs from the run loop a little
    // later, so that the drag ends first.
    void waveView_acceptArrayOfPaths(const std::vector<std::string>& paths, int index);
    size_t waveView_acceptArrayOfPaths_local(const std::vector<std::string>& paths);

private:
    bool makingCompliantOption() const { return m_waveHandler != nullptr && m_waveHandler->makeRedBookCompliant(); }
    void setupOneTocMarker(SvRegionMarker* marker, int64_t until);

    SvDocumentHost* m_document = nullptr;
    SvWaveHandler* m_waveHandler = nullptr;
    platform::foundation::PlistArray m_piSpecs;
    int64_t m_silenceAtEnd = 0;
    std::optional<std::string> m_upcEanCode;
    SvCdTextInfo m_cdTextInfo{true};
    int16_t m_offsetStart1 = 0;
    int16_t m_offsetStarts = 0;
    int16_t m_offsetStops = 0;
    int16_t m_offsetIndexes = 0;
    int64_t m_defaultPause = 0;
    SvFadeCurve m_defaultFadeCurve;
    std::vector<std::unique_ptr<SvRegion>> m_rgnArray;
    int64_t m_projectLength = 0;
    std::vector<SvRegionMarker*> m_sortedMarkers;
    std::vector<std::unique_ptr<SvTrackMarker>> m_tracks;
    int32_t m_nameIndex_trk = 1;
    int32_t m_nameIndex_idx = 1;

    // Run state of one TOC numbering.
    SvTocRecord m_toc;
    SvTrackMarker* m_currentTrack = nullptr;
    int16_t m_trackCounter = 0;
    int16_t m_indexCounter = 0;
    int64_t m_currentTrackStart = 0;

    // Undo: the manager made for the owning document, and the one observed.
    std::unique_ptr<SvUndoManager> m_ownedUndoManager;
    uint64_t m_dropTimer = 0;  // the pending import of a drop, 0 when none
    SvUndoManager* m_undoManager = nullptr;
    void registerUndo(std::function<void()> action);
    void setActionName(const char* key);
    void refreshRegionGraph();
};

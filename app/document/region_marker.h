#pragma once
// Track starts and index points. A marker belongs to one region and stores
// its position from the region start or from the first frame of the region's
// audio file; its disc time is always derived. A track start carries the
// track's CD data.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/document/cd_text_info.h"
#include "platform/foundation/property_list.h"

class SvRegion;
class SvDocData;
class SvTrackMarker;

// The per-track CD data of a track start.
class SvTrackData {
public:
    explicit SvTrackData(const std::string& title);
    SvCdTextInfo& cdTextInfo() { return m_cdTextInfo; }
    const SvCdTextInfo& cdTextInfo() const { return m_cdTextInfo; }
    const std::string& isrcCode() const { return m_isrcCode; }
    // An empty code clears the ISRC; any other that is not a valid ISRC is
    // refused (false) and the stored one stays.
    bool setIsrcCode(const std::string& code);
    int64_t trackLength() const { return m_trackLength; }
    void setTrackLength(int64_t length) { m_trackLength = length; }
    bool preEmphasis() const { return m_preEmphasis; }
    void setPreEmphasis(bool flag) { m_preEmphasis = flag; }
    uint8_t scmsValue() const { return m_scmsValue; }
    void setScmsValue(int value) {
        if (value >= 0 && value <= 2) m_scmsValue = static_cast<uint8_t>(value);
    }

private:
    SvCdTextInfo m_cdTextInfo{false};
    std::string m_isrcCode;
    int64_t m_trackLength = 0;
    bool m_preEmphasis = false;
    uint8_t m_scmsValue = 1;
};

// The table-of-contents record the structure rebuild hands to each marker.
struct SvTocRecord {
    int64_t until = 0;
    int64_t trackStart = 0;
    int16_t trackNumber = 0;
    int16_t indexNumber = 0;
};

class SvRegionMarker {
public:
    static constexpr int64_t kFirstTrackStartTime = 88200;

    static std::unique_ptr<SvRegionMarker> indexPointOnFileRegion(SvRegion* region, int64_t position,
                                                                  bool relativeToRgnStart);
    static std::unique_ptr<SvRegionMarker> trackStartOnFileRegion(SvRegion* region, int64_t position,
                                                                  bool relativeToRgnStart);
    // Nothing without sv_IndexPosition or sv_PauseLength.
    static std::unique_ptr<SvRegionMarker> fileMarkerOnFileRegion(SvRegion* region,
                                                                  const platform::foundation::PropertyList& dict,
                                                                  bool relativeToRgnStart);

    void setupMarker_inRgn(SvRegion* region, int64_t position, bool relativeToRgnStart);

    // Stored values.
    int64_t indexPosition() const { return m_indexPosition; }
    void setIndexPosition(int64_t position) { m_indexPosition = position; }
    bool relativeToRgnStart() const { return m_relativeToRgnStart; }
    void setRelativeToRgnStart(bool flag) { m_relativeToRgnStart = flag; }
    int64_t storedPauseLength() const { return m_pauseLength; }
    void setPauseLength(int64_t pause) { m_pauseLength = pause; }

    // Derived times.
    int64_t rgnRelTime() const;
    int64_t absTime() const;
    int64_t firstAbsTime() const;
    int64_t pauseLength() const;
    int64_t trkRelTime() const { return m_trkRelTime; }
    int64_t trkIndexLength() const { return m_trkIndexLength; }
    // Where this marker's stretch of its track begins on the disc.
    int64_t trkIndexStart() const { return absTime(); }
    // From this marker to the next marker of its region (or the disc's end).
    int64_t rgnIndexLength() const;
    // The region removes, and so frees, this marker.
    void doDelete();

    void setAbsTime(int64_t discTime);
    void movePositionByFrames(int64_t frames);
    void relativeToRgnStartTest();
    void setupTocMarker(const SvTocRecord& record);
    void disableFirstTrackState() { m_trkNumber = 0; }

    bool isTrackStart() const { return m_pauseLength >= 0; }
    bool isIndexPoint() const { return m_pauseLength == -1; }
    bool isRegularMarker() const { return m_pauseLength < -1; }
    bool isFirstTrackStart() const { return m_trkNumber == 1 && m_idxNumber == 1; }
    bool isBetweenRgns() const;

    const std::string& name() const { return m_name; }
    void setName(const std::string& name);
    const std::string& comm() const { return m_comm; }
    void setComm(const std::string& comm) { m_comm = comm; }
    void updateCdTextName();
    // The default name of a track start with this track number; a CD-Text
    // title that followed the name follows it here too.
    void setDefaultTrackName(int number);

    SvTrackData* trackData() { return m_trackData.get(); }
    const SvTrackData* trackData() const { return m_trackData.get(); }
    bool preEmphasis() const { return m_trackData && m_trackData->preEmphasis(); }
    void setPreEmphasis(bool flag) {
        if (m_trackData) m_trackData->setPreEmphasis(flag);
    }
    int scmsValue() const { return m_trackData ? m_trackData->scmsValue() : 0; }
    void setScmsValue(int value) {
        if (m_trackData) m_trackData->setScmsValue(value);
    }
    std::optional<std::string> isrcCode() const {
        return m_trackData ? std::optional<std::string>(m_trackData->isrcCode()) : std::nullopt;
    }
    // False for an index point and for a code the track refuses.
    bool setIsrcCode(const std::string& code) { return m_trackData && m_trackData->setIsrcCode(code); }
    int64_t trackLength() const { return m_trackData ? m_trackData->trackLength() : 0; }
    void setTrackLength(int64_t length) {
        if (m_trackData) m_trackData->setTrackLength(length);
    }

    uint16_t trkNumber() const { return m_trkNumber; }
    uint16_t idxNumber() const { return m_idxNumber; }
    int64_t uniqueID_marker() const { return m_uniqueID; }
    void setUniqueID_marker(int64_t id) { m_uniqueID = id; }
    bool markerIsSelected() const { return m_isSelected; }
    void markerSetSelected(bool flag) { m_isSelected = flag; }

    SvRegion* rgn() const { return m_rgn; }
    SvDocData* docData() const;
    bool isAtBottom() const;

    // Neighbours in the document's sorted marker list.
    SvRegionMarker* nextMarker() const;
    SvRegionMarker* prevMarker() const;
    SvRegionMarker* nextTrack() const;
    SvRegionMarker* prevTrack() const;
    SvRegionMarker* nextIndex() const;
    SvRegionMarker* prevIndex() const;
    SvTrackMarker* trackMarker() const;
    // The next marker shown on this marker's lane.
    SvRegionMarker* nextLineMarker() const;

    // Hands the marker to the region the wave handler names for its disc time.
    void updateRgnOwnership_noUpdate();
    // Puts the marker back into the given region exactly as stored (undo).
    void updateRgnOwnership_noUpdate_toRgn(SvRegion* region, int64_t storedPosition, bool relToRgnStart);

    platform::foundation::PropertyList docDict_forUndo(bool withUniqueIDs) const;
    platform::foundation::PropertyList docDict_forDiscImage(bool asFirstMarker) const;

    // Checks of a proposed move before an editor applies it; results are
    // written only where a pointer is given.
    enum MarkerChangeError : int {
        kMarkerChangeValid = 0,
        kMarkerChangeInvalid = 1,
        kMarkerChangePauseBeforeDiscStart = 2,
        kMarkerChangeBeforeFirstTrack = 3,
        kMarkerChangeNoRegion = 4,
    };
    int trackChangeError_wouldBeValid(int64_t discTime, int64_t pauseLength, int64_t* trkLengthResult,
                                      int* trkNumberResult) const;
    // Moves a track start; false, changing nothing, when the move is refused.
    // The caller rebuilds the structure.
    bool trackChange_doChangeData_forDiscTime_local(int64_t discTime, int64_t pauseLength);
    void trackChange_doChangeData_forDiscTime(int64_t discTime, int64_t pauseLength) {
        trackChange_doChangeData_forDiscTime_local(discTime, pauseLength);
    }
    int indexChangeError_wouldBeValid(int64_t discTime, int64_t* trackTimeResult, int* trackNumberResult,
                                      int* indexNumberResult) const;
    bool indexChange_doChangeData_forDiscTime_local(int64_t discTime);
    void indexChange_doChangeData_forDiscTime(int64_t discTime) { indexChange_doChangeData_forDiscTime_local(discTime); }

private:
    // The region the wave view gives a marker of this lane at the time.
    SvRegion* responsibleRegionAt(int64_t discTime) const;
    void changeRegionIfNeeded(SvRegion* responsible, int64_t discTime);
    SvRegionMarker() = default;
    static int64_t nextUniqueID();
    void writeTrackKeys(platform::foundation::PlistDictionary& dict) const;

    SvRegion* m_rgn = nullptr;
    int64_t m_indexPosition = 0;
    int64_t m_pauseLength = 0;
    std::string m_name;
    std::string m_comm;
    std::unique_ptr<SvTrackData> m_trackData;
    bool m_relativeToRgnStart = true;
    bool m_isSelected = false;
    int64_t m_trkRelTime = 0;
    int64_t m_trkIndexLength = 0;
    uint16_t m_trkNumber = 0;
    uint16_t m_idxNumber = 0;
    int64_t m_uniqueID = 0;
};

// One row of the track list. A track row (type 0) shows a track start and
// has child rows: its dummy rows (the pause, index 0, and index 1) followed by
// the track's index points. A dummy row (types 1..3) shows one bound of the
// same track start and has no children.
class SvTrackMarker {
public:
    static constexpr int32_t kTrackRow = 0;
    static constexpr int32_t kIndexOneRow = 1;           // index 1 of a track without a pause
    static constexpr int32_t kPauseRow = 2;              // index 0
    static constexpr int32_t kIndexOneAfterPauseRow = 3; // index 1 of a track with a pause

    // A track row; nothing for a marker that is not a track start.
    static std::unique_ptr<SvTrackMarker> trackMarkerWithFileMarker(SvRegionMarker* marker);
    // A dummy row of type 1..3; nothing for another type or marker.
    static std::unique_ptr<SvTrackMarker> dummyRowWithFileMarker(SvRegionMarker* marker, int32_t rowType);
    // A track row for a track start.
    explicit SvTrackMarker(SvRegionMarker* trackStart);
    ~SvTrackMarker();
    SvTrackMarker(const SvTrackMarker&) = delete;
    SvTrackMarker& operator=(const SvTrackMarker&) = delete;

    SvRegionMarker* trackStart() const { return m_marker; }
    SvRegionMarker* marker() const { return m_marker; }
    SvDocData* docData() const;
    int32_t dummyRowType() const { return m_dummyRowType; }
    bool isRealTrackMarker() const { return m_dummyRowType == kTrackRow; }
    // Index points only; track starts are not taken.
    void addFileMarker(SvRegionMarker* marker);
    const std::vector<SvRegionMarker*>& fileMarkers() const { return m_fileMarkers; }

    // Child rows: the dummy rows that fit the pause now, then the index points.
    int numChildRows() const;
    // The dummy row at a child index; null for an index point's place.
    SvTrackMarker* dummyChildRow(int index) const;
    // The index point at a child index; null for a dummy row's place.
    SvRegionMarker* indexPointChildRow(int index) const;

    int64_t absTime() const;
    int64_t pauseLength() const;
    int64_t trackLength() const { return m_marker->trackLength(); }
    void setTrackLength(int64_t length) { m_marker->setTrackLength(length); }
    int16_t trackNumber() const { return static_cast<int16_t>(m_marker->trkNumber()); }
    int16_t idxNumber() const { return m_dummyRowType == kPauseRow ? 0 : 1; }
    int64_t firstAbsTime() const;
    int64_t trkIndexStart() const;
    int64_t trkIndexLength() const;
    // The offset of the row that shares this row's pause bound.
    int getTheOtherPauseBound() const;
    // The index points in CD frames from the track start, for the burner;
    // nothing when the track has none.
    std::optional<std::vector<uint32_t>> indexPoints() const;
    std::string description() const;

private:
    SvTrackMarker(SvRegionMarker* trackStart, int32_t rowType);
    int numDummyRows() const;

    SvRegionMarker* m_marker;
    int32_t m_dummyRowType = kTrackRow;
    std::vector<SvRegionMarker*> m_fileMarkers;
    // Track rows: all three dummy rows; which ones show depends on the pause.
    std::unique_ptr<SvTrackMarker> m_indexOneRow;
    std::unique_ptr<SvTrackMarker> m_pauseRow;
    std::unique_ptr<SvTrackMarker> m_indexOneAfterPauseRow;
};

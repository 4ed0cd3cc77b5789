#pragma once
// A stretch of one audio file placed on the disc timeline. A region stores
// its distance to the end of the previous region; the document's structure
// rebuild lays all regions out from those distances. It owns its markers,
// its two fade curves and its plug-in chain, and shares its audio file.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/document/fade_curve.h"
#include "app/document/files/audio_file.h"
#include "app/document/region_marker.h"
#include "platform/foundation/property_list.h"

class SvDocData;
class SvWaveHandler;
struct SvSd2RegionChoice;

// The running state of one layout pass over the regions in disc order.
struct SvLayoutPass {
    int32_t regionCounter = 0;
    int64_t lastStop = 0;
};

class SvRegion {
public:
    static constexpr int64_t kMinRegionFrames = 4410;   // left by a trim
    static constexpr int64_t kMinOverlapRest = 441;     // left of a predecessor by an overlap
    static constexpr int64_t kFirstRegionStart = 88200; // lead-in before track 1

    // A region over the whole file, registered as a user of it.
    static std::unique_ptr<SvRegion> fileRegion(SvAudioFile* file, SvDocData* docData, int64_t offsetToPrev);
    // The regions for a file added to the document: for a Sound Designer II
    // file the regions the import runner chose, else (or when it chose none)
    // one over the whole file after the document's default pause. Empty when
    // the file cannot be opened or the import was cancelled.
    static std::vector<std::unique_ptr<SvRegion>> rgnArrayWithPathArray(const std::vector<std::string>& paths,
                                                                       SvDocData* docData);
    static std::unique_ptr<SvRegion> fileRegionWithPathArray(const std::vector<std::string>& paths,
                                                             SvDocData* docData, int64_t offsetToPrev);
    // Nothing without an audio file or with a refused fade curve.
    static std::unique_ptr<SvRegion> fileRegionWithDocDict(const platform::foundation::PropertyList& dict,
                                                           SvDocData* docData, bool withUniqueName,
                                                           bool* someProblemOccured);
    // A region over one region of a Sound Designer II file, with that
    // region's markers; trims that overlap give a region over the whole file.
    static std::unique_ptr<SvRegion> fileRegionWithSd2Region(SvAudioFile* file, SvDocData* docData,
                                                             const SvSd2RegionChoice& sd2Region, int64_t offsetToPrev);
    static std::unique_ptr<SvRegion> fileRegionCloningRgn(const SvRegion* source, SvDocData* docData,
                                                          bool withUniqueName, bool* someProblemOccured);
    // The one region of a disc-image document; nothing when the first
    // marker is no track start.
    static std::optional<platform::foundation::PropertyList> docDict_forDiscImage(
        const std::vector<SvRegionMarker*>& sortedMarkers, int64_t lengthFrames, const std::string& regionName);

    ~SvRegion();
    SvRegion(const SvRegion&) = delete;
    SvRegion& operator=(const SvRegion&) = delete;

    SvDocData* docData() const { return m_docData; }
    // The owner is a weak reference, cut by the owner's invalidate
    // notification; null leaves it (set_DocDataRef_toNil).
    void setDocData(SvDocData* docData);
    void set_DocDataRef_toNil();
    // Chain views holding this region as their owner drop it.
    void send_invalidatePiPathRef() const;
    const std::string& name() const { return m_name; }
    // A new name is shown in the titles of the chain's editors too.
    void setName(const std::string& name);
    const std::string& comm() const { return m_comm; }
    void setComm(const std::string& comm) { m_comm = comm; }

    SvAudioFile* audioFile() const { return m_audioFile; }
    std::string audioFilePath() const { return m_audioFile != nullptr ? m_audioFile->filePath(0) : std::string(); }
    bool isDiscImageFormat() const { return m_audioFile != nullptr && m_audioFile->isDiscImageFormat(); }
    void setDiscFileWithPath(const std::string& oldPath, const std::string& newPath);
    // Uses the file at `path` from now on; trims, fades and markers stay.
    // False, changing nothing, when the file cannot be imported or opened.
    bool changeAudioFileTo(const std::string& path);

    int64_t audioLength() const;
    int64_t startAbsTime() const { return m_rgnStartAbsTime; }
    int64_t stopAbsTime() const { return m_rgnStartAbsTime + audioLength(); }
    int32_t regionNumber() const { return m_rgnIndex + 1; }
    int32_t rgnIndex() const { return m_rgnIndex; }
    int32_t lineIndex() const { return m_lineIndex; }
    bool isAtBottom() const { return m_lineIndex == 1; }
    void setAbsTimeTo(int64_t discTime) { m_rgnStartAbsTime = discTime; }
    void movePositionByFrames(int64_t frames) { m_rgnStartAbsTime += frames; }

    int64_t trimAtBegin() const { return m_trimAtBegin; }
    int64_t trimAtEnd() const { return m_trimAtEnd; }
    int64_t fadeInLength() const { return m_fadeInLength; }
    int64_t fadeOutLength() const { return m_fadeOutLength; }
    SvFadeCurve& fadeInCurve() { return *m_fadeInCurve; }
    SvFadeCurve& fadeOutCurve() { return *m_fadeOutCurve; }
    const SvFadeCurve& fadeInCurve() const { return *m_fadeInCurve; }
    const SvFadeCurve& fadeOutCurve() const { return *m_fadeOutCurve; }
    bool autoFadeIn() const { return m_autoFadeIn; }
    bool autoFadeOut() const { return m_autoFadeOut; }
    void setAutoFadeIn(bool flag) { m_autoFadeIn = flag; }
    void setAutoFadeOut(bool flag) { m_autoFadeOut = flag; }
    bool isSelected() const { return m_isSelected; }
    void setSelected(bool flag) { m_isSelected = flag; }
    bool isSelectedOnMainWave() const { return m_isSelectedOnMainWave; }
    void setSelectedOnMainWave(bool flag) { m_isSelectedOnMainWave = flag; }
    bool isSelectedOnOverview() const { return m_isSelectedOnOverview; }
    void setSelectedOnOverview(bool flag) { m_isSelectedOnOverview = flag; }
    bool isExpanded() const { return m_expandedRow; }
    void setExpandedRow(bool flag) { m_expandedRow = flag; }

    double gainForChannel(int channel) const;
    void setGain(double gain, int channel);
    void setGainToAvoidClipping(float factor);
    // The window draws the region anew: its audio's overview or its gain changed.
    void updateDisplay() const;
    platform::foundation::PlistArray gainDocArr() const;
    bool setGainDocArr(const platform::foundation::PlistArray& gains);
    platform::foundation::PropertyList gainDocDict() const;
    bool setGainDocDict(const platform::foundation::PropertyList* dict);

    // The plug-in chain, kept as the chain's stored dictionaries.
    const platform::foundation::PlistArray& piSpecs() const { return m_piSpecs; }
    void setPiSpecs(platform::foundation::PlistArray specs) { m_piSpecs = std::move(specs); }

    int64_t offsetToPrevRgn() const;
    int64_t storedOffsetToPrevRgn() const { return m_offsetToPrevRgn; }
    void setOffsetToPrevRgn(int64_t offset);
    void setOffsetToPrevRgn_afterCut(int64_t offset);
    void cacheOffsetToPrevRgn() { m_provisionalRegister = offsetToPrevRgn(); }
    bool changedOffsetToPrevRgn(int64_t& remembered) const;

    void setTrimLength(int64_t frames, bool atBegin);
    void setTrimLength_noShift(int64_t frames, bool atBegin);
    void setFadeLength(int64_t frames, bool asFadeIn);

    void updateRangePeak();
    int64_t peakRgnOffset();
    int32_t peakRgnValue() const { return m_rangePeak.peakValue(); }

    SvRegion* prevRegion() const;
    SvRegion* nextRegion() const;
    SvRegion* prevLineRegion() const;
    SvRegion* nextLineRegion() const;

    // Markers.
    const std::vector<std::unique_ptr<SvRegionMarker>>& audioMarkers() const { return m_audioMarkers; }
    const std::vector<std::unique_ptr<SvRegionMarker>>& regionMarkers() const { return m_regionMarkers; }
    const std::vector<SvRegionMarker*>& sortedMarkers() const { return m_sortedRgnMarkers; }
    // Nothing keeps the old list.
    void setSortedMarkers(std::optional<std::vector<SvRegionMarker*>> markers) {
        if (markers) m_sortedRgnMarkers = std::move(*markers);
    }
    // Keeps in the sorted list only the given markers, in the list's order.
    void filterMarkers(const std::vector<SvRegionMarker*>& keep);
    std::vector<SvRegionMarker*> sortMarkersByRgnTime();
    void disableFirstTrackStates();
    SvRegionMarker* getFileMarkerAtTime(int64_t regionRelativePosition) const;
    SvRegionMarker* markerAtPosition(int64_t storedPosition, bool relativeToRgnStart) const;
    SvRegionMarker* markerFromUniqueID(int64_t id) const;
    int64_t nextAbsMarkerTime(const SvRegionMarker* marker) const;
    // Takes the marker out of this region; nothing when it is not here.
    std::unique_ptr<SvRegionMarker> removeMarker(SvRegionMarker* marker);
    SvRegionMarker* addNewMarkerFromDocDict(const platform::foundation::PropertyList& dict, bool relativeToRgnStart);
    // Without undo and without a rebuild.
    SvRegionMarker* addNewMarkerAtAbsPos(int64_t discTime, bool asTrackStart);
    // With undo, the document rebuilds its markers and registers the
    // addition as one "Add Marker" step.
    SvRegionMarker* addNewMarkerAtAbsPos(int64_t discTime, bool asTrackStart, bool withUndo);
    void addOldMarker_noUpdate1(std::unique_ptr<SvRegionMarker> marker, int64_t storedPosition, bool relToRgnStart);
    void addOldMarker_noUpdate(std::unique_ptr<SvRegionMarker> marker, int64_t discTime);
    // The same, then the document rebuilds its markers.
    void addOldMarker(std::unique_ptr<SvRegionMarker> marker, int64_t discTime);
    void moveToRegionMarkers(SvRegionMarker* marker);
    void moveToAudioMarkers(SvRegionMarker* marker);
    void deleteAllMarkersAfterEnd(int64_t discTime);
    void deleteAllMarkersBeforeBegin(int64_t discTime);
    void setMarkersForBounceReplacementFromRgn(const SvRegion& replaced);
    // Whether a view x lies near the place of this region's automatic track
    // start; the disc time and pause to snap to when it does.
    bool inAutoTrackStartArea(float currXPos, bool isIndexOne, int64_t& indexOnePos, int64_t& pauseLength) const;

    // The layout pass (driven by the document's structure rebuild).
    std::vector<SvRegionMarker*> updateAbsTimeRgn_first(SvLayoutPass& pass);
    std::vector<SvRegionMarker*> updateAbsTimeRgn_prevRgn(SvLayoutPass& pass, SvRegion* prev);
    std::vector<SvRegionMarker*> updateOffsetToPrevRgn_first(SvLayoutPass& pass);
    std::vector<SvRegionMarker*> updateOffsetToPrevRgn_prevRgn(SvLayoutPass& pass, SvRegion* prev);

    // Checks of a proposed change before an editor applies it.
    enum RegionChangeError : int {
        kRgnChangeValid = 0,
        kRgnChangeInvalidValues = 1,
        kRgnChangeTooShort = 2,
        kRgnChangeBeforeLinePredecessorStop = 3,
        kRgnChangeSuccessorBeforePredecessorStop = 4,
        kRgnChangeTooCloseToPredecessorStart = 5,
        kRgnChangeSuccessorTooClose = 6,
        kRgnChangeStopTooCloseToPredecessorStop = 7,
        kRgnChangeBeforeDiscStart = 8,
    };
    static constexpr int64_t kMinRegionDistance = 440;  // exclusive
    // The error code of these trims and this gap to the predecessor's stop;
    // `rgnLengthResult` gets the resulting length (0 on codes 1 and 2).
    int regionChangeError_wouldBeValid(int64_t trimAtBegin, int64_t trimAtEnd, int64_t rgnGap,
                                       int64_t& rgnLengthResult) const;
    // Moves the proposed start until the rules hold and takes it as the
    // region's offset to its predecessor. A region whose successor overlaps
    // it too far to be helped by moving keeps its offset.
    void setRgnAbsTime_withCorrection(int64_t proposedStart);

    platform::foundation::PropertyList gainDocArrValue() const;
    std::optional<platform::foundation::PropertyList> docDict_forUndo(bool withUniqueIDs) const;

private:
    SvRegion() = default;
    bool initCommon(SvAudioFile* file, SvDocData* docData, int64_t offsetToPrev);
    std::vector<SvRegionMarker*> updateCommon(SvLayoutPass& pass);
    void applyAutoFades(SvRegion* prev, int64_t offset);
    void setOffsetKeepingAutoTrackStart(int64_t offset, bool firstRegionMinimum);
    struct AutoTrackStart {
        SvRegionMarker* marker = nullptr;
        int64_t position = 0;
        int64_t pause = 0;
        int64_t trimAtBegin = 0;
    };
    AutoTrackStart locateAutoTrackStart() const;
    void followAutoTrackStart(const AutoTrackStart& before);
    void limitFadesToLength();
    std::vector<std::unique_ptr<SvRegionMarker>>& arrayFor(bool relativeToRgnStart) {
        return relativeToRgnStart ? m_regionMarkers : m_audioMarkers;
    }

    SvDocData* m_docData = nullptr;
    std::string m_name;
    std::string m_comm;
    std::array<double, 6> m_gain{1.0, 1.0, 1.0, 1.0, 1.0, 1.0};
    int64_t m_offsetToPrevRgn = 0;
    int64_t m_trimAtBegin = 0;
    int64_t m_trimAtEnd = 0;
    int64_t m_fadeInLength = 0;
    int64_t m_fadeOutLength = 0;
    std::unique_ptr<SvFadeCurve> m_fadeInCurve;
    std::unique_ptr<SvFadeCurve> m_fadeOutCurve;
    platform::foundation::PlistArray m_piSpecs;
    SvAudioFile* m_audioFile = nullptr;  // shared; this region is one of its users
    std::vector<std::unique_ptr<SvRegionMarker>> m_audioMarkers;
    std::vector<std::unique_ptr<SvRegionMarker>> m_regionMarkers;
    SvRangePeak m_rangePeak;
    std::vector<SvRegionMarker*> m_sortedRgnMarkers;
    int64_t m_rgnStartAbsTime = 0;
    int32_t m_rgnIndex = 0;
    int32_t m_lineIndex = 0;
    int64_t m_provisionalRegister = 0;
    bool m_isSelected = false;
    bool m_isSelectedOnMainWave = false;
    bool m_isSelectedOnOverview = false;
    bool m_expandedRow = false;
    bool m_autoFadeIn = true;
    bool m_autoFadeOut = true;
};

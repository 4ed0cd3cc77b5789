#pragma once
// The in-memory model of one project, that is of one audio CD: regions in
// disc order, all markers sorted by disc time, the track rows, the mix chain,
// the disc settings and CD-Text. Every edit ends in one structure rebuild of
// the derived data, optionally with the Red Book pass.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/burn/cd_text_block.h"
#include "app/document/cd_text_info.h"
#include "app/document/document_services.h"
#include "app/document/fade_curve.h"
#include "app/document/region.h"
#include "app/document/region_marker.h"
#include "app/document/toc_range.h"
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
    void setWaveHandler(SvWaveHandler* handler) { m_waveHandler = handler; }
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
    void unselectAllMarkers() { selectMarkers({}); }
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
};

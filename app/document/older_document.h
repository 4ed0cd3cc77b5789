#pragma once
// Documents of the previous major version: a chunk file of kind 'svD2' whose
// disc options, CD-Text, regions with their markers and fades, and plug-in
// chains are read into a small object model and turned into the dictionaries
// of the current document. The file is outside data: every record is checked
// against the bytes it lies in, and a damaged record is dropped or refused,
// never read past.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/document/older_plugin_records.h"
#include "app/document/package.h"
#include "platform/foundation/property_list.h"

inline constexpr platform::carbon::FourCharCode kSvOlderDocChunk = platform::carbon::fourCharCode("sV!1");
inline constexpr int32_t kSvOlderDiscChunkId = 999;
inline constexpr int32_t kSvOlderCdTextChunkId = 998;
inline constexpr int32_t kSvOlderFirstRegionChunkId = 1000;
inline constexpr int32_t kSvOlderDiscChainChunkId = 999;
inline constexpr int32_t kSvOlderFirstRegionChainChunkId = 1000;

// A fade as the older version described it; type 0 means no description.
struct Sv2FadeDescr {
    int16_t m_curveType = 0;
    int16_t m_curveParam = 0;
    float m_x1 = 0, m_y1 = 0, m_x2 = 0, m_y2 = 0;
};

// What a track start carries beyond its position.
struct Sv2TrackBound {
    int64_t pauseLength = 0;
    bool preEmphasis = false;
    bool copyPermitted = true;
    std::string isrc;  // 12 characters or none
};

struct Sv2Marker {
    int64_t m_time = 0;
    std::optional<Sv2TrackBound> mTrackBound;  // only for track starts
    std::string m_name;
    std::string m_comm;

    // A track start for a pause length of 0 or more, else a plain index mark.
    static Sv2Marker newFileMarker(int64_t pauseLength, std::span<const uint8_t> name,
                                   std::span<const uint8_t> comment);
    // Texts are read up to their first NUL, at most 255 bytes; empty ones
    // leave the text as it is.
    void SetName(std::span<const uint8_t> bytes);
    void SetComment(std::span<const uint8_t> bytes);
    // Only for a track start and a length of 0 or more.
    void SetPauseLength(int64_t length);
    // The first 16 bytes of the options; false without a track bound or with
    // fewer bytes.
    bool SetTrackOptionsAtom(std::span<const uint8_t> options);

    platform::foundation::PropertyList docDict_marker(bool relativeToRegionStart) const;
};

struct Sv2RangePeak {
    int64_t mRangeStart = 0, mRangeStop = 0, mPeakOffset = 0;
    int32_t mPeakValue = 0;
};

struct Sv2DocRgn {
    std::vector<Sv2Pi> m_piArr;
    std::string m_name, m_comm;
    double mLeftGainFactor = 1.0, mRightGainFactor = 1.0;
    int32_t mOffsetToPrev = 0, mTrimAtBegin = 0, mTrimAtEnd = 0, mFadeInLength = 0, mFadeOutLength = 0;
    uint8_t mAutoFadeIn = 0, mAutoFadeOut = 0;
    int16_t mFadeCurveParamIn = 0, mFadeCurveParamOut = 0;
    uint8_t mFadeTypeIn = 0, mFadeTypeOut = 0;
    std::vector<Sv2Marker> m_audioMarkers, m_externMarkers;
    Sv2FadeDescr m_fadeCurveIn, m_fadeCurveOut;
    std::string m_singlePath;
    Sv2RangePeak m_rangePeak;  // read but not carried over

    // The 48 fixed bytes of the region parameters.
    void SetFileRegionParam(std::span<const uint8_t> parameters);
    void InsertAudioFileMarker(int64_t position, Sv2Marker marker);
    void InsertExternFileMarker(int64_t position, Sv2Marker marker);
    // Both fade descriptions from the old fade fields.
    void setFromOldFadeDescr();

    std::optional<platform::foundation::PropertyList> docDict_rgn() const;
    std::optional<platform::foundation::PropertyList> docDict_audioFile() const;
    std::optional<platform::foundation::PropertyList> docDict_fadeCurve(bool fadeIn) const;
    platform::foundation::PlistArray gainDocArr() const;
};

struct Sv2DocData {
    int64_t m_defaultPause = 88200;
    std::string m_upcEanCode;
    int64_t m_silenceAtEnd = 88200;
    int16_t mProvOffsets[4] = {0, 0, 0, 0};  // track start 1, track starts, track stops, indexes
    int16_t mDefaultFadeCurve = 0;
    int64_t mPlayerCursor = 0;
    std::string mAlbumName, mPerformer, mSongwriter, mComposer, mArranger, mMessage;
    std::vector<Sv2Pi> m_piArr;
    std::vector<Sv2DocRgn> m_rgnArr;
    std::optional<platform::foundation::PropertyList> m_mastDict;

    // The 72 bytes behind the 'Disc' record's header; false (and nothing
    // changed) for a short record or an unknown variant.
    bool SetDiscOptionsData(std::span<const uint8_t> options, bool isOpenFile = true);
    // A length byte and the characters; only lengths 0, 12 and 13 are taken.
    void SetUpcCode(std::span<const uint8_t> pascal);
    // The 'CTxt' record; the bytes used, 0 (and nothing changed) when it is
    // not a whole record.
    size_t CdTextData_SetRawData(std::span<const uint8_t> record);

    platform::foundation::PropertyList docDataSaverDict() const;
    platform::foundation::PropertyList docDict_fadeCurve() const;
    platform::foundation::PropertyList cdTextDict() const;
    platform::foundation::PlistArray drDictionaryArray_cdTextInfo() const;
};

// One 'fRgn' record, parsed up to its audio file: the region without its
// path and the alias data that names its file. Nothing for a record that is
// not a whole region.
struct SvOlderRegionRecord {
    Sv2DocRgn region;
    platform::foundation::PlistData alias;
};
std::optional<SvOlderRegionRecord> SvOlderDoc_ParseRegion(std::span<const uint8_t> record);

// A chain and one of its plug-ins as current chain dictionaries.
platform::foundation::PropertyList SvOlderDoc_PiPathDict(const std::vector<Sv2Pi>& chain);
platform::foundation::PropertyList SvOlderDoc_PiDict(const Sv2Pi& plugin);

// The answers of the question asked when a region's audio file is missing.
enum class SvOlderFileAnswer { cancel, skip, manually };

struct SvOlderFileAlert {
    std::string message;      // from "StrMessages", the file name filled in
    std::string informative;  // empty
    std::vector<std::string> buttons;  // "Cancel", "Skip", "Manually"
};

// The modal windows of the conversion; the application shows real ones,
// tests answer from a script. The default cancels every question.
class SvOlderDocDialogs {
public:
    virtual ~SvOlderDocDialogs() = default;
    // The warning alert; nothing when it cannot be shown.
    virtual std::optional<SvOlderFileAnswer> askToSearch(const SvOlderFileAlert& alert) = 0;
    // The open panel for an audio file; nothing when it was cancelled.
    virtual std::optional<std::string> chooseAudioFile(const std::string& missingName) = 0;
};
SvOlderDocDialogs& SvCurrentOlderDocDialogs();
void SvSetOlderDocDialogs(SvOlderDocDialogs* dialogs);  // null restores the default

// Reads the older document at the path into the document dictionary and the
// mastering info; the display state stays empty. False (with the reason in
// `error`) for a file that is not an older document, or when the user
// cancelled the search for an audio file; the contents are then untouched.
bool SvOlderDoc_Read(SvDocPackageContents& contents, const std::string& path, std::string* error = nullptr);

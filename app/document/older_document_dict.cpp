// The converted older document as the dictionaries of the current document:
// the same keys and value forms that the document package holds.

#include "app/document/doc_format.h"
#include "app/document/files/audio_format.h"
#include "app/document/files/file_references.h"
#include "app/document/older_document.h"
#include "app/document/older_preset_data.h"
#include "app/document/plist_forms.h"

using platform::foundation::PlistArray;
using platform::foundation::PlistDictionary;
using platform::foundation::PropertyList;

namespace {

constexpr int kScmsCopyPermitted = 2;
constexpr int kScmsNoCopy = 0;

// CD-Text keys, as the document's CD-Text dictionaries name them.
constexpr const char* kCdTextLanguage = "language";
constexpr const char* kCdTextTitle = "title";
constexpr const char* kCdTextPerformer = "performer";
constexpr const char* kCdTextSongwriter = "songwriter";
constexpr const char* kCdTextComposer = "composer";
constexpr const char* kCdTextArranger = "arranger";
constexpr const char* kCdTextMessage = "specialMessage";

void setTextIfAny(PlistDictionary& dict, const char* key, const std::string& text) {
    if (!text.empty()) sv::setString(dict, key, text);
}

PlistArray markerDicts(const std::vector<Sv2Marker>& markers, bool relativeToRegionStart) {
    PlistArray dicts;
    for (const auto& marker : markers) dicts.push_back(marker.docDict_marker(relativeToRegionStart));
    return dicts;
}

}  // namespace

// ---- Markers ----

PropertyList Sv2Marker::docDict_marker(bool relativeToRegionStart) const {
    PlistDictionary dict;
    sv::setLongLong(dict, "sv_IndexPosition", m_time);
    sv::setString(dict, "sv_IndexName", m_name);
    sv::setString(dict, "sv_IndexComm", m_comm);
    sv::setLongLong(dict, "sv_PauseLength", mTrackBound ? mTrackBound->pauseLength : -1);
    sv::setBoolean(dict, "sv_RelToRgnStart", relativeToRegionStart);
    if (mTrackBound) {
        sv::setBoolean(dict, "sv_PreEmphasis", mTrackBound->preEmphasis);
        sv::setString(dict, "sv_IsrcCode", mTrackBound->isrc);
        sv::setLong(dict, "sv_ScmsState", mTrackBound->copyPermitted ? kScmsCopyPermitted : kScmsNoCopy);
        PlistDictionary cdText;
        sv::setLong(cdText, kCdTextLanguage, 0);
        setTextIfAny(cdText, kCdTextTitle, m_name);
        sv::setArray(dict, "sv_CdtTrackDicts", PlistArray{PropertyList(std::move(cdText))});
    }
    return PropertyList(std::move(dict));
}

// ---- Regions ----

PlistArray Sv2DocRgn::gainDocArr() const {
    return PlistArray{PropertyList(mLeftGainFactor), PropertyList(mRightGainFactor)};
}

std::optional<PropertyList> Sv2DocRgn::docDict_fadeCurve(bool fadeIn) const {
    const Sv2FadeDescr& fade = fadeIn ? m_fadeCurveIn : m_fadeCurveOut;
    PlistDictionary dict;
    switch (fade.m_curveType) {
        case 1:
        case 2:
            sv::setLong(dict, "sv_FadeCurveType", fade.m_curveType);
            sv::setLong(dict, "sv_FadeCurveParam", fade.m_curveParam);
            break;
        case 3:
            sv::setLong(dict, "sv_FadeCurveType", 3);
            sv::setDouble(dict, "sv_FadeCurve_x1", fade.m_x1);
            sv::setDouble(dict, "sv_FadeCurve_y1", fade.m_y1);
            sv::setDouble(dict, "sv_FadeCurve_x2", fade.m_x2);
            sv::setDouble(dict, "sv_FadeCurve_y2", fade.m_y2);
            break;
        default:
            return std::nullopt;
    }
    return PropertyList(std::move(dict));
}

std::optional<PropertyList> Sv2DocRgn::docDict_audioFile() const {
    std::vector<std::string> paths{m_singlePath};
    int mode = 0;
    int64_t length = 0;
    if (const auto format = SvAudioFormat::audioFormatWithPath(m_singlePath)) {
        length = format->getNumFramesSys();
        bool ofLeftSide = false;
        if (const auto companion = format->getSplitCompanionPathQuietly(m_singlePath, ofLeftSide, mode)) {
            if (ofLeftSide) paths.push_back(*companion);
            else paths.insert(paths.begin(), *companion);
        }
    }
    auto refs = SvAliasDataArrayFromPathArray(paths);
    if (!refs) return std::nullopt;
    PlistDictionary dict;
    sv::setLong(dict, "sv_AudioFileMode", mode);
    sv::setLongLong(dict, "sv_AudioFileLength", length);
    sv::setArray(dict, "sv_AudioFileRefs", std::move(*refs));
    return PropertyList(std::move(dict));
}

std::optional<PropertyList> Sv2DocRgn::docDict_rgn() const {
    PlistDictionary dict;
    sv::setString(dict, "sv_RegionName", m_name);
    sv::setString(dict, "sv_RegionComm", m_comm);
    sv::setArray(dict, "sv_GainFactors", gainDocArr());
    sv::setLongLong(dict, "sv_OffsetToPrev", mOffsetToPrev);
    sv::setLongLong(dict, "sv_TrimAtBegin", mTrimAtBegin);
    sv::setLongLong(dict, "sv_TrimAtEnd", mTrimAtEnd);
    sv::setLongLong(dict, "sv_FadeInLength", mFadeInLength);
    sv::setLongLong(dict, "sv_FadeOutLength", mFadeOutLength);
    sv::setBoolean(dict, "sv_FadeOutAuto", mAutoFadeOut != 0);
    sv::setBoolean(dict, "sv_FadeInAuto", mAutoFadeIn != 0);
    if (auto curve = docDict_fadeCurve(true)) sv::setDict(dict, "sv_FadeInCurve", std::move(*curve));
    if (auto curve = docDict_fadeCurve(false)) sv::setDict(dict, "sv_FadeOutCurve", std::move(*curve));
    if (auto file = docDict_audioFile()) sv::setDict(dict, "sv_AudioFile", std::move(*file));
    sv::setDict(dict, "sv_RegionPiPath", SvOlderDoc_PiPathDict(m_piArr));
    sv::setArray(dict, "sv_RegionIndexes", markerDicts(m_externMarkers, true));
    sv::setArray(dict, "sv_AudioIndexes", markerDicts(m_audioMarkers, false));
    return PropertyList(std::move(dict));
}

// ---- Plug-in chains ----

PropertyList SvOlderDoc_PiDict(const Sv2Pi& plugin) {
    PlistDictionary dict;
    sv::setLong(dict, "sv_PiMainID", static_cast<int32_t>(plugin.m_piID.m_uniqueID));
    sv::setLong(dict, "sv_PiSubID", plugin.m_piID.m_manufacturerID);
    sv::setLong(dict, "sv_PiNumIns", plugin.m_piID.m_numIns);
    sv::setLong(dict, "sv_PiNumOuts", plugin.m_piID.m_numOuts);
    sv::setString(dict, "sv_PiComm", "");
    sv::setString(dict, "sv_PiSettingName", plugin.m_name);
    if (auto data = SvOlderPi_PresetData(plugin)) sv::setData(dict, "sv_PiSettingData", std::move(*data));
    sv::setBoolean(dict, "sv_PiActive", true);
    sv::setBoolean(dict, "sv_PiEditorIsOpen", false);
    sv::setBoolean(dict, "sv_PiParsExpanded", false);
    sv::setRect(dict, "sv_PiEditorFrame", sv::Rect{});
    return PropertyList(std::move(dict));
}

PropertyList SvOlderDoc_PiPathDict(const std::vector<Sv2Pi>& chain) {
    PlistArray plugins;
    for (const auto& plugin : chain) plugins.push_back(SvOlderDoc_PiDict(plugin));
    PlistDictionary dict;
    sv::setArray(dict, "sv_PiPathArray", std::move(plugins));
    sv::setString(dict, "sv_PiPathComm", "");
    sv::setBoolean(dict, "sv_PiPathActive", true);
    return PropertyList(std::move(dict));
}

// ---- Disc ----

PropertyList Sv2DocData::docDict_fadeCurve() const {
    PlistDictionary dict;
    sv::setLong(dict, "sv_FadeCurveType", 1);
    sv::setLong(dict, "sv_FadeCurveParam", mDefaultFadeCurve);
    return PropertyList(std::move(dict));
}

PropertyList Sv2DocData::cdTextDict() const {
    PlistDictionary dict;
    sv::setLong(dict, kCdTextLanguage, 0);
    setTextIfAny(dict, kCdTextTitle, mAlbumName);
    setTextIfAny(dict, kCdTextPerformer, mPerformer);
    setTextIfAny(dict, kCdTextSongwriter, mSongwriter);
    setTextIfAny(dict, kCdTextComposer, mComposer);
    setTextIfAny(dict, kCdTextArranger, mArranger);
    setTextIfAny(dict, kCdTextMessage, mMessage);
    return PropertyList(std::move(dict));
}

PlistArray Sv2DocData::drDictionaryArray_cdTextInfo() const { return PlistArray{cdTextDict()}; }

PropertyList Sv2DocData::docDataSaverDict() const {
    PlistDictionary dict;
    sv::setDocFormat(dict);
    sv::setLongLong(dict, "sv_DefaultPause", m_defaultPause);
    sv::setString(dict, "sv_UpcEanCode", m_upcEanCode);
    sv::setLongLong(dict, "sv_SilenceAtEnd", m_silenceAtEnd);
    sv::setLong(dict, "sv_OffsetTrackStart1", mProvOffsets[0]);
    sv::setLong(dict, "sv_OffsetTrackStarts", mProvOffsets[1]);
    sv::setLong(dict, "sv_OffsetTrackStops", mProvOffsets[2]);
    sv::setLong(dict, "sv_OffsetTrackIndexes", mProvOffsets[3]);
    sv::setDict(dict, "sv_DefaultFadeCurve", docDict_fadeCurve());
    sv::setDict(dict, "sv_DiscPiPath", SvOlderDoc_PiPathDict(m_piArr));
    sv::setArray(dict, "sv_CdtDiscDicts", drDictionaryArray_cdTextInfo());
    PlistArray regions;
    for (const auto& region : m_rgnArr)
        if (auto regionDict = region.docDict_rgn()) regions.push_back(std::move(*regionDict));
    sv::setArray(dict, "sv_RegionsList", std::move(regions));
    return PropertyList(std::move(dict));
}

// The document dictionary ("documentData"): building it from the document
// data and applying it to a fresh document data.

#include "app/document/doc_data.h"
#include "app/document/doc_format.h"
#include "app/document/files/audio_file.h"
#include "app/document/files/missing_file_search.h"
#include "app/document/plist_forms.h"
#include "app/document/stored_code_notes.h"

using platform::foundation::PlistArray;
using platform::foundation::PlistDictionary;
using platform::foundation::PropertyList;

std::optional<PropertyList> SvDocData::docDataSaverDict(bool forDiscImage) {
    PlistDictionary dict;
    sv::setDocFormat(dict);
    sv::setLongLong(dict, "sv_DefaultPause", m_defaultPause);
    sv::setString(dict, "sv_UpcEanCode", m_upcEanCode.value_or(std::string()));
    sv::setLongLong(dict, "sv_SilenceAtEnd", forDiscImage ? 0 : m_silenceAtEnd);
    sv::setLong(dict, "sv_OffsetTrackStart1", m_offsetStart1);
    sv::setLong(dict, "sv_OffsetTrackStarts", m_offsetStarts);
    sv::setLong(dict, "sv_OffsetTrackStops", m_offsetStops);
    sv::setLong(dict, "sv_OffsetTrackIndexes", m_offsetIndexes);
    if (auto curve = m_defaultFadeCurve.docDict()) sv::setDict(dict, "sv_DefaultFadeCurve", std::move(*curve));
    if (!forDiscImage) {
        PlistDictionary chain;
        // Live plug-ins, where they stand for the stored chain, are written as they are now.
        std::optional<PlistArray> live = SvCurrentPluginChains().storedChain(this);
        sv::setArray(chain, "sv_PiPathArray", live ? std::move(*live) : m_piSpecs);
        sv::setDict(dict, "sv_DiscPiPath", PropertyList(std::move(chain)));
    }
    sv::setArray(dict, "sv_CdtDiscDicts", m_cdTextInfo.drDictionaryArray());

    PlistArray regions;
    if (forDiscImage) {
        auto image = SvRegion::docDict_forDiscImage(m_sortedMarkers, audioLength() - kFirstTrackStart, docName());
        if (!image) return std::optional<PropertyList>(std::in_place, std::move(dict));  // without sv_RegionsList: the reader refuses it
        regions.push_back(std::move(*image));
    } else {
        for (const auto& region : m_rgnArray)
            if (auto regionDict = region->docDict_forUndo(false)) regions.push_back(std::move(*regionDict));
    }
    sv::setArray(dict, "sv_RegionsList", std::move(regions));
    return std::optional<PropertyList>(std::in_place, std::move(dict));
}

bool SvDocData::setDataWithDocDict(const PropertyList* dict, bool* someProblemOccured) {
    if (dict == nullptr || !dict->isDictionary()) return false;
    bool firstVersion = false;
    if (!sv::hasDocFormat(*dict, firstVersion)) return false;
    bool found = false;

    const int64_t pause = sv::getFrames(*dict, "sv_DefaultPause");
    if (pause >= 0) m_defaultPause = pause;
    if (const std::string* code = sv::getString(*dict, "sv_UpcEanCode"))
        if (!setUpcEanCode(*code)) SvNote_DroppedStoredCode("UPC/EAN code", std::nullopt);
    const int64_t silence = sv::getFrames(*dict, "sv_SilenceAtEnd", &found);
    if (found && silence >= 0) m_silenceAtEnd = silence;

    bool f1 = false, f2 = false, f3 = false, f4 = false;
    const int64_t o1 = sv::getLongLong(*dict, "sv_OffsetTrackStart1", &f1);
    const int64_t o2 = sv::getLongLong(*dict, "sv_OffsetTrackStarts", &f2);
    const int64_t o3 = sv::getLongLong(*dict, "sv_OffsetTrackStops", &f3);
    const int64_t o4 = sv::getLongLong(*dict, "sv_OffsetTrackIndexes", &f4);
    if (f1 && f2 && f3 && f4) {
        set_offsetStart1(static_cast<int16_t>(o1 & 0xFFFF));
        set_offsetStarts(static_cast<int16_t>(o2 & 0xFFFF));
        set_offsetStops(static_cast<int16_t>(o3 & 0xFFFF));
        set_offsetIndexes(static_cast<int16_t>(o4 & 0xFFFF));
    }
    if (const PropertyList* curve = sv::getDict(*dict, "sv_DefaultFadeCurve")) m_defaultFadeCurve.setDocDict(curve);
    if (const PropertyList* chain = sv::getDict(*dict, "sv_DiscPiPath")) {
        PlistArray specs;
        if (const PlistArray* entries = sv::getArray(*chain, "sv_PiPathArray")) {
            for (const PropertyList& entry : *entries) {
                if (entry.isDictionary()) specs.push_back(entry);
                else if (someProblemOccured != nullptr) *someProblemOccured = true;
            }
        }
        m_piSpecs = std::move(specs);
    }
    if (const PlistArray* cdText = sv::getArray(*dict, "sv_CdtDiscDicts")) m_cdTextInfo.setCdtInfoArray(cdText);

    const PlistArray* regions = sv::getArray(*dict, "sv_RegionsList");
    if (regions == nullptr) return false;
    if (firstVersion) {
        // Documents of the first version stored plain paths: their files are
        // looked for again before any region is built.
        const std::string audioFolder = m_document != nullptr ? m_document->internalAudioDirectoryPath() : std::string();
        const auto relocated = SvRelocateMissingRegionFiles(*regions, audioFolder);
        if (!relocated) return false;
        return initRgns_withDocDicts(*relocated, someProblemOccured);
    }
    return initRgns_withDocDicts(*regions, someProblemOccured);
}

bool SvDocData::initRgns_withDocDicts(const PlistArray& regionDicts, bool* someProblemOccured) {
    SvResetDocumentLoadState();
    std::vector<std::unique_ptr<SvRegion>> regions;
    for (const PropertyList& regionDict : regionDicts) {
        if (auto region = SvRegion::fileRegionWithDocDict(regionDict, this, false, someProblemOccured))
            regions.push_back(std::move(region));
        if (SvDocumentLoadAborted()) break;
    }
    setRgnArray(std::move(regions));
    dataChange_structureInit();
    const bool aborted = SvDocumentLoadAborted();
    SvResetDocumentLoadState();
    return !aborted;
}

// Regions and their markers as property-list dictionaries, for documents,
// undo records and copies.

#include "app/document/doc_data.h"
#include "app/document/plist_forms.h"
#include "app/document/region.h"
#include "platform/foundation/string_tables.h"

using platform::foundation::PlistArray;
using platform::foundation::PlistDictionary;
using platform::foundation::PropertyList;

std::optional<PropertyList> SvRegion::docDict_forUndo(bool withUniqueIDs) const {
    if (m_audioFile == nullptr) return std::nullopt;
    PlistDictionary dict;
    sv::setString(dict, "sv_RegionName", m_name);
    sv::setString(dict, "sv_RegionComm", m_comm);
    sv::setArray(dict, "sv_GainFactors", gainDocArr());
    sv::setLongLong(dict, "sv_OffsetToPrev", m_offsetToPrevRgn);
    sv::setLongLong(dict, "sv_TrimAtBegin", m_trimAtBegin);
    sv::setLongLong(dict, "sv_TrimAtEnd", m_trimAtEnd);
    sv::setLongLong(dict, "sv_FadeInLength", m_fadeInLength);
    sv::setLongLong(dict, "sv_FadeOutLength", m_fadeOutLength);
    sv::setBoolean(dict, "sv_FadeOutAuto", m_autoFadeOut);
    sv::setBoolean(dict, "sv_FadeInAuto", m_autoFadeIn);
    if (auto curve = m_fadeInCurve->docDict()) sv::setDict(dict, "sv_FadeInCurve", std::move(*curve));
    if (auto curve = m_fadeOutCurve->docDict()) sv::setDict(dict, "sv_FadeOutCurve", std::move(*curve));
    if (auto file = m_audioFile->docDict()) sv::setDict(dict, "sv_AudioFile", std::move(*file));
    PlistDictionary chain;
    // Live plug-ins, where they stand for the stored chain, are written as they are now.
    std::optional<PlistArray> live = SvCurrentPluginChains().storedChain(this);
    sv::setArray(chain, "sv_PiPathArray", live ? std::move(*live) : m_piSpecs);
    sv::setDict(dict, "sv_RegionPiPath", PropertyList(std::move(chain)));
    PlistArray regionIndexes;
    for (const auto& marker : m_regionMarkers) regionIndexes.push_back(marker->docDict_forUndo(withUniqueIDs));
    PlistArray audioIndexes;
    for (const auto& marker : m_audioMarkers) audioIndexes.push_back(marker->docDict_forUndo(withUniqueIDs));
    sv::setArray(dict, "sv_RegionIndexes", std::move(regionIndexes));
    sv::setArray(dict, "sv_AudioIndexes", std::move(audioIndexes));
    return std::optional<PropertyList>(std::in_place, std::move(dict));
}

std::unique_ptr<SvRegion> SvRegion::fileRegionWithDocDict(const PropertyList& dict, SvDocData* docData,
                                                          bool withUniqueName, bool* someProblemOccured) {
    if (!dict.isDictionary()) return nullptr;
    std::unique_ptr<SvRegion> region(new SvRegion());
    const std::string* name = sv::getString(dict, "sv_RegionName");
    region->m_name = name != nullptr ? *name
                                     : platform::foundation::localizedString("Untitled Region",
                                                                             platform::foundation::kStrLocalized);
    if (withUniqueName && docData != nullptr) region->m_name = *docData->makeRgnNameUnique(region->m_name);
    const std::string* comm = sv::getString(dict, "sv_RegionComm");
    region->m_comm = comm != nullptr ? *comm : std::string();

    SvDocumentHost* host = docData != nullptr ? docData->getDocument() : nullptr;
    region->m_audioFile = SvAudioFile::audioFileFromDocDict(sv::getDict(dict, "sv_AudioFile"), host);
    if (region->m_audioFile == nullptr) return nullptr;
    region->m_audioFile->numUserRgnsIncr(region.get());

    if (const PlistArray* gains = sv::getArray(dict, "sv_GainFactors")) region->setGainDocArr(*gains);
    region->m_offsetToPrevRgn = sv::getFrames(dict, "sv_OffsetToPrev");
    region->m_trimAtBegin = sv::getFrames(dict, "sv_TrimAtBegin");
    region->m_trimAtEnd = sv::getFrames(dict, "sv_TrimAtEnd");
    region->m_fadeInLength = sv::getFrames(dict, "sv_FadeInLength");
    const PropertyList* fadeIn = sv::getDict(dict, "sv_FadeInCurve");
    region->m_fadeInCurve = fadeIn != nullptr ? SvFadeCurve::fadeCurveWithDocDict(*fadeIn) : nullptr;
    if (!region->m_fadeInCurve) return nullptr;
    region->m_autoFadeIn = sv::getBoolean(dict, "sv_FadeInAuto");
    region->m_fadeOutLength = sv::getFrames(dict, "sv_FadeOutLength");
    const PropertyList* fadeOut = sv::getDict(dict, "sv_FadeOutCurve");
    region->m_fadeOutCurve = fadeOut != nullptr ? SvFadeCurve::fadeCurveWithDocDict(*fadeOut) : nullptr;
    if (!region->m_fadeOutCurve) return nullptr;
    region->m_autoFadeOut = sv::getBoolean(dict, "sv_FadeOutAuto");

    // Trims and fades are taken as stored, but never negative: the layout
    // and the engine rely on that.
    region->m_trimAtBegin = std::max<int64_t>(0, region->m_trimAtBegin);
    region->m_trimAtEnd = std::max<int64_t>(0, region->m_trimAtEnd);
    region->m_fadeInLength = std::max<int64_t>(0, region->m_fadeInLength);
    region->m_fadeOutLength = std::max<int64_t>(0, region->m_fadeOutLength);

    if (const PlistArray* markers = sv::getArray(dict, "sv_RegionIndexes"))
        for (const PropertyList& entry : *markers) region->addNewMarkerFromDocDict(entry, true);
    if (const PlistArray* markers = sv::getArray(dict, "sv_AudioIndexes"))
        for (const PropertyList& entry : *markers) region->addNewMarkerFromDocDict(entry, false);

    if (const PropertyList* chain = sv::getDict(dict, "sv_RegionPiPath")) {
        if (const PlistArray* entries = sv::getArray(*chain, "sv_PiPathArray")) {
            for (const PropertyList& entry : *entries) {
                if (entry.isDictionary()) region->m_piSpecs.push_back(entry);
                else if (someProblemOccured != nullptr) *someProblemOccured = true;
            }
        }
    }
    region->setDocData(docData);
    return region;
}

std::unique_ptr<SvRegion> SvRegion::fileRegionCloningRgn(const SvRegion* source, SvDocData* docData,
                                                         bool withUniqueName, bool* someProblemOccured) {
    if (source == nullptr) return nullptr;
    const auto dict = source->docDict_forUndo(true);
    if (!dict) return nullptr;
    return fileRegionWithDocDict(*dict, docData, withUniqueName, someProblemOccured);
}

std::optional<PropertyList> SvRegion::docDict_forDiscImage(const std::vector<SvRegionMarker*>& sortedMarkers,
                                                           int64_t lengthFrames, const std::string& regionName) {
    if (sortedMarkers.empty() || !sortedMarkers.front()->isTrackStart()) return std::nullopt;
    SvRegionMarker* first = sortedMarkers.front();
    first->setIndexPosition(0);
    first->setPauseLength(SvRegionMarker::kFirstTrackStartTime);

    PlistDictionary dict;
    sv::setString(dict, "sv_RegionName", regionName);
    sv::setString(dict, "sv_RegionComm", "");
    sv::setArray(dict, "sv_GainFactors", PlistArray{PropertyList(1.0), PropertyList(1.0)});
    sv::setLongLong(dict, "sv_OffsetToPrev", kFirstRegionStart);
    sv::setLongLong(dict, "sv_TrimAtBegin", 0);
    sv::setLongLong(dict, "sv_TrimAtEnd", 0);
    sv::setLongLong(dict, "sv_FadeInLength", 0);
    sv::setLongLong(dict, "sv_FadeOutLength", 0);
    sv::setBoolean(dict, "sv_FadeOutAuto", true);
    sv::setBoolean(dict, "sv_FadeInAuto", true);
    const SvFadeCurve defaultCurve;
    sv::setDict(dict, "sv_FadeInCurve", *defaultCurve.docDict());
    sv::setDict(dict, "sv_FadeOutCurve", *defaultCurve.docDict());
    sv::setDict(dict, "sv_AudioFile", SvAudioFile::docDict_forDiscImage(lengthFrames));
    sv::setArray(dict, "sv_RegionIndexes", PlistArray{first->docDict_forDiscImage(true)});
    PlistArray following;
    for (size_t i = 1; i < sortedMarkers.size(); ++i) following.push_back(sortedMarkers[i]->docDict_forDiscImage(false));
    sv::setArray(dict, "sv_AudioIndexes", std::move(following));
    return PropertyList(std::move(dict));
}

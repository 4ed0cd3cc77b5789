#include "app/document/region_marker.h"

#include <algorithm>
#include <atomic>

#include "app/document/doc_data.h"
#include "app/document/plist_forms.h"
#include "app/document/region.h"
#include "app/document/stored_code_notes.h"
#include "platform/discrecording/disc_codes.h"
#include "platform/foundation/string_tables.h"

using platform::foundation::PlistArray;
using platform::foundation::PlistDictionary;
using platform::foundation::PropertyList;

namespace {

// A default name: the localized format with the number in place of "%d".
std::string numberedName(const char* format, int32_t number) {
    std::string name = platform::foundation::localizedString(format, platform::foundation::kStrLocalized);
    const size_t at = name.find("%d");
    if (at != std::string::npos) name.replace(at, 2, std::to_string(number));
    return name;
}

// The position of a marker in the document's sorted list, or npos.
size_t sortedIndexOf(const SvRegionMarker* marker, const std::vector<SvRegionMarker*>& sorted) {
    const auto found = std::find(sorted.begin(), sorted.end(), marker);
    return found == sorted.end() ? std::string::npos : static_cast<size_t>(found - sorted.begin());
}

}  // namespace

SvTrackData::SvTrackData(const std::string& title) {
    if (!title.empty()) m_cdTextInfo.title = title;
}

bool SvTrackData::setIsrcCode(const std::string& code) {
    if (!code.empty() && !SvIsValidIsrc(code)) return false;
    m_isrcCode = code;
    return true;
}

int64_t SvRegionMarker::nextUniqueID() {
    static std::atomic<int64_t> counter{1};
    return counter.fetch_add(1);
}

std::unique_ptr<SvRegionMarker> SvRegionMarker::indexPointOnFileRegion(SvRegion* region, int64_t position,
                                                                       bool relativeToRgnStart) {
    if (region == nullptr) return nullptr;
    std::unique_ptr<SvRegionMarker> marker(new SvRegionMarker());
    marker->m_uniqueID = nextUniqueID();
    marker->setupMarker_inRgn(region, position, relativeToRgnStart);
    marker->m_pauseLength = -1;
    const int32_t number = region->docData() != nullptr ? region->docData()->nameIndex_idx() : 1;
    marker->m_name = numberedName("Untitled Index Point %d", number);
    return marker;
}

std::unique_ptr<SvRegionMarker> SvRegionMarker::trackStartOnFileRegion(SvRegion* region, int64_t position,
                                                                       bool relativeToRgnStart) {
    if (region == nullptr) return nullptr;
    std::unique_ptr<SvRegionMarker> marker(new SvRegionMarker());
    marker->m_uniqueID = nextUniqueID();
    marker->setupMarker_inRgn(region, position, relativeToRgnStart);
    marker->m_trackData = std::make_unique<SvTrackData>(region->name());
    marker->m_pauseLength = 0;
    const int32_t number = region->docData() != nullptr ? region->docData()->nameIndex_trk() : 1;
    marker->m_name = numberedName("Untitled Track %d", number);
    return marker;
}

std::unique_ptr<SvRegionMarker> SvRegionMarker::fileMarkerOnFileRegion(SvRegion* region, const PropertyList& dict,
                                                                       bool relativeToRgnStart) {
    if (region == nullptr || !dict.isDictionary()) return nullptr;
    std::unique_ptr<SvRegionMarker> marker(new SvRegionMarker());
    bool found = false;
    const int64_t id = sv::getLongLong(dict, "sv_MarkerUniqueID", &found);
    marker->m_uniqueID = found ? id : nextUniqueID();
    marker->m_rgn = region;
    marker->m_relativeToRgnStart = relativeToRgnStart;
    marker->m_indexPosition = sv::getFrames(dict, "sv_IndexPosition", &found);
    if (!found) return nullptr;
    marker->m_pauseLength = sv::getFrames(dict, "sv_PauseLength", &found);
    if (!found) return nullptr;
    const std::string* name = sv::getString(dict, "sv_IndexName");
    const std::string* comm = sv::getString(dict, "sv_IndexComm");
    marker->m_name = name != nullptr ? *name : std::string();
    marker->m_comm = comm != nullptr ? *comm : std::string();
    if (marker->m_pauseLength < 0) return marker;

    marker->m_trackData = std::make_unique<SvTrackData>(marker->m_name);
    SvTrackData& track = *marker->m_trackData;
    const bool emphasis = sv::getBoolean(dict, "sv_PreEmphasis", &found);
    if (found) track.setPreEmphasis(emphasis);
    const std::string* isrc = sv::getString(dict, "sv_IsrcCode");
    if (isrc != nullptr && !track.setIsrcCode(*isrc)) SvNote_DroppedStoredCode("ISRC", marker->m_name);
    const int64_t scms = sv::getLongLong(dict, "sv_ScmsState", &found);
    if (found && scms >= 0 && scms <= 2) track.setScmsValue(static_cast<int>(scms));
    if (const PlistArray* cdText = sv::getArray(dict, "sv_CdtTrackDicts")) track.cdTextInfo().setCdtInfoArray(cdText);
    return marker;
}

void SvRegionMarker::setupMarker_inRgn(SvRegion* region, int64_t position, bool relativeToRgnStart) {
    m_rgn = region;
    m_indexPosition = position;
    m_relativeToRgnStart = relativeToRgnStart;
}

int64_t SvRegionMarker::rgnRelTime() const {
    if (m_relativeToRgnStart || m_rgn == nullptr) return m_indexPosition;
    return m_indexPosition - m_rgn->trimAtBegin();
}

int64_t SvRegionMarker::absTime() const {
    if (isFirstTrackStart()) return kFirstTrackStartTime;
    return (m_rgn != nullptr ? m_rgn->startAbsTime() : 0) + rgnRelTime();
}

int64_t SvRegionMarker::firstAbsTime() const {
    return m_pauseLength > 0 ? absTime() - m_pauseLength : absTime();
}

int64_t SvRegionMarker::pauseLength() const { return isFirstTrackStart() ? kFirstTrackStartTime : m_pauseLength; }

void SvRegionMarker::setAbsTime(int64_t discTime) {
    if (m_rgn == nullptr) return;
    m_indexPosition = discTime - m_rgn->startAbsTime() + (m_relativeToRgnStart ? 0 : m_rgn->trimAtBegin());
    relativeToRgnStartTest();
}

void SvRegionMarker::movePositionByFrames(int64_t frames) {
    m_indexPosition += frames;
    relativeToRgnStartTest();
}

void SvRegionMarker::relativeToRgnStartTest() {
    if (m_rgn == nullptr) return;
    const int64_t discTime = absTime();
    const int64_t start = m_rgn->startAbsTime();
    if (discTime > start) {
        if (m_relativeToRgnStart) {
            m_indexPosition = discTime - start + m_rgn->trimAtBegin();
            m_relativeToRgnStart = false;
            m_rgn->moveToAudioMarkers(this);
        }
    } else if (!m_relativeToRgnStart) {
        m_indexPosition = discTime - start;
        m_relativeToRgnStart = true;
        m_rgn->moveToRegionMarkers(this);
    }
}

void SvRegionMarker::setupTocMarker(const SvTocRecord& record) {
    m_trkNumber = static_cast<uint16_t>(record.trackNumber);
    m_idxNumber = static_cast<uint16_t>(record.indexNumber);
    m_trkIndexLength = record.until - absTime();
    m_trkRelTime = absTime() - record.trackStart;
}

bool SvRegionMarker::isBetweenRgns() const {
    return isTrackStart() && m_relativeToRgnStart && m_indexPosition == 0 && m_rgn != nullptr &&
           m_pauseLength == m_rgn->offsetToPrevRgn();
}

void SvRegionMarker::setName(const std::string& name) {
    if (m_trackData && m_trackData->cdTextInfo().title == m_name) m_trackData->cdTextInfo().title = name;
    m_name = name;
}

void SvRegionMarker::setDefaultTrackName(int number) { setName(numberedName("Untitled Track %d", number)); }

void SvRegionMarker::updateCdTextName() {
    if (m_trackData) m_trackData->cdTextInfo().title = m_name;
}

SvDocData* SvRegionMarker::docData() const { return m_rgn != nullptr ? m_rgn->docData() : nullptr; }
bool SvRegionMarker::isAtBottom() const { return m_rgn != nullptr && m_rgn->isAtBottom(); }

SvRegionMarker* SvRegionMarker::nextMarker() const {
    const SvDocData* doc = docData();
    if (doc == nullptr) return nullptr;
    const auto& sorted = doc->sortedMarkers();
    const size_t index = sortedIndexOf(this, sorted);
    return index != std::string::npos && index + 1 < sorted.size() ? sorted[index + 1] : nullptr;
}

SvRegionMarker* SvRegionMarker::prevMarker() const {
    const SvDocData* doc = docData();
    if (doc == nullptr) return nullptr;
    const auto& sorted = doc->sortedMarkers();
    const size_t index = sortedIndexOf(this, sorted);
    return index != std::string::npos && index > 0 ? sorted[index - 1] : nullptr;
}

SvRegionMarker* SvRegionMarker::nextTrack() const {
    for (SvRegionMarker* m = nextMarker(); m != nullptr; m = m->nextMarker())
        if (m->isTrackStart()) return m;
    return nullptr;
}
SvRegionMarker* SvRegionMarker::prevTrack() const {
    for (SvRegionMarker* m = prevMarker(); m != nullptr; m = m->prevMarker())
        if (m->isTrackStart()) return m;
    return nullptr;
}
SvRegionMarker* SvRegionMarker::nextIndex() const {
    for (SvRegionMarker* m = nextMarker(); m != nullptr; m = m->nextMarker())
        if (m->isIndexPoint()) return m;
    return nullptr;
}
SvRegionMarker* SvRegionMarker::prevIndex() const {
    for (SvRegionMarker* m = prevMarker(); m != nullptr; m = m->prevMarker())
        if (m->isIndexPoint()) return m;
    return nullptr;
}

SvTrackMarker* SvRegionMarker::trackMarker() const {
    const SvDocData* doc = docData();
    if (doc == nullptr || m_trkNumber == 0 || m_trkNumber > doc->tracksArray().size()) return nullptr;
    return doc->tracksArray()[m_trkNumber - 1].get();
}

void SvRegionMarker::updateRgnOwnership_noUpdate() {
    SvDocData* doc = docData();
    if (doc == nullptr || doc->waveHandler() == nullptr || m_rgn == nullptr) return;
    SvRegion* target = doc->waveHandler()->responsabilityRgn_atPos(absTime(), isAtBottom());
    if (target == nullptr || target == m_rgn) return;
    const int64_t discTime = absTime();
    std::unique_ptr<SvRegionMarker> self = m_rgn->removeMarker(this);
    if (self) target->addOldMarker_noUpdate(std::move(self), discTime);
}

void SvRegionMarker::updateRgnOwnership_noUpdate_toRgn(SvRegion* region, int64_t storedPosition, bool relToRgnStart) {
    if (region == nullptr || m_rgn == nullptr) return;
    std::unique_ptr<SvRegionMarker> self = m_rgn->removeMarker(this);
    if (self) region->addOldMarker_noUpdate1(std::move(self), storedPosition, relToRgnStart);
}

SvRegionMarker* SvRegionMarker::nextLineMarker() const {
    if (m_rgn == nullptr) return nullptr;
    const auto& own = m_rgn->sortedMarkers();
    const auto found = std::find(own.begin(), own.end(), this);
    if (found != own.end() && found + 1 != own.end()) return *(found + 1);
    for (SvRegion* next = m_rgn->nextLineRegion(); next != nullptr; next = next->nextLineRegion())
        if (!next->sortedMarkers().empty()) return next->sortedMarkers().front();
    return nullptr;
}

void SvRegionMarker::writeTrackKeys(PlistDictionary& dict) const {
    if (!m_trackData || !isTrackStart()) return;
    sv::setBoolean(dict, "sv_PreEmphasis", m_trackData->preEmphasis());
    sv::setString(dict, "sv_IsrcCode", m_trackData->isrcCode());
    sv::setLong(dict, "sv_ScmsState", m_trackData->scmsValue());
    sv::setArray(dict, "sv_CdtTrackDicts", m_trackData->cdTextInfo().drDictionaryArray());
}

PropertyList SvRegionMarker::docDict_forUndo(bool withUniqueIDs) const {
    PlistDictionary dict;
    sv::setLongLong(dict, "sv_IndexPosition", m_indexPosition);
    sv::setString(dict, "sv_IndexName", m_name);
    sv::setString(dict, "sv_IndexComm", m_comm);
    if (withUniqueIDs) sv::setLongLong(dict, "sv_MarkerUniqueID", m_uniqueID);
    sv::setLongLong(dict, "sv_PauseLength", m_pauseLength);
    sv::setBoolean(dict, "sv_RelToRgnStart", m_relativeToRgnStart);
    writeTrackKeys(dict);
    return PropertyList(std::move(dict));
}

PropertyList SvRegionMarker::docDict_forDiscImage(bool asFirstMarker) const {
    PlistDictionary dict;
    sv::setLongLong(dict, "sv_IndexPosition", asFirstMarker ? 0 : absTime() - kFirstTrackStartTime);
    sv::setString(dict, "sv_IndexName", m_name);
    sv::setString(dict, "sv_IndexComm", m_comm);
    sv::setLongLong(dict, "sv_PauseLength", asFirstMarker ? kFirstTrackStartTime : pauseLength());
    writeTrackKeys(dict);
    return PropertyList(std::move(dict));
}

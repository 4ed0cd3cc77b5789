#include "app/document/list_rows.h"

#include <algorithm>
#include <charconv>

#include "app/document/code_alerts.h"
#include "app/document/doc_data.h"
#include "app/document/document_services.h"
#include "app/document/region.h"
#include "app/document/region_marker.h"
#include "platform/discrecording/disc_codes.h"
#include "platform/discrecording/disc_layout.h"
#include "platform/foundation/string_tables.h"

namespace {

SvTrackListLastEdit lastEdit;

using platform::discrecording::DiscTimeAsBurnt;

// The track list shows the disc as it is burnt: every start where its
// block starts, every length from block to block. An index point lies its
// whole blocks behind its track's start block, as the burn counts it.
int64_t burntSpan(int64_t from, int64_t to) { return DiscTimeAsBurnt(to) - DiscTimeAsBurnt(from); }
int64_t burntIndexOffset(const SvRegionMarker& point) { return DiscTimeAsBurnt(point.trkRelTime()); }

std::string localized(const char* key) {
    return platform::foundation::localizedString(key, platform::foundation::kStrLocalized);
}

// printf-style filling of a localized format with integers only.
std::string fillFormat(const std::string& format, int a, int b = 0) {
    std::string out;
    int argument = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 'd') {
            out += std::to_string(argument++ == 0 ? a : b);
            ++i;
        } else if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == '%') {
            out += '%';
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

std::optional<int64_t> integerOf(const SvCellValue& value) {
    if (const auto* i = std::get_if<int64_t>(&value)) return *i;
    if (const auto* d = std::get_if<double>(&value)) {
        // Only values a frame count can hold.
        if (!std::isfinite(*d) || std::fabs(*d) > 9.0e18) return std::nullopt;
        return std::llround(*d);
    }
    if (const auto* b = std::get_if<bool>(&value)) return *b ? 1 : 0;
    if (const auto* s = std::get_if<std::string>(&value)) {
        int64_t parsed = 0;
        const char* first = s->data();
        while (first != s->data() + s->size() && *first == ' ') ++first;
        const auto [end, ec] = std::from_chars(first, s->data() + s->size(), parsed);
        if (ec == std::errc() && end != first) return parsed;
    }
    return std::nullopt;
}

std::optional<std::string> textOf(const SvCellValue& value) {
    if (const auto* s = std::get_if<std::string>(&value)) return *s;
    if (const auto* label = std::get_if<SvBoldLabel>(&value)) return label->text;
    return std::nullopt;
}

void textChanged(SvDocData* doc) {
    // Texts need no rebuild: the document only refreshes and marks itself edited.
    if (doc != nullptr && doc->getDocument() != nullptr) doc->getDocument()->dataChange_text();
}

// A typed ISRC in upper case; one that is still no ISRC is refused with the
// alert and the track keeps its code. True when the code was taken.
bool setTypedIsrc(SvRegionMarker& marker, const std::string& typed) {
    if (marker.setIsrcCode(SvCodeAsTyped(typed))) return true;
    SvShowBadIsrcAlert();
    return false;
}

// --- region rows ---

SvCellValue regionValue(SvRegion& region, const std::string& key) {
    if (key == "rgnCol_id") return fillFormat(localized("[%d]"), region.regionNumber());
    if (key == "ls_RgnTitle") return region.name();
    if (key == "ls_RgnComm") return region.comm();
    if (key == "ls_RgnFileName") return region.audioFilePath();
    if (key == "ls_RgnStart") return region.startAbsTime();
    if (key == "ls_RgnLength") return region.audioLength();
    if (key == "ls_RgnGap") return region.offsetToPrevRgn();
    if (key == "ls_RgnTrimStart") return region.trimAtBegin();
    if (key == "ls_RgnTrimStop") return region.trimAtEnd();
    if (key == "ls_RgnFadeDurIn") return region.fadeInLength();
    if (key == "ls_RgnFadeDurOut") return region.fadeOutLength();
    if (key == "ls_RgnGainLeft") return region.gainForChannel(0);
    if (key == "ls_RgnGainRight") return region.gainForChannel(1);
    if (key == "ls_RgnPeakTime" || key == "ls_RgnPeakVal") {
        const int64_t offset = region.peakRgnOffset();
        if (offset < 0) return {};
        if (key == "ls_RgnPeakTime") return offset;
        return SvPeakDecibels(region.peakRgnValue());
    }
    return {};
}

void setRegionValue(SvRegion& region, const SvCellValue& value, const std::string& key) {
    if (key == "ls_RgnStart") {
        const auto start = integerOf(value);
        SvDocData* doc = region.docData();
        if (!start || doc == nullptr) return;
        doc->undoMgr_rgnsWillMove();
        region.setRgnAbsTime_withCorrection(*start);
        doc->undoMgr_rgnsDidMove();
        doc->dataChange_structure();
        return;
    }
    if (key == "ls_RgnTitle" || key == "ls_RgnComm") {
        const auto text = textOf(value);
        if (!text) return;
        if (key == "ls_RgnTitle") region.setName(*text);
        else region.setComm(*text);
        textChanged(region.docData());
    }
}

// --- marker rows ---

SvCellValue markerValue(SvRegionMarker& marker, const std::string& key, bool asRelTime) {
    if (key == "rgnCol_id") return fillFormat(localized("%d . %d"), marker.trkNumber(), marker.idxNumber());
    if (key == "trkCol_id") return std::to_string(marker.idxNumber());
    if (key == "ls_RgnTitle" || key == "ls_TrackTitle") return marker.name();
    if (key == "ls_RgnComm" || key == "ls_TrackComm") return marker.comm();
    if (key == "ls_RgnStart") return asRelTime ? marker.rgnRelTime() : marker.absTime();
    if (key == "ls_TrackStart") {
        const SvRegionMarker* track = marker.prevTrack();
        if (track == nullptr) return asRelTime ? marker.trkRelTime() : marker.absTime();
        return (asRelTime ? 0 : DiscTimeAsBurnt(track->absTime())) + burntIndexOffset(marker);
    }
    if (key == "ls_RgnLength") {
        // Up to the region's next marker.
        SvRegion* region = marker.rgn();
        if (region == nullptr) return {};
        return region->nextAbsMarkerTime(&marker) - marker.absTime();
    }
    if (key == "ls_TrackLength") return marker.trkIndexLength();
    if (key == "ls_RgnIndexPause" || key == "ls_PauseLength") {
        if (marker.isTrackStart()) return marker.storedPauseLength();
        return std::string();
    }
    if (key == "ls_TocIndexNum") return static_cast<int64_t>(static_cast<int16_t>(marker.idxNumber()));
    if (key == "ls_TrackNum") return static_cast<int64_t>(static_cast<int16_t>(marker.trkNumber()));
    if (key == "ls_TrackISRC") {
        if (!marker.isTrackStart()) return {};
        return marker.isrcCode().value_or(std::string());
    }
    return {};
}

// Moves a marker to a disc time by the change rules, as one undoable step.
void moveMarker(SvRegionMarker& marker, SvDocData& doc, int64_t discTime) {
    const auto records = doc.undoMgr_oneMarkerWillChange(&marker);
    if (marker.isTrackStart()) marker.trackChange_doChangeData_forDiscTime(discTime, marker.pauseLength());
    else marker.indexChange_doChangeData_forDiscTime(discTime);
    doc.dataChange_marker();
    doc.undoMgr_markersPositionDidMove(records);
}

void setMarkerValue(SvRegionMarker& marker, const SvCellValue& value, const std::string& key, bool asRelTime) {
    SvDocData* doc = marker.docData();
    if (key == "ls_RgnStart" || key == "ls_TrackStart") {
        const auto time = integerOf(value);
        if (!time || doc == nullptr) return;
        if (key == "ls_RgnStart") {
            const int64_t base = asRelTime && marker.rgn() != nullptr ? marker.rgn()->startAbsTime() : 0;
            moveMarker(marker, *doc, *time + base);
        } else if (marker.isIndexPoint()) {
            const SvRegionMarker* track = marker.prevTrack();
            const int64_t base = asRelTime && track != nullptr ? track->absTime() : 0;
            moveMarker(marker, *doc, *time + base);
        }
        return;
    }
    if (key == "ls_RgnTitle" || key == "ls_TrackTitle" || key == "ls_RgnComm" || key == "ls_TrackComm" ||
        key == "ls_TrackISRC") {
        const auto text = textOf(value);
        if (!text) return;
        if (key == "ls_RgnTitle" || key == "ls_TrackTitle") marker.setName(*text);
        else if (key == "ls_TrackISRC") {
            if (!marker.isTrackStart() || !setTypedIsrc(marker, *text)) return;
        } else marker.setComm(*text);
        textChanged(doc);
        return;
    }
    if (key == "ls_PauseLength") {
        const auto pause = integerOf(value);
        if (!pause || !marker.isTrackStart() || doc == nullptr) return;
        const auto records = doc->undoMgr_oneMarkerWillChange(&marker);
        marker.setPauseLength(std::max<int64_t>(*pause, 0));
        doc->dataChange_marker();
        doc->undoMgr_markersPauseLenDidChange(records);
        return;
    }
    if (key == "ls_RgnIndexPause") {
        const auto pause = integerOf(value);
        if (!pause || !marker.isTrackStart()) return;
        // Undoable as in the track list: a pause left out of the history
        // would be overwritten by the undo of an earlier edit of the marker.
        const auto records = doc != nullptr ? doc->undoMgr_oneMarkerWillChange(&marker)
                                            : std::vector<SvMarkerChangeRecord>{};
        marker.setPauseLength(std::max<int64_t>(*pause, 0));
        if (doc == nullptr) return;
        doc->dataChange_marker();
        doc->undoMgr_markersPauseLenDidChange(records);
    }
}

// --- track rows ---

SvCellValue trackValue(SvTrackMarker& row, const std::string& key, bool asRelTime) {
    SvRegionMarker& marker = *row.marker();
    const bool track = row.isRealTrackMarker();
    const int32_t type = row.dummyRowType();
    if (key == "trkCol_id") {
        if (track) return static_cast<int64_t>(row.trackNumber());
        return static_cast<int64_t>(type == SvTrackMarker::kPauseRow ? 0 : 1);
    }
    if (key == "ls_TrackTitle") {
        if (track) return marker.name();
        return SvBoldLabel{localized(type == SvTrackMarker::kPauseRow ? "Pause Start" : "Track Start")};
    }
    const int64_t start = row.absTime();
    const int64_t pause = burntSpan(start - row.pauseLength(), start);
    if (key == "ls_TrackStart") {
        if (track) return DiscTimeAsBurnt(start);
        const int64_t t = asRelTime ? 0 : DiscTimeAsBurnt(start);
        return type == SvTrackMarker::kPauseRow ? t - pause : t;
    }
    if (key == "ls_TrackLength") {
        if (track) return burntSpan(start, start + row.trackLength());
        return type == SvTrackMarker::kPauseRow ? pause : marker.trkIndexLength();
    }
    if (key == "ls_TrackNum") return static_cast<int64_t>(static_cast<int16_t>(marker.trkNumber()));
    if (key == "ls_TocIndexNum") return static_cast<int64_t>(static_cast<int16_t>(marker.idxNumber()));
    if (!track) return {};
    if (key == "ls_TrackComm") return marker.comm();
    if (key == "ls_PauseLength") return pause;
    if (key == "ls_TrackCP") return static_cast<int64_t>(marker.scmsValue());
    if (key == "ls_TrackPE") return marker.preEmphasis();
    if (key == "ls_TrackISRC") return marker.isrcCode().value_or(std::string());
    return {};
}

void setTrackValue(SvTrackMarker& row, const SvCellValue& value, const std::string& key) {
    SvRegionMarker& marker = *row.marker();
    SvDocData* doc = row.docData();
    if (key == "ls_PauseLength" && doc != nullptr) {
        const auto pause = integerOf(value);
        if (!pause) return;
        // The pause cannot begin before disc time 0.
        const int64_t limited = std::min(*pause, marker.absTime());
        const auto records = doc->undoMgr_oneMarkerWillChange(&marker);
        marker.trackChange_doChangeData_forDiscTime(marker.absTime(), limited);
        doc->dataChange_marker();
        doc->undoMgr_markersPauseLenDidChange(records);
        return;
    }
    if (key == "ls_TrackStart" && doc != nullptr) {
        const auto time = integerOf(value);
        // The start as the list shows it, typed again, moves nothing.
        if (!time || *time == marker.absTime() || *time == DiscTimeAsBurnt(marker.absTime())) return;
        const auto records = doc->undoMgr_oneMarkerWillChange(&marker);
        marker.trackChange_doChangeData_forDiscTime(*time, marker.pauseLength());
        doc->dataChange_marker();
        doc->undoMgr_markersPositionDidMove(records);
        return;
    }
    if ((key == "ls_TrackTitle" || key == "ls_TrackComm") && row.isRealTrackMarker()) {
        const auto text = textOf(value);
        if (!text) return;
        if (key == "ls_TrackTitle") marker.setName(*text);
        else marker.setComm(*text);
        textChanged(doc);
        return;
    }
    if (key == "ls_TrackISRC") {
        const auto code = textOf(value);
        if (!code) return;
        if (!setTypedIsrc(marker, *code)) return;
        textChanged(doc);
        return;
    }
    if (key == "ls_TrackCP") {
        const auto scms = integerOf(value);
        if (!scms) return;
        if (*scms != marker.scmsValue()) {
            marker.setScmsValue(static_cast<int>(std::clamp<int64_t>(*scms, -1, 3)));
            textChanged(doc);
        }
        lastEdit = {SvTrackListLastEdit::kCopyProtection, static_cast<int>(std::clamp<int64_t>(*scms, -1, 3))};
        return;
    }
    if (key == "ls_TrackPE") {
        const auto flag = integerOf(value);
        if (!flag) return;
        const bool on = *flag != 0;
        if (on != marker.preEmphasis()) {
            marker.setPreEmphasis(on);
            textChanged(doc);
        }
        lastEdit = {SvTrackListLastEdit::kPreEmphasis, on ? 1 : 0};
    }
}

}  // namespace

SvOutlineRow::SvOutlineRow(SvRegion* region) {
    if (region == nullptr) return;
    m_kind = Kind::region;
    m_doc = region->docData();
    m_region = region;
}

SvOutlineRow::SvOutlineRow(SvRegionMarker* marker) {
    if (marker == nullptr) return;
    m_kind = Kind::marker;
    m_doc = marker->docData();
    m_markerID = marker->uniqueID_marker();
    if (m_doc == nullptr) m_detachedMarker = marker;
}

SvOutlineRow::SvOutlineRow(SvTrackMarker* track) {
    if (track == nullptr || track->marker() == nullptr) return;
    m_kind = Kind::track;
    m_doc = track->docData();
    m_markerID = track->marker()->uniqueID_marker();
    m_rowType = track->dummyRowType();
    if (m_doc == nullptr) m_detachedTrack = track;
}

SvRegion* SvOutlineRow::region() const {
    if (m_kind != Kind::region) return nullptr;
    if (m_doc == nullptr) return m_region;
    for (const auto& region : m_doc->rgnArray())
        if (region.get() == m_region) return m_region;
    return nullptr;
}

SvRegionMarker* SvOutlineRow::marker() const {
    if (m_kind != Kind::marker) return nullptr;
    if (m_doc == nullptr) return m_detachedMarker;
    return m_doc->markerFromUniqueID(m_markerID);
}

SvTrackMarker* SvOutlineRow::trackRow() const {
    if (m_kind != Kind::track) return nullptr;
    if (m_doc == nullptr) return m_detachedTrack;
    for (const auto& track : m_doc->tracksArray()) {
        if (track->marker()->uniqueID_marker() != m_markerID) continue;
        if (m_rowType == SvTrackMarker::kTrackRow) return track.get();
        // A dummy row lives while its track shows a row of its type.
        for (int i = 0; i < track->numChildRows(); ++i)
            if (SvTrackMarker* dummy = track->dummyChildRow(i); dummy != nullptr && dummy->dummyRowType() == m_rowType)
                return dummy;
        return nullptr;
    }
    return nullptr;
}

bool SvOutlineRow::isEmpty() const { return region() == nullptr && marker() == nullptr && trackRow() == nullptr; }

int SvOutlineRow::numChildRows() const {
    if (SvRegion* r = region()) return static_cast<int>(r->sortedMarkers().size());
    if (SvTrackMarker* t = trackRow()) return t->numChildRows();
    return 0;
}

SvOutlineRow SvOutlineRow::dataSourceForChildRow(int index) const {
    if (SvRegion* r = region()) {
        if (index < 0 || index >= static_cast<int>(r->sortedMarkers().size())) return {};
        return SvOutlineRow(r->sortedMarkers()[static_cast<size_t>(index)]);
    }
    if (SvTrackMarker* t = trackRow()) {
        if (SvTrackMarker* dummy = t->dummyChildRow(index)) return SvOutlineRow(dummy);
        if (SvRegionMarker* point = t->indexPointChildRow(index)) return SvOutlineRow(point);
    }
    return {};
}

SvCellValue SvOutlineRow::rowObjectForKey(const std::string& key, bool asRelTime) const {
    if (SvRegion* r = region()) return regionValue(*r, key);
    if (SvRegionMarker* m = marker()) return markerValue(*m, key, asRelTime);
    if (SvTrackMarker* t = trackRow()) return trackValue(*t, key, asRelTime);
    return {};
}

void SvOutlineRow::setRowObject(const SvCellValue& value, const std::string& key, bool asRelTime) {
    if (SvRegion* r = region()) setRegionValue(*r, value, key);
    else if (SvRegionMarker* m = marker()) setMarkerValue(*m, value, key, asRelTime);
    else if (SvTrackMarker* t = trackRow()) setTrackValue(*t, value, key);
}

int SvOutlineRow::getIcon() const {
    if (region() != nullptr) return kSvRowIconAudioFile;
    if (SvRegionMarker* m = marker()) {
        if (m->isTrackStart()) return kSvRowIconTrackStart;
        if (m->isIndexPoint()) return kSvRowIconIndexPoint;
        return kSvRowIconNegativePause;
    }
    if (SvTrackMarker* t = trackRow()) {
        switch (t->dummyRowType()) {
            case SvTrackMarker::kPauseRow: return kSvRowIconPause;
            case SvTrackMarker::kIndexOneAfterPauseRow: return kSvRowIconIndexOneWithPause;
            case SvTrackMarker::kIndexOneRow: return kSvRowIconIndexOne;
            default: return kSvRowIconNone;
        }
    }
    return kSvRowIconNone;
}

std::optional<platform::foundation::PropertyList> SvOutlineRow::pboardData() const {
    if (SvRegion* r = region()) return r->docDict_forUndo(false);
    return std::nullopt;
}

bool SvOutlineRow::rowIsSelectable() const {
    if (SvTrackMarker* t = trackRow()) return t->isRealTrackMarker();
    return !isEmpty();
}

bool SvOutlineRow::rowIsSelectableForSelectionType(int selectionType) const {
    if (region() != nullptr) return selectionType == kSvRegionSelection;
    if (marker() != nullptr) return selectionType == kSvMarkerSelection;
    if (SvTrackMarker* t = trackRow()) return t->isRealTrackMarker() && selectionType == kSvMarkerSelection;
    return false;
}

SvTrackListLastEdit SvLastTrackListEdit() { return lastEdit; }
void SvClearLastTrackListEdit() { lastEdit = {}; }

double SvPeakDecibels(int32_t negativePeak) {
    const double magnitude = -static_cast<double>(negativePeak);
    if (magnitude <= 0) return -96.0;
    return std::max(-96.0, 20.0 * std::log10(magnitude / 32768.0));
}

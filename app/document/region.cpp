#include "app/document/region.h"

#include <algorithm>
#include <cmath>

#include "app/document/doc_data.h"
#include "app/document/plist_forms.h"

using platform::foundation::PlistArray;
using platform::foundation::PlistDictionary;
using platform::foundation::PropertyList;

namespace {

bool byAbsTime(const SvRegionMarker* a, const SvRegionMarker* b) { return a->absTime() < b->absTime(); }

}  // namespace

bool SvRegion::initCommon(SvAudioFile* file, SvDocData* docData, int64_t offsetToPrev) {
    if (file == nullptr) return false;
    m_audioFile = file;
    m_audioFile->numUserRgnsIncr(this);
    setDocData(docData);
    m_name = file->fileName();
    m_offsetToPrevRgn = offsetToPrev;
    m_fadeInCurve = std::make_unique<SvFadeCurve>();
    m_fadeOutCurve = std::make_unique<SvFadeCurve>();
    // The automatic track start sits where a later change of the offset
    // would put it: after a gap at the region start with the gap as pause,
    // in an overlap in the middle of the crossfade. A negative pause would
    // make it a marker of another kind.
    const int64_t position = offsetToPrev < 0 ? (-offsetToPrev) / 2 : 0;
    auto autoTrackStart = SvRegionMarker::trackStartOnFileRegion(this, position, true);
    if (!autoTrackStart) return false;
    autoTrackStart->setPauseLength(std::max<int64_t>(0, offsetToPrev));
    autoTrackStart->setName(m_name);
    m_regionMarkers.push_back(std::move(autoTrackStart));
    return true;
}

std::unique_ptr<SvRegion> SvRegion::fileRegion(SvAudioFile* file, SvDocData* docData, int64_t offsetToPrev) {
    std::unique_ptr<SvRegion> region(new SvRegion());
    if (!region->initCommon(file, docData, offsetToPrev)) return nullptr;
    return region;
}

std::unique_ptr<SvRegion> SvRegion::fileRegionWithPathArray(const std::vector<std::string>& paths, SvDocData* docData,
                                                            int64_t offsetToPrev) {
    return fileRegion(SvAudioFile::audioFileFromPathArray(paths), docData, offsetToPrev);
}

SvRegion::~SvRegion() {
    send_invalidatePiPathRef();
    m_sortedRgnMarkers.clear();
    m_audioMarkers.clear();
    m_regionMarkers.clear();
    if (m_audioFile != nullptr) m_audioFile->numUserRgnsDecr(this);
    set_DocDataRef_toNil();
}

void SvRegion::setDiscFileWithPath(const std::string& oldPath, const std::string& newPath) {
    if (m_audioFile != nullptr) m_audioFile->setDiscFileWithPath(oldPath, newPath);
}

int64_t SvRegion::audioLength() const {
    const int64_t fileLength = m_audioFile != nullptr ? m_audioFile->audioLength() : 0;
    return std::max<int64_t>(0, fileLength - m_trimAtBegin - m_trimAtEnd);
}

double SvRegion::gainForChannel(int channel) const {
    return channel >= 0 && channel < static_cast<int>(m_gain.size()) ? m_gain[channel] : 0.0;
}

void SvRegion::setGain(double gain, int channel) {
    if (channel >= 0 && channel < static_cast<int>(m_gain.size())) m_gain[channel] = gain;
}

void SvRegion::setGainToAvoidClipping(float factor) {
    // A silent or unmeasured region reports no finite level above 0; its gains
    // stay, so nothing that is not a number reaches the playlist.
    if (std::isfinite(factor) && factor > 0.0f) {
        const int channels = m_audioFile != nullptr ? m_audioFile->getNumChannels() : 0;
        for (int c = 0; c < channels && c < static_cast<int>(m_gain.size()); ++c) m_gain[c] = 1.0 / factor;
    }
}

void SvRegion::updateDisplay() const {
    if (m_docData != nullptr && m_docData->waveHandler() != nullptr) m_docData->waveHandler()->updateRegionDisplay(this);
}

PlistArray SvRegion::gainDocArr() const { return PlistArray{PropertyList(m_gain[0]), PropertyList(m_gain[1])}; }

bool SvRegion::setGainDocArr(const PlistArray& gains) {
    for (size_t i = 0; i < gains.size() && i < m_gain.size(); ++i)
        if (gains[i].numberValue()) m_gain[i] = *gains[i].numberValue();
    return true;
}

PropertyList SvRegion::gainDocDict() const {
    PlistDictionary dict;
    sv::setArray(dict, "sv_GainFactors", gainDocArr());
    return PropertyList(std::move(dict));
}

bool SvRegion::setGainDocDict(const PropertyList* dict) {
    if (dict == nullptr) return false;
    const PlistArray* gains = sv::getArray(*dict, "sv_GainFactors");
    if (gains == nullptr) return false;
    return setGainDocArr(*gains);
}

int64_t SvRegion::offsetToPrevRgn() const {
    if (m_rgnIndex == 0 && m_offsetToPrevRgn < kFirstRegionStart) return kFirstRegionStart;
    return m_offsetToPrevRgn;
}

bool SvRegion::changedOffsetToPrevRgn(int64_t& remembered) const {
    if (offsetToPrevRgn() == m_provisionalRegister) return false;
    remembered = m_provisionalRegister;
    return true;
}

SvRegion::AutoTrackStart SvRegion::locateAutoTrackStart() const {
    AutoTrackStart found;
    const int64_t offset = offsetToPrevRgn();
    found.position = offset < 0 ? (-offset) / 2 : 0;
    found.pause = offset < 0 ? 0 : offset;
    found.trimAtBegin = m_trimAtBegin;
    SvRegionMarker* marker = getFileMarkerAtTime(found.position);
    if (marker != nullptr && marker->storedPauseLength() == found.pause) found.marker = marker;
    return found;
}

void SvRegion::followAutoTrackStart(const AutoTrackStart& before) {
    if (before.marker == nullptr) return;
    const int64_t offset = offsetToPrevRgn();
    const int64_t position = offset < 0 ? (-offset) / 2 : 0;
    const int64_t pause = offset < 0 ? 0 : offset;
    if (pause != before.pause) before.marker->setPauseLength(pause);
    if (position != before.position || m_trimAtBegin != before.trimAtBegin) {
        const bool audioRelative = !before.marker->relativeToRgnStart();
        before.marker->setIndexPosition(position + (audioRelative ? m_trimAtBegin : 0));
    }
}

void SvRegion::setOffsetKeepingAutoTrackStart(int64_t offset, bool firstRegionMinimum) {
    const AutoTrackStart before = locateAutoTrackStart();
    m_offsetToPrevRgn = firstRegionMinimum && m_rgnIndex == 0 && offset < kFirstRegionStart ? kFirstRegionStart : offset;
    followAutoTrackStart(before);
}

void SvRegion::setOffsetToPrevRgn(int64_t offset) { setOffsetKeepingAutoTrackStart(offset, true); }

void SvRegion::setOffsetToPrevRgn_afterCut(int64_t offset) {
    // The right half of a cut still carries the index of the region it was
    // cut from; it is no first region until the next rebuild says so.
    const int32_t index = m_rgnIndex;
    m_rgnIndex = -1;
    setOffsetKeepingAutoTrackStart(offset, false);
    m_rgnIndex = index;
}

void SvRegion::limitFadesToLength() {
    const int64_t length = audioLength();
    if (m_fadeInLength + m_fadeOutLength <= length) return;
    if (m_fadeInLength == 0) {
        m_fadeOutLength = length;
    } else if (m_fadeOutLength == 0) {
        m_fadeInLength = length;
    } else {
        m_fadeInLength = length / 2;
        m_fadeOutLength = length / 2;
    }
}

void SvRegion::setTrimLength(int64_t frames, bool atBegin) {
    frames = std::max<int64_t>(0, frames);
    const int64_t fileLength = m_audioFile != nullptr ? m_audioFile->audioLength() : 0;
    if (atBegin) {
        const AutoTrackStart before = locateAutoTrackStart();
        const int64_t limit = std::max<int64_t>(0, fileLength - m_trimAtEnd - kMinRegionFrames);
        m_trimAtBegin = std::min(frames, limit);
        followAutoTrackStart(before);
    } else {
        const int64_t limit = std::max<int64_t>(0, fileLength - m_trimAtBegin - kMinRegionFrames);
        m_trimAtEnd = std::min(frames, limit);
    }
    limitFadesToLength();
    updateRangePeak();
}

void SvRegion::setTrimLength_noShift(int64_t frames, bool atBegin) {
    SvRegion* next = nextRegion();
    if (next == nullptr) {
        setTrimLength(frames, atBegin);
        return;
    }
    const int64_t nextStart = next->startAbsTime();
    setTrimLength(frames, atBegin);
    next->setOffsetToPrevRgn(nextStart - stopAbsTime());
}

void SvRegion::setFadeLength(int64_t frames, bool asFadeIn) {
    frames = std::max<int64_t>(0, frames);
    if (asFadeIn) {
        m_fadeInLength = std::min(frames, std::max<int64_t>(0, audioLength() - m_fadeOutLength));
        if (m_fadeInLength == 0 && offsetToPrevRgn() >= 0) m_autoFadeIn = true;
    } else {
        m_fadeOutLength = std::min(frames, std::max<int64_t>(0, audioLength() - m_fadeInLength));
        SvRegion* next = nextRegion();
        if (m_fadeOutLength == 0 && next != nullptr && next->offsetToPrevRgn() >= 0) m_autoFadeOut = true;
    }
}

void SvRegion::updateRangePeak() {
    if (m_audioFile == nullptr) return;
    const int64_t start = m_trimAtBegin;
    const int64_t stop = m_audioFile->audioLength() - m_trimAtEnd;
    if (start == m_rangePeak.rangeStart() && stop == m_rangePeak.rangeStop()) return;
    m_audioFile->updateRangePeak(m_rangePeak, start, stop);
}

int64_t SvRegion::peakRgnOffset() {
    updateRangePeak();
    const int64_t offset = m_rangePeak.peakOffset();
    return offset < 0 ? -1 : offset - m_trimAtBegin;
}

SvRegion* SvRegion::prevRegion() const {
    if (m_docData == nullptr) return nullptr;
    const int index = m_docData->indexOfRegion(this);
    return index > 0 ? m_docData->rgnArray()[index - 1].get() : nullptr;
}

SvRegion* SvRegion::nextRegion() const {
    if (m_docData == nullptr) return nullptr;
    const int index = m_docData->indexOfRegion(this);
    const auto& regions = m_docData->rgnArray();
    return index >= 0 && index + 1 < static_cast<int>(regions.size()) ? regions[index + 1].get() : nullptr;
}

SvRegion* SvRegion::prevLineRegion() const {
    if (m_docData == nullptr) return nullptr;
    const int index = m_docData->indexOfRegion(this);
    return index > 1 ? m_docData->rgnArray()[index - 2].get() : nullptr;
}

SvRegion* SvRegion::nextLineRegion() const {
    if (m_docData == nullptr) return nullptr;
    const int index = m_docData->indexOfRegion(this);
    const auto& regions = m_docData->rgnArray();
    return index >= 0 && index + 2 < static_cast<int>(regions.size()) ? regions[index + 2].get() : nullptr;
}

std::vector<SvRegionMarker*> SvRegion::sortMarkersByRgnTime() {
    std::vector<SvRegionMarker*> sorted;
    sorted.reserve(m_audioMarkers.size() + m_regionMarkers.size());
    const int64_t start = startAbsTime();
    const int64_t stop = stopAbsTime();
    for (const auto& marker : m_audioMarkers) {
        marker->disableFirstTrackState();
        const int64_t t = marker->absTime();
        if (t >= start && t < stop) sorted.push_back(marker.get());
    }
    const SvRegion* lineBefore = m_rgnIndex >= 2 ? prevLineRegion() : nullptr;
    for (const auto& marker : m_regionMarkers) {
        const int64_t t = marker->absTime();
        if (t < stop && (lineBefore == nullptr || t >= lineBefore->stopAbsTime())) sorted.push_back(marker.get());
    }
    std::stable_sort(sorted.begin(), sorted.end(), byAbsTime);
    return sorted;
}

std::vector<SvRegionMarker*> SvRegion::updateCommon(SvLayoutPass& pass) {
    m_rgnIndex = pass.regionCounter;
    m_lineIndex = pass.regionCounter % 2;
    ++pass.regionCounter;
    pass.lastStop = m_rgnStartAbsTime + audioLength();
    m_sortedRgnMarkers = sortMarkersByRgnTime();
    return m_sortedRgnMarkers;
}

void SvRegion::applyAutoFades(SvRegion* prev, int64_t offset) {
    const int64_t overlap = offset < 0 ? -offset : 0;
    if (m_autoFadeIn) setFadeLength(overlap, true);
    if (prev != nullptr && prev->m_autoFadeOut) prev->setFadeLength(overlap, false);
}

std::vector<SvRegionMarker*> SvRegion::updateAbsTimeRgn_first(SvLayoutPass& pass) {
    m_rgnStartAbsTime = std::max(m_offsetToPrevRgn, kFirstRegionStart);
    return updateCommon(pass);
}

std::vector<SvRegionMarker*> SvRegion::updateAbsTimeRgn_prevRgn(SvLayoutPass& pass, SvRegion* prev) {
    if (m_offsetToPrevRgn < 0 && prev != nullptr) {
        const int64_t prevOffset = prev->offsetToPrevRgn();
        const int64_t limit = prevOffset >= -kMinOverlapRest ? prev->audioLength() - kMinOverlapRest
                                                             : prev->audioLength() + prevOffset;
        if (-m_offsetToPrevRgn > limit) m_offsetToPrevRgn = -std::max<int64_t>(0, limit);
    }
    m_rgnStartAbsTime = pass.lastStop + m_offsetToPrevRgn;
    applyAutoFades(prev, m_offsetToPrevRgn);
    return updateCommon(pass);
}

std::vector<SvRegionMarker*> SvRegion::updateOffsetToPrevRgn_first(SvLayoutPass& pass) {
    m_rgnIndex = 0;
    return updateCommon(pass);
}

std::vector<SvRegionMarker*> SvRegion::updateOffsetToPrevRgn_prevRgn(SvLayoutPass& pass, SvRegion* prev) {
    setOffsetToPrevRgn(m_rgnStartAbsTime - pass.lastStop);
    applyAutoFades(prev, m_offsetToPrevRgn);
    return updateCommon(pass);
}

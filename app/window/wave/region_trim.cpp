// Trim limits and the trim drag of a region.

#include "app/window/wave/region_trim.h"

#include <algorithm>
#include <cmath>

#include "app/document/doc_data.h"
#include "app/window/wave/region_geometry.h"
#include "app/window/wave/wave_handler.h"

namespace {

bool prevOverlaps(const SvRegion& region) {
    const SvRegion* prev = region.prevRegion();
    return prev != nullptr && prev->stopAbsTime() > region.startAbsTime();
}

bool nextOverlaps(const SvRegion& region) {
    const SvRegion* next = region.nextRegion();
    return next != nullptr && region.stopAbsTime() > next->startAbsTime();
}

int64_t maxTrimAtBegin(const SvRegion& region, bool shifting) {
    const int64_t untrimmed = region.stopAbsTime() - region.startAbsTime() + region.trimAtBegin();
    const bool p = prevOverlaps(region);
    const bool n = nextOverlaps(region);
    const int64_t ovR = -region.offsetToPrevRgn();
    const int64_t ovN = n ? -region.nextRegion()->offsetToPrevRgn() : 0;
    // Keep at least 0.1 s, and more than the crossfades once they are long.
    auto keepingOverlap = [&](int64_t overlap) {
        return kSvTrimMinEndFrames + overlap <= kSvTrimMinRegionFrames ? untrimmed - kSvTrimMinRegionFrames
                                                                       : untrimmed - overlap - kSvTrimMinEndFrames;
    };
    if (!shifting) return p ? keepingOverlap(ovR) : untrimmed - kSvTrimMinRegionFrames;
    if (p && n)
        return ovR + ovN <= kSvTrimMinRegionFrames ? untrimmed - kSvTrimMinRegionFrames
                                                    : untrimmed - (ovR + ovN) - kSvTrimCrossfadeSpare;
    if (p) return keepingOverlap(ovR);
    if (n) return keepingOverlap(ovN);
    return untrimmed - kSvTrimMinRegionFrames;
}

int64_t maxTrimAtEnd(const SvRegion& region, bool shifting) {
    const int64_t untrimmedEnd = region.stopAbsTime() + region.trimAtEnd();
    const bool p = prevOverlaps(region);
    const bool n = nextOverlaps(region);
    const int64_t prevStop = p ? region.prevRegion()->stopAbsTime() : 0;
    const int64_t offN = n ? region.nextRegion()->offsetToPrevRgn() : 0;
    if (shifting && p && n) return untrimmedEnd - prevStop + offN - kSvTrimCrossfadeSpare;
    if (shifting && n) return untrimmedEnd - region.startAbsTime() + offN - kSvTrimMinEndFrames;
    if (p) return untrimmedEnd - prevStop - kSvTrimMinEndFrames;
    return untrimmedEnd - region.startAbsTime() - kSvTrimMinEndFrames;
}

}  // namespace

int64_t SvRgn_GetMaxTrim(const SvRegion& region, bool atBegin, bool shiftingFollowingRgns) {
    return atBegin ? maxTrimAtBegin(region, shiftingFollowingRgns) : maxTrimAtEnd(region, shiftingFollowingRgns);
}

SvRegionTrimDrag::SvRegionTrimDrag(SvRegion& region, SvDocWaveHandler& handler, bool atBegin, float x0,
                                   bool optionKey, SvTrimTooltip tooltip)
    : m_region(region),
      m_handler(handler),
      m_atBegin(atBegin),
      m_shifting(!optionKey),
      m_x0(x0),
      m_tooltip(std::move(tooltip)) {
    m_next = region.nextRegion();
    if (m_next != nullptr) {
        m_nextOffset = m_next->offsetToPrevRgn();
        m_nextStart = m_next->startAbsTime();
    }
    m_maxTrim = SvRgn_GetMaxTrim(region, atBegin, m_shifting);
    m_fileStartX = SvRgn_MinX_drawingAudioFileBounds(region, handler);
    handler.startEditingAction();
    m_grab = atBegin ? x0 - SvRgn_MinX(region, handler) : SvRgn_MaxX(region, handler) - x0;

    // Kept in place, the following regions limit how far the region grows:
    // it ends at least 100 frames before the next region on its lane and
    // before the next region's stop less 10 ms.
    if (!m_shifting) {
        std::optional<int64_t> limit;
        if (const SvRegion* sameLane = region.nextLineRegion()) limit = sameLane->startAbsTime();
        if (m_next != nullptr) {
            const int64_t beforeNextStop = m_next->stopAbsTime() - kSvTrimMinEndFrames;
            if (!limit || *limit > beforeNextStop) limit = beforeNextStop;
        }
        if (limit) {
            const int64_t trim = currentTrim() - (*limit - region.stopAbsTime()) + kSvTrimStayingSpare;
            m_minTrim = std::max<int64_t>(trim, 0);
        }
    }
    showTooltip();
}

int64_t SvRegionTrimDrag::currentTrim() const { return m_atBegin ? m_region.trimAtBegin() : m_region.trimAtEnd(); }

void SvRegionTrimDrag::showTooltip() const {
    if (m_tooltip.show) m_tooltip.show(m_atBegin, m_atBegin ? m_region.trimAtBegin() : m_region.audioLength());
}

void SvRegionTrimDrag::mouseDragged(float x) {
    if (m_ended) return;
    SvDocData* doc = m_region.docData();
    if (!m_started) {
        if (std::fabs(x - m_x0) < kSvDragThreshold) return;
        m_started = true;
        if (doc != nullptr) {
            const int type = m_atBegin ? (m_shifting ? kSvTrimBeginShifting : kSvTrimBeginStaying)
                                       : (m_shifting ? kSvTrimEndShifting : kSvTrimEndStaying);
            m_undoRecord = doc->undoMgr_rgnWillChange(&m_region, type);
        }
    }
    m_handler.invalidateOnMainView(&m_region);

    int64_t trim = 0;
    float edge = 0.0f;
    if (m_atBegin) {
        float d = x - m_grab - m_fileStartX;
        if (!(d >= 0.0f)) d = 0.0f;  // also a NaN
        trim = m_handler.audioFramesFromAbsPixels(static_cast<int64_t>(d));
    } else {
        const float fileEndX = SvRgn_MaxX_drawingAudioFileBounds(m_region, m_handler);
        edge = std::min(x + m_grab, fileEndX);
        trim = m_handler.audioFramesFromAbsPixels(static_cast<int64_t>(fileEndX - edge));
    }
    trim = std::max(std::min(trim, m_maxTrim), m_minTrim);

    m_region.setTrimLength(trim, m_atBegin);
    if (m_atBegin)
        m_handler.waveCacheFor(&m_region).resetMainViewCache();
    else
        m_handler.dragAndScroll(edge);
    showTooltip();
    m_handler.invalidateOnMainView(&m_region);

    if (m_next != nullptr) {
        // The next region keeps the gap or overlap it had at mouse-down, or,
        // kept in place, its start.
        m_next->setAbsTimeTo(m_region.stopAbsTime() + m_nextOffset);
        if (!m_shifting) m_next->setOffsetToPrevRgn(m_nextStart - m_region.stopAbsTime());
    }
    m_handler.provChange_trackingRgnTrim();
    m_changed = true;
}

bool SvRegionTrimDrag::mouseUp() {
    if (m_ended) return m_changed;
    m_ended = true;
    if (m_changed) {
        if (!m_shifting && m_next != nullptr) m_next->setOffsetToPrevRgn(m_nextStart - m_region.stopAbsTime());
        if (SvDocData* doc = m_region.docData()) {
            doc->dataChange_structure();
            doc->undoMgr_rgnDidChange(m_undoRecord);
        }
        SvDocWaveHandler::setDoOneRedrawMore();
    }
    m_handler.stopEditingAction();
    if (m_tooltip.hide) m_tooltip.hide();
    return m_changed;
}

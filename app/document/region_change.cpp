// Whether a proposed trim or move of a region keeps the layout rules, and
// the correction of a proposed start until it does. Regions lie on two
// alternating lines: a region may overlap its direct predecessor, never the
// region before that on its own line.

#include "app/document/doc_data.h"
#include "app/document/region.h"

int SvRegion::regionChangeError_wouldBeValid(int64_t trimAtBegin, int64_t trimAtEnd, int64_t rgnGap,
                                             int64_t& rgnLengthResult) const {
    rgnLengthResult = 0;
    const int64_t fileLength = m_audioFile != nullptr ? m_audioFile->audioLength() : 0;
    if (fileLength <= 0 || trimAtBegin < 0 || trimAtEnd < 0) return kRgnChangeInvalidValues;
    const int64_t length = fileLength - trimAtBegin - trimAtEnd;
    if (length < kMinRegionFrames) return kRgnChangeTooShort;
    rgnLengthResult = length;

    const SvRegion* prev = prevRegion();
    const SvRegion* next = nextRegion();
    const int64_t start = (prev != nullptr ? prev->stopAbsTime() : kFirstRegionStart) + rgnGap;
    if (start < kFirstRegionStart) return kRgnChangeBeforeDiscStart;
    if (const SvRegion* linePrev = prevLineRegion(); linePrev != nullptr && start < linePrev->stopAbsTime())
        return kRgnChangeBeforeLinePredecessorStop;
    const int64_t stop = start + length;
    const int64_t nextStart = next != nullptr ? stop + next->offsetToPrevRgn() : 0;
    if (prev != nullptr) {
        if (next != nullptr && nextStart < prev->stopAbsTime()) return kRgnChangeSuccessorBeforePredecessorStop;
        if (start - prev->startAbsTime() <= kMinRegionDistance) return kRgnChangeTooCloseToPredecessorStart;
        if (stop - prev->stopAbsTime() <= kMinRegionDistance) return kRgnChangeStopTooCloseToPredecessorStop;
    }
    if (next != nullptr && nextStart - start <= kMinRegionDistance) return kRgnChangeSuccessorTooClose;
    return kRgnChangeValid;
}

void SvRegion::setRgnAbsTime_withCorrection(int64_t proposedStart) {
    const SvRegion* prev = prevRegion();
    const SvRegion* next = nextRegion();
    const SvRegion* linePrev = prevLineRegion();
    const int64_t length = audioLength();
    // The successor moves with this region: when it starts too close behind
    // this region's start no position helps, so the offset stays.
    if (next != nullptr && length + next->offsetToPrevRgn() <= kMinRegionDistance) return;

    constexpr int64_t kStep = kMinRegionDistance + 1;
    int64_t t = proposedStart;
    // Each rule only moves t to where it holds; rules that contradict each
    // other give up after a few rounds instead of looping.
    for (int round = 0; round < 16; ++round) {
        int64_t corrected = t;
        if (corrected < kFirstRegionStart) corrected = kFirstRegionStart;
        else if (linePrev != nullptr && linePrev->stopAbsTime() > corrected) corrected = linePrev->stopAbsTime();
        else if (prev != nullptr && next != nullptr && corrected + length + next->offsetToPrevRgn() < prev->stopAbsTime())
            corrected += prev->stopAbsTime() - (corrected + length + next->offsetToPrevRgn());
        else if (prev != nullptr && corrected - prev->startAbsTime() <= kMinRegionDistance)
            corrected = prev->startAbsTime() + kStep;
        else if (prev != nullptr && corrected + length - prev->stopAbsTime() <= kMinRegionDistance)
            corrected = prev->stopAbsTime() - length + kStep;
        if (corrected == t) {
            setOffsetToPrevRgn(prev != nullptr ? t - prev->stopAbsTime() : t);
            return;
        }
        t = corrected;
    }
}

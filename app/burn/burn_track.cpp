#include "app/burn/burn_track.h"

#include <limits>

#include "platform/discrecording/disc_codes.h"

using platform::discrecording::CopyState;
using platform::discrecording::BlockOfDiscTime;

std::unique_ptr<SvBurnTrack> SvBurnTrack::create(SvBurnProducer* producer, int32_t trackNumber, int64_t absTime,
                                                 int64_t pauseLength, int64_t trackLength) {
    if (absTime < 0 || pauseLength < 0 || trackLength < 0 || pauseLength > absTime) return nullptr;
    if (trackLength > std::numeric_limits<int64_t>::max() - absTime) return nullptr;
    // A track's last partial block is left out.
    const int64_t pauseStart = BlockOfDiscTime(absTime - pauseLength);
    const int64_t trackStart = BlockOfDiscTime(absTime);
    const int64_t trackStop = BlockOfDiscTime(absTime + trackLength);
    if (trackStop > std::numeric_limits<int32_t>::max()) return nullptr;
    std::unique_ptr<SvBurnTrack> track(new SvBurnTrack());
    track->m_producer = producer;
    track->m_trackNumber = trackNumber;
    track->m_pauseStartBlocks = static_cast<int32_t>(pauseStart);
    track->m_trackStartBlocks = static_cast<int32_t>(trackStart);
    track->m_trackStopBlocks = static_cast<int32_t>(trackStop);
    track->m_layout.preGapBlocks = static_cast<int32_t>(trackStart - pauseStart);
    track->m_layout.lengthBlocks = static_cast<int32_t>(trackStop - trackStart);
    return track;
}

void SvBurnTrack::clearOptions() {
    m_layout.preEmphasis.reset();
    m_layout.copyState.reset();
    m_layout.isrc.reset();
    m_layout.indexPoints.reset();
}

void SvBurnTrack::addPreEmphasis() {
    if (m_preEmphasis) m_layout.preEmphasis = true;
}

void SvBurnTrack::addSCMS() {
    switch (m_scmsType) {
        case 0: m_layout.copyState = CopyState::free; break;
        case 1: m_layout.copyState = CopyState::protectedOriginal; break;
        case 2: m_layout.copyState = CopyState::protectedCopy; break;
        default: break;
    }
}

void SvBurnTrack::addISRC() {
    // Only a valid ISRC reaches the disc; the recorder would refuse the burn.
    if (!m_isrcString || !SvIsValidIsrc(*m_isrcString)) return;
    m_layout.isrc = *m_isrcString;
}

void SvBurnTrack::addIndexPoints() {
    if (m_indexPoints) m_layout.indexPoints = *m_indexPoints;
}

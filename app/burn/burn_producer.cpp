#include "app/burn/burn_producer.h"

#include <cstdio>
#include <cstring>

#include "app/burn/burn_track.h"

namespace {
constexpr int64_t kBytesPerFrame = 4;
constexpr int64_t kFramesPerBlock = 588;
}  // namespace

int64_t SvBurnProducer::estimateLengthOfTrack(const SvBurnTrack& track) const { return track.trackBlocks(); }

int64_t SvBurnProducer::producePreGapForTrack(const SvBurnTrack& track, uint8_t* buffer, int64_t length,
                                              int64_t address) {
    return produce(track, track.pauseStartBlocks(), buffer, length, address);
}

int64_t SvBurnProducer::produceDataForTrack(const SvBurnTrack& track, uint8_t* buffer, int64_t length,
                                            int64_t address) {
    return produce(track, track.trackStartBlocks(), buffer, length, address);
}

int64_t SvBurnProducer::produce(const SvBurnTrack& track, int64_t firstBlock, uint8_t* buffer, int64_t length,
                                int64_t address) {
    const int64_t frames = length / kBytesPerFrame;
    getCddaData(firstBlock * kFramesPerBlock + address / kBytesPerFrame, frames, buffer);
    // Silence in place of the disc's audio is no burn: nothing counts as produced.
    if (m_fetchFailure) return 0;
    m_currAudioFrame.fetch_add(frames, std::memory_order_relaxed);
    const double trackFrames = static_cast<double>(track.trackBlocks()) * kFramesPerBlock;
    m_currTrackPercent.store(trackFrames > 0 ? static_cast<double>(address / kBytesPerFrame) / trackFrames : 0.0,
                             std::memory_order_relaxed);
    m_currTrackNumber.store(track.trackNumber(), std::memory_order_relaxed);
    return length;
}

double SvBurnProducer::currDiscPercent() const {
    if (m_numOfAudioFrames <= 0) return 0.0;
    return static_cast<double>(m_currAudioFrame.load(std::memory_order_relaxed)) /
           static_cast<double>(m_numOfAudioFrames);
}

void SvBurnProducer::getCddaData(int64_t, int64_t audioLength, uint8_t* buffer) {
    std::fprintf(stderr, "%s wasn't overridden\n", "getCddaData_audioOffset:audioLength:buffer:");
    if (audioLength > 0) std::memset(buffer, 0, static_cast<size_t>(audioLength * kBytesPerFrame));
}

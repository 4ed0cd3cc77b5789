#pragma once
// The audio side of a burn: the recorder asks for each track's pre-gap and
// data a buffer at a time; the producer turns the byte addresses into frame
// positions on the disc, pulls the CD audio through the fetch of its
// subclass, and keeps the progress figures that the progress sheet reads.
// The fetch runs on the recorder's thread; the figures are plain fields,
// read without a lock (a value one buffer old does no harm there).

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

class SvBurnTrack;

class SvBurnProducer {
public:
    explicit SvBurnProducer(int64_t audioLengthFrames) : m_numOfAudioFrames(audioLengthFrames) {}
    virtual ~SvBurnProducer() = default;

    // What the recorder calls.
    int64_t estimateLengthOfTrack(const SvBurnTrack& track) const;
    bool prepareTrack(const SvBurnTrack&) { return true; }
    void cleanupTrackAfterBurn(const SvBurnTrack&) {}
    int64_t producePreGapForTrack(const SvBurnTrack& track, uint8_t* buffer, int64_t length, int64_t address);
    int64_t produceDataForTrack(const SvBurnTrack& track, uint8_t* buffer, int64_t length, int64_t address);

    double currDiscPercent() const;
    double currTrackPercent() const { return m_currTrackPercent.load(std::memory_order_relaxed); }
    int32_t currTrackNumber() const { return m_currTrackNumber.load(std::memory_order_relaxed); }
    int64_t numOfAudioFrames() const { return m_numOfAudioFrames; }

    // Series: progress back to 0 for the next copy; the preparation before
    // the first copy; the end of the series.
    void initNextBurnOfSeries() { m_currAudioFrame.store(0, std::memory_order_relaxed); }
    virtual bool prepareForBurn() { return true; }
    virtual void dealloc_inThisThread() {}

    // Fills `frames` frames of 16-bit stereo from the disc offset. The base
    // fills silence. A fetch that could not make the audio notes why.
    virtual void getCddaData(int64_t audioOffset, int64_t audioLength, uint8_t* buffer);

    // Set by the first fetch that failed; the recorder's thread writes and
    // reads it, between its calls.
    const std::optional<std::string>& fetchFailure() const { return m_fetchFailure; }

protected:
    void noteFetchFailure(std::string reason) {
        if (!m_fetchFailure) m_fetchFailure = std::move(reason);
    }

private:
    int64_t produce(const SvBurnTrack& track, int64_t firstBlock, uint8_t* buffer, int64_t length, int64_t address);

    std::atomic<int64_t> m_currAudioFrame{0};
    int64_t m_numOfAudioFrames;
    std::atomic<double> m_currTrackPercent{0.0};
    std::atomic<int32_t> m_currTrackNumber{0};
    std::optional<std::string> m_fetchFailure;
};

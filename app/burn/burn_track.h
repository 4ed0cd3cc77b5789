#pragma once
// One track of the disc as the recorder gets it: where its pause (pre-gap)
// and its audio lie on the disc in blocks of 588 frames, and the per-track
// items that the burn options add (pre-emphasis, copy bits, ISRC, index
// points). The option items are applied anew for every copy.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/discrecording/disc_layout.h"

class SvBurnProducer;

class SvBurnTrack {
public:
    // Frames: the disc time of the track's start (index 1), its pause length
    // and its audio length. Nothing when the layout cannot be described: a
    // negative value, a pause reaching before the disc, or blocks beyond
    // what a 32-bit block number holds.
    static std::unique_ptr<SvBurnTrack> create(SvBurnProducer* producer, int32_t trackNumber, int64_t absTime,
                                               int64_t pauseLength, int64_t trackLength);

    SvBurnProducer* producer() const { return m_producer; }
    int32_t pauseStartBlocks() const { return m_pauseStartBlocks; }
    int32_t trackStartBlocks() const { return m_trackStartBlocks; }
    int32_t trackStopBlocks() const { return m_trackStopBlocks; }
    int32_t trackBlocks() const { return m_trackStopBlocks - m_pauseStartBlocks; }
    int32_t trackNumber() const { return m_trackNumber; }

    void setIsrcString(std::optional<std::string> isrc) { m_isrcString = std::move(isrc); }
    void setIndexPoints(std::optional<std::vector<uint32_t>> points) { m_indexPoints = std::move(points); }
    void setScmsType(int32_t type) { m_scmsType = type; }
    void setPreEmphasis(bool flag) { m_preEmphasis = flag; }
    const std::optional<std::string>& isrcString() const { return m_isrcString; }
    const std::optional<std::vector<uint32_t>>& indexPoints() const { return m_indexPoints; }
    int32_t scmsType() const { return m_scmsType; }
    bool preEmphasis() const { return m_preEmphasis; }

    // The option steps; each leaves the layout alone when its datum is missing.
    void clearOptions();
    void addPreEmphasis();
    void addSCMS();
    void addISRC();
    void addIndexPoints();

    // What the recorder gets: the pre-gap and length in blocks and the items
    // the options added.
    const platform::discrecording::TrackLayout& layout() const { return m_layout; }

private:
    SvBurnTrack() = default;

    SvBurnProducer* m_producer = nullptr;
    int32_t m_pauseStartBlocks = 0;
    int32_t m_trackStartBlocks = 0;
    int32_t m_trackStopBlocks = 0;
    std::optional<std::string> m_isrcString;
    std::optional<std::vector<uint32_t>> m_indexPoints;
    int32_t m_trackNumber = 0;
    int32_t m_scmsType = 0;
    bool m_preEmphasis = false;
    platform::discrecording::TrackLayout m_layout;
};

#pragma once
// The interface the engine's host node gives each built-in plug-in: host
// notifications, the host tempo record and the speaker position of each
// channel of a layout. Only what the plug-in shell calls.

#include <cstdint>

class CHost {
public:
    // Words of the host tempo record that GetTempoInfo fills.
    static constexpr int kTempoInfoWords = 10;
    enum TempoInfoWord : int {
        kTempoMilliBpm = 0,        // tempo x 1000
        kTempoNumerator = 1,
        kTempoDenominator = 2,
        kTempoNextTick = 3,        // next tick boundary at or after the block start
        kTempoFramesToTick = 4,    // frames from the block start to that boundary
        kTempoTicksPerQuarter = 5,
        kTempoPositionValid = 9,   // non-zero while the host's transport can be followed
    };

    // Answered by GetChannelPosition for a layout without a position table.
    static constexpr float kNoChannelPosition = 1000.0f;

    virtual ~CHost() = default;

    // A plug-in's parameter `index` (or -1 for plug-in-wide events) changed in
    // the way `code` says.
    virtual void Notify(long index, long code) = 0;
    // Called before every Notify, also for notifications that are dropped.
    virtual void PrepareNotify(long /*index*/) {}
    // Fills words 0-5 of a cleared ten-word record (and word 9 when the host
    // can report its position).
    virtual void GetTempoInfo(long position, long frames, int32_t* record) = 0;
    // The speaker position of a layout's channel; channels are ordered by it.
    virtual float GetChannelPosition(long /*layout*/, long /*channel*/) { return kNoChannelPosition; }
};

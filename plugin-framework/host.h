#pragma once
// The interface the engine's host node gives each built-in plug-in: host
// notifications, the host tempo record, the speaker position and role of
// each channel of a layout, the host's name and its file dialog.

#include <cstdint>
#include <filesystem>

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
    // The host's name, or null.
    virtual const char* GetHostName() { return nullptr; }
    // The role code of a layout's channel, or -1.
    virtual int32_t GetChannelRole(long /*layout*/, long /*channel*/) { return -1; }
    // Asks the user for a file; `file` is the file shown first and receives
    // the choice. The two first words are not used by any host.
    virtual int32_t RunFileDialog(long /*w1*/, long /*w2*/, const char* /*prompt*/, int32_t /*a*/, int32_t /*b*/,
                                  std::filesystem::path* /*file*/) {
        return 0;
    }
    // The host's tuning offset in cents, which a tuner adds to its
    // reference pitch; the hosts of this program keep standard pitch.
    virtual int8_t GetTuningOffset() { return 0; }
    // Shows a file in the desktop's file manager; false when it could not.
    virtual bool RevealFile(const std::filesystem::path& /*file*/) { return false; }
};

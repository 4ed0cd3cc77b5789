#pragma once
// The DSP object of the level meter plug-in, which is also the program's
// main level meter: one level-meter core per channel, the audio passed
// through unchanged, and the editor's readings answered through GetData.
//
// The editor's refresh asks for resets by request; the cores carry them out
// at the start of the next block, so the reading side takes no lock.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include "dsp/level_meter_core.h"
#include "plugin-framework/dsp_object.h"
#include "plugin-framework/proc_data.h"

class CLevelMeterDSP : public CDSPObject {
public:
    static constexpr long kMaxChannels = 8;

    // Requests of GetData.
    enum Request : long {
        kPeak = 1,               // float dB since the previous read of the channel
        kHold = 2,               // float dB
        kLevel = 3,              // float dB of the mean square; starts its integration
        kMaximumHeadroom = 4,    // float dB below full scale of the maximum
        kTakeNewData = 5,        // 0 or 1, then the flag is set
        kNewData = 6,            // 0 or 1
        kClearNewData = 7,       // 0
        kClearMaximum = 8,       // no answer
        kRestartHold = 9,        // no answer
        kSecondsSinceBlock = 10, // float
        kResetLevels = 11,       // no answer; sets new data
    };

    // Throws GSysMemoryException for fewer than 1 or more than 8 channels, or
    // a maximum block above the building blocks' limit.
    CLevelMeterDSP(float sampleRate, long channels, long maxBlock);
    ~CLevelMeterDSP() override;

    // The answer stays valid until this object's next request. Requests that
    // name a channel outside 0..channels-1 read 0.0 and change nothing; an
    // unknown request answers null.
    const void* GetData(long request, long size, long index, bool swap) override;
    long ProcessList(TBufferList& list) override;

    void ResetAll();
    virtual void ResetLevels();
    virtual void SetIntegration(long type, float attackMs, float releaseMs);
    // On one channel, or every channel for index -1.
    virtual void ResetHold(long index);
    virtual void ClearMaximum(long index);
    // Forward to the channel's core; 0.0 for a channel out of range.
    virtual float GetMaximumHeadroom(long index);
    virtual float GetLevel(long index);
    virtual float GetPeak(long index);
    virtual float PeekPeak(long index);
    virtual float GetHold(long index);
    virtual float PeekHold(long index);

    long GetChannels() const { return channels_; }
    bool HasNewData() const { return newData_.load(std::memory_order_acquire); }

private:
    CLevelMeterCore* Meter(long index) const;
    template <typename Action>
    void OnChannels(long index, Action action);

    long channels_;
    std::unique_ptr<CProcData> context_;
    std::array<std::unique_ptr<CLevelMeterCore>, kMaxChannels> meters_;
    std::atomic<bool> newData_{true};
    // One cell per object, so that two meters read from one thread never
    // answer each other's values.
    TExchangeWord answer_{};
};

#pragma once
// The rotary cabinet's DSP object: one input channel (input 0; a second
// input is ignored) made into a stereo pair by the cabinet network. The
// shell's settings arrive as a whole and are applied at the start of the
// next block, on the audio thread.

#include <cstdint>
#include <memory>
#include <vector>

#include "dsp/triple_buffer.h"
#include "plugin-framework/dsp_object.h"

class CProcData;
class CRotorCabinetCore;

struct TRotarySettings {
    float speed = 0.0f;          // 0 Chorale, 1 Brake, 2 Tremolo
    float cabinet = 1.0f;        // 1 .. 7
    float deflector = 0.0f;      // 0 on, 1 off
    float motorControl = 0.0f;   // 0 normal, 1 inv, 2 "910", 3 Sync
    float fastRate = 6.2f;       // Hz; the horn runs 1 % above, the drum 1 % below
    float inertiaScale = 1.0f;   // 0 .. 4
    float micDistance = 0.6f;    // 0 .. 1
    float micAngle = 120.0f;     // degrees, 0 .. 180
    bool operator==(const TRotarySettings&) const = default;
};

class CRotorCabinetDSP : public CDSPObject {
public:
    static constexpr long kLargestBlock = 8192;

    CRotorCabinetDSP(long maxBlock, float sampleRate, long inputs);
    ~CRotorCabinetDSP() override;

    // From the shell's thread; applied at the next block.
    void SetSettings(const TRotarySettings& settings);
    long Reset();
    long ProcessList(TBufferList& list) override;

    const CRotorCabinetCore& Core() const { return *core_; }

private:
    void ApplySettings(const TRotarySettings& next);

    std::unique_ptr<CProcData> context_;
    std::unique_ptr<CRotorCabinetCore> core_;
    std::vector<float> input_;
    long blockLimit_;
    CTripleBuffer<TRotarySettings> shared_;
    TRotarySettings applied_;
    bool anyApplied_ = false;
};

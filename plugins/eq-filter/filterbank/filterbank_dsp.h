#pragma once
// The filterbank processor: the input is split into 5 to 20 band-passes
// spaced geometrically between a low and a high frequency. Each band's level
// is cross-faded between two level sets A and B; two LFOs (free or following
// the host tempo) shift the band frequencies and move the cross-fade. The
// bands can be soft-clipped and are spread across the stereo field. In the
// "s/s" pair mode the left input feeds bank A spread from the left edge and
// the right input feeds bank B spread from the right edge; otherwise the
// mono sum feeds bank A around the middle.
//
// Parameter values arrive on the controller thread and are stored in atomic
// slots; the audio thread applies the changed ones at the start of its next
// block, so the building blocks are only ever touched by the audio thread.

#include <atomic>
#include <cstdint>
#include <memory>

#include "plugin-framework/dsp_object.h"
#include "plugin-framework/proc_data.h"

class CFilterBank;
class CLfo;
class CParamSmoother;
class CScaleOffsetModule;
class CTempoClock;
class CTriInputModule;

class CZellFilterbankDSP : public CProcData, public CDSPObject {
public:
    static constexpr int kBands = 20;
    // Parameter indexes, those of the shell's controllers.
    enum Parameter : long {
        kLevelA1 = 1,
        kBoostA = 21,
        kBandCount = 22,
        kStereo = 23,
        kStereoMode = 24,
        kLowFrequency = 25,
        kHighFrequency = 26,
        kFormantShift = 27,
        kResonance = 28,
        kSlope = 29,
        kLfo1Rate = 30,
        kLfo1Waveform = 31,
        kLfoToFormant = 32,
        kLevelB1 = 33,
        kBoostB = 53,
        kCrossfade = 54,
        kDistortion = 55,
        kLowBandMode = 56,
        kHighBandMode = 57,
        kLfo2Rate = 58,
        kLfo2Waveform = 59,
        kLfoToCrossfade = 60,
        kOutputLevel = 61,
        kParameterEnd = 62,
    };

    // One or two inputs and two outputs; anything else, and a failed
    // allocation, throw GSysMemoryException. A maximum block of 0 or less
    // means 4096 frames; the shared building blocks allow at most 8192.
    CZellFilterbankDSP(float sampleRate, long inputChannels, long outputChannels, CPlugInShell* shell, long maxBlock);
    ~CZellFilterbankDSP() override;

    // Any thread; takes effect at the next block. Indexes outside 1..61 are
    // ignored. Returns 0.
    long SetParameter(long index, float value);
    // Any thread; the running state is cleared at the next block.
    long Reset();
    // Half a second of frames: how long the resonant bands ring on.
    long GetLatency() const { return static_cast<long>(GetSampleRate() * 0.5f); }

    long ProcessList(TBufferList& list) override;

    // Read-outs of the applied state, for tests (audio thread or idle).
    int32_t GetActiveBandCount() const { return bandCount_; }
    bool IsPairMode() const { return pairMode_; }
    const CFilterBank& GetBankA() const { return *bankA_; }
    const CFilterBank& GetBankB() const { return *bankB_; }

private:
    void Wire();
    void ApplyPendingParameters();
    void Apply(long index, float value);
    void RebuildBanks();
    void SetLfoRate(int lfo, float value);
    void RunControlModules(long position, long frames);
    void ResetModules();

    long inputChannels_;
    std::unique_ptr<float[]> memory_;
    float* bankInputA_ = nullptr;
    float* bankInputB_ = nullptr;
    float* bankAOut_[2] = {};
    float* bankBOut_[2] = {};
    float* formantControl_ = nullptr;
    float* crossfadeControl_ = nullptr;
    float* levelRowsA_ = nullptr;
    float* levelRowsB_ = nullptr;

    std::unique_ptr<CFilterBank> bankA_, bankB_;
    std::unique_ptr<CParamSmoother> formantSmoother_, crossfadeSmoother_;
    std::unique_ptr<CParamSmoother> levelSmootherA_[kBands], levelSmootherB_[kBands];
    std::unique_ptr<CTriInputModule> bandCrossfader_[kBands];
    std::unique_ptr<CLfo> lfo_[2];
    std::unique_ptr<CTempoClock> clock_[2];
    std::unique_ptr<CScaleOffsetModule> depth_[2];

    // Applied state, audio thread.
    float values_[kParameterEnd] = {};
    float outputGain_ = 0.0f;  // silent until the output level arrives
    float boostA_ = 1.0f, boostB_ = 1.0f;
    float levelA_[kBands] = {}, levelB_[kBands] = {};
    int32_t bandCount_ = 10;
    bool synced_[2] = {false, false};
    bool pairMode_ = false;

    // Hand-over from the controller thread.
    std::atomic<float> pending_[kParameterEnd];
    std::atomic<uint64_t> pendingMask_{0};
    std::atomic<bool> resetRequested_{false};
};

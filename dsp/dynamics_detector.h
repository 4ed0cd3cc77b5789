#pragma once
// The multi-channel compressor engine behind the compressor-family
// plug-ins. Every channel owns one instance of each circuit model (the
// current one runs, the others keep their parameters so that a switch finds
// them current), a side-chain filter for its detector and two peak meters.
// Linked channels form groups led by their lowest channel: the group shares
// one detector signal (the maximum or the sum of its members, each weighted
// by its own threshold) and the leader's gain curve.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "dsp/biquad_chain.h"
#include "dsp/compressor_base.h"
#include "dsp/meter_value.h"
#include "dsp/triple_buffer.h"
#include "plugin-framework/dsp_object.h"
#include "plugin-framework/proc_data.h"

class CDynamicsDetector : public CDSPObject, public CProcData {
public:
    // Model kinds, the index of SetCircuitModel.
    enum Kind : long {
        kDigital = 0,
        kClassASet1 = 1,
        kClassASet0 = 2,
        kClassASet2 = 3,
        kVCA = 4,
        kFET = 5,
        kOpto = 6,
    };
    static constexpr int kModelKinds = 7;
    enum LinkMode : int8_t { kLinkMax = 1, kLinkSum = 2 };
    enum FilterMode : int8_t { kFilterOff = 0, kFilterOn = 1, kFilterListen = 2 };
    // Exchange types answered by GetData.
    enum Exchange : long {
        kReductionPosition = 1,
        kReductionDecibels = 2,
        kSecondsSinceBlock = 3,
        kLimiterActivity = 4,
        kDetectorPosition = 5,
        kInputPeakDecibels = 6,
        kOutputPeakDecibels = 7,
    };

    // A maximum block of 0 or above the modules' limit takes that limit;
    // longer host blocks are then processed in parts.
    CDynamicsDetector(float sampleRate, long sideChainChannels, long channels, CPlugInShell* shell,
                      long maxBlock);
    ~CDynamicsDetector() override;

    // Channel -1 addresses every channel; other channels outside the range
    // and non-finite values are ignored. Always answers 0.
    long SetParameter(long channel, long type, float value);
    // A channel at or past the last means the last, -1 every channel. The
    // new model continues from the previous model's gain at the next block.
    long SetCircuitModel(long channel, long kind);
    void SetLink(long a, long b, int8_t value, bool rebuild);
    void Link(long a, long b, bool rebuild) { SetLink(a, b, 1, rebuild); }
    void Unlink(long a, long b, bool rebuild) { SetLink(a, b, 0, rebuild); }
    void ClearLinks();
    void SetLinkMode(long channel, int8_t mode);
    void Reset();
    long GetStaticCurve(long channel, float* gains, const float* levels, long count);
    const void* GetData(long type, long size, long channel, bool swap) override;

    long ProcessList(TBufferList& list) override;
    long Process(TBufferList& list);

    long GetChannelCount() const { return channels_; }
    long CurrentModel(long channel) const { return kind_[channel].load(std::memory_order_relaxed); }
    long PreviousModel(long channel) const { return previousKind_[channel].load(std::memory_order_relaxed); }
    bool ModelChanged() const { return modelChanged_.load(); }
    CCompressorBase* GetModel(long kind, long channel) const { return models_[kind][channel].get(); }
    // The link groups as last built: row = leader, cell = member's link value,
    // diagonal = a leader's link mode.
    int8_t GroupCell(long leader, long member) const { return groups_[leader * channels_ + member]; }
    float GetDetectorPeak(long channel) const { return detectorPeak_[channel].load(std::memory_order_relaxed); }

private:
    struct Channel;
    void BuildLinkGroups();
    void CollectLinkGroup(long leader, long current);
    void AverageGroupThresholds();
    void ApplyParameter(long channel, long type, float value);
    void ForwardToModels(long channel, long type, float value);
    const float* DetectorSource(const TBufferList& list, long channel) const;
    void ComputeGroupDetector(const TBufferList& list, const int8_t* groups, long leader, long n);
    void AccumulateDetector(const float* src, float* dst, long n, int8_t mode, long channel);
    void ApplyGain(const TBufferList& list, long leader, long channel, long n);
    void DistortedGain(long leader, long channel, const float* x, long n);
    void HandOverModels();
    long ProcessChunk(TBufferList& list);
    float DetectorPosition(long channel) const;

    long channels_;
    long sideChains_;
    std::array<std::vector<std::unique_ptr<CCompressorBase>>, kModelKinds> models_;
    std::vector<std::unique_ptr<CBiquadChain>> filters_;
    std::unique_ptr<std::atomic<int32_t>[]> kind_;
    std::unique_ptr<std::atomic<int32_t>[]> previousKind_;
    std::vector<int8_t> links_;
    std::vector<int8_t> work_;
    // Groups as built on the thread that links; the audio thread reads the
    // published copy.
    std::vector<int8_t> groups_;
    CTripleBuffer<std::vector<int8_t>> publishedGroups_;
    std::vector<int8_t> linkMode_;
    std::vector<int8_t> filterMode_;
    std::vector<int8_t> bypass_;
    std::vector<std::vector<float>> detector_;
    std::vector<std::vector<float>> key_;
    std::vector<std::vector<float>> gain_;
    std::vector<float> staticDistortion_, dynamicDistortion_;
    std::vector<float> mix_, previousMix_;
    std::vector<float> thresholdGain_, thresholdDb_, groupThresholdGain_, makeUp_;
    std::unique_ptr<std::atomic<float>[]> detectorPeak_;
    std::vector<CMeterValue> inputMeter_, outputMeter_;
    std::array<std::vector<float>, 4> scratch_;
    std::vector<float*> chunkInputs_, chunkOutputs_;
    std::atomic<bool> modelChanged_{false};
    // The value the last GetData answer points to.
    TExchangeWord answer_{};
};

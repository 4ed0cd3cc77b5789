#pragma once
// The digital compressor model: a 1024-entry gain table over the detector
// level (0 .. full scale), with soft knee, ratios below 1 expanding upwards
// above the threshold, peak or RMS detection and auto gain.

#include <array>

#include "dsp/compressor_base.h"
#include "dsp/triple_buffer.h"

class CCompressorLP : public CCompressorBase {
public:
    static constexpr long kTableSize = 1024;

    explicit CCompressorLP(CProcData* context);

    void Init() override;
    void ResetState() override;
    void Process() override;
    long SetParameter(long type, float value) override;
    long GetStaticGain(float* gains, const float* levels, long count) override;
    void SetGain(float g) override;

    // The table as last built (on the thread that sets parameters).
    float TableAt(long i) const { return table_[i]; }
    // The threshold gain after the knee moved it down.
    float KneeThreshold() const { return kneeThreshold_; }

private:
    void BuildTable();
    using Table = std::array<float, kTableSize>;
    static float LookUp(const Table& table, float level);
    // The per-sample loop of Process, with the detection mode and the
    // limiter fixed for the block so that neither is tested per sample.
    template <bool Rms, bool Limiter>
    float Follow(const Table& table, long n);

    float thresholdDb_ = 0.0f;
    float ratio_ = 1.0f;
    float attackMs_ = 0.0f;
    float releaseMs_ = 0.0f;
    float makeUpDb_ = 0.0f;
    float knee_ = 0.0f;
    float autoGainDb_ = 0.0f;
    float noEffect_ = 0.0f;
    float cachedRatio_ = -1.0f;
    float cachedKnee_ = -1.0f;
    float cachedThreshold_ = -1.0f;
    float kneeThreshold_ = 1.0f;
    float detectorCoefficient_ = 1.0f;
    float detectorState_ = 0.0f;
    bool rms_ = false;
    bool tableValid_ = false;
    // Built where parameters are set; the audio thread reads published copies.
    Table table_{};
    CTripleBuffer<Table> published_;
};

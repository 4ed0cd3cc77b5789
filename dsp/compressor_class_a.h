#pragma once
// The class-A compressor model: its static curve comes from measured
// transfer curves, blended between two neighbouring columns by the curve
// position (0 = unity, 1 = the strongest curve); ratio and knee do not
// apply to it.

#include <array>

#include "dsp/compressor_base.h"
#include "dsp/triple_buffer.h"

class CCompressorClassA : public CCompressorBase {
public:
    static constexpr long kTableSize = 1024;
    static constexpr int kCurvePoints = 51;

    CCompressorClassA(CProcData* context, long curveSet);

    void Init() override;
    void ResetState() override;
    void Process() override;
    long SetParameter(long type, float value) override;
    long GetStaticGain(float* gains, const float* levels, long count) override;
    void SetGain(float g) override;

    long GetCurveSet() const { return curveSet_; }
    // Gain at input ref + i dB of the curve as last built (curve[0] = 1).
    float CurveAt(int i) const { return curve_[i]; }
    float TableAt(long i) const { return table_[i]; }
    float GetInputScale() const;
    float GetInverseThreshold() const { return inverseThreshold_; }

private:
    using Table = std::array<float, kTableSize>;
    void BuildCurve();
    static float LookUp(const Table& table, float a);

    long curveSet_;
    float curvePosition_ = 0.0f;
    float inverseThreshold_ = 1.0f;
    std::array<float, kCurvePoints> curve_{};
    // Built where parameters are set; the audio thread reads published copies.
    Table table_{};
    CTripleBuffer<Table> published_;
};

#pragma once
// The shared distortion block: one or two channels driven into one of seven
// transfer curves (plus bypass), with the curve's offset at the bias point
// removed and the result rescaled so that a signal of the reference level
// keeps its peak-to-peak size whatever the drive. Two curves can run at
// twice the sample rate through a short half-band filter.

#include "dsp/dsp_module.h"
#include "dsp/lin_int.h"

class CWaveShaper : public CDSPModule {
public:
    enum Mode : long { kBypass, kTanh, kSineFold, kCubic, kAsymmetric, kSineOctave, kSquareLaw, kDiode };

    explicit CWaveShaper(CProcData* context);

    float* SetInput(long index, float* buffer) override;
    float* SetOutput(long index, float* buffer) override;
    // 0: drive control; 1: bias control (one value per control step).
    float* SetControlInput(long index, float* buffer) override;
    void Reset() override;
    void Process() override { ProcessGroup(1, 0, nullptr); }
    void ProcessGroup(long channels, long index, CDSPModule** group) override;

    virtual void SetMode(long mode);
    virtual void SetDrive(float drive) { drive_ = drive; }
    virtual void SetLevel(float level);
    virtual void SetBias(float bias) { bias_ = bias; }

    void SetOversampling(long factor);
    void SetFilterLength(long length);
    // Holds the oversampled curves to four frames at a time where eight
    // would run; both give the same samples.
    void LimitLanesToFour(bool limit) { fourLanesOnly_ = limit; }
    void DesignFilter();
    static void WSDiodeCoeffABC(float bias, float& A, float& B, float& C);
    static float WSSine24(float x, float k, float, float, float);

    long GetFilterLength() const { return filterLength_; }
    long GetHistoryMask() const { return mask_; }
    const float* GetTaps() const { return taps_; }
    float GetDriveTarget() const { return driveRamp_.target; }
    float GetBiasTarget() const { return biasRamp_.target; }

private:
    float Curve(float u, float b) const;
    float Beta(float b) const;
    void Track(float g, float b);
    void Renormalise(float g, float b);
    void SetTargets(float driveTarget, float biasInput, long frames, bool modeChanged);
    bool VectorPathFits(long channels, long index, long frames, bool modeChanged) const;
    void ProcessScalar(long channels, long index, long frames, bool modeChanged);
    // Whether the curve runs at twice the rate through the half-band filter.
    bool Oversampling() const;
    // The plain per-frame form of frames [begin, end), ramps advanced.
    void ShapeFramesPlain(long channels, long index, long begin, long end);
    bool OversampledLanesFit(long channels, long index, bool modeChanged) const;
    // The oversampled curves with the half-rate samples in vector lanes
    // (wave_shaper_vector.cpp); steps whose ramps move run the plain form.
    void ProcessOversampled(long frames);
    template <long Mode>
    void ProcessOversampledMode(long frames);
    template <long Mode>
    void OversampleSteadyFrames(long begin, long end, float g, float b);
    // The SSE path (wave_shaper_vector.cpp); VectorUnitBuilt is false where
    // this build has none.
    static bool VectorUnitBuilt();
    void ProcessVector(long frames);
    template <long Mode>
    void ProcessVectorMode(long frames);

    float* inputs_[2];
    float* outputs_[2];
    float* driveControl_ = nullptr;
    float* biasControl_ = nullptr;
    float drive_ = 0.0f;
    float bias_ = 0.0f;
    float cachedBias_ = -1e11f;
    float offset_ = 0.0f;
    float A_ = 0.0f, B_ = 0.0f, C_ = 0.0f;
    float cachedDrive_ = -1e11f;
    float level_ = 0.05f;
    float sineLevel_ = 0.05f;
    float N_ = 1.0f;
    long mode_ = kBypass;
    long previousMode_ = kBypass;
    long activeChannels_ = 1;
    CLinInt driveRamp_;
    CLinInt biasRamp_;
    float up_[2][16] = {};
    float down_[2][16] = {};
    long writeIndex_ = 0;
    float taps_[16] = {};
    long factor_ = 1;
    float factorReciprocal_ = 1.0f;
    long filterLength_ = 11;
    long mask_ = 15;
    bool vectorAllowed_ = true;
    bool fourLanesOnly_ = false;
};

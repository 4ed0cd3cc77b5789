#pragma once
// Base of the compressor circuit models: each model turns a block of
// detector samples into a per-sample gain curve; the base supplies the
// shared parameters, auto gain, the soft limiter stage, the ramp that
// smooths a threshold, ratio or make-up change over one block, the output
// stage (make-up, clip, output distortion) and the two meters.

#include <cmath>

#include "dsp/dsp_module.h"
#include "dsp/meter_value.h"

class CCompressorBase : public CDSPModule {
public:
    // Loudest detector level the models take: far above full scale, low
    // enough that tables, powers and feedback products stay finite.
    static constexpr float kLoudestLevel = 1.0e4f;

    // Parameter types shared by the engine and every model.
    enum Type : long {
        kBypass = 1,
        kThreshold = 2,
        kRatio = 3,
        kCurvePosition = 4,
        kAttack = 5,
        kRelease = 6,
        kReleaseFactor = 7,
        kMakeUp = 8,
        kKnee = 9,
        kRms = 10,
        kAutoGain = 11,
        kUnused12 = 12,
        kOutputDistortion = 13,
        kFilterMode = 14,
        kFilterType = 15,
        kFilterFrequency = 16,
        kFilterQ = 17,
        kFilterGain = 18,
        kStaticDistortion = 20,
        kDynamicDistortion = 21,
        kCurveSet = 23,
        kLimiterThreshold = 24,
        kLimiterOn = 25,
        kMix = 26,
    };

    explicit CCompressorBase(CProcData* context, const char* className = "CCompressorBase");
    const char* ClassName() const { return className_; }

    virtual void Init() = 0;
    // Common part of a reset, then the model's own ResetState.
    void Reset() override;
    virtual void ResetState() = 0;
    virtual long SetParameter(long type, float value);
    // Steady-state gain per level. One level gives the bare curve (used for
    // auto gain); more levels (editor curves) include make-up, auto gain and
    // the limiter.
    virtual long GetStaticGain(float* gains, const float* levels, long count);
    virtual void UpdateAutoGain();
    virtual void ProcessOutput(float* audio);
    virtual float GetGain() const { return currentGain_; }
    // Seeds the model's state so that it continues at gain g.
    virtual void SetGain(float g) = 0;

    void SetDetectorInput(float* buffer);
    void SetKeyInput(float* buffer);
    void SetGainOutput(float* buffer);

    long GetReductionPosition() { return reductionMeter_.ReadPosition(); }
    double GetReductionDecibels() { return reductionMeter_.ReadDecibels(); }
    float GetReductionValue() const { return reductionMeter_.Get(); }
    void SetReductionValue(float v) { reductionMeter_.Set(v); }
    float ReadLimiterActivity();

    void SetAutoGainLevel(float dB);
    void UpdateReleaseCoefficients();
    void SetOutputDistortion(long type);

    float GetAutoGainFactor() const { return autoGain_; }
    float GetMakeUpGain() const { return makeUp_; }
    bool IsLimiterOn() const { return limiterOn_; }
    float GetAttackCoefficient() const { return attackCoefficient_; }
    float GetReleaseCoefficient() const { return releaseCoefficient_; }
    float GetSecondReleaseCoefficient() const { return secondReleaseCoefficient_; }

    // Knee function of the feedback models: level r relative to the
    // threshold, knee constant k = (1 - knee) x 0.057022.
    static float Knee(float r, float kneeConstant);
    // Ratio slope of the feedback models.
    static float RatioSlope(float ratio);
    // Magnitude of a detector sample, held in a range where the gain
    // computations stay finite: NaN counts as silence, infinities as loud.
    // Inline because every model calls it once per sample.
    static float DetectorLevel(float x) {
        const float level = std::fabs(x + 1e-10f);
        if (level < kLoudestLevel) return level;
        return level == level ? kLoudestLevel : 0.0f;  // NaN compares unequal
    }

protected:
    // Gain ceiling of the soft limiter for one key sample.
    float LimitTarget(float key, float limiterFactor) const;
    // The limiter stage of the feedback models on the block's gain output.
    void LimitGains(long n);
    void RampGains(float from, float to, long n);
    // Whether this block's gains ramp from the last block's gain: only when a
    // change is pending and a block was computed since the reset, since a
    // ramp from a gain nobody heard would only let the first block through.
    bool TakeRamp();
    void ApplyLimiterToCurve(float* gains, const float* levels, long count) const;
    long BlockLength() const;
    float SampleRate() const;
    // Shared parameter types of the feedback and class-A models; answers
    // false for a type it does not handle.
    bool SetSharedParameter(long type, float value);

    CMeterValue reductionMeter_;
    CMeterValue activityMeter_;
    float* detector_;
    float* key_;
    float* gainOut_;
    // The output stage's shapes; the odd polynomial ones are named by their order.
    enum OutputShape : long { kNoShape = 0, kHardClip = 1, kCubicShape = 3, kSeventhOrderShape = 7 };
    long distortionKind_ = kNoShape;
    float distortionA_ = -0.0f;
    float distortionB_ = 1.0f;
    const char* className_;
    float kneeConstant_ = 0.057022f;
    float envelope_ = 1.0f;
    float secondState_ = 1.0f;
    float limiterEnvelope_ = 1.0f;
    float currentGain_ = 1.0f;
    float makeUp_ = 1.0f;
    float autoGain_ = 1.0f;
    float previousMakeUp_ = 1.0f;
    float previousAutoGain_ = 1.0f;
    // An unsent release factor counts as 1.0: the second release then
    // equals the release instead of recovering within one sample.
    float releaseFactor_ = 1.0f;
    float releaseTime_ = 0.0f;
    float autoGainLevel_ = 1.0f;
    float attackCoefficient_ = 1.0f;
    float releaseCoefficient_ = 1.0f;
    float secondReleaseCoefficient_ = 1.0f;
    float limiterFactor_ = 1.0f;
    bool autoGainOn_ = false;
    bool rampPending_ = false;
    bool limiterOn_ = false;
    bool gainHeard_ = false;
    bool outputHeard_ = false;
};

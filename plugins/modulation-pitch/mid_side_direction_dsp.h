#pragma once
// The stereo direction mixer: a left/right or mid/side input becomes a
// left/right output whose mid signal is turned by a direction angle into
// the side and whose width follows the spread:
//   K = (S cos a + M sin a) x side gain
//   left = (M x mid gain + K) / 2, right = (M x mid gain - K) / 2.
// After a change the sine and cosine glide to their new values for 0.2 s.
//
// SetDirection writes plain values that the next block uses; the shell
// calls it on the audio thread (or while no block runs).

#include <cstdint>

#include "plugin-framework/dsp_object.h"

class CMidSideDirectionDSP : public CDSPObject {
public:
    static constexpr long kModeClamped = 1001;
    static constexpr long kAngleClamped = 1002;
    static constexpr long kSpreadClamped = 1003;

    // Two outputs from one or two inputs; anything else raises
    // GSysMemoryException. Starts at left/right input, direction 0, spread 1.
    CMidSideDirectionDSP(float sampleRate, long inputs, long outputs);

    // Input mode 0 left/right, 1 mid/side; angle in degrees (-180..180);
    // spread 0..2. Values outside are clamped; the answer is the code of the
    // last failed check (spread over angle over mode), 0 when none failed.
    long SetDirection(float mode, float angleDegrees, float spread);
    long Reset();
    long GetTail() const { return 0; }

    bool IsLeftRightInput() const { return leftRight_; }
    float GetTargetSine() const { return targetSin_; }
    float GetTargetCosine() const { return targetCos_; }
    float GetSideGain() const { return sideGain_; }
    float GetMidGain() const { return midGain_; }

    long ProcessList(TBufferList& list) override;
    long ProcessStereoPair(const float* inL, const float* inR, float* outL, float* outR, long frames) override;

private:
    float sampleRate_;
    bool leftRight_ = true;
    float currentSin_ = 0.0f, currentCos_ = 1.0f;
    float targetSin_ = 0.0f, targetCos_ = 1.0f;
    float sideGain_ = 1.0f, midGain_ = 1.0f;
    float rampCoefficient_ = 1.0f;
    int32_t rampLeft_ = 0;
};

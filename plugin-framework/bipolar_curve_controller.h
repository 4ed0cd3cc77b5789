#pragma once
// A parameter with an "Off" step in the middle and a power curve on either
// side: from the centre outwards the positive side runs from min to max and
// the negative side from -min to -max. Either side can be mirrored, so that
// its largest magnitude sits next to the centre instead of at the end.

#include "plugin-framework/controller.h"

class CCTRLBipolarCurve : public CCTRLController {
public:
    // min and max are the magnitudes at either end of a side (0 < min < max).
    CCTRLBipolarCurve(const char* name, const char* shortName, const char* unit, float min, float max, float exponent,
                      long steps, bool mirrorPositive, bool mirrorNegative, CPlugInShell* shell,
                      unsigned char formatFlags, const char* format, long precision);

    bool StepToValue(long step, float* value) override;
    bool ValueToStep(float value, long* step) override;

    long GetCentreStep() const { return centre_; }

private:
    float min_;
    float max_;
    float exponent_;
    bool mirrorPositive_;
    bool mirrorNegative_;
    long centre_;
};

#pragma once
// The mappings from steps to values behind almost every continuous
// parameter: linear, two-segment linear, logarithmic and polynomial.

#include "plugin-framework/controller.h"

class CCTRLLinear : public CCTRLController {
public:
    CCTRLLinear(const char* name, const char* shortName, const char* unit, float min, float max, long steps,
                CPlugInShell* shell, unsigned char formatFlags, const char* format, long precision);
    bool StepToValue(long step, float* value) override;
    bool ValueToStep(float value, long* step) override;
    float GetMinimum() const { return min_; }
    float GetMaximum() const { return max_; }

private:
    float min_;
    float max_;
    float stepSize_;
    bool integerGrid_;
};

// Linear from the minimum to a middle value at the middle step, and linear
// again from there to the maximum.
class CCTRLFloat : public CCTRLController {
public:
    CCTRLFloat(const char* name, const char* shortName, const char* unit, float min, float middle, float max,
               long middleStep, long steps, CPlugInShell* shell, unsigned char formatFlags, const char* format,
               long precision);
    bool StepToValue(long step, float* value) override;
    bool ValueToStep(float value, long* step) override;

private:
    float min_;
    float max_;
    float middle_;
    long middleStep_;
    float lowerStepSize_;
    float upperStepSize_;
};

class CCTRLLog : public CCTRLController {
public:
    // Both ends must be above 0.
    CCTRLLog(const char* name, const char* shortName, const char* unit, float min, float max, long steps,
             CPlugInShell* shell, unsigned char formatFlags, const char* format, long precision);
    bool StepToValue(long step, float* value) override;
    bool ValueToStep(float value, long* step) override;

private:
    float min_;
    float max_;
    float stepFactor_;
};

// minimum + range x (k t + (1 - k) t^e) for t = step / step count.
class CCTRLPoly : public CCTRLController {
public:
    CCTRLPoly(const char* name, const char* shortName, const char* unit, float min, float max, long exponent,
              long steps, CPlugInShell* shell, unsigned char formatFlags, const char* format, long precision,
              float linearShare);
    bool StepToValue(long step, float* value) override;
    bool ValueToStep(float value, long* step) override;

protected:
    // The mapping before rounding.
    double MapStep(long step) const;

    float min_;
    float max_;
    long exponent_;
    float linearShare_;
};

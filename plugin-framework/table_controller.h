#pragma once
// A controller whose steps map to values piecewise linearly through a list
// of (step, value) points, e.g. a threshold that moves in finer steps where
// it matters more. The step points rise; the values rise with them.

#include <vector>

#include "plugin-framework/controller.h"

class CCTRLTable : public CCTRLController {
public:
    // The highest step is the last step point; the default the first value.
    CCTRLTable(const char* name, const char* shortName, const char* unit, long pointCount, const float* stepPoints,
               const float* valuePoints, CPlugInShell* shell, unsigned char formatFlags, const char* format,
               long precision);
    bool StepToValue(long step, float* value) override;
    // The nearest step, so that every step's own value finds it again.
    bool ValueToStep(float value, long* step) override;

private:
    std::vector<float> steps_;
    std::vector<float> values_;
};

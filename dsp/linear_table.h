#pragma once
// Maps x to y by linear interpolation between breakpoints (ascending x
// positions with one y value each). A value object, not a DSP module.

#include <memory>

class CLinearTable {
public:
    // Copies the positions; every value starts at 1.0. A null array or fewer
    // than two points throws GSysMemoryException.
    CLinearTable(const float* positions, long count);
    // Positions start, start + step, ...; count < 2 or a step that is zero or
    // not finite throws GSysMemoryException.
    CLinearTable(float start, float step, long count);
    virtual ~CLinearTable();

    void SetValues(const float* values);
    void SetValue(long index, float value);
    void SetExtrapolation(bool extrapolate, float lower, float upper);
    float GetValue(float x) const;
    long GetCount() const { return count_; }

private:
    float Extrapolated(float e) const;

    long count_;
    std::unique_ptr<float[]> positions_;
    std::unique_ptr<float[]> values_;
    std::unique_ptr<float[]> inverseSpans_;
    float lower_ = 0.0f;
    float upper_ = 1.0f;
    bool uniform_ = false;
    bool extrapolate_ = false;
};

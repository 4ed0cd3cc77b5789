#pragma once
// A piecewise-linear table over a borrowed row of values: the band levels
// of one band count stretched over another.

#include <memory>

class CBandInterpolator {
public:
    explicit CBandInterpolator(long count);

    // Sets the position of point `index` and of every later point; an index
    // outside the table is ignored.
    void SetPoint(long index, float position);
    // Borrows the values, one per point; they must outlive the use.
    void SetValues(const float* values) { values_ = values; }
    // The first value before the first position, the last at or beyond the
    // last one, else the line between the two points around x.
    float Interpolate(float x) const;
    float Interpolate(long x) const { return Interpolate(static_cast<float>(x)); }

private:
    long count_;
    std::unique_ptr<float[]> positions_;
    const float* values_ = nullptr;
};
